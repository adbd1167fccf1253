// The event loop: host input routed to forms and surfaces, timers, and presentation of what changed.
// It sleeps in the host until the next input or timer deadline; it never polls in a loop.

#include "platform/Application.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/Form.h"
#include "platform/Timer.h"

namespace platform {

namespace {
Application* current = nullptr;

bool Inside(const PictureBox& child, float x, float y) {
    return x >= static_cast<float>(child.Left()) && y >= static_cast<float>(child.Top()) &&
           x < static_cast<float>(child.Left()) + static_cast<float>(child.Width()) &&
           y < static_cast<float>(child.Top()) + static_cast<float>(child.Height());
}

bool InsideClient(const Form& form, float x, float y) {
    return x >= 0 && y >= 0 && x < static_cast<float>(form.ScaleWidth()) && y < static_cast<float>(form.ScaleHeight());
}
} // namespace

Application::Application(Host& host) : host_(host), screen_(host) {
    if (current) throw std::logic_error("only one Application may exist at a time");
    current = this;
}

Application::~Application() {
    if (capturedForm_ && capturedForm_->Loaded()) host_.CaptureMouse(capturedForm_->Window(), false);
    current = nullptr;
}

Application& Application::Current() {
    if (!current) throw std::logic_error("no Application exists");
    return *current;
}

Application* Application::Instance() { return current; }

void Application::Run() {
    RunUntil(std::nullopt, [this] {
        return std::none_of(forms_.begin(), forms_.end(), [](const Form* f) { return f->Loaded(); });
    });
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

void Application::RunUntil(std::optional<std::uint64_t> deadlineMs, const std::function<bool()>& done) {
    for (;;) {
        if (done && done()) return;
        FireDueTimers();
        PresentDirty();
        if (done && done()) return;
        std::uint64_t now = host_.NowMs();
        if (deadlineMs && now >= *deadlineMs) return;
        std::optional<std::uint64_t> wake = deadlineMs;
        if (auto due = NextTimerDue(); due && (!wake || *due < *wake)) wake = due;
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
    if (hovered_ == form) hovered_ = nullptr;
    if (capturedForm_ == form) {
        capturedForm_ = nullptr;
        captured_ = nullptr;
        held_ = 0;
    }
}

void Application::ReleaseCapture(Form* form) {
    if (capturedForm_ != form) return;
    if (form->Loaded()) host_.CaptureMouse(form->Window(), false);
    capturedForm_ = nullptr;
    captured_ = nullptr;
    held_ = 0;
}

void Application::RegisterTimer(Timer* timer) {
    if (std::find(timers_.begin(), timers_.end(), timer) == timers_.end()) timers_.push_back(timer);
}

void Application::UnregisterTimer(Timer* timer) { std::erase(timers_, timer); }

void Application::PushModal(Form* form) {
    modal_.push_back(form);
    // The windows behind it take no input now: whatever the pointer lit there goes out.
    if (hovered_ && hovered_ != form) Hover(nullptr);
}

void Application::PopModal(Form* form) {
    auto it = std::find(modal_.rbegin(), modal_.rend(), form);
    if (it != modal_.rend()) modal_.erase(std::next(it).base());
}

void Application::ForgetSurface(PictureBox* surface) {
    if (captured_ == surface) captured_ = nullptr;
}

void Application::PointerGone(Form* form) {
    if (hovered_ == form) Hover(nullptr);
}

void Application::Hover(Form* form) {
    if (hovered_ == form) return;
    Form* left = hovered_;
    hovered_ = form;
    if (!left) return;
    // A copy: a handler may destroy the form.
    Event<> handlers = left->MouseLeave;
    handlers.Raise();
}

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

std::optional<std::uint64_t> Application::NextTimerDue() const {
    std::optional<std::uint64_t> next;
    for (const Timer* t : timers_) {
        if (!t->Enabled() || t->Interval() == 0) continue;
        if (!next || t->NextDue() < *next) next = t->NextDue();
    }
    return next;
}

void Application::FireDueTimers() {
    // Each timer ticks at most once per pass, earliest due first, so a handler that takes longer than
    // its interval cannot keep the loop from reading input.
    std::vector<Timer*> fired;
    for (;;) {
        std::uint64_t now = host_.NowMs();
        Timer* best = nullptr;
        for (Timer* t : timers_) {
            if (!t->Enabled() || t->Interval() == 0 || t->NextDue() > now) continue;
            if (std::find(fired.begin(), fired.end(), t) != fired.end()) continue;
            if (!best || t->NextDue() < best->NextDue()) best = t;
        }
        if (!best) return;
        fired.push_back(best);
        best->Fire(now);
        PresentDirty();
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
    case HostEvent::Kind::MouseLeave:
        if (hovered_ == form && capturedForm_ != form) Hover(nullptr);
        return;
    default:
        break;
    }

    // Pointer input. The capture is settled before any handler runs, because a handler may open a modal
    // window and run a nested loop in which the rest of this gesture arrives.
    const bool capturing = capturedForm_ == form;
    PictureBox* under = nullptr;
    const auto& children = form->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->Visible() && Inside(**it, event.x, event.y)) {
            under = *it;
            break;
        }
    }
    PictureBox* target = capturing ? captured_ : under;

    auto releaseCapture = [&] {
        if (capturedForm_ && capturedForm_->Loaded()) host_.CaptureMouse(capturedForm_->Window(), false);
        capturedForm_ = nullptr;
        captured_ = nullptr;
        held_ = 0;
    };

    const MouseEvent* raise = nullptr;
    switch (event.kind) {
    case HostEvent::Kind::MouseDown:
        if (blocked) break;
        if (!capturing) {
            if (capturedForm_) releaseCapture(); // a gesture left behind in another window
            capturedForm_ = form;
            captured_ = target;
            host_.CaptureMouse(form->Window(), true);
        }
        held_ = static_cast<std::int16_t>(held_ | event.button);
        raise = target ? &target->MouseDown : &form->MouseDown;
        break;
    case HostEvent::Kind::MouseUp:
        if (capturing) {
            held_ = static_cast<std::int16_t>(held_ & ~event.button);
            if (held_ == 0) releaseCapture();
        }
        if (blocked) break;
        raise = target ? &target->MouseUp : &form->MouseUp;
        break;
    case HostEvent::Kind::MouseMove:
        if (capturing && event.button == 0) releaseCapture(); // the release was lost somewhere
        if (blocked) break;
        raise = target ? &target->MouseMove : &form->MouseMove;
        break;
    default:
        return;
    }

    float x = event.x, y = event.y;
    if (target) {
        x -= static_cast<float>(target->Left());
        y -= static_cast<float>(target->Top());
    }
    // A copy of the event: the handler, or a handler of the leave below, may destroy the form or surface
    // that owns it.
    MouseEvent handlers = raise ? *raise : MouseEvent{};
    // Where the pointer is now, also for input that a modal window drops, settled before the event is
    // raised. While a button is held the gesture keeps the pointer where its press was; the event that
    // ends it still belongs to it, so the pointer is settled after that one (a release over a surface that
    // covers a button of the form must not leave that button lit).
    Form* over = !blocked && !under && InsideClient(*form, event.x, event.y) ? form : nullptr;
    const bool endsGesture = capturing && !capturedForm_;
    if (!capturing) Hover(over);
    if (raise) handlers.Raise(event.button, event.shift, x, y);
    if (endsGesture && !capturedForm_) {
        const bool stays = std::find(forms_.begin(), forms_.end(), form) != forms_.end() && form->Loaded();
        Hover(stays ? over : nullptr);
    }
}

} // namespace platform
