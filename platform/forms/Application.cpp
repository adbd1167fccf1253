// The event loop: host input handed to its forms (pointer input through the pointer router), due timers,
// and presentation of what changed. It sleeps in the host until the next input or timer deadline; it
// never polls in a loop.

#include "platform/forms/Application.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"

namespace platform {

namespace {
Application* current = nullptr;

} // namespace

Application::Application(Host& host) : host_(host), screen_(host) {
    if (current) throw std::logic_error("only one Application may exist at a time");
    current = this;
}

Application::~Application() {
    // Forms and timers that outlive their application must not reach it afterwards.
    for (Form* form : forms_) form->ApplicationGone();
    timers_.ForEach([](Timer* timer) { timer->ApplicationGone(); });
    current = nullptr;
}

Application& Application::Current() {
    if (!current) throw std::logic_error("no Application exists");
    return *current;
}

Application* Application::Instance() { return current; }

void Application::Run() {
    RunUntil(std::nullopt,
             [this] { return std::none_of(forms_.begin(), forms_.end(), [](const Form* f) { return f->Loaded(); }); });
}

void Application::DoEvents() {
    // Only what is pending now: the deadline is the present, so the host polls without waiting.
    while (auto event = host_.WaitEvent(host_.NowMs())) {
        Dispatch(*event);
        PresentDirty();
    }
    FireDueTimers();
    PresentDirty();
}

void Application::FireDueTimers() {
    timers_.FireDue([this] { return host_.NowMs(); }, [this] { PresentDirty(); });
}

void Application::RunUntil(std::optional<std::uint64_t> deadlineMs, const std::function<bool()>& done) {
    for (;;) {
        if (done && done()) return;
        FireDueTimers();
        PresentDirty();
        if (done && done()) return;
        std::uint64_t now = host_.NowMs();
        if (deadlineMs && now >= *deadlineMs) return;
        std::optional<std::uint64_t> wake = deadlineMs;
        if (auto due = timers_.NextDue(); due && (!wake || *due < *wake)) wake = due;
        if (auto event = host_.WaitEvent(wake)) {
            Dispatch(*event);
            PresentDirty();
        }
    }
}

std::string Application::ExecutableFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) return ".";
    std::string folder = exe.parent_path().string();
    return folder.empty() ? "/" : folder;
}

void Application::MessageBox(const std::string& text) {
    PresentDirty(); // the user sees the state that the message speaks of
    host_.ShowMessageBox(text, title_);
}

void Application::RegisterForm(Form* form) {
    if (std::find(forms_.begin(), forms_.end(), form) == forms_.end()) forms_.push_back(form);
}

void Application::UnregisterForm(Form* form) {
    std::erase(forms_, form);
    std::erase(modal_, form);
    pointer_.ForgetForm(form);
}

void Application::ReleaseCapture(Form* form) { pointer_.ReleaseCapture(form); }

void Application::RegisterTimer(Timer* timer) { timers_.Add(timer); }

void Application::UnregisterTimer(Timer* timer) { timers_.Remove(timer); }

void Application::PushModal(Form* form) {
    modal_.push_back(form);
    pointer_.ModalOpened(form);
}

void Application::PopModal(Form* form) {
    auto it = std::find(modal_.rbegin(), modal_.rend(), form);
    if (it != modal_.rend()) modal_.erase(std::next(it).base());
}

void Application::ForgetSurface(PictureBox* surface) { pointer_.ForgetSurface(surface); }

void Application::PointerGone(Form* form) { pointer_.PointerGone(form); }

void Application::PresentDirty() {
    auto forms = forms_;
    for (Form* form : forms) {
        if (std::find(forms_.begin(), forms_.end(), form) == forms_.end()) continue;
        if (form->Loaded() && form->Visible() && form->Dirty()) {
            const std::vector<Rect> changed = form->Changes();
            const Frame frame = form->PresentedFrame();
            form->ClearDirty();
            host_.Present(form->Window(), frame, changed);
        }
    }
}

void Application::Dispatch(const HostEvent& event) {
    Form* form = nullptr;
    for (Form* f : forms_) {
        if (f->Loaded() && f->Window() == event.window) {
            form = f;
            break;
        }
    }
    if (!form) return;
    // While a modal window is open every other window takes no input: the user must answer it first.
    const bool blocked = !modal_.empty() && modal_.back() != form;

    switch (event.kind) {
    case HostEvent::Kind::CloseRequest:
        if (!blocked) form->Unload();
        return;
    case HostEvent::Kind::Expose:
        form->Refresh();
        form->Invalidate();
        return;
    case HostEvent::Kind::MouseLeave: pointer_.Left(*form); return;
    case HostEvent::Kind::KeyDown:
    case HostEvent::Kind::KeyUp: {
        // Typed on a window behind the modal one, often before it opened (while a sound was waited for):
        // not an answer to it.
        if (blocked) return;
        // A copy: the handler may unload the form.
        KeyEvent handlers = event.kind == HostEvent::Kind::KeyDown ? form->KeyDown : form->KeyUp;
        handlers.Raise(event.key, event.shift, event.kind == HostEvent::Kind::KeyDown && event.repeat);
        return;
    }
    default: pointer_.Route(*form, event, blocked); return;
    }
}

} // namespace platform
