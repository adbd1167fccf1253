// Events with several listeners: order, subscriptions that end with their owners, and handlers that
// destroy what raised them.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/Application.h"
#include "platform/forms/Event.h"
#include "platform/forms/Form.h"
#include "platform/forms/HeadlessHost.h"
#include "platform/forms/PictureBox.h"

using platform::Event;
using platform::Subscription;

namespace {

// Checks how Event<> calls its listeners while they come and go. A Subscription ties a handler to
// the event: resetting or destroying it ends the handler's turn, and the event may die before it.
// The tests drive raises through handlers that append to a local log, so the expected text is both
// the set of calls and their order. The later tests change things in mid-raise, up to a handler
// that frees the event or the whole form it was called from; handlers still in line run all the
// same.
struct Listener {
    Subscription subscription;
    Listener(Event<int>& event, std::vector<std::string>& log, std::string name) {
        // The handler keeps its own copy of name, since the parameter dies with the constructor,
        // but only a reference to log, which has to outlive the subscription.
        subscription = event.Subscribe([&log, name](int v) { log.push_back(name + std::to_string(v)); });
    }
};

// Holds the event as a member, so destroying the Raiser from a handler destroys the very event
// being raised.
struct Raiser {
    Event<int> Changed;
};

} // namespace

TEST(Event, ListenersRunInOrderAndLeaveWithTheirOwners) {
    Event<int> event;
    std::vector<std::string> log;
    auto a = std::make_unique<Listener>(event, log, "a");
    Listener b(event, log, "b");
    {
        // Ends its subscription at the closing brace, so c hears 1 and not 2.
        Listener c(event, log, "c");
        event.Raise(1);
    }
    // With a and c gone, the second raise reaches b alone, hence the single "b2".
    a.reset();
    event.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "c1", "b2"}));
    EXPECT_TRUE(b.subscription.Active());
}

TEST(Event, ChangesDuringARaise) {
    Event<> event;
    std::vector<std::string> log;
    // Declared ahead of the handlers because the first one reaches the other two by reference;
    // declared after event and log, they are also destroyed before them.
    Subscription first, second, late;
    first = event.Subscribe([&] {
        log.push_back("first");
        second.Reset();                                                             // dropped before its turn: skipped
        if (!late.Active()) late = event.Subscribe([&] { log.push_back("late"); }); // waits for the next raise
    });
    second = event.Subscribe([&] { log.push_back("second"); });
    event.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    event.Raise();
    // The second raise finds late already active, so it isn't subscribed again and runs once,
    // after first.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first", "late"}));
}

TEST(Event, HandlerMayDestroyTheRaiser) {
    auto raiser = std::make_unique<Raiser>();
    std::vector<std::string> log;
    Subscription killer = raiser->Changed.Subscribe([&](int v) {
        log.push_back("killer" + std::to_string(v));
        // Frees the event while its Raise is still on the stack. The log and both subscriptions
        // live in the test's own frame, so the next handler still has something to write to.
        raiser.reset();
    });
    Subscription after = raiser->Changed.Subscribe([&](int v) { log.push_back("after" + std::to_string(v)); });
    raiser->Changed.Raise(7);
    EXPECT_EQ(raiser, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"killer7", "after7"}));
    // The subscriptions outlive their event without harm.
    EXPECT_FALSE(killer.Active());
    // Resetting a subscription whose event is already gone has to be harmless.
    killer.Reset();
}

// A surface's handler that destroys the form owning the surface, in the middle of the event loop.
TEST(Event, SurfaceHandlerMayDestroyItsForm) {
    platform::HeadlessHost host;
    platform::Application app(host);
    // Members go in reverse order, before the Form base: up is released first, then surface, and
    // only then the form they hang from.
    struct Board : platform::Form {
        platform::PictureBox surface{*this};
        Subscription up;
    };
    auto form = std::make_unique<Board>();
    form->SetBorderless(true);
    form->SetOuterSize(100, 100);
    form->surface.Move(10, 10, 50, 50);
    int afterwards = 0;
    // This subscription is a member of the form it destroys, so the running handler's own
    // subscription ends during the call.
    form->up = form->surface.MouseUp.Subscribe([&](std::int16_t, std::int16_t, float, float) {
        form->Unload();
        form.reset();
    });
    // Kept outside the form, so it survives the form's end and must still get its turn in the same
    // raise.
    Subscription other =
        form->surface.MouseUp.Subscribe([&](std::int16_t, std::int16_t, float, float) { ++afterwards; });
    form->Show();
    // Saved now because the form is null by the time the events have been handled.
    const platform::WindowId id = form->Window();
    // The point 20, 20 falls on the surface, which spans 10 to 60 both ways in a form without
    // borders.
    host.PushEvent({platform::HostEvent::Kind::MouseDown, id, 1, 0, 20, 20});
    host.PushEvent({platform::HostEvent::Kind::MouseUp, id, 1, 0, 20, 20});
    // Addressed to a window that is gone when its turn comes: the loop must consume it without
    // reaching the freed form.
    host.PushEvent({platform::HostEvent::Kind::MouseMove, id, 0, 0, 30, 30});
    app.DoEvents();
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(afterwards, 1);
    EXPECT_TRUE(host.Windows().empty());
    EXPECT_FALSE(host.HasPendingInput());
}
