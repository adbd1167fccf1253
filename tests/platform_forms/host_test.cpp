// The headless host's own rules (clock, sounds, windows), the application's services on it, and the
// resources built into the executable.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "WaveBuilder.h"
#include "platform/drawing/Resources.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/HeadlessHost.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"

using namespace platform;

TEST(HeadlessHost, ClockMovesOnlyWhenWaitingAndTickCountWraps) {
    HeadlessHost host({.startTick = 0xFFFFFF00u});
    EXPECT_EQ(host.TickCount(), 0xFFFFFF00u);
    host.ScheduleEvent(300, {HostEvent::Kind::MouseMove, 1, 0, 0, 1, 0});
    host.ScheduleEvent(300, {HostEvent::Kind::MouseMove, 1, 0, 0, 2, 0});
    host.ScheduleEvent(100, {HostEvent::Kind::MouseMove, 1, 0, 0, 0, 0});
    EXPECT_FALSE(host.WaitEvent(50).has_value());
    EXPECT_EQ(host.Now(), 50u);
    auto e = host.WaitEvent(std::nullopt);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->x, 0);
    EXPECT_EQ(host.Now(), 100u);
    EXPECT_FALSE(host.WaitEvent(200).has_value()); // the next is later than the deadline
    EXPECT_EQ(host.Now(), 200u);
    host.SleepUntil(400);               // input waits meanwhile
    EXPECT_EQ(host.WaitEvent(0)->x, 1); // a past deadline polls, in order
    EXPECT_EQ(host.WaitEvent(0)->x, 2);
    EXPECT_EQ(host.Now(), 400u);
    EXPECT_EQ(host.TickCount(), 0x90u);                           // 0xFFFFFF00 + 400, past the wrap
    EXPECT_THROW(host.WaitEvent(std::nullopt), std::logic_error); // nothing will ever come
}

TEST(HeadlessHost, SoundsAreTimedAndCutByTheNext) {
    HeadlessHost host;
    const auto second = testwave::SoundOfMs(1000);
    const auto quarter = testwave::SoundOfMs(250);
    const std::vector<std::uint8_t> garbage{1, 2, 3};
    host.PlaySound(second, false); // at 0, cut at 300
    host.Advance(300);
    host.PlaySound(quarter, true); // 300 .. 550, heard to its end
    EXPECT_EQ(host.Now(), 550u);
    host.PlaySound(second, false); // 550, cut by StopSound at 650
    host.Advance(100);
    host.StopSound();
    host.PlaySound(quarter, false); // 650, ends by itself at 900
    host.Advance(500);
    host.PlaySound(garbage, true); // nothing heard, no time passes
    EXPECT_EQ(host.Now(), 1150u);
    const auto& s = host.Sounds();
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].stoppedMs, 300u);
    EXPECT_EQ(s[0].lengthMs, 1000u);
    EXPECT_EQ(s[1].startMs, 300u);
    EXPECT_TRUE(s[1].wait);
    EXPECT_FALSE(s[1].stoppedMs);
    EXPECT_EQ(s[2].stoppedMs, 650u);
    EXPECT_FALSE(s[3].stoppedMs);
    EXPECT_FALSE(s[4].valid);
    EXPECT_EQ(s[4].bytes, 3u);
}

TEST(HeadlessHost, WindowFrames) {
    HeadlessHost host({.frameWidth = 6, .frameHeight = 25});
    WindowId framed = host.CreateWindow({"Ascuera", 800, 600, false, 0});
    WindowId bare = host.CreateWindow({"", 590, 307, true, framed});
    EXPECT_EQ(host.ClientSize(framed), (Size{794, 575}));
    EXPECT_EQ(host.ClientSize(bare), (Size{590, 307}));
    host.SetOuterSize(framed, 100, 20);
    EXPECT_EQ(host.ClientSize(framed), (Size{94, 0}));
    host.Present(bare, Bitmap(2, 2, 0x123456));
    host.DestroyWindow(bare);
    EXPECT_EQ(host.Windows(), std::vector<WindowId>{framed});
    EXPECT_EQ(host.FrameCount(bare), 1); // the record outlives the window
    EXPECT_EQ(host.LastFrame(bare)->Pixel(1, 1), 0x123456u);
}

// Forms, surfaces and timers belong to the application they were made in: one that outlives it reaches
// neither it (freed; a sanitizer build reads it) nor the next application.
TEST(Application, WhatOutlivesItsApplicationReachesNoOther) {
    HeadlessHost host;
    auto first = std::make_unique<Application>(host);
    auto form = std::make_unique<Form>();
    auto surface = std::make_unique<PictureBox>(*form);
    auto timer = std::make_unique<Timer>(*first);
    form->Show();
    first.reset();

    Application next(host);
    int ticks = 0;
    Subscription counted = timer->Tick.Subscribe([&] { ++ticks; });
    timer->SetInterval(10);
    timer->SetEnabled(true);
    next.RunUntil(host.Now() + 100, nullptr);
    EXPECT_EQ(ticks, 0);
    EXPECT_THROW(form->Show(), std::logic_error);
    surface.reset();
    timer.reset();
    form.reset();
    next.DoEvents();
}

TEST(Application, Services) {
    HeadlessHost host;
    Application app(host);
    EXPECT_EQ(&Application::Current(), &app);
    EXPECT_THROW(Application second(host), std::logic_error);

    app.SetTitle("Ascuera");
    app.MessageBox("¡Hola!");
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0], (std::pair<std::string, std::string>{"¡Hola!", "Ascuera"}));

    app.GetScreen().SetMousePointer(PointerShape::Hourglass);
    app.GetScreen().SetMousePointer(PointerShape::Hourglass);
    app.GetScreen().SetMousePointer(PointerShape::Default);
    EXPECT_EQ(host.PointerHistory(), (std::vector<PointerShape>{PointerShape::Hourglass, PointerShape::Default}));

    const std::string folder = Application::ExecutableFolder();
    EXPECT_TRUE(std::filesystem::path(folder).is_absolute());
    EXPECT_NE(folder.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "platform_forms_tests"));
}

// An icon given as a way to load it is loaded for each window made and kept by no one in between, and
// every window of the form, made again after an unload, gets it.
TEST(Application, AFormsIconIsLoadedForEachWindowItGets) {
    HeadlessHost host;
    Application app(host);
    Form form;
    int loads = 0;
    std::weak_ptr<const Bitmap> last;
    form.SetIcon(std::function<std::shared_ptr<const Bitmap>()>([&] {
        ++loads;
        auto icon = std::make_shared<const Bitmap>(4, 4, 0xFF00AA00u + static_cast<Xrgb>(loads));
        last = icon;
        return icon;
    }));
    EXPECT_EQ(loads, 0); // no window yet
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        form.Show();
        ASSERT_NE(host.Icon(form.Window()), nullptr);
        EXPECT_EQ(host.Icon(form.Window())->Pixel(3, 3), 0xFF00AA00u + static_cast<Xrgb>(round));
        EXPECT_EQ(loads, round);
        EXPECT_TRUE(last.expired()); // only the host's own copy is left
        form.Unload();
    }
    // An icon set while the window exists goes to it at once.
    form.Show();
    form.SetIcon(std::make_shared<const Bitmap>(2, 2, 0xFF123456u));
    ASSERT_NE(host.Icon(form.Window()), nullptr);
    EXPECT_EQ(host.Icon(form.Window())->Pixel(1, 1), 0xFF123456u);
    form.SetIcon(std::shared_ptr<const Bitmap>());
    EXPECT_EQ(form.Icon(), nullptr);
}

TEST(Resources, ByNameAndType) {
    auto found = FindResource("FX01", "WAVE");
    ASSERT_TRUE(found);
    ASSERT_GE(found->size(), 12u);
    EXPECT_EQ(std::string(found->begin(), found->begin() + 4), "RIFF");
    EXPECT_EQ(std::string(found->begin() + 8, found->begin() + 12), "WAVE");
    EXPECT_FALSE(FindResource("FX01", "PNG"));
    EXPECT_FALSE(FindResource("fx01", "WAVE"));
    EXPECT_FALSE(FindResource("NOEXISTE", "WAVE"));
}
