#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

class Timer;

// The application's timers, for its event loop: when the next one is due, and firing those that are.
class TimerQueue {
public:
    void Add(Timer* timer);
    void Remove(Timer* timer);
    void ForEach(const std::function<void(Timer*)>& visit) const;
    std::optional<std::uint64_t> NextDue() const;
    // Each timer ticks at most once a call, earliest due first; afterEach runs after every tick.
    void FireDue(const std::function<std::uint64_t()>& now, const std::function<void()>& afterEach);

private:
    std::vector<Timer*> timers_;
};

} // namespace platform
