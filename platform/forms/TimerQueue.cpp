// The application's timers, fired from its event loop.

#include "platform/forms/TimerQueue.h"

#include <algorithm>

#include "platform/forms/Timer.h"

namespace platform {

void TimerQueue::Add(Timer* timer) {
    if (std::find(timers_.begin(), timers_.end(), timer) == timers_.end()) timers_.push_back(timer);
}

void TimerQueue::Remove(Timer* timer) { std::erase(timers_, timer); }

void TimerQueue::ForEach(const std::function<void(Timer*)>& visit) const {
    for (Timer* t : timers_) visit(t);
}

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
