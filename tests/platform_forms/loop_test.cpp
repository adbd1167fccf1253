// The event loop on the virtual clock: timer order and cadence, no re-entered ticks, modal shows, and
// input that waits while the thread is held.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "WaveBuilder.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/HeadlessHost.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"

using namespace platform;

namespace {

using Log = std::vector<std::pair<std::string, std::uint64_t>>;

// Runs the application's loop on a headless host whose clock moves only by waiting, so each
// expected time is exact and no test really sleeps. Timers are armed and input is scheduled at
// virtual times, then RunUntil, Run, DoEvents or ShowModal drives them, and the handlers note what
// ran and when. The host comes before the application, which is built on it and must be destroyed
// first. Google Test makes a new fixture for each test, so the clock starts at 0 and the log
// empty.
class Loop : public ::testing::Test {
protected:
    HeadlessHost host;
    Application app{host};

    // The caller must keep the returned subscription, since dropping it stops the recording.
    Subscription Record(Timer& timer, std::string name) {
        return timer.Tick.Subscribe([this, &timer, name] {
            // Notes the time the tick is handled, not the time it was due; the two differ after a
            // block.
            log.emplace_back(name, host.Now());
            (void)timer;
        });
    }
    // The first tick comes one full interval after this call.
    static void Arm(Timer& timer, std::uint32_t interval) {
        timer.SetInterval(interval);
        timer.SetEnabled(true);
    }
    // Without a border the client area equals the outer size, so the given width and height are
    // also the limits for pointer positions.
    void ShowPlain(Form& form, std::int32_t w = 200, std::int32_t h = 150) {
        form.SetBorderless(true);
        form.SetOuterSize(w, h);
        form.Show();
    }
    // Reads the window's id at once, so the form must already be loaded or shown. Moves pass 0 as
    // the button.
    HostEvent Pointer(HostEvent::Kind kind, const Form& form, float x, float y, std::int16_t button = 1) {
        return HostEvent{kind, form.Window(), button, 0, x, y};
    }

    Log log;
};

} // namespace

TEST_F(Loop, TimersFireInOrderOfTheirDeadlines) {
    Timer a{app}, b{app};
    auto sa = Record(a, "a"), sb = Record(b, "b");
    Arm(a, 300);
    Arm(b, 500);
    app.RunUntil(1500, nullptr);
    // At 1500 both are due and a, made and armed first, goes first. Ticks due exactly at the end
    // time are still handled.
    EXPECT_EQ(
        log, (Log{{"a", 300}, {"b", 500}, {"a", 600}, {"a", 900}, {"b", 1000}, {"a", 1200}, {"a", 1500}, {"b", 1500}}));
}

TEST_F(Loop, EnablingStartsAFullIntervalAndDisablingStops) {
    Timer a{app};
    auto sa = Record(a, "a");
    // An interval alone starts nothing: the timer isn't enabled, so 250 ms pass in silence.
    a.SetInterval(100);
    app.RunUntil(250, nullptr);
    EXPECT_TRUE(log.empty());
    a.SetEnabled(true); // at 250
    // Subscribed after the recorder, so the tick at 450 is logged before this handler switches the
    // timer off.
    Subscription stop = a.Tick.Subscribe([&] {
        if (host.Now() >= 450) a.SetEnabled(false);
    });
    app.RunUntil(1000, nullptr);
    // Counted from 250, when it was enabled: 250 + 100 = 350, then 450.
    EXPECT_EQ(log, (Log{{"a", 350}, {"a", 450}}));
    EXPECT_EQ(host.Now(), 1000u);

    log.clear();
    a.SetEnabled(true); // at 1000: due 1100
    app.RunUntil(1050, nullptr);
    a.SetInterval(200); // restarts the count: due 1250
    app.RunUntil(1300, nullptr);
    // 1050 + 200 = 1250; the old deadline of 1100 is dropped, and the next tick, at 1450, lies
    // past the end.
    EXPECT_EQ(log, (Log{{"a", 1250}}));
}

// A handler that runs a nested loop (a wait that handles events) is not entered again by its own
// timer, while the other timers keep ticking inside the nested loop.
TEST_F(Loop, AHandlerInANestedLoopIsNotReentered) {
    Timer slow{app}, other{app};
    int depth = 0, deepest = 0;
    bool nested = false;
    Subscription s = slow.Tick.Subscribe([&] {
        log.emplace_back("slow", host.Now());
        // A second entry before the first one returned would make this 2.
        deepest = std::max(deepest, ++depth);
        // Only the first tick waits inside its handler; later ones return at once.
        if (!nested) {
            nested = true;
            // Entered at 100, so the nested loop ends at 450 and includes the other timer's tick
            // due at that moment.
            app.RunUntil(host.Now() + 350, nullptr);
            log.emplace_back("slow-end", host.Now());
        }
        --depth;
    });
    auto so = Record(other, "other");
    Arm(slow, 100);
    Arm(other, 150);
    app.RunUntil(600, nullptr);
    EXPECT_EQ(deepest, 1);
    // The slow ticks due at 200, 300 and 400 fall inside its own handler and are lost. The next
    // comes at 500, not 550, so the cadence still counts from the start and not from the handler's
    // return at 450.
    EXPECT_EQ(log,
              (Log{{"slow", 100},
                   {"other", 150},
                   {"other", 300},
                   {"other", 450},
                   {"slow-end", 450},
                   {"slow", 500},
                   {"slow", 600},
                   {"other", 600}}));
}

// After a block that holds the thread, a late timer ticks once and starts its cadence afresh: no burst
// of the ticks that were missed.
TEST_F(Loop, NoBurstAfterALongBlock) {
    Timer a{app};
    bool blocked = false;
    Subscription s = a.Tick.Subscribe([&] {
        log.emplace_back("a", host.Now());
        if (!blocked) {
            blocked = true;
            // Moves the clock from 100 to 1100 without running the loop, so the deadline at 200
            // goes by unserved.
            host.SleepUntil(host.Now() + 1000);
        }
    });
    Arm(a, 100);
    app.RunUntil(1300, nullptr);
    EXPECT_EQ(log, (Log{{"a", 100}, {"a", 1100}, {"a", 1200}, {"a", 1300}}));
}

TEST_F(Loop, TimerHandlerMayDestroyItsTimer) {
    auto a = std::make_unique<Timer>(app);
    Timer b{app};
    // Destroys the timer while its own Tick is being raised; b, due at the same moment, must still
    // get its turn.
    Subscription s = a->Tick.Subscribe([&] { a.reset(); });
    auto sb = Record(b, "b");
    Arm(*a, 100);
    Arm(b, 100);
    app.RunUntil(250, nullptr);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(log, (Log{{"b", 100}, {"b", 200}}));
}

// The modal show returns when the modal window unloads from a handler inside its loop; meanwhile the
// owner takes no pointer input and no close request, and its timers still tick.
TEST_F(Loop, ModalShowReturnsWhenItsWindowUnloads) {
    Form owner, modal;
    PictureBox button(modal);
    ShowPlain(owner);
    modal.SetBorderless(true);
    modal.SetOuterSize(100, 80);
    // Makes the window before the modal show, so that input can be scheduled for its id below.
    modal.Load();
    button.Move(10, 10, 20, 20);

    std::vector<std::string> ownerInput;
    Subscription od = owner.MouseDown.Subscribe([&](auto...) { ownerInput.push_back("down"); });
    Subscription ou = owner.MouseUp.Subscribe([&](auto...) { ownerInput.push_back("up"); });
    Subscription om = owner.MouseMove.Subscribe([&](auto...) { ownerInput.push_back("move"); });
    // Runs inside ShowModal's loop, at 110, and is what lets it return.
    Subscription close = button.MouseUp.Subscribe([&](auto...) { modal.Unload(); });
    Timer clock{app};
    auto sc = Record(clock, "clock");
    Arm(clock, 40);

    // These four reach the owner while the modal is up. None may be delivered, and the close
    // request must leave the owner loaded.
    host.ScheduleEvent(10, Pointer(HostEvent::Kind::MouseDown, owner, 5, 5));
    host.ScheduleEvent(20, Pointer(HostEvent::Kind::MouseUp, owner, 5, 5));
    host.ScheduleEvent(25, Pointer(HostEvent::Kind::MouseMove, owner, 6, 6, 0));
    host.ScheduleEvent(30, {HostEvent::Kind::CloseRequest, owner.Window()});
    host.ScheduleEvent(100, Pointer(HostEvent::Kind::MouseDown, modal, 15, 15));
    host.ScheduleEvent(110, Pointer(HostEvent::Kind::MouseUp, modal, 15, 15));
    // Due after the modal has closed at 110, so it stays queued until the RunUntil at the end.
    host.ScheduleEvent(120, Pointer(HostEvent::Kind::MouseDown, owner, 5, 5));

    Timer watchdog{app}; // the clock above ticks for ever: a modal that never closes must not hang the test
    Subscription w = watchdog.Tick.Subscribe([&] {
        ADD_FAILURE() << "the modal window did not close";
        modal.Unload();
    });
    Arm(watchdog, 10000);

    // Kept because the window is gone once ShowModal returns, while the host's record of it can
    // still be looked up.
    const WindowId modalWindow = modal.Window();
    modal.ShowModal(owner);

    EXPECT_EQ(host.Now(), 110u);
    EXPECT_FALSE(modal.Loaded());
    EXPECT_TRUE(owner.Loaded());
    EXPECT_TRUE(ownerInput.empty());
    // The tick due at 120 is missing because the modal loop ended at 110.
    EXPECT_EQ(log, (Log{{"clock", 40}, {"clock", 80}}));
    EXPECT_EQ(host.Windows(), std::vector<WindowId>{owner.Window()});
    EXPECT_GE(host.FrameCount(modalWindow), 1);
    EXPECT_EQ(host.Spec(modalWindow)->owner, owner.Window()); // loaded first, owned when shown modally

    app.RunUntil(130, nullptr); // the owner takes input again
    EXPECT_EQ(ownerInput, std::vector<std::string>{"down"});
}

TEST_F(Loop, ModalClosedByTheWindowManager) {
    Form owner, modal;
    ShowPlain(owner);
    int unloads = 0;
    Subscription u = modal.UnloadEvent.Subscribe([&] { ++unloads; });
    modal.SetBorderless(true);
    host.ScheduleEvent(50, {HostEvent::Kind::CloseRequest, 0}); // for no window: ignored
    // The modal has no window until ShowModal makes one, so its close request can't be scheduled
    // beforehand; a timer sends it from inside the modal loop.
    Timer later{app};
    Subscription t = later.Tick.Subscribe([&] {
        later.SetEnabled(false);
        host.PushEvent({HostEvent::Kind::CloseRequest, modal.Window()});
    });
    Arm(later, 70);
    modal.ShowModal(owner);
    EXPECT_EQ(host.Now(), 70u);
    EXPECT_EQ(unloads, 1);
    // The modal is unloaded by now, so its id is worked out instead: its window was the next one
    // made after the owner's, and the host numbers them in sequence.
    ASSERT_NE(host.Spec(1 + owner.Window()), nullptr);
    EXPECT_EQ(host.Spec(1 + owner.Window())->owner, owner.Window());
}

TEST_F(Loop, UnloadingTheLastFormEndsRun) {
    Form a, b;
    ShowPlain(a);
    ShowPlain(b);
    host.ScheduleEvent(100, {HostEvent::Kind::CloseRequest, a.Window()});
    host.ScheduleEvent(200, {HostEvent::Kind::CloseRequest, b.Window()});
    // Must still be pending afterwards: Run ends at 200 with the second form, not at 100 with the
    // first, and doesn't wait for this.
    host.ScheduleEvent(300, {HostEvent::Kind::MouseMove, 0});
    app.Run();
    EXPECT_EQ(host.Now(), 200u);
    EXPECT_TRUE(host.HasPendingInput());
    EXPECT_FALSE(a.Loaded() || b.Loaded());
}

// Input that arrives while the thread is held (a sound played to its end, a sleep) is handled after
// it, in its order, with the clock of the moment it is handled.
TEST_F(Loop, InputDuringABlockIsHandledAfterwardsInOrder) {
    const auto sound = testwave::SoundOfMs(800);
    // Each hold moves the clock on by 800 ms without handling input.
    struct Blocker {
        const char* name;
        std::function<void(HeadlessHost&)> hold;
    } blockers[] = {
        {"sound played waiting", [&](HeadlessHost& h) { h.PlaySound(sound, true); }},
        {"sleep", [](HeadlessHost& h) { h.SleepUntil(h.Now() + 800); }},
    };
    for (const Blocker& blocker : blockers) {
        SCOPED_TRACE(blocker.name);
        Form form;
        PictureBox surface(form);
        ShowPlain(form);
        // Covers x from 0 to 50, so the presses at 10 and 11 go to the surface and the move at 120
        // to the form.
        surface.Move(0, 0, 50, 50);
        Timer t{app};
        std::vector<std::string> seen;
        Subscription s = t.Tick.Subscribe([&] {
            // One tick is enough; left enabled, the timer would block again.
            t.SetEnabled(false);
            seen.push_back("hold@" + std::to_string(host.Now()));
            blocker.hold(host);
            seen.push_back("free@" + std::to_string(host.Now()));
        });
        // Makes a handler that logs its label, the x position and the time of handling, as in
        // "down10@900". It outlives this call, so it copies the label pointer and refers only to
        // things that last longer.
        auto note = [&](const char* what) {
            return [&seen, what, this](std::int16_t, std::int16_t, float x, float) {
                seen.push_back(std::string(what) + std::to_string(static_cast<int>(x)) + "@" +
                               std::to_string(host.Now()));
            };
        };
        Subscription d = surface.MouseDown.Subscribe(note("down"));
        Subscription u = surface.MouseUp.Subscribe(note("up"));
        Subscription m = form.MouseMove.Subscribe(note("move"));
        // The clock isn't set back between rounds: the first starts at 0, the second at 1000, so
        // times are relative to this.
        const std::uint64_t t0 = host.Now();
        Arm(t, 100);
        host.ScheduleEvent(t0 + 200, Pointer(HostEvent::Kind::MouseDown, form, 10, 10));
        host.ScheduleEvent(t0 + 300, Pointer(HostEvent::Kind::MouseUp, form, 11, 10));
        host.ScheduleEvent(t0 + 400, Pointer(HostEvent::Kind::MouseMove, form, 120, 10, 0));
        app.RunUntil(t0 + 1000, nullptr);
        auto at = [&](std::uint64_t ms) { return std::to_string(t0 + ms); };
        // Held from 100 to 900, so input due at 200, 300 and 400 is handled at 900.
        EXPECT_EQ(
            seen,
            (std::vector<std::string>{
                "hold@" + at(100), "free@" + at(900), "down10@" + at(900), "up11@" + at(900), "move120@" + at(900)}));
        form.Unload();
    }
}

TEST_F(Loop, DoEventsHandlesOnlyWhatIsPending) {
    Form form;
    ShowPlain(form);
    std::vector<float> xs;
    Subscription m = form.MouseMove.Subscribe([&](std::int16_t, std::int16_t, float x, float) { xs.push_back(x); });
    host.PushEvent(Pointer(HostEvent::Kind::MouseMove, form, 1, 1, 0));
    host.PushEvent(Pointer(HostEvent::Kind::MouseMove, form, 2, 1, 0));
    // Due at 500 while the clock stands at 0, so DoEvents leaves it alone, though it still counts
    // as pending input.
    host.ScheduleEvent(500, Pointer(HostEvent::Kind::MouseMove, form, 3, 1, 0));
    app.DoEvents();
    EXPECT_EQ(xs, (std::vector<float>{1, 2}));
    EXPECT_EQ(host.Now(), 0u); // never waits
    EXPECT_TRUE(host.HasPendingInput());
}
