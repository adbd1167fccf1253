// Pointer routing: the topmost visible surface under the pointer takes a press in its own coordinates,
// and keeps the pointer until every button is up, wherever the pointer goes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/HeadlessHost.h"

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
            return [this, who, what](std::int16_t b, std::int16_t, float x, float y) { seen.push_back({who, what, b, x, y}); };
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
        EXPECT_EQ(seen, (std::vector<Seen>{{"lower", "down", 1, 10, 20},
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
    EXPECT_EQ(seen, (std::vector<Seen>{{"upper", "down", 1, 10, 10},
                                       {"upper", "down", 2, -240, -140},
                                       {"upper", "up", 1, -240, -140},
                                       {"upper", "up", 2, -130, -40},
                                       {"lower", "down", 4, 20, 10}}));
}

TEST_F(Pointer, PressOnTheFormCapturesForTheForm) {
    Send(HostEvent::Kind::MouseDown, 10, 10, 1);
    Send(HostEvent::Kind::MouseMove, 120, 110, 1); // over a surface, but the form holds the pointer
    Send(HostEvent::Kind::MouseUp, 120, 110, 1);
    EXPECT_EQ(seen, (std::vector<Seen>{{"form", "down", 1, 10, 10},
                                       {"form", "move", 1, 120, 110},
                                       {"form", "up", 1, 120, 110}}));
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
