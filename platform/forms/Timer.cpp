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

} // namespace platform
