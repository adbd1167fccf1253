// Wayland: SDL's window, shown through shared-memory buffers of the host's own (SDL's way there goes through
// OpenGL); the window keeps the program's size and the buffers carry the desktop's scale.

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include "platform/sdl_host/DisplayOutputs.h"
#include "platform/sdl_host/SdlWayland.h"

namespace platform {

namespace {

// The output's own pixels over the logical ones that the compositor lays windows out in, fractions counted
// by their integer part: SDL gives the logical size as the desktop mode and the output's pixels as the first.
int DesktopScaleOf(SDL_Window* window) {
    int display = SDL_GetWindowDisplayIndex(window);
    SDL_DisplayMode logical, native;
    if (display < 0 || SDL_GetDesktopDisplayMode(display, &logical) != 0 ||
        SDL_GetDisplayMode(display, 0, &native) != 0 || logical.w <= 0 || logical.h <= 0) {
        return 1;
    }
    return std::max(1, std::min(native.w / logical.w, native.h / logical.h));
}

class WaylandOutput final : public WindowOutput {
public:
    WaylandOutput(SDL_Window* window, Shared& shared) : WindowOutput(window), shared_(shared) {}
    ~WaylandOutput() override { surface_.reset(); }

    void Replaces(WindowOutput& old) override {
        if (auto* before = dynamic_cast<WaylandOutput*>(&old)) {
            composed_ = std::move(before->composed_);
            composedWhileHidden_ = before->composedWhileHidden_;
        }
    }

    int WindowScale() override { return 1; }

    // Once its compositor has gone SDL 2.26 runs on without a word and with no window: the program ends as
    // Xlib ends one whose X server has gone, with one line and status 1, without tearing down windows whose
    // compositor is no more.
    void EndIfConnectionLost() override {
        if (!WaylandConnectionLost(window_)) return;
        std::fputs("ascuera: se perdió la conexión con el compositor de Wayland\n", stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }

    // A Wayland window has a parent only while it is shown, and SDL forgets one given before.
    void ShownOver(SDL_Window* owner) override {
        if (owner) SDL_SetWindowModalFor(window_, owner);
    }

    void Shown() override {
        if (!composedWhileHidden_) return;
        composedWhileHidden_ = false;
        if (composed_) PresentComposed({0, 0, composed_->Width(), composed_->Height()});
    }

    // The window's buffers take turns, so each is given the whole frame: it is kept composed.
    void Present(const Frame& frame, std::span<const Rect> changed, int) override {
        const Size size = frame.size();
        Rect bounds{0, 0, size.width, size.height};
        if (!composed_ || composed_->Width() != size.width || composed_->Height() != size.height) {
            composed_.emplace(size.width, size.height);
            Compose(frame, bounds);
        } else {
            Rect all{};
            for (const Rect& r : changed) {
                const Rect c = Intersection(r, bounds);
                if (IsEmpty(c)) continue;
                Compose(frame, c);
                all = IsEmpty(all) ? c
                                   : Rect{std::min(all.left, c.left),
                                          std::min(all.top, c.top),
                                          std::max(all.right, c.right),
                                          std::max(all.bottom, c.bottom)};
            }
            if (IsEmpty(all)) return;
            bounds = all;
        }
        PresentComposed(bounds);
    }

private:
    void Compose(const Frame& frame, const Rect& area) {
        ComposeFrame(frame,
                     area,
                     reinterpret_cast<std::uint8_t*>(composed_->Pixels().data()),
                     static_cast<std::ptrdiff_t>(composed_->Width()) * 4);
    }

    // A surface takes a buffer only once it is a window.
    void PresentComposed(Rect changed) {
        if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN)) {
            composedWhileHidden_ = true;
            return;
        }
        if (!surface_) {
            surface_ = WaylandSurface::For(window_);
            if (!surface_) return;
            if (!shared_.bufferScale) shared_.bufferScale = DesktopScaleOf(window_);
        }
        surface_->Present(*composed_, changed, *shared_.bufferScale);
    }

    Shared& shared_;
    std::unique_ptr<WaylandSurface> surface_;
    std::optional<Bitmap> composed_; // what the window shows, in the program's pixels
    bool composedWhileHidden_ = false;
};

} // namespace

std::unique_ptr<WindowOutput> WaylandOutputFor(SDL_Window* window, WindowOutput::Shared& shared) {
    return std::make_unique<WaylandOutput>(window, shared);
}

} // namespace platform
