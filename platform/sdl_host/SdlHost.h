#pragma once
// The desktop host over SDL2: real windows, each shown through the output of its display system, input
// waited for with a deadline so that an idle program sleeps, timers from the event loop, audio through one
// device opened only while sounds play, pointer shapes.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/forms/Host.h"
#include "platform/sdl_host/FrameExtents.h"
#include "platform/sdl_host/NoDisplayError.h"
#include "platform/sdl_host/SdlAudio.h"
#include "platform/sdl_host/SdlPointer.h"
#include "platform/sdl_host/WindowOutput.h"
#include "platform/sdl_host/X11ErrorGuard.h"

union SDL_Event;

namespace platform {

class SdlHost final : public Host {
public:
    // driverOrder: SDL's video drivers to try, where the caller has already asked the display servers;
    // empty, the host asks them itself. Throws NoDisplayError.
    explicit SdlHost(const std::string& driverOrder = {});
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    WindowId CreateWindow(const WindowSpec& spec) override;
    void DestroyWindow(WindowId id) override;
    void SetOuterSize(WindowId id, std::int32_t width, std::int32_t height) override;
    Size ClientSize(WindowId id) override;
    void ShowWindow(WindowId id, bool visible) override;
    void SetOwner(WindowId id, WindowId owner) override;
    void SetIcon(WindowId id, const Bitmap& argb) override;
    void SetCaption(WindowId id, const std::string& caption) override;
    using Host::Present;
    void Present(WindowId id, const Frame& frame, std::span<const Rect> changed) override;
    void CaptureMouse(WindowId id, bool capture) override;
    std::optional<HostEvent> WaitEvent(std::optional<std::uint64_t> deadlineMs) override;
    std::uint64_t NowMs() override;
    std::uint32_t TickCount() override;
    void SleepUntil(std::uint64_t deadlineMs) override;
    void PlaySound(std::span<const std::uint8_t> wave, bool wait) override;
    void StopSound() override;
    void SetPointer(PointerShape shape, const Bitmap* customPicture) override;
    Size ScreenSize() override;
    void ShowMessageBox(const std::string& text, const std::string& caption) override;

private:
    struct Window {
        std::unique_ptr<WindowOutput> output; // holds the SDL window
        WindowSpec spec;
        Size client;                // in the program's pixels; the window is this times the scale
        FrameExtents estimate;      // the window manager's word before the window was mapped
        std::optional<Bitmap> icon; // kept only while the window may still be made again (hidden)
    };

    Window* Find(WindowId id);
    std::optional<WindowId> FromSdl(std::uint32_t sdlId) const;
    std::unique_ptr<WindowOutput> Make(const WindowSpec& spec, Size size);
    void FitToOuter(Window& w);
    int DecideScale(WindowOutput& output, const WindowSpec& spec);
    void DestroyRetiredWindows();
    int WaitForEvent(SDL_Event& event, int timeoutMs);
    std::optional<HostEvent> Translate(const SDL_Event& e);

    X11ErrorGuard xErrors_; // first made, last ended: it outlives SDL
    std::map<WindowId, Window> windows_;
    std::vector<std::unique_ptr<WindowOutput>> retiring_; // closed while a pointer button was held
    std::map<std::uint32_t, WindowId> bySdl_;
    WindowId nextId_ = 1;
    std::unique_ptr<SdlAudio> audio_ = std::make_unique<SdlAudio>();
    std::unique_ptr<SdlPointer> pointer_; // made once SDL's video runs, ended before it quits
    WindowOutput::Shared shared_;
    std::optional<int> scale_; // of the windows and the pointer: the program's pixel is this square
    int waitFd_ = -1;          // the connection that input arrives on, once a window has shown it; -1: SDL's wait
};

std::unique_ptr<Host> CreateSdlHost(const std::string& driverOrder = {}); // throws NoDisplayError

} // namespace platform
