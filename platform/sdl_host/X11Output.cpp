// X11: the window surface, with small changes sent in the request itself, and the window manager's frame,
// map, dialog hints and icon.

#include <cstdint>
#include <memory>

#include "platform/sdl_host/DisplayOutputs.h"
#include "platform/sdl_host/SurfaceOutput.h"
#include "platform/sdl_host/X11ErrorGuard.h"
#include "platform/sdl_host/X11Presenter.h"
#include "platform/sdl_host/X11Window.h"

namespace platform {

namespace {

class X11Output final : public SurfaceOutput {
public:
    explicit X11Output(SDL_Window* window) : SurfaceOutput(window) {}
    ~X11Output() override {
        presenter_.reset();
        ForgetX11Window(window_);
    }

    int WindowScale() override { return X11DesktopScaleOf(window_); }
    int ConnectionFd() override { return X11ConnectionOf(window_); }
    bool EstimateFrame(FrameExtents& frame) override { return EstimateX11Frame(window_, frame); }
    bool Map() override { return MapX11Window(window_); }
    void MarkDialog() override { MarkX11Dialog(window_); }

    void SetIcon(const Bitmap& argb) override {
        static_assert(sizeof(Xrgb) == sizeof(unsigned int));
        if (!SetX11Icon(window_, argb.Pixels().data(), argb.Width(), argb.Height())) SurfaceOutput::SetIcon(argb);
    }

protected:
    // A small change (a tick's clock is some 5,000 pixels) goes in the request itself and nothing waits; a
    // large one through SDL's shared memory, which is then waited for.
    void Send(SDL_Surface* surface, std::span<const SDL_Rect> rects, bool fresh) override {
        constexpr std::int64_t sentInRequest = 256 * 256;
        std::int64_t area = 0;
        for (const SDL_Rect& r : rects) area += std::int64_t{r.w} * r.h;
        if (fresh || (presenter_ && !presenter_->Serves(window_, surface))) {
            presenter_.reset();
            checked_ = false;
        }
        if (area <= sentInRequest) {
            if (!checked_) {
                presenter_ = X11Presenter::For(window_, surface);
                checked_ = true;
            }
            if (presenter_) {
                presenter_->Present(rects.data(), static_cast<int>(rects.size()));
                return;
            }
        }
        SurfaceOutput::Send(surface, rects, fresh);
    }

private:
    std::unique_ptr<X11Presenter> presenter_; // small changes, sent without waiting
    bool checked_ = false;                    // whether the surface was looked at for one
};

} // namespace

std::unique_ptr<WindowOutput> X11OutputFor(SDL_Window* window) { return std::make_unique<X11Output>(window); }

} // namespace platform
