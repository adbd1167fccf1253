#pragma once

#include <memory>
#include <string>

namespace platform {

// While it lives, watches for the X11 message box titled `caption` that this thread is about to show: SDL's
// box has a connection of its own and waits for ever for an answer, even to a box that was never shown.
// Asks again for the box to be mapped while it is not shown, and after `seconds` without it being shown
// closes it unanswered, saying so on standard error. Nothing where the video driver is not X11.
class X11MessageBoxWatch {
public:
    X11MessageBoxWatch(const std::string& caption, int seconds);
    ~X11MessageBoxWatch();
    X11MessageBoxWatch(const X11MessageBoxWatch&) = delete;
    X11MessageBoxWatch& operator=(const X11MessageBoxWatch&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace platform
