#include "platform/forms/PointerRouting.h"

#include <algorithm>

#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"

namespace platform {

namespace {

bool Inside(const PictureBox& child, float x, float y) {
    return x >= static_cast<float>(child.Left()) && y >= static_cast<float>(child.Top()) &&
           x < static_cast<float>(child.Left()) + static_cast<float>(child.Width()) &&
           y < static_cast<float>(child.Top()) + static_cast<float>(child.Height());
}

bool InsideClient(const Form& form, float x, float y) {
    return x >= 0 && y >= 0 && x < static_cast<float>(form.ScaleWidth()) && y < static_cast<float>(form.ScaleHeight());
}

} // namespace

PointerRouter::~PointerRouter() {
    if (capturedForm_ && capturedForm_->Loaded()) host_.CaptureMouse(capturedForm_->Window(), false);
}

void PointerRouter::EndCapture() {
    if (capturedForm_ && capturedForm_->Loaded()) host_.CaptureMouse(capturedForm_->Window(), false);
    capturedForm_ = nullptr;
    captured_ = nullptr;
    held_ = 0;
}

void PointerRouter::ReleaseCapture(Form* form) {
    if (capturedForm_ == form) EndCapture();
}

void PointerRouter::ForgetSurface(PictureBox* surface) {
    if (captured_ == surface) captured_ = nullptr;
}

void PointerRouter::ForgetForm(Form* form) {
    if (hovered_ == form) hovered_ = nullptr;
    if (capturedForm_ == form) {
        // The form is going: its window must not be told anything any more.
        capturedForm_ = nullptr;
        EndCapture();
    }
}

void PointerRouter::PointerGone(Form* form) {
    if (hovered_ == form) Hover(nullptr);
}

void PointerRouter::ModalOpened(Form* form) {
    if (hovered_ && hovered_ != form) Hover(nullptr);
}

void PointerRouter::Left(Form& form) {
    if (hovered_ == &form && capturedForm_ != &form) Hover(nullptr);
}

void PointerRouter::Hover(Form* form) {
    if (hovered_ == form) return;
    Form* left = hovered_;
    hovered_ = form;
    if (!left) return;
    // A copy: a handler may destroy the form.
    Event<> handlers = left->MouseLeave;
    handlers.Raise();
}

void PointerRouter::Route(Form& form, const HostEvent& event, bool blocked) {
    // The capture is settled before any handler runs, because a handler may open a modal window and run
    // a nested loop in which the rest of this gesture arrives.
    const bool capturing = capturedForm_ == &form;
    PictureBox* under = nullptr;
    const auto& children = form.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->Visible() && Inside(**it, event.x, event.y)) {
            under = *it;
            break;
        }
    }
    PictureBox* target = capturing ? captured_ : under;

    const MouseEvent* raise = nullptr;
    switch (event.kind) {
    case HostEvent::Kind::MouseDown:
        if (blocked) break;
        if (!capturing) {
            if (capturedForm_) EndCapture(); // a gesture left behind in another window
            capturedForm_ = &form;
            captured_ = target;
            host_.CaptureMouse(form.Window(), true);
        }
        held_ = static_cast<std::int16_t>(held_ | event.button);
        raise = target ? &target->MouseDown : &form.MouseDown;
        break;
    case HostEvent::Kind::MouseUp:
        if (capturing) {
            held_ = static_cast<std::int16_t>(held_ & ~event.button);
            if (held_ == 0) EndCapture();
        }
        if (blocked) break;
        raise = target ? &target->MouseUp : &form.MouseUp;
        break;
    case HostEvent::Kind::MouseMove:
        if (capturing && event.button == 0) EndCapture(); // the release was lost somewhere
        if (blocked) break;
        raise = target ? &target->MouseMove : &form.MouseMove;
        break;
    default: return;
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
    Form* over = !blocked && !under && InsideClient(form, event.x, event.y) ? &form : nullptr;
    const bool endsGesture = capturing && !capturedForm_;
    if (!capturing) Hover(over);
    if (raise) handlers.Raise(event.button, event.shift, x, y);
    if (endsGesture && !capturedForm_) {
        const bool stays = std::find(forms_.begin(), forms_.end(), &form) != forms_.end() && form.Loaded();
        Hover(stays ? over : nullptr);
    }
}

} // namespace platform
