// Timers tick from the event loop of the living application, on its clock.

#include "platform/forms/Timer.h"

#include <algorithm>

#include "platform/forms/Application.h"

namespace platform {

namespace {
std::uint64_t Now() {
    Application* app = Application::Instance();
    return app ? app->NowMs() : 0;
}
} // namespace

Timer::Timer() {
    if (Application* app = Application::Instance()) app->RegisterTimer(this);
}

Timer::~Timer() {
    *alive_ = false;
    if (Application* app = Application::Instance()) app->UnregisterTimer(this);
}

void Timer::SetInterval(std::uint32_t milliseconds) {
    interval_ = milliseconds;
    if (enabled_) nextDue_ = Now() + interval_;
}

void Timer::SetEnabled(bool enabled) {
    if (enabled && !enabled_) {
        // A timer made before the application joins its loop when first enabled.
        if (Application* app = Application::Instance()) app->RegisterTimer(this);
        nextDue_ = Now() + interval_;
    }
    enabled_ = enabled;
}

void Timer::Fire(std::uint64_t now) {
    if (!enabled_ || interval_ == 0 || now < nextDue_) return;
    // Keep the cadence, but after a long block start afresh instead of catching up with a burst.
    std::uint64_t next = nextDue_ + interval_;
    nextDue_ = next > now ? next : now + interval_;
    // A tick that comes due while the handler still runs (a nested loop inside it) is lost.
    if (running_) return;
    running_ = true;
    auto alive = alive_;
    Tick.Raise();
    if (*alive) running_ = false;
}

void TimerQueue::Add(Timer* timer) {
    if (std::find(timers_.begin(), timers_.end(), timer) == timers_.end()) timers_.push_back(timer);
}

void TimerQueue::Remove(Timer* timer) { std::erase(timers_, timer); }

std::optional<std::uint64_t> TimerQueue::NextDue() const {
    std::optional<std::uint64_t> next;
    for (const Timer* t : timers_) {
        if (!t->Enabled() || t->Interval() == 0) continue;
        if (!next || t->NextDue() < *next) next = t->NextDue();
    }
    return next;
}

void TimerQueue::FireDue(const std::function<std::uint64_t()>& now, const std::function<void()>& afterEach) {
    // At most once each, so that a handler that takes longer than its interval cannot keep the loop from
    // reading input.
    std::vector<Timer*> fired;
    for (;;) {
        const std::uint64_t at = now();
        Timer* best = nullptr;
        for (Timer* t : timers_) {
            if (!t->Enabled() || t->Interval() == 0 || t->NextDue() > at) continue;
            if (std::find(fired.begin(), fired.end(), t) != fired.end()) continue;
            if (!best || t->NextDue() < best->NextDue()) best = t;
        }
        if (!best) return;
        fired.push_back(best);
        best->Fire(at);
        afterEach();
    }
}

} // namespace platform
