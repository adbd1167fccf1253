// Timers tick from the event loop of the application they were made in, on its clock.

#include "platform/forms/Timer.h"

#include <algorithm>

#include "platform/forms/Application.h"

namespace platform {

Timer::Timer(Application& app) : app_(&app) { app_->RegisterTimer(this); }

Timer::~Timer() {
    *alive_ = false;
    if (app_) app_->UnregisterTimer(this);
}

std::uint64_t Timer::Now() const { return app_ ? app_->NowMs() : 0; }

void Timer::SetInterval(std::uint32_t milliseconds) {
    interval_ = milliseconds;
    if (enabled_) nextDue_ = Now() + interval_;
}

void Timer::SetEnabled(bool enabled) {
    if (enabled && !enabled_) nextDue_ = Now() + interval_;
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

} // namespace platform
