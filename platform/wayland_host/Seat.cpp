/*
 * Turns the compositor's pointer and keyboard events into HostEvents on the shared queue. The
 * static listeners receive the Seat as their data and pass events to members that track which
 * window has the pointer, which has the keys and which buttons are held. Presses on a title bar
 * are handled here as moves or close requests and do not reach the program as mouse events. Window
 * pointers are kept between events, so Forget must be called before a window goes away. Key repeat
 * is driven from outside, through NextRepeat and RepeatIfDue.
 */
#include "platform/wayland_host/Seat.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/wayland_host/Clock.h"
#include "platform/wayland_host/TitleBar.h"

namespace platform {

namespace {

// Letters of either case give the capital's code, so 'c' becomes 'A' + 2 = 67; digits keep their
// own value. 0 means a key the program is not told of, and KeyEvent drops it.
std::int16_t KeyOf(xkb_keysym_t sym) {
    if (sym >= XKB_KEY_a && sym <= XKB_KEY_z) return static_cast<std::int16_t>('A' + (sym - XKB_KEY_a));
    if (sym >= XKB_KEY_A && sym <= XKB_KEY_Z) return static_cast<std::int16_t>(sym);
    if (sym >= XKB_KEY_0 && sym <= XKB_KEY_9) return static_cast<std::int16_t>(sym);
    switch (sym) {
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter: return keys::Return;
    case XKB_KEY_Escape: return keys::Escape;
    case XKB_KEY_space: return keys::Space;
    case XKB_KEY_Page_Up: return keys::PageUp;
    case XKB_KEY_Page_Down: return keys::PageDown;
    case XKB_KEY_End: return keys::End;
    case XKB_KEY_Home: return keys::Home;
    case XKB_KEY_Left: return keys::Left;
    case XKB_KEY_Up: return keys::Up;
    case XKB_KEY_Right: return keys::Right;
    case XKB_KEY_Down: return keys::Down;
    default: return 0;
    }
}

// Each known button is one bit, so heldMask_ can hold several: left and middle together are 1 | 4
// = 5. 0 stands for other buttons.
std::int16_t ButtonOf(std::uint32_t code) {
    switch (code) {
    case BTN_LEFT: return 1;
    case BTN_RIGHT: return 2;
    case BTN_MIDDLE: return 4;
    default: return 0;
    }
}

} // namespace

Seat::Seat(Connection& connection, HostQueue& queue, Windows& windows)
    : connection_(connection), queue_(queue), windows_(windows), shapes_(connection) {
    if (connection_.SeatName()) {
        // Version 5 is the cap because kPointer has handlers up to the discrete axis event of that
        // version and a null entry after it; a higher bind could call the null one.
        seat_ = static_cast<wl_seat*>(wl_registry_bind(connection_.Registry(),
                                                       connection_.SeatName(),
                                                       &wl_seat_interface,
                                                       std::min<std::uint32_t>(connection_.SeatVersion(), 5)));
        wl_seat_add_listener(seat_, &kSeat, this);
    }
    xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
}

Seat::~Seat() {
    if (keyState_) xkb_state_unref(keyState_);
    if (keymap_) xkb_keymap_unref(keymap_);
    if (xkb_) xkb_context_unref(xkb_);
    if (connection_.Lost()) return;
    if (pointer_) wl_pointer_destroy(pointer_);
    if (keyboard_) wl_keyboard_destroy(keyboard_);
    if (seat_) wl_seat_destroy(seat_);
}

void Seat::SetPointer(PointerShape shape, const Bitmap* customPicture) {
    shapes_.Choose(shape, customPicture);
    ApplyPointer();
    connection_.Flush();
}

void Seat::Unmapped(const Window& w) {
    if (pointerOn_ == &w) pointerOn_ = nullptr;
}

void Seat::Forget(const Window& w) {
    Unmapped(w);
    if (keysOn_ == &w) {
        keysOn_ = nullptr;
        repeatKey_ = 0;
    }
    // Setting the entry to 0 makes a later release of that button find no window, so no MouseUp is
    // queued for one that is gone.
    for (auto& [button, on] : pressedOn_)
        if (on == w.id) on = 0;
}

// Queues at most one repeat per call, and the next is counted from now, not from when this one was
// due, so a late call causes no burst: due at 1400, called at 1500 with 40 between, the next is at
// 1540.
bool Seat::RepeatIfDue(std::uint64_t now) {
    if (!repeatKey_ || now < repeatAt_) return false;
    repeatAt_ = now + repeatEveryMs_;
    KeyEvent(repeatKey_, true, true);
    return true;
}

std::optional<std::uint64_t> Seat::NextRepeat() const {
    if (!repeatKey_) return std::nullopt;
    return repeatAt_;
}

void Seat::ApplyPointer() {
    if (!pointer_ || !pointerOn_) return;
    shapes_.Apply(pointer_, pointerSerial_);
}

Window* Seat::WindowOf(wl_surface* surface) {
    if (!surface) return nullptr;
    for (auto& [id, w] : windows_)
        if (w.surface == surface) return &w;
    return nullptr;
}

std::int16_t Seat::Shift() const {
    if (!keyState_) return 0;
    std::int16_t shift = 0;
    if (xkb_state_mod_name_is_active(keyState_, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0) shift |= 1;
    if (xkb_state_mod_name_is_active(keyState_, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0) shift |= 2;
    if (xkb_state_mod_name_is_active(keyState_, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0) shift |= 4;
    return shift;
}

Window* Seat::KeyTarget() {
    if (!keysOn_) return nullptr;
    for (auto& [id, w] : windows_)
        if (w.spec.owner == keysOn_->id && w.shown && w.subsurface) return &w;
    return keysOn_;
}

void Seat::KeyEvent(std::uint32_t code, bool down, bool repeat) {
    Window* w = KeyTarget();
    if (!w || !keyState_) return;
    // The compositor sends evdev key codes; xkb's are 8 higher.
    const std::int16_t key = KeyOf(xkb_state_key_get_one_sym(keyState_, code + 8));
    if (!key) return;
    HostEvent e;
    e.kind = down ? HostEvent::Kind::KeyDown : HostEvent::Kind::KeyUp;
    e.window = w->id;
    e.key = key;
    e.shift = Shift();
    e.repeat = repeat;
    queue_.events.push_back(e);
}

// Positions are relative to the whole surface, and w->bar is the bar's height, 0 where there is
// none. The program sees y without the bar: with a bar of 28, surface y 100 becomes 72.
void Seat::PointerAt(float x, float y, bool moved) {
    pointerX_ = x;
    pointerY_ = y;
    Window* w = pointerOn_;
    if (!w) return;
    if (w->bar) {
        const bool lit = BarPartAt(w->composed.Width(), x, y) == BarPart::Close;
        if (lit != w->closeLit) {
            w->RedrawBar(lit);
            w->Send();
        }
    }
    const bool inClient = y >= static_cast<float>(w->bar);
    if (!inClient) {
        // The exchange lets one exit from the client area give at most one MouseLeave.
        if (std::exchange(inClient_, false) && !heldMask_) Leave(*w);
        return;
    }
    inClient_ = true;
    if (!moved) return;
    HostEvent e;
    e.kind = HostEvent::Kind::MouseMove;
    e.window = w->id;
    e.button = heldMask_;
    e.shift = Shift();
    e.x = x;
    e.y = y - static_cast<float>(w->bar);
    queue_.events.push_back(e);
}

void Seat::Leave(Window& w) {
    HostEvent e;
    e.kind = HostEvent::Kind::MouseLeave;
    e.window = w.id;
    queue_.events.push_back(e);
}

// Takes three cases in order: a press on the title bar, a left release that ends a press on the
// close button, then buttons for the program. The first two return early, so they leave heldMask_
// and pressedOn_ untouched.
void Seat::Button(std::uint32_t serial, std::uint32_t code, bool down) {
    const std::int16_t button = ButtonOf(code);
    Window* w = pointerOn_;
    if (down && w && w->bar && pointerY_ < static_cast<float>(w->bar)) {
        const BarPart part = BarPartAt(w->composed.Width(), pointerX_, pointerY_);
        // The compositor carries out the move itself and needs the serial of this press to accept
        // it.
        if (part == BarPart::Move && w->toplevel && code == BTN_LEFT) xdg_toplevel_move(w->toplevel, seat_, serial);
        if (part == BarPart::Close && code == BTN_LEFT) barClose_ = w->id;
        connection_.Flush();
        return;
    }
    if (!down && code == BTN_LEFT && barClose_) {
        const WindowId target = std::exchange(barClose_, 0);
        // The close counts only where the release is still on the same window's close button;
        // sliding off before letting go cancels it.
        if (w && w->id == target && BarPartAt(w->composed.Width(), pointerX_, pointerY_) == BarPart::Close) {
            HostEvent e;
            e.kind = HostEvent::Kind::CloseRequest;
            e.window = target;
            queue_.events.push_back(e);
        }
        return;
    }
    if (!button) return;
    HostEvent e;
    e.button = button;
    e.shift = Shift();
    e.x = pointerX_;
    if (down) {
        if (!w) return;
        heldMask_ |= button;
        pressedOn_[button] = w->id;
        e.kind = HostEvent::Kind::MouseDown;
        e.window = w->id;
        e.y = pointerY_ - static_cast<float>(w->bar);
    } else {
        heldMask_ &= static_cast<std::int16_t>(~button);
        // A release belongs to the window that had the press: none where that window has gone since.
        const WindowId target = std::exchange(pressedOn_[button], 0);
        auto it = windows_.find(target);
        Window* t = it == windows_.end() ? nullptr : &it->second;
        // A release over a window other than the pressed one is dropped, though its bit in
        // heldMask_ is already cleared.
        if (!t || t != w) return;
        e.kind = HostEvent::Kind::MouseUp;
        e.window = target;
        e.y = pointerY_ - static_cast<float>(t->bar);
    }
    queue_.events.push_back(e);
}

// caps is the full set each time and may come again as devices are plugged in or out; the checks
// for an existing object keep a repeat from creating a second pointer or keyboard.
void Seat::SeatCapabilities(void* data, wl_seat* seat, std::uint32_t caps) {
    auto* self = static_cast<Seat*>(data);
    if ((caps & WL_SEAT_CAPABILITY_POINTER) && !self->pointer_) {
        self->pointer_ = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(self->pointer_, &kPointer, self);
    } else if (!(caps & WL_SEAT_CAPABILITY_POINTER) && self->pointer_) {
        wl_pointer_destroy(self->pointer_);
        self->pointer_ = nullptr;
        self->pointerOn_ = nullptr;
    }
    if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !self->keyboard_) {
        self->keyboard_ = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(self->keyboard_, &kKeyboard, self);
    } else if (!(caps & WL_SEAT_CAPABILITY_KEYBOARD) && self->keyboard_) {
        wl_keyboard_destroy(self->keyboard_);
        self->keyboard_ = nullptr;
        self->keysOn_ = nullptr;
        self->repeatKey_ = 0;
    }
}

void Seat::PointerEnter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
                        wl_fixed_t y) {
    auto* self = static_cast<Seat*>(data);
    self->pointerOn_ = self->WindowOf(surface);
    self->pointerSerial_ = serial;
    self->inClient_ = false;
    // The serial must be stored first, as ApplyPointer passes it on; the cursor is undefined after
    // an entry until the client sets one.
    self->ApplyPointer();
    self->PointerAt(static_cast<float>(wl_fixed_to_double(x)), static_cast<float>(wl_fixed_to_double(y)), true);
}

void Seat::PointerLeave(void* data, wl_pointer*, std::uint32_t, wl_surface* surface) {
    auto* self = static_cast<Seat*>(data);
    Window* w = self->WindowOf(surface);
    if (w && w->closeLit) {
        w->RedrawBar(false);
        self->queue_.waiting = true;
    }
    if (w && std::exchange(self->inClient_, false)) self->Leave(*w);
    if (self->pointerOn_ == w) self->pointerOn_ = nullptr;
}

void Seat::PointerMotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    static_cast<Seat*>(data)->PointerAt(
        static_cast<float>(wl_fixed_to_double(x)), static_cast<float>(wl_fixed_to_double(y)), true);
}

void Seat::PointerButton(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t, std::uint32_t button,
                         std::uint32_t state) {
    static_cast<Seat*>(data)->Button(serial, button, state == WL_POINTER_BUTTON_STATE_PRESSED);
}

void Seat::KeyboardKeymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
    auto* self = static_cast<Seat*>(data);
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || !self->xkb_) {
        close(fd);
        return;
    }
    void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping outlives the descriptor, which is ours to close on every path.
    close(fd);
    if (map == MAP_FAILED) return;
    xkb_keymap* keymap = xkb_keymap_new_from_buffer(self->xkb_,
                                                    static_cast<const char*>(map),
                                                    strnlen(static_cast<const char*>(map), size),
                                                    XKB_KEYMAP_FORMAT_TEXT_V1,
                                                    XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(map, size);
    // A keymap that fails to compile leaves the old one in use. A state belongs to one keymap, so
    // the two are replaced together.
    if (!keymap) return;
    if (self->keyState_) xkb_state_unref(self->keyState_);
    if (self->keymap_) xkb_keymap_unref(self->keymap_);
    self->keymap_ = keymap;
    self->keyState_ = xkb_state_new(keymap);
}

void Seat::KeyboardEnter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*) {
    auto* self = static_cast<Seat*>(data);
    self->keysOn_ = self->WindowOf(surface);
}

void Seat::KeyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
    auto* self = static_cast<Seat*>(data);
    self->keysOn_ = nullptr;
    self->repeatKey_ = 0;
}

void Seat::KeyboardKey(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key, std::uint32_t state) {
    auto* self = static_cast<Seat*>(data);
    const bool down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
    self->KeyEvent(key, down, false);
    // The press itself is queued above; this only arms the repeat. The latest repeating key wins:
    // holding A, then pressing B, repeats B, and releasing A leaves B going, as only its own
    // release matches repeatKey_.
    if (down && self->keymap_ && self->repeatEveryMs_ > 0 && xkb_keymap_key_repeats(self->keymap_, key + 8)) {
        self->repeatKey_ = key;
        self->repeatAt_ = MonotonicMs() + self->repeatDelayMs_;
    } else if (!down && self->repeatKey_ == key) {
        self->repeatKey_ = 0;
    }
}

void Seat::KeyboardModifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
                             std::uint32_t locked, std::uint32_t group) {
    auto* self = static_cast<Seat*>(data);
    if (self->keyState_) xkb_state_update_mask(self->keyState_, depressed, latched, locked, 0, 0, group);
}

void Seat::KeyboardRepeat(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
    auto* self = static_cast<Seat*>(data);
    // The rate is in repeats a second: 25 gives 1000 / 25 = 40 ms, rates above 1000 are held at 1
    // ms, and 0 keeps KeyboardKey from arming a repeat.
    self->repeatEveryMs_ = rate > 0 ? static_cast<std::uint64_t>(std::max(1, 1000 / rate)) : 0;
    self->repeatDelayMs_ = static_cast<std::uint64_t>(std::max(0, delay));
}

} // namespace platform
