#pragma once
// What a host supplies to the forms layer: windows to present composed frames in, input events with a
// deadline, a millisecond clock, sound output, pointer shapes and the screen's size. Everything above
// this interface is the same on a real desktop and in tests.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Geometry.h"
#include "platform/forms/Frame.h"

namespace platform {

using WindowId = std::uint32_t; // 0 is no window

struct WindowSpec {
    std::string caption;
    std::int32_t outerWidth = 0; // screen pixels, frame included
    std::int32_t outerHeight = 0;
    bool borderless = false; // no decorations; opens centred on the screen
    WindowId owner = 0;      // a modal window's owner
};

// Key codes of KeyDown and KeyUp: letters and digits are their upper-case character; the keypad's Enter
// is Return. A key without a code here is not reported.
namespace keys {
constexpr std::int16_t Return = 0x0D;
constexpr std::int16_t Escape = 0x1B;
constexpr std::int16_t Space = 0x20;
constexpr std::int16_t PageUp = 0x21;
constexpr std::int16_t PageDown = 0x22;
constexpr std::int16_t End = 0x23;
constexpr std::int16_t Home = 0x24;
constexpr std::int16_t Left = 0x25;
constexpr std::int16_t Up = 0x26;
constexpr std::int16_t Right = 0x27;
constexpr std::int16_t Down = 0x28;
} // namespace keys

struct HostEvent {
    // MouseLeave: the pointer left the window's client area (a host that cannot tell sends none).
    // KeyDown/KeyUp: a key of the window that has the keyboard.
    enum class Kind { MouseDown, MouseUp, MouseMove, CloseRequest, Expose, MouseLeave, KeyDown, KeyUp };
    Kind kind = Kind::MouseMove;
    WindowId window = 0;
    std::int16_t button = 0; // MouseDown/MouseUp: the button that changed (1 left, 2 right, 4 middle);
                             // MouseMove: the mask of buttons held
    std::int16_t shift = 0;  // 1 Shift, 2 Ctrl, 4 Alt
    float x = 0;             // client pixels of the top-level window
    float y = 0;
    std::int16_t key = 0; // KeyDown/KeyUp: one of keys:: or a letter or digit
    bool repeat = false;  // KeyDown: sent again because the key is held
};

enum class PointerShape : std::int16_t { Default = 0, Hourglass = 11, Custom = 99 };

class Host {
public:
    virtual ~Host() = default;

    virtual WindowId CreateWindow(const WindowSpec& spec) = 0; // created hidden
    virtual void DestroyWindow(WindowId window) = 0;
    virtual void SetOuterSize(WindowId window, std::int32_t width, std::int32_t height) = 0;
    virtual Size ClientSize(WindowId window) = 0;
    virtual void ShowWindow(WindowId window, bool visible) = 0;
    virtual void SetCaption(WindowId window, const std::string& caption) = 0;
    // Shows the frame where it changed (client pixels), and all of it where the host lost what it showed.
    virtual void Present(WindowId window, const Frame& frame, std::span<const Rect> changed) = 0;
    void Present(WindowId window, const Bitmap& whole); // a whole new frame of one picture
    virtual void CaptureMouse(WindowId window, bool capture) = 0;
    // Makes a window modal for its owner after its creation (a form loaded first, shown modally later).
    virtual void SetOwner(WindowId /*window*/, WindowId /*owner*/) {}
    // The picture the desktop shows for the window (title bar, task switcher); alpha in the top byte.
    virtual void SetIcon(WindowId /*window*/, const Bitmap& /*argb*/) {}

    // The next input event, waiting at most until the deadline on NowMs()'s clock (a deadline in the past
    // only polls; none waits for ever). nullopt when the deadline passed first.
    virtual std::optional<HostEvent> WaitEvent(std::optional<std::uint64_t> deadlineMs) = 0;
    virtual std::uint64_t NowMs() = 0;                     // monotonic milliseconds
    virtual std::uint32_t TickCount() = 0;                 // system tick count, 32 bits, wrapping
    virtual void SleepUntil(std::uint64_t deadlineMs) = 0; // holds the thread; input waits meanwhile

    // A complete RIFF WAVE from memory; a new sound stops the one playing. With wait, returns when the
    // sound has been heard to its end. Invalid data or no audio device: nothing is heard, nothing fails.
    virtual void PlaySound(std::span<const std::uint8_t> wave, bool wait) = 0;
    virtual void StopSound() = 0;

    virtual void SetPointer(PointerShape shape, const Bitmap* customPicture) = 0;
    virtual Size ScreenSize() = 0;
    virtual void ShowMessageBox(const std::string& text, const std::string& caption) = 0; // modal, OK only
};

} // namespace platform
