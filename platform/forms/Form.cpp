// Top-level windows. Their pixels persist in bitmaps, so a window never needs its program to repaint
// it; Paint is raised when a window is first shown, exposed or refreshed.

#include "platform/forms/Form.h"

#include <algorithm>
#include <stdexcept>

#include "platform/drawing/FontSystem.h"
#include "platform/forms/Application.h"
#include "platform/forms/Backgrounds.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"

namespace platform {

using detail::CopyInto;
using detail::Offset;
using detail::PaintBackground;

namespace {

// Spares PresentedFrame the copy of the client bitmap when no label would be drawn; false for an
// empty list.
bool AnyLabelShows(const std::vector<Label*>& labels) {
    return std::any_of(labels.begin(), labels.end(), [](const Label* l) { return l->Visible(); });
}

constexpr Size kDefaultOuter{320, 240};

} // namespace

// The bitmap gets its 320 by 240 pixels here, so a form can be drawn on before it has a window. A
// form may also be made with no application running, but whatever goes through App() then throws.
Form::Form() : app_(Application::Instance()), outer_(kDefaultOuter), client_(kDefaultOuter) {
    ResetClientArea();
    if (app_) app_->RegisterForm(this);
}

Application& Form::App() const {
    if (app_ == nullptr) throw std::logic_error("a form made with no application running");
    return *app_;
}

// The flag is cleared first: a member function further up the stack that raised an event holds its
// own copy of alive_ and must not touch the form again.
Form::~Form() {
    *alive_ = false;
    // No Unload event here: the derived form that would handle it is already gone.
    if (window_ != 0 && app_) app_->GetHost().DestroyWindow(window_);
    if (app_) app_->UnregisterForm(this);
}

void Form::SetIcon(std::shared_ptr<const Bitmap> icon) {
    if (!icon) {
        icon_ = nullptr;
        return;
    }
    // A fixed icon becomes a loader too, so Load has a single way to get one; the lambda keeps the
    // bitmap alive.
    SetIcon([icon = std::move(icon)] { return icon; });
}

void Form::SetIcon(std::function<std::shared_ptr<const Bitmap>()> load) {
    icon_ = std::move(load);
    if (window_ != 0)
        if (auto icon = Icon()) App().GetHost().SetIcon(window_, *icon);
}

void Form::SetCaption(std::string caption) {
    caption_ = std::move(caption);
    if (window_ != 0) App().GetHost().SetCaption(window_, caption_);
}

// A new colour repaints the whole client bitmap, so what was drawn on the form is lost.
void Form::SetBackColor(COLORREF color) {
    backColor_ = color;
    ResetClientArea();
}

void Form::SetForeColor(COLORREF color) {
    foreColor_ = color;
    if (hdc_) hdc_->SetTextColor(foreColor_);
}

void Form::SetPicture(PicturePtr picture) {
    picture_ = std::move(picture);
    if (picture_ && picture_->bitmap) {
        CopyInto(*client_bitmap_, *picture_->bitmap, 0, 0);
        Invalidate();
    } else {
        ResetClientArea();
    }
}

void Form::SetFont(const StdFont& font) {
    font_ = font;
    // Without a context there is nothing to update yet: PrepareContext picks up font_ when Hdc
    // makes one.
    if (hdc_) hdc_->SelectFont(CreateDeviceFont(font_, hdc_->GetDeviceCaps(LOGPIXELSY)));
}

void Form::SetOuterSize(std::int32_t width, std::int32_t height) {
    outer_ = {std::max(0, width), std::max(0, height)};
    // Before Load the host's frame is unknown, so the client area counts as large as the outer
    // size until Load asks the host.
    Size client = outer_;
    if (window_ != 0) {
        Host& host = App().GetHost();
        host.SetOuterSize(window_, outer_.width, outer_.height);
        client = host.ClientSize(window_);
    }
    // Drawing on the form survives a call that leaves the client size as it was.
    if (client != client_) {
        client_ = client;
        ResetClientArea();
    }
}

void Form::ResetClientArea() {
    // Resized in place: the form's own context keeps targeting the same bitmap.
    if (client_bitmap_->Width() != client_.width || client_bitmap_->Height() != client_.height) {
        client_bitmap_->Resize(client_.width, client_.height, ToXrgb(backColor_));
    }
    PaintBackground(*client_bitmap_, backColor_, picture_);
    Invalidate();
}

void Form::Load() {
    // A call on a loaded form does nothing, so Load is raised once for each window.
    if (window_ != 0) return;
    Application& app = App();
    app.RegisterForm(this);
    Host& host = app.GetHost();
    WindowSpec spec;
    spec.caption = caption_;
    spec.outerWidth = outer_.width;
    spec.outerHeight = outer_.height;
    spec.borderless = borderless_;
    spec.owner = owner_;
    window_ = host.CreateWindow(spec);
    if (auto icon = Icon()) host.SetIcon(window_, *icon);
    // The host's frame may leave less room than assumed so far; the bitmap must have its real size
    // before a Load handler draws on it.
    Size client = host.ClientSize(window_);
    if (client != client_) {
        client_ = client;
        ResetClientArea();
    }
    // This comes last because a handler may unload or destroy the form, so no member may be used
    // after it.
    LoadEvent.Raise();
}

void Form::Show() {
    // This copy of the pointer outlives the form: once a handler has destroyed the form, only the
    // flag may still be read.
    auto alive = alive_;
    Load();
    if (!*alive || window_ == 0) return; // unloaded by its own Load handler
    if (!visible_) {
        App().GetHost().ShowWindow(window_, true);
        // Set before Refresh, so that a Paint handler calling Show does not start another Refresh.
        visible_ = true;
        Refresh();
        if (!*alive || window_ == 0) return;
    }
    const Rect all{0, 0, client_.width, client_.height};
    const Frame frame = PresentedFrame();
    // The whole client area is presented next, which covers any damage collected so far.
    ClearDirty();
    App().GetHost().Present(window_, frame, std::span<const Rect>(&all, 1));
    // The frame is on the screen: now what it does not show.
    auto work = std::exchange(afterFirstFrame_, {});
    // The member was emptied first, so work that a step adds waits for the next Show.
    for (auto& step : work) {
        step();
        if (!*alive) return;
    }
    fonts::CompletePendingWork();
}

void Form::ShowModal(Form& owner) {
    auto alive = alive_;
    Application& app = App();
    if (window_ == 0) {
        // With no window yet, Load passes the owner on in its WindowSpec.
        owner_ = owner.Window();
    } else if (owner_ != owner.Window()) {
        owner_ = owner.Window();
        app.GetHost().SetOwner(window_, owner_);
    }
    Show();
    if (!*alive || window_ == 0) return;

    // Ends the modal state on every way out, an exception from the loop included, unless a handler
    // has destroyed the form.
    struct ModalScope {
        Application& app;
        Form* form;
        std::shared_ptr<bool> alive;
        ~ModalScope() {
            if (*alive) app.PopModal(form);
        }
    } scope{app, this, alive};
    app.PushModal(this);
    // The flag is tested before window_, which is gone with a destroyed form. Unload sets window_
    // to 0 and so ends this loop.
    app.RunUntil(std::nullopt, [this, alive] { return !*alive || window_ == 0; });
}

void Form::Unload() {
    // An Unload called from an Unload handler returns here at once, and the outer call finishes
    // the work.
    if (window_ == 0 || unloading_) return;
    unloading_ = true;
    auto alive = alive_;
    Event<> handlers = UnloadEvent;
    handlers.Raise();
    if (!*alive) return;
    unloading_ = false;
    if (window_ == 0) return;
    App().ReleaseCapture(this);
    App().PointerGone(this);
    // Releasing the pointer can run handlers such as MouseLeave. As unloading_ is already false,
    // they can unload the form completely or destroy it, so both are checked again.
    if (!*alive || window_ == 0) return;
    App().GetHost().DestroyWindow(window_);
    window_ = 0;
    visible_ = false;
    owner_ = 0;
}

DeviceContext& Form::Hdc() {
    if (!hdc_) {
        hdc_ = std::make_unique<DeviceContext>(client_bitmap_);
        PrepareContext(*hdc_);
        // The form owns this context, so the callback does without the flag that GetDC needs.
        hdc_->ReportDrawing([this](const Rect& r) { Invalidate(r); });
    }
    return *hdc_;
}

DeviceContext Form::GetDC() {
    DeviceContext dc(client_bitmap_);
    // The caller may keep the context longer than the form lives, hence the copy of alive_.
    dc.ReportDrawing([this, alive = alive_](const Rect& r) {
        if (*alive) Invalidate(r);
    });
    return dc;
}

void Form::PrepareContext(DeviceContext& dc) const {
    dc.SelectFont(CreateDeviceFont(font_, dc.GetDeviceCaps(LOGPIXELSY)));
    dc.SetTextColor(foreColor_);
    dc.SetBkMode(BackgroundMode::Transparent);
}

void Form::Refresh() {
    auto alive = alive_;
    Invalidate();
    Event<> own = Paint;
    own.Raise();
    if (!*alive) return;
    // Handlers may add or remove children, so a copy is walked, and each pointer is looked up in
    // children_ before it is used. Surfaces added meanwhile are not painted in this round.
    auto children = children_;
    for (PictureBox* child : children) {
        // A handler may have removed or hidden a surface meanwhile.
        if (std::find(children_.begin(), children_.end(), child) == children_.end() || !child->Visible()) continue;
        Event<> paint = child->Paint;
        paint.Raise();
        if (!*alive) return;
    }
}

void Form::Invalidate() { damage_.AddAll(); }

void Form::Invalidate(const Rect& client) { damage_.Add(client); }

void Form::AfterFirstFrame(std::function<void()> work) { afterFirstFrame_.push_back(std::move(work)); }

// The order of adding is the stacking order, the last child on top. The form keeps a bare pointer,
// so a surface must be removed before it is destroyed.
void Form::AddChild(PictureBox* child) {
    children_.push_back(child);
    Invalidate();
}

void Form::RemoveChild(PictureBox* child) {
    std::erase(children_, child);
    Invalidate();
}

void Form::AddLabel(Label* label) {
    labels_.push_back(label);
    Invalidate();
}

void Form::RemoveLabel(Label* label) {
    std::erase(labels_, label);
    Invalidate();
}

// The frame only points into client_bitmap_, labelled_ and layers_, and the next call overwrites
// the last two. Labels are drawn into the base, so they lie under every child surface.
Frame Form::PresentedFrame() const {
    const Bitmap* base = client_bitmap_.get();
    if (AnyLabelShows(labels_)) {
        // Text is drawn with a context, which needs a bitmap of its own to draw into.
        if (!labelled_) labelled_ = std::make_shared<Bitmap>();
        *labelled_ = *client_bitmap_; // of the same size as last time, so into the same memory
        DeviceContext dc(labelled_);
        for (const Label* label : labels_) label->DrawOnto(dc);
        base = labelled_.get();
    } else {
        labelled_.reset();
    }
    layers_.clear();
    for (const PictureBox* child : children_) {
        if (child->Visible()) layers_.push_back({child->SurfaceBitmap().get(), {child->Left(), child->Top()}});
    }
    return Frame{base, layers_};
}

} // namespace platform
