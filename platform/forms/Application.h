#pragma once
// The application: the event loop over one host, the loaded forms, timers, the screen, the executable's
// folder, message boxes and sound output. One exists at a time; Current() reaches it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/forms/Host.h"
#include "platform/forms/PointerRouting.h"
#include "platform/forms/Screen.h"
#include "platform/forms/TimerQueue.h"

namespace platform {

class Form;
class PictureBox;
class Timer;

class Application {
public:
    explicit Application(Host& host);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application& Current();  // the living application; using none is a programming error
    static Application* Instance(); // the living application or nullptr

    Host& GetHost() { return host_; }
    Screen& GetScreen() { return screen_; }

    // Runs until no form is loaded.
    void Run();
    // DoEvents: one pass over the events pending now (input, due timers, presentation); never waits.
    void DoEvents();
    // Handles events until the deadline (host clock) or until the condition holds; used by modal shows
    // and waits that process events.
    void RunUntil(std::optional<std::uint64_t> deadlineMs, const std::function<bool()>& done);

    std::uint32_t TickCount() { return host_.TickCount(); }
    std::uint64_t NowMs() { return host_.NowMs(); }

    // App.Path: the folder of the executable, real path, without a trailing separator.
    static std::string ExecutableFolder();
    void SetTitle(std::string title) { title_ = std::move(title); }
    const std::string& Title() const { return title_; }
    void MessageBox(const std::string& text); // OK only, the title as caption

    // Used by the forms layer.
    void RegisterForm(Form* form);
    void UnregisterForm(Form* form);
    // Ends a pointer capture held by the form, the host's included (a form unloaded by a press).
    void ReleaseCapture(Form* form);
    void RegisterTimer(Timer* timer);
    void UnregisterTimer(Timer* timer);
    void PushModal(Form* form);
    void PopModal(Form* form);
    void PresentDirty();
    void ForgetSurface(PictureBox* surface); // a destroyed surface loses the pointer capture
    // The pointer is no longer over the form whatever the host reports (the form is unloading).
    void PointerGone(Form* form);

private:
    void Dispatch(const HostEvent& event);
    void FireDueTimers();

    Host& host_;
    Screen screen_;
    std::string title_ = "Ascuera";
    std::vector<Form*> forms_;
    std::vector<Form*> modal_;
    TimerQueue timers_;
    PointerRouter pointer_{host_, forms_};
};

} // namespace platform
