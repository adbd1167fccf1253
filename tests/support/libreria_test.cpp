// The support module on the headless host: waits, sound effects and the HIMETRIC conversions.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/Resources.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/HeadlessHost.h"
#include "platform/forms/Wave.h"
#include "support/LibreriaGeneral.h"

namespace {

// Builds a headless host, an application and a shown form for each test, and records in `presses`
// the host time at which each mouse press is handled. Comparing that with the time it was
// scheduled for tells whether a wait held input back or let it through.
class Libreria : public ::testing::Test {
protected:
    // Kept apart from SetUp so that a test can tear down the default host and build one with other
    // options.
    void SetUpHost(platform::HeadlessOptions options = {}) {
        host = std::make_unique<platform::HeadlessHost>(options);
        app = std::make_unique<platform::Application>(*host);
        form = std::make_unique<platform::Form>();
        form->SetOuterSize(200, 100);
        form->Show();
        sub = form->MouseDown.Subscribe(
            [this](std::int16_t, std::int16_t, float, float) { presses.push_back(host->Now()); });
    }
    void SetUp() override { SetUpHost(); }
    // Released in the reverse order of building: the subscription belongs to the form's event, and
    // the application was built on the host. Everything is reset, so SetUpHost can follow.
    void TearDown() override {
        sub.Reset();
        form.reset();
        app.reset();
        host.reset();
    }
    // `ms` is a time on the host's clock, not a delay, so callers add to host->Now(). The point
    // (10, 10) lies within the 200 by 100 form.
    void PressAt(std::uint64_t ms) {
        platform::HostEvent e;
        e.kind = platform::HostEvent::Kind::MouseDown;
        e.window = form->Window();
        e.button = 1;
        e.x = 10;
        e.y = 10;
        host->ScheduleEvent(ms, e);
    }

    std::unique_ptr<platform::HeadlessHost> host;
    std::unique_ptr<platform::Application> app;
    std::unique_ptr<platform::Form> form;
    platform::Subscription sub;
    std::vector<std::uint64_t> presses;
};

TEST_F(Libreria, WaitsOfZeroOrLessReturnAtOnceAndHandleNothing) {
    const auto antes = host->Now();
    // The press is due already, so a wait that handled events even once would leave an entry in
    // `presses`.
    PressAt(antes);
    support::Esperar(0);
    support::Esperar(-5);
    EXPECT_EQ(host->Now(), antes);
    EXPECT_TRUE(presses.empty());
}

TEST_F(Libreria, AWaitWithoutEventsHoldsInputUntilItEnds) {
    const auto antes = host->Now();
    PressAt(antes + 100);
    support::Esperar(1500, true);
    // The wait must last strictly longer than asked, by 2 ms at most: 1501 and 1502 pass, 1500
    // doesn't.
    EXPECT_GT(host->Now() - antes, 1500u);
    EXPECT_LE(host->Now() - antes, 1502u);
    EXPECT_TRUE(presses.empty());
    app->DoEvents();
    ASSERT_EQ(presses.size(), 1u);
    // The press was due at 100 ms, yet its handling is stamped after the wait: it was held, not
    // lost.
    EXPECT_GT(presses[0], antes + 1500);
}

TEST_F(Libreria, AWaitWithEventsHandlesThemOnTime) {
    const auto antes = host->Now();
    PressAt(antes + 100);
    support::Esperar(1000);
    ASSERT_EQ(presses.size(), 1u);
    // Exact equality: the press must be handled at the moment it falls due, not at some later step
    // of the wait.
    EXPECT_EQ(presses[0], antes + 100);
    EXPECT_GT(host->Now() - antes, 1000u);
}

TEST_F(Libreria, AWaitAcrossTheWrapOfTheTickCounterEndsOnTime) {
    platform::HeadlessOptions options;
    // A 32-bit counter starting here wraps after 201 ms, well inside the wait. Start plus 1000
    // would come out as 799, below the start, so comparing plain tick values would end the wait at
    // the wrong time.
    options.startTick = 0xFFFFFFFFu - 200;
    // The fixture has already built a host with default options, which must go before the new one
    // is made.
    TearDown();
    SetUpHost(options);
    const auto antes = host->Now();
    support::Esperar(1000, true);
    EXPECT_GT(host->Now() - antes, 1000u);
    EXPECT_LE(host->Now() - antes, 1002u);
}

// An inch is 2540 HIMETRIC units, so pixels are units * dpi / 2540, rounded. At 96 dpi, 13 units
// give 0.49 and so 0, 14 give 0.53 and so 1, and -14 give -0.53 and so -1.
TEST(Himetric, ConvertsAtTheDeviceResolutionRoundingHalvesUp) {
    struct Caso {
        int dpi;
        std::int32_t himetric;
        std::int32_t pixeles;
    };
    const Caso casos[] = {{96, 2540, 96},
                          {96, 13, 0},
                          {96, 14, 1},
                          {96, 3016, 114},
                          {96, 6033, 228},
                          {120, 2540, 120},
                          {96, 0, 0},
                          {96, -14, -1}};
    for (const auto& c : casos) {
        platform::DeviceContext dc(std::make_shared<platform::Bitmap>(1, 1), c.dpi, c.dpi);
        EXPECT_EQ(support::HimetricAPixelesX(dc, c.himetric), c.pixeles) << c.dpi << " " << c.himetric;
        EXPECT_EQ(support::HimetricAPixelesY(dc, c.himetric), c.pixeles) << c.dpi << " " << c.himetric;
    }
    // Different resolutions on the two axes show that each conversion uses its own: 96 across and
    // 120 down for the same inch.
    platform::DeviceContext mixto(std::make_shared<platform::Bitmap>(1, 1), 96, 120);
    EXPECT_EQ(support::HimetricAPixelesX(mixto, 2540), 96);
    EXPECT_EQ(support::HimetricAPixelesY(mixto, 2540), 120);
}

TEST_F(Libreria, AWaitingEffectShowsTheHourglassAndTakesItsLength) {
    const auto recurso = platform::FindResource("FX04", "WAVE");
    ASSERT_TRUE(recurso.has_value());
    const auto info = platform::ParseWave(*recurso);
    ASSERT_TRUE(info.has_value());

    const auto antes = host->Now();
    support::ReproducirSonido(4);
    ASSERT_EQ(host->Sounds().size(), 1u);
    EXPECT_TRUE(host->Sounds()[0].wait);
    EXPECT_TRUE(host->Sounds()[0].valid);
    EXPECT_EQ(host->Sounds()[0].bytes, recurso->size());
    // The headless clock must have moved on by at least the sound's length, with fractions of a
    // millisecond dropped.
    EXPECT_GE(host->Now() - antes, static_cast<std::uint64_t>(info->Seconds() * 1000));
    const auto& formas = host->PointerHistory();
    ASSERT_GE(formas.size(), 2u);
    // Only the last two shapes are checked: the hourglass during the sound, then the default
    // pointer restored.
    EXPECT_EQ(formas[formas.size() - 2], platform::PointerShape::Hourglass);
    EXPECT_EQ(formas.back(), platform::PointerShape::Default);
}

// Neither call waits, so the second starts while the first effect is still on. Only the first gets
// a stop time, and the byte count shows that number 9 picked the resource FX09.
TEST_F(Libreria, ABackgroundEffectIsCutShortByTheNext) {
    support::ReproducirSonido(2, false);
    support::ReproducirSonido(9, false);
    ASSERT_EQ(host->Sounds().size(), 2u);
    EXPECT_TRUE(host->Sounds()[0].stoppedMs.has_value());
    EXPECT_FALSE(host->Sounds()[1].stoppedMs.has_value());
    EXPECT_EQ(host->Sounds()[1].bytes, platform::FindResource("FX09", "WAVE")->size());
    EXPECT_EQ(host->PointerHistory().size(), 0u); // no hourglass without waiting
}

TEST_F(Libreria, AnEffectThatIsNotBuiltInPlaysNothing) {
    support::ReproducirSonido(2, false);
    support::ReproducirSonido(42, false);
    // The unknown number adds no entry at all, not even an invalid one; the single sound listed is
    // effect 2.
    ASSERT_EQ(host->Sounds().size(), 1u);
    EXPECT_TRUE(host->Sounds()[0].stoppedMs.has_value()); // the new call still silences the old effect
}

} // namespace
