#pragma once
// Pointer input of the forms layer: which form or surface an event goes to, the capture that keeps a
// gesture with the surface where it began, and which form's own client area the pointer is over (the
// one it leaves hears MouseLeave).

#include <cstdint>
#include <vector>

#include "platform/forms/Host.h"

namespace platform {

class Form;
class PictureBox;

class PointerRouter {
public:
    // forms: the application's loaded forms, read to know whether a form outlived a handler.
    PointerRouter(Host& host, const std::vector<Form*>& forms) : host_(host), forms_(forms) {}
    ~PointerRouter();
    PointerRouter(const PointerRouter&) = delete;
    PointerRouter& operator=(const PointerRouter&) = delete;

    // A press, release or move for this form; blocked while a modal window of another form is open.
    void Route(Form& form, const HostEvent& event, bool blocked);
    // The host says the pointer left the form's window.
    void Left(Form& form);

    // Ends a capture held by the form, the host's included (a form unloaded by a press).
    void ReleaseCapture(Form* form);
    void ForgetSurface(PictureBox* surface); // a destroyed surface loses the capture
    void ForgetForm(Form* form);             // a destroyed form: nothing of it is kept
    // The pointer is no longer over the form whatever the host reports (the form is unloading).
    void PointerGone(Form* form);
    // A modal window opened: the windows behind it take no input, so what the pointer lit there goes out.
    void ModalOpened(Form* form);

private:
    void EndCapture();
    // The pointer is now over this form's own client area, or over none (nullptr).
    void Hover(Form* form);

    Host& host_;
    const std::vector<Form*>& forms_;
    PictureBox* captured_ = nullptr;
    Form* capturedForm_ = nullptr;
    std::int16_t held_ = 0;   // buttons held during the capture
    Form* hovered_ = nullptr; // the form whose own client area the pointer was last seen over
};

} // namespace platform
