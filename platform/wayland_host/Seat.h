#pragma once
// The compositor's seat: the pointer over our windows and their title bars, the keyboard with its
// keymap and repeat, turned into host events.

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <map>
#include <optional>

#include "platform/wayland_host/Connection.h"
#include "platform/wayland_host/HostQueue.h"
#include "platform/wayland_host/PointerShapes.h"
#include "platform/wayland_host/Window.h"

namespace platform {

class Seat {
public:
    // Binds the connection's seat, if it has one; its devices come with the next round trip.
    Seat(Connection& connection, HostQueue& queue, Windows& windows);
    ~Seat();
    Seat(const Seat&) = delete;
    Seat& operator=(const Seat&) = delete;

    void SetPointer(PointerShape shape, const Bitmap* customPicture);
    // The window is no longer on the screen, or no longer there at all.
    void Unmapped(const Window& w);
    void Forget(const Window& w);

    // A repeat of the held key, where it is due by `now`; true where one was queued.
    bool RepeatIfDue(std::uint64_t now);
    // When the held key repeats next, if one is held.
    std::optional<std::uint64_t> NextRepeat() const;

private:
    void ApplyPointer();
    Window* WindowOf(wl_surface* surface);
    std::int16_t Shift() const;
    // Keys go to the window that has the keyboard, or to the modal window shown over it, which the
    // compositor never gives the keyboard itself (it is part of its owner's surface).
    Window* KeyTarget();
    void KeyEvent(std::uint32_t code, bool down, bool repeat);
    void PointerAt(float x, float y, bool moved);
    void Leave(Window& w);
    void Button(std::uint32_t serial, std::uint32_t code, bool down);

    static void SeatCapabilities(void* data, wl_seat* seat, std::uint32_t caps);
    static void SeatName(void*, wl_seat*, const char*) {}
    static void PointerEnter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
                             wl_fixed_t y);
    static void PointerLeave(void* data, wl_pointer*, std::uint32_t, wl_surface* surface);
    static void PointerMotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y);
    static void PointerButton(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t, std::uint32_t button,
                              std::uint32_t state);
    static void PointerAxis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
    static void PointerFrame(void*, wl_pointer*) {}
    static void PointerAxisSource(void*, wl_pointer*, std::uint32_t) {}
    static void PointerAxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
    static void PointerAxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
    static void KeyboardKeymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size);
    static void KeyboardEnter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*);
    static void KeyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface*);
    static void KeyboardKey(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
                            std::uint32_t state);
    static void KeyboardModifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                                  std::uint32_t latched, std::uint32_t locked, std::uint32_t group);
    static void KeyboardRepeat(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay);
    static constexpr wl_seat_listener kSeat{SeatCapabilities, SeatName};
    static constexpr wl_pointer_listener kPointer{PointerEnter,
                                                  PointerLeave,
                                                  PointerMotion,
                                                  PointerButton,
                                                  PointerAxis,
                                                  PointerFrame,
                                                  PointerAxisSource,
                                                  PointerAxisStop,
                                                  PointerAxisDiscrete,
                                                  nullptr};
    static constexpr wl_keyboard_listener kKeyboard{
        KeyboardKeymap, KeyboardEnter, KeyboardLeave, KeyboardKey, KeyboardModifiers, KeyboardRepeat};

    Connection& connection_;
    HostQueue& queue_;
    Windows& windows_;
    PointerShapes shapes_;

    wl_seat* seat_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    xkb_context* xkb_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* keyState_ = nullptr;

    Window* pointerOn_ = nullptr;
    std::uint32_t pointerSerial_ = 0;
    float pointerX_ = 0, pointerY_ = 0;
    bool inClient_ = false;
    std::int16_t heldMask_ = 0;
    std::map<std::int16_t, WindowId> pressedOn_;
    WindowId barClose_ = 0; // the window whose close button is held down

    Window* keysOn_ = nullptr;
    std::uint32_t repeatKey_ = 0;
    std::uint64_t repeatAt_ = 0, repeatEveryMs_ = 40, repeatDelayMs_ = 400;
};

} // namespace platform
