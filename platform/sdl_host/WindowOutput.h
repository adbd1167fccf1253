#pragma once
// How the frames of one SDL window reach the screen, and what else its display system asks of a window
// beyond SDL: one implementation per display system, chosen once, when the window is made. The host never
// asks which display system it runs on; a new one is a new implementation and a line where the choice is made.

#include <memory>
#include <optional>
#include <span>

#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Geometry.h"
#include "platform/forms/Frame.h"
#include "platform/sdl_host/FrameExtents.h"

struct SDL_Window;

namespace platform {

class WindowOutput {
public:
    // What the outputs of one host share, settled by the first that needs it so that every window agrees.
    struct Shared {
        std::optional<int> bufferScale; // where buffers carry the desktop's scale: theirs
    };

    // The output of a window just made, by the display system that SDL runs it on. It owns the window from
    // then on and destroys it with itself.
    static std::unique_ptr<WindowOutput> For(SDL_Window* window, Shared& shared);

    virtual ~WindowOutput();
    WindowOutput(const WindowOutput&) = delete;
    WindowOutput& operator=(const WindowOutput&) = delete;

    SDL_Window* Sdl() const { return window_; }

    // Takes over what a window made again in this one's place had been given to show.
    virtual void Replaces(WindowOutput& /*old*/) {}

    // The scale the windows of the run are made larger by: the desktop's, where a window is sized in screen
    // pixels and the display system tells it; 1 where the buffers carry the scale instead, or nothing tells.
    virtual int WindowScale() { return 1; }
    // The file descriptor that the window's input arrives on, to wait on directly; -1 to wait through SDL.
    virtual int ConnectionFd() { return -1; }
    // Ends the program, with one line, when the connection to the display has failed.
    virtual void EndIfConnectionLost() {}

    // The frame that a window manager will put around the window, asked before it is mapped; false where
    // there is no such estimate.
    virtual bool EstimateFrame(FrameExtents& /*frame*/) { return false; }
    // Has the window mapped where SDL's own showing would not do; false when SDL must not be asked to show it.
    virtual bool Map() { return true; }
    // Marks a window that is not yet shown as a modal dialog of its owner.
    virtual void MarkDialog() {}
    virtual void SetIcon(const Bitmap& argb);

    // The window was just shown over its owner (null where the owner has gone).
    virtual void ShownOver(SDL_Window* /*owner*/) {}
    // The window was just shown and placed.
    virtual void Shown() {}
    virtual void Hide();
    // The display asked for the window's pixels again.
    virtual void Exposed() {}
    // SDL changed the window's size.
    virtual void SizeChanged() {}

    // Shows the frame where it changed, each of its pixels a square of `scale` screen pixels, and all of it
    // where what the window showed is lost.
    virtual void Present(const Frame& frame, std::span<const Rect> changed, int scale) = 0;

protected:
    explicit WindowOutput(SDL_Window* window) : window_(window) {}
    SDL_Window* const window_;
};

} // namespace platform
