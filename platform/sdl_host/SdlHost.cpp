// The desktop host over SDL2. Frames go through the window surface under X11 and through buffers of the
// host's own under Wayland (no OpenGL context is ever made; SDL 2.26 still loads the library for every
// Wayland window), input is waited for with a deadline so that an idle program sleeps, and the audio
// device exists only while sounds are being played: an open device wakes the process many times a second
// even when silent.

#include "platform/sdl_host/SdlHost.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <poll.h>

#include "platform/forms/DesktopScale.h"
#include "platform/forms/DisplayPath.h"
#include "platform/forms/ScaledFrame.h"
#include "platform/sdl_host/SdlAudio.h"
#include "platform/sdl_host/SdlDesktopScale.h"
#include "platform/sdl_host/SdlWayland.h"
#include "platform/sdl_host/X11ErrorGuard.h"
#include "platform/sdl_host/X11MessageBoxWatch.h"
#include "platform/sdl_host/X11Presenter.h"
#include "platform/sdl_host/X11Window.h"

namespace platform {

namespace {

// How long a message box may take to be shown before the program goes on without its answer: a loaded
// machine shows one in a few seconds.
constexpr int kMessageBoxSeconds = 15;
constexpr const char* kNoWindow = "No se puede abrir una ventana: ";

std::int16_t ButtonOf(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
    }
}

std::int16_t MaskOf(Uint32 state) {
    std::int16_t mask = 0;
    if (state & SDL_BUTTON_LMASK) mask |= 1;
    if (state & SDL_BUTTON_RMASK) mask |= 2;
    if (state & SDL_BUTTON_MMASK) mask |= 4;
    return mask;
}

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

class SdlHost final : public Host {
public:
    SdlHost() {
        // A busy X server can refuse a connection for a moment: where a display is named, try again briefly.
        // SDL_Quit clears the hints, so they are given again before each attempt.
        bool named = SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY");
        const std::string order = DriverOrder();
        for (int attempt = 1; SetHints(order), !InitVideo(); ++attempt) {
            std::string why = SDL_GetError();
            SDL_Quit();
            if (!named || attempt == 5) {
                throw NoDisplayError(std::string(kNoWindow) + "no hay pantalla disponible (" + why + ")");
            }
            SDL_Delay(20u * attempt);
        }
        // On X11 the window surface is shared memory the server reads, but without this hint SDL
        // still goes through OpenGL for it.
        // Wayland has no such surface, and SDL's way there loads OpenGL: frames go through buffers of the
        // host's own.
        wayland_ = std::strcmp(SDL_GetCurrentVideoDriver(), "wayland") == 0;
        if (!wayland_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // The game reads no keyboard text; an input method connection would only cost wakeups.
        SDL_StopTextInput();
    }

    ~SdlHost() override {
        // A sound server that does not answer holds the audio thread inside SDL; shutting SDL's audio down
        // would wait for it, so then everything else is shut down and the thread is left to the process's end.
        const bool audioEnded = audio_->Shutdown();
        audio_.reset();
        for (auto& [id, w] : windows_) {
            w.wayland.reset();
            Destroy(w.window);
        }
        for (Retiring& r : retiring_) {
            r.wayland.reset();
            Destroy(r.window);
        }
        windows_.clear();
        SDL_SetCursor(SDL_GetDefaultCursor());
        if (custom_) SDL_FreeCursor(custom_);
        if (wait_) SDL_FreeCursor(wait_);
        if (hand_) SDL_FreeCursor(hand_);
        if (audioEnded) {
            SDL_Quit();
        } else {
            SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~static_cast<Uint32>(SDL_INIT_AUDIO));
        }
    }

    WindowId CreateWindow(const WindowSpec& spec) override {
        int known = scale_.value_or(1);
        SDL_Window* window = Make(spec, {spec.outerWidth * known, spec.outerHeight * known});
        if (!window) throw NoDisplayError(std::string(kNoWindow) + SDL_GetError());
        WindowId id = nextId_++;
        Window& rec = windows_[id];
        rec.window = window;
        rec.spec = spec;
        bySdl_[SDL_GetWindowID(window)] = id;
        // One scale for the whole run, the desktop's at the first window, so that every window agrees.
        if (!scale_) scale_ = DecideScale(window, spec);
        SDL_GetWindowSize(window, &rec.client.width, &rec.client.height);
        rec.client = {rec.client.width / *scale_, rec.client.height / *scale_};
        if (xConnection_ < 0) xConnection_ = X11ConnectionOf(window);
        bool framed = !spec.borderless && EstimateX11Frame(window, rec.estimate);
        if (framed || *scale_ != known) FitToOuter(rec);
        return id;
    }

    void DestroyWindow(WindowId id) override {
        auto it = windows_.find(id);
        if (it == windows_.end()) return;
        bySdl_.erase(SDL_GetWindowID(it->second.window));
        // A window closed by a press (the result window's button) must outlive that press: SDL drops the
        // release of a window it no longer knows and keeps the button down in its state, and then ignores
        // the next press of that button in every window. It stays shown until the buttons are up: the
        // release goes to the window that holds the pointer grab only while that window is mapped, and once
        // it is unmapped a window manager's frame still in its place takes the release from every client.
        // A Wayland compositor likewise sends no release to a surface it has unmapped.
        if (SDL_GetMouseState(nullptr, nullptr) != 0) {
            retiring_.push_back({it->second.window, std::move(it->second.wayland)});
        } else {
            it->second.wayland.reset();
            Destroy(it->second.window);
        }
        windows_.erase(it);
    }

    void DestroyRetiredWindows() {
        if (retiring_.empty() || SDL_GetMouseState(nullptr, nullptr) != 0) return;
        for (Retiring& r : retiring_) {
            r.wayland.reset();
            Destroy(r.window);
        }
        retiring_.clear();
    }

    void SetOuterSize(WindowId id, std::int32_t width, std::int32_t height) override {
        Window* w = Find(id);
        if (!w) return;
        w->spec.outerWidth = width;
        w->spec.outerHeight = height;
        FitToOuter(*w);
    }

    Size ClientSize(WindowId id) override {
        Window* w = Find(id);
        return w ? w->client : Size{};
    }

    void ShowWindow(WindowId id, bool visible) override {
        Window* w = Find(id);
        if (!w) return;
        if (visible) {
            if (MapX11Window(w->window)) SDL_ShowWindow(w->window);
            // Frame sizes are known only once a window manager has framed the window.
            FitToOuter(*w);
            w->icon.reset(); // a shown window is never made again
            if (w->spec.owner) {
                // A Wayland window has a parent only while it is shown, and SDL forgets one given before.
                if (Window* o = wayland_ ? Find(w->spec.owner) : nullptr) SDL_SetWindowModalFor(w->window, o->window);
                SDL_RaiseWindow(w->window);
            }
            if (w->composedWhileHidden) {
                w->composedWhileHidden = false;
                if (w->composed) PresentComposed(*w, {0, 0, w->composed->Width(), w->composed->Height()});
            }
        } else {
            SDL_HideWindow(w->window);
        }
    }

    void SetOwner(WindowId id, WindowId owner) override {
        Window* w = Find(id);
        Window* o = Find(owner);
        if (!w) return;
        w->spec.owner = owner;
        if (o) SDL_SetWindowModalFor(w->window, o->window);
        SDL_SetWindowTitle(w->window, DesktopTitle(w->spec));
        MarkX11Dialog(w->window);
    }

    void SetIcon(WindowId id, const Bitmap& argb) override {
        Window* w = Find(id);
        if (!w || argb.Width() <= 0 || argb.Height() <= 0) return;
        if (!(SDL_GetWindowFlags(w->window) & SDL_WINDOW_SHOWN)) w->icon = argb;
        ApplyIcon(w->window, argb);
    }

    void SetCaption(WindowId id, const std::string& caption) override {
        if (Window* w = Find(id)) {
            w->spec.caption = caption;
            SDL_SetWindowTitle(w->window, DesktopTitle(w->spec));
        }
    }

    using Host::Present;

    void Present(WindowId id, const Frame& frame, std::span<const Rect> changed) override {
        Window* w = Find(id);
        if (!w) return;
        if (wayland_) {
            PresentWayland(*w, frame, changed);
            return;
        }
        SDL_Surface* surface = SDL_GetWindowSurface(w->window);
        if (!surface) return;
        // A surface that SDL made anew (the window was resized or made again) shows nothing yet.
        const bool fresh = std::exchange(w->surfaceLost, false) || surface != w->surface;
        w->surface = surface;
        const Size size = frame.size();
        const int scale = scale_.value_or(1);
        // The part of the frame that the surface has room for, in the frame's own pixels.
        const Rect reach{0, 0, std::min(surface->w / scale, size.width), std::min(surface->h / scale, size.height)};
        rects_.clear();
        auto add = [&](const Rect& r) {
            const Rect c = Intersection(r, reach);
            if (!IsEmpty(c)) rects_.push_back({c.left, c.top, c.right - c.left, c.bottom - c.top});
        };
        if (fresh) {
            add(reach);
        } else {
            for (const Rect& r : changed) add(r);
        }
        if (rects_.empty()) return;
        const bool lock = SDL_MUSTLOCK(surface);
        if (lock && SDL_LockSurface(surface) != 0) return;
        const Uint32 format = surface->format->format;
        if (scale > 1) {
            PresentScaled(frame, surface, scale);
        } else if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
            // The window's own pixels are laid out as ours: compose straight into them.
            for (const SDL_Rect& r : rects_) {
                ComposeFrame(frame,
                             {r.x, r.y, r.x + r.w, r.y + r.h},
                             static_cast<std::uint8_t*>(surface->pixels),
                             surface->pitch);
            }
        } else {
            if (scratch_.Width() != size.width || scratch_.Height() != size.height)
                scratch_.Resize(size.width, size.height);
            auto* pixels = reinterpret_cast<std::uint8_t*>(scratch_.Pixels().data());
            const int pitch = size.width * static_cast<int>(sizeof(Xrgb));
            for (const SDL_Rect& r : rects_) {
                ComposeFrame(frame, {r.x, r.y, r.x + r.w, r.y + r.h}, pixels, pitch);
                SDL_ConvertPixels(r.w,
                                  r.h,
                                  SDL_PIXELFORMAT_RGB888,
                                  pixels + r.y * pitch + r.x * 4,
                                  pitch,
                                  format,
                                  static_cast<std::uint8_t*>(surface->pixels) + r.y * surface->pitch +
                                      r.x * surface->format->BytesPerPixel,
                                  surface->pitch);
            }
        }
        if (lock) SDL_UnlockSurface(surface);
        std::int64_t area = 0;
        for (SDL_Rect& r : rects_) {
            if (scale > 1) r = {r.x * scale, r.y * scale, r.w * scale, r.h * scale};
            area += std::int64_t{r.w} * r.h;
        }
        // A small change (a tick's clock is some 5,000 pixels) goes in the request itself and nothing waits;
        // a large one through SDL's shared memory, which is then waited for.
        constexpr std::int64_t sentInRequest = 256 * 256;
        if (fresh || (w->x11 && !w->x11->Serves(w->window, surface))) {
            w->x11.reset();
            w->x11Checked = false;
        }
        if (area <= sentInRequest) {
            if (!w->x11Checked) {
                w->x11 = X11Presenter::For(w->window, surface);
                w->x11Checked = true;
            }
            if (w->x11) {
                w->x11->Present(rects_.data(), static_cast<int>(rects_.size()));
                return;
            }
        }
        SDL_UpdateWindowSurfaceRects(w->window, rects_.data(), static_cast<int>(rects_.size()));
    }

    void CaptureMouse(WindowId, bool capture) override { SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE); }

    std::optional<HostEvent> WaitEvent(std::optional<std::uint64_t> deadlineMs) override {
        for (;;) {
            std::uint64_t now = NowMs();
            const std::optional<std::uint64_t>& limit = deadlineMs;
            SDL_Event event;
            int got;
            if (windows_.empty() && limit && *limit > now) {
                // SDL waits on a window's connection; with none it would poll every millisecond.
                SDL_Delay(static_cast<Uint32>(std::min<std::uint64_t>(*limit - now, 1u << 30)));
                got = SDL_PollEvent(&event);
            } else if (!limit) {
                got = WaitForEvent(event, -1);
            } else {
                std::uint64_t left = *limit > now ? *limit - now : 0;
                got = WaitForEvent(event, static_cast<int>(std::min<std::uint64_t>(left, INT_MAX)));
            }
            if (wayland_) EndIfCompositorGone();
            if (got) {
                if (event.type == SDL_MOUSEBUTTONUP) DestroyRetiredWindows();
                if (auto translated = Translate(event)) return translated;
                continue;
            }
            if (deadlineMs && NowMs() >= *deadlineMs) return std::nullopt;
        }
    }

    std::uint64_t NowMs() override { return SDL_GetTicks64(); }
    std::uint32_t TickCount() override { return SDL_GetTicks(); }

    void SleepUntil(std::uint64_t deadlineMs) override {
        for (std::uint64_t now = NowMs(); now < deadlineMs; now = NowMs()) {
            SDL_Delay(static_cast<Uint32>(std::min<std::uint64_t>(deadlineMs - now, 1u << 30)));
        }
    }

    void PlaySound(std::span<const std::uint8_t> wave, bool wait) override { audio_->Play(wave, wait); }
    void StopSound() override { audio_->Stop(); }

    void SetPointer(PointerShape shape, const Bitmap* customPicture) override {
        SDL_Cursor* cursor = SDL_GetDefaultCursor();
        if (shape == PointerShape::Hourglass) {
            if (!wait_) wait_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
            if (wait_) cursor = wait_;
        } else if (shape == PointerShape::Custom) {
            if (customPicture && customPicture->Width() > 0 && customPicture->Height() > 0) {
                if (SDL_Cursor* made = CursorFrom(*customPicture)) cursor = made;
            } else {
                if (!hand_) hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
                if (hand_) cursor = hand_;
            }
        }
        SDL_SetCursor(cursor);
    }

    Size ScreenSize() override {
        Size screen = DesktopSize();
        int scale = scale_.value_or(1);
        return {screen.width / scale, screen.height / scale};
    }

    void ShowMessageBox(const std::string& text, const std::string& caption) override {
        // Centred on the screen, with no parent: SDL 2.26 on X11 adds the parent's position twice and can
        // put the box off the screen.
        {
            X11MessageBoxWatch watch(caption, kMessageBoxSeconds);
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr);
        }
        // The box is modal: what the pointer did to the windows behind it meanwhile is not theirs.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_MOUSEMOTION, SDL_MOUSEWHEEL);
    }

private:
    static bool InitVideo() {
        // The session-bus connection comes first and sees the environment as it is: it may start a bus.
        if (SDL_Init(SDL_INIT_EVENTS) != 0) return false;
        // Xlib reads the whole keyboard compose table when SDL opens its input method, some 14 ms for a
        // game that reads no text: the table is empty for that one call, and the environment is put back
        // before anything else of this process, or any child of it, could see the change.
        const char* own = SDL_getenv("XCOMPOSEFILE");
        const std::optional<std::string> before = own ? std::optional<std::string>(own) : std::nullopt;
        setenv("XCOMPOSEFILE", "/dev/null", 1);
        const bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (before) {
            setenv("XCOMPOSEFILE", before->c_str(), 1);
        } else {
            unsetenv("XCOMPOSEFILE");
        }
        return up;
    }

    // Left to itself SDL falls back to an offscreen driver when there is no display and the program would
    // run with no window and no word: the real ones are asked for unless the user chose a driver. Wayland
    // is reached through XDG_RUNTIME_DIR; without it the Wayland library only prints a complaint of its own
    // beside the program's one line.
    static std::string DriverOrder() {
        if (SDL_getenv("SDL_VIDEODRIVER")) return {};
        const bool wayland = SDL_getenv("WAYLAND_DISPLAY"), runtime = SDL_getenv("XDG_RUNTIME_DIR");
        if (!wayland || !runtime) return wayland || runtime ? "x11,wayland" : "x11";
        DisplayOffer offer;
        AskWayland(offer);
        offer.xAnswers = X11Answers();
        std::string why;
        std::string order = VideoDriverOrder(offer, why);
        if (order.empty()) throw NoDisplayError(std::string(kNoWindow) + why);
        return order;
    }

    static void SetHints(const std::string& order) {
        if (!order.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, order.c_str());
        // Ctrl+C and SIGTERM end the program as they do any other.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // SDL 2.26 hands the decoration library's late configure events of a closed window to memory it
        // has freed, and the program crashes at a window's close: decorations only where the compositor
        // draws them itself.
        SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0"); // a window, not a full-screen game
    }

    struct Window {
        SDL_Window* window = nullptr;
        WindowSpec spec;
        Size client;                    // in the program's pixels; the window is this times the scale
        FrameExtents estimate;          // the window manager's word before the window was mapped
        std::optional<Bitmap> icon;     // kept only while the window may still be made again (hidden)
        SDL_Surface* surface = nullptr; // the surface presented to last
        bool surfaceLost = true;
        std::unique_ptr<WaylandSurface> wayland;
        std::optional<Bitmap> composed;    // Wayland: what the window shows, in the program's pixels
        bool composedWhileHidden = false;  // Wayland: a surface takes a buffer only once it is a window
        std::unique_ptr<X11Presenter> x11; // X11: small changes, sent without waiting
        bool x11Checked = false;           // whether the surface was looked at for one
    };

    // Once its compositor has gone SDL 2.26 runs on without a word and with no window: the program ends as
    // Xlib ends one whose X server has gone, with one line and status 1, without tearing down windows whose
    // compositor is no more.
    void EndIfCompositorGone() {
        if (windows_.empty() || !WaylandConnectionLost(windows_.begin()->second.window)) return;
        std::fputs("ascuera: se perdió la conexión con el compositor de Wayland\n", stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }

    static Size DesktopSize() {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) return {mode.w, mode.h};
        return {800, 600};
    }

    // Under Wayland windows keep the program's size and the compositor's buffers carry the scale.
    int DecideScale(SDL_Window* window, const WindowSpec& spec) {
        if (wayland_) return 1;
        int wanted = DesktopScaleOf(window);
        if (wanted <= 1) return 1;
        Size screen = DesktopSize();
        return ScaleThatFits(wanted, spec.outerWidth, spec.outerHeight, screen.width, screen.height);
    }

    // The changed parts of the frame (rects_, in its own pixels) shown as squares of the scale: composed at
    // the frame's size, then each pixel written as its square, straight into a surface laid out as ours,
    // else through a scaled copy converted as at scale 1.
    void PresentScaled(const Frame& frame, SDL_Surface* surface, int scale) {
        const Size size = frame.size();
        if (scratch_.Width() != size.width || scratch_.Height() != size.height)
            scratch_.Resize(size.width, size.height);
        auto* pixels = reinterpret_cast<std::uint8_t*>(scratch_.Pixels().data());
        const std::ptrdiff_t pitch = static_cast<std::ptrdiff_t>(size.width) * 4;
        const Uint32 format = surface->format->format;
        const bool direct = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
        if (!direct &&
            (scaledScratch_.Width() != size.width * scale || scaledScratch_.Height() != size.height * scale)) {
            scaledScratch_.Resize(size.width * scale, size.height * scale);
        }
        for (const SDL_Rect& r : rects_) {
            const Rect area{r.x, r.y, r.x + r.w, r.y + r.h};
            ComposeFrame(frame, area, pixels, pitch);
            if (direct) {
                CopyScaled(scratch_, area, scale, static_cast<std::uint32_t*>(surface->pixels), surface->pitch);
                continue;
            }
            const std::ptrdiff_t scaledPitch = static_cast<std::ptrdiff_t>(scaledScratch_.Width()) * 4;
            CopyScaled(scratch_, area, scale, scaledScratch_.Pixels().data(), scaledPitch);
            const Rect s = ScaleRect(area, scale);
            SDL_ConvertPixels(s.right - s.left,
                              s.bottom - s.top,
                              SDL_PIXELFORMAT_RGB888,
                              reinterpret_cast<std::uint8_t*>(scaledScratch_.Pixels().data()) + s.top * scaledPitch +
                                  s.left * 4,
                              static_cast<int>(scaledPitch),
                              format,
                              static_cast<std::uint8_t*>(surface->pixels) + s.top * surface->pitch +
                                  s.left * surface->format->BytesPerPixel,
                              surface->pitch);
        }
    }

    // Under Wayland the window's buffers take turns, so each is given the whole frame: it is kept composed.
    void PresentWayland(Window& w, const Frame& frame, std::span<const Rect> changed) {
        const Size size = frame.size();
        Rect bounds{0, 0, size.width, size.height};
        if (!w.composed || w.composed->Width() != size.width || w.composed->Height() != size.height) {
            w.composed.emplace(size.width, size.height);
            ComposeFrame(frame,
                         bounds,
                         reinterpret_cast<std::uint8_t*>(w.composed->Pixels().data()),
                         static_cast<std::ptrdiff_t>(size.width) * 4);
        } else {
            Rect all{};
            for (const Rect& r : changed) {
                const Rect c = Intersection(r, bounds);
                if (IsEmpty(c)) continue;
                ComposeFrame(frame,
                             c,
                             reinterpret_cast<std::uint8_t*>(w.composed->Pixels().data()),
                             static_cast<std::ptrdiff_t>(size.width) * 4);
                all = IsEmpty(all) ? c
                                   : Rect{std::min(all.left, c.left),
                                          std::min(all.top, c.top),
                                          std::max(all.right, c.right),
                                          std::max(all.bottom, c.bottom)};
            }
            if (IsEmpty(all)) return;
            bounds = all;
        }
        PresentComposed(w, bounds);
    }

    void PresentComposed(Window& w, Rect changed) {
        if (!(SDL_GetWindowFlags(w.window) & SDL_WINDOW_SHOWN)) {
            w.composedWhileHidden = true;
            return;
        }
        if (!w.wayland) {
            w.wayland = WaylandSurface::For(w.window);
            if (!w.wayland) return;
            if (!bufferScale_) bufferScale_ = DesktopScaleOf(w.window);
        }
        w.wayland->Present(*w.composed, changed, *bufferScale_);
    }

    static void ApplyIcon(SDL_Window* window, const Bitmap& argb) {
        static_assert(sizeof(Xrgb) == sizeof(unsigned int));
        if (SetX11Icon(window, argb.Pixels().data(), argb.Width(), argb.Height())) return;
        // SDL copies the pixels into the window's property; the surface only lends them for the call.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Xrgb*>(argb.Pixels().data()),
                                                                  argb.Width(),
                                                                  argb.Height(),
                                                                  32,
                                                                  argb.Width() * static_cast<int>(sizeof(Xrgb)),
                                                                  SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return;
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }

    Window* Find(WindowId id) {
        auto it = windows_.find(id);
        return it == windows_.end() ? nullptr : &it->second;
    }

    std::optional<WindowId> FromSdl(Uint32 sdlId) const {
        auto it = bySdl_.find(sdlId);
        if (it == bySdl_.end()) return std::nullopt;
        return it->second;
    }

    // The outer size is in screen pixels, frame included; where the window manager reports no frame
    // (none runs, or the window has no border) the client area is the whole outer size.
    void FitToOuter(Window& w) {
        int scale = scale_.value_or(1);
        int top = 0, left = 0, bottom = 0, right = 0;
        if (w.spec.borderless) {
            // no frame
        } else if (SDL_GetWindowBordersSize(w.window, &top, &left, &bottom, &right) != 0 ||
                   (top | left | bottom | right) == 0) {
            top = w.estimate.top;
            left = w.estimate.left;
            bottom = w.estimate.bottom;
            right = w.estimate.right;
        }
        // The frame is the window manager's, in screen pixels; the client area a whole number of squares.
        Size client{std::max(1, (w.spec.outerWidth * scale - left - right) / scale),
                    std::max(1, (w.spec.outerHeight * scale - top - bottom) / scale)};
        Size screen{client.width * scale, client.height * scale};
        int cw = 0, ch = 0;
        SDL_GetWindowSize(w.window, &cw, &ch);
        w.client = client;
        if (cw == screen.width && ch == screen.height) return;
        // A hidden window is made anew at its size: resized before it is mapped, a managed window shows
        // first at its old size and then at the new one, and each change drops its surface.
        if (!(SDL_GetWindowFlags(w.window) & SDL_WINDOW_SHOWN)) {
            if (SDL_Window* fresh = Make(w.spec, screen)) {
                bySdl_[SDL_GetWindowID(fresh)] = bySdl_[SDL_GetWindowID(w.window)];
                bySdl_.erase(SDL_GetWindowID(w.window));
                w.wayland.reset();
                Destroy(w.window);
                w.window = fresh;
                w.surfaceLost = true;
                if (w.icon) ApplyIcon(fresh, *w.icon);
                return;
            }
        }
        SDL_SetWindowSize(w.window, screen.width, screen.height);
    }

    SDL_Window* Make(const WindowSpec& spec, Size size) {
        Uint32 flags = SDL_WINDOW_HIDDEN;
        if (spec.borderless) flags |= SDL_WINDOW_BORDERLESS;
        int x = spec.borderless ? SDL_WINDOWPOS_CENTERED : SDL_WINDOWPOS_UNDEFINED, y = x;
        // Centred, a window as large as the work area or larger would have its title bar and its top-left corner (the
        // game's exit button) off the screen: its frame goes to the work area's corner instead. A window manager
        // puts the frame of a window that is not yet mapped where the window was asked to be.
        SDL_Rect area;
        if (!spec.borderless && SDL_GetDisplayUsableBounds(0, &area) == 0 &&
            (spec.outerWidth * scale_.value_or(1) >= area.w || spec.outerHeight * scale_.value_or(1) >= area.h)) {
            x = area.x;
            y = area.y;
        }
        SDL_Window* window =
            SDL_CreateWindow(DesktopTitle(spec), x, y, std::max(1, size.width), std::max(1, size.height), flags);
        if (window && spec.owner) {
            if (Window* owner = Find(spec.owner)) SDL_SetWindowModalFor(window, owner->window);
            MarkX11Dialog(window);
        }
        return window;
    }

    // A modal window is a dialog of its owner, listed nowhere by itself; one without a border has no
    // title bar either, so its caption is shown nowhere, not even by a list of every window.
    static const char* DesktopTitle(const WindowSpec& spec) {
        return spec.owner && spec.borderless ? "" : spec.caption.c_str();
    }

    static void Destroy(SDL_Window* window) {
        ForgetX11Window(window);
        SDL_DestroyWindow(window);
    }

    // On X11, SDL's own wait has its second connection send a wake-up message to the newest window whenever an
    // event arrives, and one that reaches the server after that window was destroyed is an X error, which ends
    // the program. Waiting here on the connection itself sends none. timeoutMs -1: no limit.
    int WaitForEvent(SDL_Event& event, int timeoutMs) {
        if (xConnection_ < 0) return timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
        std::uint64_t start = NowMs();
        for (;;) {
            SDL_PumpEvents(); // reads what the connection holds, and what Xlib read into its queue meanwhile
            int got = SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
            if (got != 0) return got > 0 ? 1 : 0;
            int left = -1;
            if (timeoutMs >= 0) {
                std::uint64_t spent = NowMs() - start;
                if (spent >= static_cast<std::uint64_t>(timeoutMs)) return 0;
                left = timeoutMs - static_cast<int>(spent);
            }
            pollfd connection{xConnection_, POLLIN, 0};
            // Nothing came and the time is up: what SDL or Xlib may still hold is read by the next wait, first.
            if (::poll(&connection, 1, left) == 0 && timeoutMs >= 0 &&
                NowMs() - start >= static_cast<std::uint64_t>(timeoutMs))
                return 0;
        }
    }

    std::optional<HostEvent> Translate(const SDL_Event& e) {
        HostEvent out;
        switch (e.type) {
        case SDL_WINDOWEVENT: {
            auto id = FromSdl(e.window.windowID);
            if (!id) return std::nullopt;
            out.window = *id;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                out.kind = HostEvent::Kind::CloseRequest;
                return out;
            }
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                // Fails harmlessly where the surface was dropped; under Wayland the compositor keeps the buffer.
                if (!wayland_) SDL_UpdateWindowSurface(Find(*id)->window);
                out.kind = HostEvent::Kind::Expose;
                return out;
            }
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
                out.kind = HostEvent::Kind::MouseLeave;
                return out;
            }
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // SDL drops the window surface, and what was presented with it, on every size change.
                Find(*id)->surfaceLost = true;
                out.kind = HostEvent::Kind::Expose;
                return out;
            }
            return std::nullopt;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            auto id = FromSdl(e.button.windowID);
            std::int16_t button = ButtonOf(e.button.button);
            if (!id || !button) return std::nullopt;
            out.kind = e.type == SDL_MOUSEBUTTONDOWN ? HostEvent::Kind::MouseDown : HostEvent::Kind::MouseUp;
            out.window = *id;
            out.button = button;
            out.shift = ShiftState();
            out.x = UnscalePosition(static_cast<float>(e.button.x), scale_.value_or(1));
            out.y = UnscalePosition(static_cast<float>(e.button.y), scale_.value_or(1));
            return out;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            auto id = FromSdl(e.key.windowID);
            const std::int16_t key = KeyOf(e.key.keysym.sym);
            if (!id || !key) return std::nullopt;
            out.kind = e.type == SDL_KEYDOWN ? HostEvent::Kind::KeyDown : HostEvent::Kind::KeyUp;
            out.window = *id;
            out.key = key;
            out.shift = ShiftOf(e.key.keysym.mod);
            out.repeat = e.key.repeat != 0;
            return out;
        }
        case SDL_MOUSEMOTION: {
            auto id = FromSdl(e.motion.windowID);
            if (!id) return std::nullopt;
            out.kind = HostEvent::Kind::MouseMove;
            out.window = *id;
            out.button = MaskOf(e.motion.state);
            out.shift = ShiftState();
            out.x = UnscalePosition(static_cast<float>(e.motion.x), scale_.value_or(1));
            out.y = UnscalePosition(static_cast<float>(e.motion.y), scale_.value_or(1));
            return out;
        }
        default: return std::nullopt;
        }
    }

    // A picture pointer with its hot spot at the top-left pixel, opaque as the picture is.
    SDL_Cursor* CursorFrom(const Bitmap& picture) {
        if (custom_ && customWidth_ == picture.Width() && customHeight_ == picture.Height() &&
            customPixels_.size() == picture.Pixels().size() &&
            std::equal(customPixels_.begin(), customPixels_.end(), picture.Pixels().begin())) {
            return custom_;
        }
        // A pointer of the program's pixels is as large as they are on the screen.
        int scale = scale_.value_or(1);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
            0, picture.Width() * scale, picture.Height() * scale, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return nullptr;
        CopyScaled(picture,
                   {0, 0, picture.Width(), picture.Height()},
                   scale,
                   static_cast<std::uint32_t*>(surface->pixels),
                   surface->pitch);
        for (int y = 0; y < surface->h; ++y) {
            auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < surface->w; ++x) dst[x] |= 0xFF000000u;
        }
        SDL_Cursor* made = SDL_CreateColorCursor(surface, 0, 0);
        SDL_FreeSurface(surface);
        if (!made) return nullptr;
        SDL_Cursor* old = custom_;
        custom_ = made;
        customWidth_ = picture.Width();
        customHeight_ = picture.Height();
        customPixels_.assign(picture.Pixels().begin(), picture.Pixels().end());
        if (old) {
            if (SDL_GetCursor() == old) SDL_SetCursor(made);
            SDL_FreeCursor(old);
        }
        return made;
    }

    X11ErrorGuard xErrors_; // first made, last ended: it outlives SDL
    std::map<WindowId, Window> windows_;
    std::vector<SDL_Rect> rects_;
    Bitmap scratch_;       // only for a window whose pixels are not laid out as ours, or at a scale above 1
    Bitmap scaledScratch_; // only for a scaled window whose pixels are not laid out as ours
    struct Retiring {
        SDL_Window* window;
        std::unique_ptr<WaylandSurface> wayland;
    };
    std::vector<Retiring> retiring_; // closed while a pointer button was held
    std::map<Uint32, WindowId> bySdl_;
    WindowId nextId_ = 1;
    std::unique_ptr<SdlAudio> audio_ = std::make_unique<SdlAudio>();
    bool wayland_ = false;
    std::optional<int> scale_;       // of the windows and the pointer: the program's pixel is this square
    std::optional<int> bufferScale_; // Wayland: of the buffers only, the windows keep the program's size
    SDL_Cursor* wait_ = nullptr;
    SDL_Cursor* hand_ = nullptr;
    SDL_Cursor* custom_ = nullptr;
    std::int32_t customWidth_ = 0, customHeight_ = 0;
    std::vector<Xrgb> customPixels_;
    int xConnection_ = -1; // SDL's X connection, once a window has shown it
};

} // namespace

std::unique_ptr<Host> CreateSdlHost() { return std::make_unique<SdlHost>(); }

} // namespace platform
