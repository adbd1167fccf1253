#pragma once
// A top-level window of the forms layer. Its client area is a bitmap that keeps what is drawn on it; the
// frame that the host presents is that bitmap, the form's labels and its visible child surfaces, in that
// order, and the host composes it only where something changed since the last presentation.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/drawing/Color.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/Font.h"
#include "platform/drawing/Geometry.h"
#include "platform/drawing/Picture.h"
#include "platform/forms/Damage.h"
#include "platform/forms/Event.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Host.h"

namespace platform {

class Application;
class PictureBox;
class Label;

// Button, Shift, X, Y: button 1 primary, 2 secondary, 4 middle; positions in client pixels.
using MouseEvent = Event<std::int16_t, std::int16_t, float, float>;
// KeyCode (platform::keys), Shift, and whether the key is held and sent again.
using KeyEvent = Event<std::int16_t, std::int16_t, bool>;

class Form {
public:
    Form();
    virtual ~Form();
    // The application this form was made in: the screen, the host and the loop that its users reach
    // through it.
    Application& App() const;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Design properties, set before Load or at any time.
    void SetCaption(std::string caption);
    const std::string& Caption() const { return caption_; }
    void SetBorderless(bool borderless) { borderless_ = borderless; } // before Load
    bool Borderless() const { return borderless_; }
    void SetBackColor(COLORREF color);
    COLORREF BackColor() const { return backColor_; }
    void SetForeColor(COLORREF color); // also the text colour of the form's own context
    COLORREF ForeColor() const { return foreColor_; }
    void SetPicture(PicturePtr picture); // drawn by the window itself at (0, 0)
    const PicturePtr& Picture() const { return picture_; }
    void SetFont(const StdFont& font); // also the font of the form's own context
    // The window's icon for the desktop (alpha in the pixels' top byte); given to the host at Load.
    void SetIcon(std::shared_ptr<const Bitmap> icon);
    // An icon loaded again whenever a window is made for the form, its pixels not kept in between.
    void SetIcon(std::function<std::shared_ptr<const Bitmap>()> load);
    std::shared_ptr<const Bitmap> Icon() const { return icon_ ? icon_() : nullptr; }
    const StdFont& Font() const { return font_; }

    // Outer size in screen pixels (Width/Height); the client size follows from the host's frame.
    void SetOuterSize(std::int32_t width, std::int32_t height);
    Size OuterSize() const { return outer_; }
    std::int32_t ScaleWidth() const { return client_.width; }
    std::int32_t ScaleHeight() const { return client_.height; }

    // Load raises Load once (creating the host window, hidden); Show loads and shows; ShowModal shows and
    // runs a nested event loop until this form is unloaded, while pointer input to every other form is
    // dropped. Unload raises Unload, destroys the host window and ends a modal show; it may be called from
    // any handler, this form's own included. Unloading the last loaded form ends Application::Run.
    void Load();
    void Show();
    void ShowModal(Form& owner);
    void Unload();
    bool Loaded() const { return window_ != 0; }
    bool Visible() const { return visible_; }
    WindowId Window() const { return window_; } // hWnd; 0 before Load and after Unload

    // The form's own context (hDC): persistent, carrying the form's font and fore colour, transparent
    // text background. GetDC gives a fresh window context that schedules presentation when released.
    DeviceContext& Hdc();
    DeviceContext GetDC();
    const std::shared_ptr<Bitmap>& ClientBitmap() const { return client_bitmap_; }

    // Raises Paint (the form's, then its visible children's).
    void Refresh();
    void Invalidate();                   // the whole frame must be presented again
    void Invalidate(const Rect& client); // this part of it

    Event<> LoadEvent;
    Event<> UnloadEvent;
    Event<> Paint;
    MouseEvent MouseDown;
    MouseEvent MouseMove;
    MouseEvent MouseUp;
    // The pointer is no longer over the form's own client area, after a move there: it went onto a child
    // surface, into another window or off the window, a modal window took the input, or the form unloads.
    // Not raised while a pointer button is held (the form keeps the pointer then).
    Event<> MouseLeave;
    // The keys of the window while it has the keyboard; dropped, as pointer input is, while a modal window
    // of another form is open. KeyUp carries no repeat.
    KeyEvent KeyDown;
    KeyEvent KeyUp;

    // Used by the forms layer itself.
    void ApplicationGone() { app_ = nullptr; } // the application ended before the form
    void AddChild(PictureBox* child);
    void RemoveChild(PictureBox* child);
    void AddLabel(Label* label);
    void RemoveLabel(Label* label);
    const std::vector<PictureBox*>& Children() const { return children_; }
    const std::vector<Label*>& Labels() const { return labels_; }
    // What is presented: the client area (with the labels over it in a buffer of the form's, where any
    // is visible) and the visible child surfaces over it. Valid until the form or its children change.
    Frame PresentedFrame() const;
    bool Dirty() const { return !damage_.Empty(); }
    std::vector<Rect> Changes() const { return damage_.Within(client_); } // since the last presentation
    void ClearDirty() { damage_.Clear(); }
    // Runs once the form's first frame has been presented: work that the first frame does not show.
    void AfterFirstFrame(std::function<void()> work);

private:
    void ResetClientArea();
    void PrepareContext(DeviceContext& dc) const;

    Application* app_;
    std::string caption_;
    bool borderless_ = false;
    COLORREF backColor_{0x00C0C0C0};
    COLORREF foreColor_{0};
    PicturePtr picture_;
    std::function<std::shared_ptr<const Bitmap>()> icon_;
    StdFont font_{};
    Size outer_{};
    Size client_{};
    WindowId window_ = 0;
    bool visible_ = false;
    Damage damage_;
    std::shared_ptr<Bitmap> client_bitmap_ = std::make_shared<Bitmap>();
    mutable std::shared_ptr<Bitmap> labelled_; // the client area with the labels over it, while any shows
    mutable std::vector<FrameLayer> layers_;
    std::vector<std::function<void()>> afterFirstFrame_;
    std::unique_ptr<DeviceContext> hdc_;
    std::vector<PictureBox*> children_;
    std::vector<Label*> labels_;
    WindowId owner_ = 0; // the owner of a modal show that loads the form
    bool unloading_ = false;
    // Lets code that raised an event learn whether a handler destroyed this form.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    friend class PictureBox;
    friend class Label;
};

} // namespace platform
