#pragma once
// Frames through SDL's window surface: composed into it, or through a copy where its pixels are not laid
// out as the program's or the window is scaled, then sent with SDL's own update.

#include <SDL.h>

#include <span>
#include <vector>

#include "platform/sdl_host/WindowOutput.h"

namespace platform {

class SurfaceOutput : public WindowOutput {
public:
    explicit SurfaceOutput(SDL_Window* window) : WindowOutput(window) {}

    void Exposed() override;
    void SizeChanged() override { surfaceLost_ = true; }
    void Present(const Frame& frame, std::span<const Rect> changed, int scale) override;

protected:
    // Sends the parts of the surface that were written (in its own pixels) to the screen; `fresh` when the
    // surface is not the one sent before.
    virtual void Send(SDL_Surface* surface, std::span<const SDL_Rect> rects, bool fresh);

private:
    void PresentScaled(const Frame& frame, SDL_Surface* surface, int scale);

    SDL_Surface* surface_ = nullptr; // the surface presented to last
    bool surfaceLost_ = true;
    std::vector<SDL_Rect> rects_;
    Bitmap scratch_;       // only for a window whose pixels are not laid out as ours, or at a scale above 1
    Bitmap scaledScratch_; // only for a scaled window whose pixels are not laid out as ours
};

} // namespace platform
