// Pointer routing: the topmost visible surface under the pointer takes a press in its own coordinates,
// and keeps the pointer until every button is up, wherever the pointer goes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/HeadlessHost.h"
#include "platform/forms/PictureBox.h"

using namespace platform;

namespace {

struct Seen {
    std::string who;
    std::string what;
    std::int16_t button;
    float x, y;
    friend bool operator==(const Seen&, const Seen&) = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << s.who << '.' << s.what << '(' << s.button << ',' << s.x << ',' << s.y << ')';
}

class Pointer : public ::testing::Test {
protected:
    HeadlessHost host;
    Application app{host};
    Form form;
    PictureBox lower{form};
    PictureBox upper{form};
    std::vector<Seen> seen;
    std::vector<Subscription> subscriptions;

    void SetUp() override {
        form.SetBorderless(true);
        form.SetOuterSize(400, 300);
        lower.Move(100, 100, 200, 100); // x 100..299, y 100..199
        upper.Move(250, 150, 100, 100); // overlaps the lower one's bottom-right corner
        Listen(form.MouseDown, form.MouseMove, form.MouseUp, "form");
        Listen(lower.MouseDown, lower.MouseMove, lower.MouseUp, "lower");
        Listen(upper.MouseDown, upper.MouseMove, upper.MouseUp, "upper");
        form.Show();
    }
    void Listen(MouseEvent& down, MouseEvent& move, MouseEvent& up, std::string who) {
        auto note = [this, who](const char* what) {
            return [this, who, what](std::int16_t b, std::int16_t, float x, float y) {
                seen.push_back({who, what, b, x, y});
            };
        };
        subscriptions.push_back(down.Subscribe(note("down")));
        subscriptions.push_back(move.Subscribe(note("move")));
        subscriptions.push_back(up.Subscribe(note("up")));
    }
    void Send(HostEvent::Kind kind, float x, float y, std::int16_t button) {
        host.PushEvent({kind, form.Window(), button, 0, x, y});
        app.DoEvents();
    }
};

} // namespace

TEST_F(Pointer, PressGoesToTheTopmostVisibleSurface) {
    struct Case {
        float x, y;
        bool upperVisible;
        Seen expected;
    } cases[] = {
        {120, 110, true, {"lower", "down", 1, 20, 10}},
        {260, 160, true, {"upper", "down", 1, 10, 10}},   // in the overlap
        {260, 160, false, {"lower", "down", 1, 160, 60}}, // hidden: the pointer falls through
        {320, 220, false, {"form", "down", 1, 320, 220}},
        {299.5f, 199.5f, false, {"lower", "down", 1, 199.5f, 99.5f}},
        {300, 120, false, {"form", "down", 1, 300, 120}}, // the right edge is outside
        {10, 10, true, {"form", "down", 1, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        upper.SetVisible(c.upperVisible);
        seen.clear();
        Send(HostEvent::Kind::MouseDown, c.x, c.y, 1);
        Send(HostEvent::Kind::MouseUp, c.x, c.y, 1);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0], c.expected);
        EXPECT_EQ(seen[1].who, c.expected.who);
    }
}

// A release far outside the surface, beyond the window on any side, still reaches the surface that was
// pressed, as do the moves on the way; after it the capture is over.
TEST_F(Pointer, ReleaseOutsideACapturedSurfaceStillReachesIt) {
    struct Case {
        float x, y;
    } releases[] = {{-20, -5}, {5000, 140}, {150, 1e6f}, {-3e9f, 3e9f}, {260, 160} /* over the other surface */};
    for (const Case& r : releases) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y);
        seen.clear();
        Send(HostEvent::Kind::MouseDown, 110, 120, 1);
        EXPECT_TRUE(host.Captured(form.Window()));
        Send(HostEvent::Kind::MouseMove, r.x, r.y, 1);
        Send(HostEvent::Kind::MouseUp, r.x, r.y, 1);
        EXPECT_FALSE(host.Captured(form.Window()));
        Send(HostEvent::Kind::MouseMove, 10, 10, 0);
        EXPECT_EQ(seen,
                  (std::vector<Seen>{{"lower", "down", 1, 10, 20},
                                     {"lower", "move", 1, r.x - 100, r.y - 100},
                                     {"lower", "up", 1, r.x - 100, r.y - 100},
                                     {"form", "move", 0, 10, 10}}));
    }
}

TEST_F(Pointer, CaptureLastsUntilEveryButtonIsUp) {
    Send(HostEvent::Kind::MouseDown, 260, 160, 1); // upper
    Send(HostEvent::Kind::MouseDown, 10, 10, 2);   // second button, over the form: still the surface's
    Send(HostEvent::Kind::MouseUp, 10, 10, 1);
    EXPECT_TRUE(host.Captured(form.Window()));
    Send(HostEvent::Kind::MouseUp, 120, 110, 2);
    EXPECT_FALSE(host.Captured(form.Window()));
    Send(HostEvent::Kind::MouseDown, 120, 110, 4);
    EXPECT_EQ(seen,
              (std::vector<Seen>{{"upper", "down", 1, 10, 10},
                                 {"upper", "down", 2, -240, -140},
                                 {"upper", "up", 1, -240, -140},
                                 {"upper", "up", 2, -130, -40},
                                 {"lower", "down", 4, 20, 10}}));
}

TEST_F(Pointer, PressOnTheFormCapturesForTheForm) {
    Send(HostEvent::Kind::MouseDown, 10, 10, 1);
    Send(HostEvent::Kind::MouseMove, 120, 110, 1); // over a surface, but the form holds the pointer
    Send(HostEvent::Kind::MouseUp, 120, 110, 1);
    EXPECT_EQ(
        seen,
        (std::vector<Seen>{{"form", "down", 1, 10, 10}, {"form", "move", 1, 120, 110}, {"form", "up", 1, 120, 110}}));
}

// A surface destroyed while it holds the pointer leaves nothing dangling behind.
TEST_F(Pointer, SurfaceDestroyedDuringItsCapture) {
    auto extra = std::make_unique<PictureBox>(form);
    extra->Move(0, 0, 50, 50);
    Subscription gone = extra->MouseDown.Subscribe([&](auto...) { extra.reset(); });
    Send(HostEvent::Kind::MouseDown, 10, 10, 1);
    EXPECT_EQ(extra, nullptr);
    Send(HostEvent::Kind::MouseUp, 10, 10, 1);
    Send(HostEvent::Kind::MouseDown, 120, 110, 1);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), (Seen{"lower", "down", 1, 20, 10}));
}

// The form hears that the pointer left its own client area, wherever it went, once; never while a button
// is held, and a gesture that ends elsewhere is left by its release.
TEST_F(Pointer, LeavingTheFormsOwnAreaIsHeardOnceWhereverThePointerGoes) {
    Form other;
    other.SetOuterSize(100, 100);
    other.Show();
    Subscription leave = form.MouseLeave.Subscribe([this] { seen.push_back({"form", "leave", 0, 0, 0}); });
    auto to = [this](HostEvent::Kind kind, WindowId w, float x, float y, std::int16_t b) {
        host.PushEvent({kind, w, b, 0, x, y});
        app.DoEvents();
    };
    const WindowId f = form.Window(), o = other.Window();
    struct Step {
        HostEvent::Kind kind;
        WindowId window;
        float x, y;
        std::int16_t button;
        const char* heard; // what the form heard: "leave", "move"... in order
    };
    using K = HostEvent::Kind;
    const Step steps[] = {
        {K::MouseMove, f, 50, 50, 0, "move"},
        {K::MouseMove, f, 120, 110, 0, "leave"}, // onto a surface
        {K::MouseMove, f, 130, 110, 0, ""},
        {K::MouseMove, f, 50, 50, 0, "move"},
        {K::MouseMove, o, 50, 50, 0, "leave"}, // into another window
        {K::MouseMove, f, 50, 50, 0, "move"},
        {K::MouseLeave, f, 0, 0, 0, "leave"}, // off the window, as the host reports it
        {K::MouseLeave, f, 0, 0, 0, ""},
        {K::MouseMove, f, 50, 50, 0, "move"},
        {K::MouseMove, f, -1, 50, 0, "leave move"}, // beyond the client area
        {K::MouseMove, f, 50, 50, 0, "move"},
        {K::MouseDown, f, 50, 50, 1, "down"},
        {K::MouseMove, f, 120, 110, 1, "move"}, // dragged: the form keeps the pointer
        {K::MouseLeave, f, 0, 0, 1, ""},
        {K::MouseUp, f, 120, 110, 1, "up leave"}, // released over the surface: left after the release
        {K::MouseMove, f, 50, 50, 0, "move"},
        {K::MouseDown, f, 120, 110, 1, "leave"}, // a press on the surface
        {K::MouseUp, f, 50, 50, 1, ""},          // released on the form (the surface hears it): over it again
        {K::MouseMove, f, 120, 110, 0, "leave"},
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("step " + std::to_string(++n));
        seen.clear();
        to(s.kind, s.window, s.x, s.y, s.button);
        std::string heard;
        for (const Seen& e : seen)
            if (e.who == "form") heard += (heard.empty() ? "" : " ") + e.what;
        EXPECT_EQ(heard, s.heard);
    }
}

// A modal window takes the input: the form behind it lets the pointer go; and a form unloading while the
// pointer is over it hears it leave, before its window goes.
TEST_F(Pointer, AModalWindowAndUnloadingEndTheHover) {
    int leaves = 0;
    Subscription leave = form.MouseLeave.Subscribe([&] {
        ++leaves;
        EXPECT_TRUE(form.Loaded());
    });
    Send(HostEvent::Kind::MouseMove, 50, 50, 0);
    Form modal;
    modal.SetOuterSize(100, 100);
    Subscription opened = modal.LoadEvent.Subscribe([&] {
        host.PushEvent({HostEvent::Kind::MouseMove, form.Window(), 0, 0, 60, 60}); // dropped: no hover
        host.PushEvent({HostEvent::Kind::CloseRequest, modal.Window(), 0, 0, 0, 0});
    });
    modal.ShowModal(form);
    EXPECT_EQ(leaves, 1);
    Send(HostEvent::Kind::MouseMove, 50, 50, 0);
    EXPECT_EQ(leaves, 1);
    form.Unload();
    EXPECT_EQ(leaves, 2);
}
