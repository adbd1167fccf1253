#pragma once
// A timer of the forms layer: ticks arrive on the main thread from the event loop, one at a time; a tick
// whose handler is still running (a modal window, a wait) is not raised again until it returns.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/forms/Event.h"

namespace platform {

class Application;

class Timer {
public:
    explicit Timer(Application& app); // ticks in this application's loop, on its clock
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void SetInterval(std::uint32_t milliseconds); // restarts the count while enabled
    std::uint32_t Interval() const { return interval_; }
    void SetEnabled(bool enabled); // enabling starts a full interval
    bool Enabled() const { return enabled_; }

    Event<> Tick;

    // Used by the event loop.
    std::uint64_t NextDue() const { return nextDue_; }
    void Fire(std::uint64_t now);
    void ApplicationGone() { app_ = nullptr; } // the application ended before the timer

private:
    std::uint64_t Now() const;

    Application* app_;
    std::uint32_t interval_ = 0;
    bool enabled_ = false;
    bool running_ = false;
    std::uint64_t nextDue_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true); // a handler may destroy its timer
};

} // namespace platform
