/*
 * Turns SDL's mouse and keyboard events into HostEvents. SdlWindowOfInput tells which SDL window
 * an event belongs to and InputEventOf builds the event without one, so a caller needs both. Mouse
 * events take their modifiers from SDL's state at the moment of translation, key events from the
 * event itself. Nothing is kept between calls.
 */
#include "platform/sdl_host/SdlInput.h"

#include <SDL.h>

#include "platform/forms/ScaledFrame.h"

namespace platform {

namespace {

// One bit for each button, the same bits as in MaskOf; 0 for others, such as the side buttons,
// makes InputEventOf drop the event.
std::int16_t ButtonOf(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
    }
}

// SDL's mask has the middle button before the right one: left and right held together are 1 | 4 =
// 5 there and 1 | 2 = 3 here.
std::int16_t MaskOf(Uint32 state) {
    std::int16_t mask = 0;
    if (state & SDL_BUTTON_LMASK) mask |= 1;
    if (state & SDL_BUTTON_RMASK) mask |= 2;
    if (state & SDL_BUTTON_MMASK) mask |= 4;
    return mask;
}

// Either key of a left and right pair sets the bit; Ctrl+Shift gives 3.
std::int16_t ShiftOf(Uint16 mod) {
    std::int16_t shift = 0;
    if (mod & KMOD_SHIFT) shift |= 1;
    if (mod & KMOD_CTRL) shift |= 2;
    if (mod & KMOD_ALT) shift |= 4;
    return shift;
}

std::int16_t ShiftState() { return ShiftOf(static_cast<Uint16>(SDL_GetModState())); }

// The key's code in the window's keyboard layout, so that Ctrl+Q is the key that reads Q; 0 for a key
// that has none.
std::int16_t KeyOf(SDL_Keycode sym) {
    // SDL's letter codes are lower-case ASCII whether or not Shift is held: SDLK_c is two past
    // SDLK_a and gives 'A' + 2 = 67.
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<std::int16_t>('A' + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<std::int16_t>(sym);
    switch (sym) {
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return keys::Return;
    case SDLK_ESCAPE: return keys::Escape;
    case SDLK_SPACE: return keys::Space;
    case SDLK_PAGEUP: return keys::PageUp;
    case SDLK_PAGEDOWN: return keys::PageDown;
    case SDLK_END: return keys::End;
    case SDLK_HOME: return keys::Home;
    case SDLK_LEFT: return keys::Left;
    case SDLK_UP: return keys::Up;
    case SDLK_RIGHT: return keys::Right;
    case SDLK_DOWN: return keys::Down;
    default: return 0;
    }
}

} // namespace

std::uint32_t SdlWindowOfInput(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return e.key.windowID;
    case SDL_MOUSEMOTION: return e.motion.windowID;
    default: return 0;
    }
}

std::optional<HostEvent> InputEventOf(const SDL_Event& e, int scale) {
    HostEvent out;
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const std::int16_t button = ButtonOf(e.button.button);
        if (!button) return std::nullopt;
        out.kind = e.type == SDL_MOUSEBUTTONDOWN ? HostEvent::Kind::MouseDown : HostEvent::Kind::MouseUp;
        out.button = button;
        out.shift = ShiftState();
        out.x = UnscalePosition(static_cast<float>(e.button.x), scale);
        out.y = UnscalePosition(static_cast<float>(e.button.y), scale);
        return out;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const std::int16_t key = KeyOf(e.key.keysym.sym);
        if (!key) return std::nullopt;
        out.kind = e.type == SDL_KEYDOWN ? HostEvent::Kind::KeyDown : HostEvent::Kind::KeyUp;
        out.key = key;
        out.shift = ShiftOf(e.key.keysym.mod);
        out.repeat = e.key.repeat != 0;
        return out;
    }
    case SDL_MOUSEMOTION:
        out.kind = HostEvent::Kind::MouseMove;
        // A move carries the set of all reported buttons held, where a press or release carries
        // just the one that changed.
        out.button = MaskOf(e.motion.state);
        out.shift = ShiftState();
        out.x = UnscalePosition(static_cast<float>(e.motion.x), scale);
        out.y = UnscalePosition(static_cast<float>(e.motion.y), scale);
        return out;
    default: return std::nullopt;
    }
}

} // namespace platform
