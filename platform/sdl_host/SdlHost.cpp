// The desktop host over SDL2. Each window's frames go through the output of its display system (no OpenGL
// context is ever made; SDL 2.26 still loads the library for every Wayland window), input is waited for
// with a deadline so that an idle program sleeps, and the audio device exists only while sounds are being
// played: an open device wakes the process many times a second even when silent.

#include "platform/sdl_host/SdlHost.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <utility>

#include <poll.h>

#include "platform/forms/DesktopScale.h"
#include "platform/sdl_host/SdlInput.h"
#include "platform/sdl_host/SdlVideoStart.h"
#include "platform/sdl_host/X11MessageBoxWatch.h"

namespace platform {

namespace {

// How long a message box may take to be shown before the program goes on without its answer: a loaded
// machine shows one in a few seconds.
constexpr int kMessageBoxSeconds = 15;

Size DesktopSize() {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) return {mode.w, mode.h};
    return {800, 600};
}

// A modal window is a dialog of its owner, listed nowhere by itself; one without a border has no title bar
// either, so its caption is shown nowhere, not even by a list of every window.
const char* DesktopTitle(const WindowSpec& spec) { return spec.owner && spec.borderless ? "" : spec.caption.c_str(); }

} // namespace

SdlHost::SdlHost(const std::string& driverOrder) {
    StartSdlVideo(driverOrder);
    pointer_ = std::make_unique<SdlPointer>();
    // The game reads no keyboard text; an input method connection would only cost wakeups.
    SDL_StopTextInput();
}

SdlHost::~SdlHost() {
    // A sound server that does not answer holds the audio thread inside SDL; shutting SDL's audio down would
    // wait for it, so then everything else is shut down and the thread is left to the process's end.
    const bool audioEnded = audio_->Shutdown();
    audio_.reset();
    for (auto& [id, w] : windows_) w.output.reset();
    retiring_.clear();
    windows_.clear();
    pointer_.reset();
    if (audioEnded) {
        SDL_Quit();
    } else {
        SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~static_cast<Uint32>(SDL_INIT_AUDIO));
    }
}

WindowId SdlHost::CreateWindow(const WindowSpec& spec) {
    int known = scale_.value_or(1);
    std::unique_ptr<WindowOutput> output = Make(spec, {spec.outerWidth * known, spec.outerHeight * known});
    if (!output) throw NoDisplayError::Because(SDL_GetError());
    WindowId id = nextId_++;
    Window& rec = windows_[id];
    rec.output = std::move(output);
    rec.spec = spec;
    SDL_Window* window = rec.output->Sdl();
    bySdl_[SDL_GetWindowID(window)] = id;
    // One scale for the whole run, the desktop's at the first window, so that every window agrees.
    if (!scale_) scale_ = DecideScale(*rec.output, spec);
    SDL_GetWindowSize(window, &rec.client.width, &rec.client.height);
    rec.client = {rec.client.width / *scale_, rec.client.height / *scale_};
    if (waitFd_ < 0) waitFd_ = rec.output->ConnectionFd();
    bool framed = !spec.borderless && rec.output->EstimateFrame(rec.estimate);
    if (framed || *scale_ != known) FitToOuter(rec);
    return id;
}

void SdlHost::DestroyWindow(WindowId id) {
    auto it = windows_.find(id);
    if (it == windows_.end()) return;
    bySdl_.erase(SDL_GetWindowID(it->second.output->Sdl()));
    // A window closed by a press (the result window's button) must outlive that press: SDL drops the release
    // of a window it no longer knows and keeps the button down in its state, and then ignores the next press
    // of that button in every window. It stays shown until the buttons are up: the release goes to the window
    // that holds the pointer grab only while that window is mapped, and once it is unmapped a window
    // manager's frame still in its place takes the release from every client. A Wayland compositor likewise
    // sends no release to a surface it has unmapped.
    if (SDL_GetMouseState(nullptr, nullptr) != 0) {
        retiring_.push_back(std::move(it->second.output));
    } else {
        it->second.output.reset();
    }
    windows_.erase(it);
}

void SdlHost::DestroyRetiredWindows() {
    if (retiring_.empty() || SDL_GetMouseState(nullptr, nullptr) != 0) return;
    retiring_.clear();
}

void SdlHost::SetOuterSize(WindowId id, std::int32_t width, std::int32_t height) {
    Window* w = Find(id);
    if (!w) return;
    w->spec.outerWidth = width;
    w->spec.outerHeight = height;
    FitToOuter(*w);
}

Size SdlHost::ClientSize(WindowId id) {
    Window* w = Find(id);
    return w ? w->client : Size{};
}

void SdlHost::ShowWindow(WindowId id, bool visible) {
    Window* w = Find(id);
    if (!w) return;
    if (!visible) {
        w->output->Hide();
        return;
    }
    if (w->output->Map()) SDL_ShowWindow(w->output->Sdl());
    // Frame sizes are known only once a window manager has framed the window.
    FitToOuter(*w);
    w->icon.reset(); // a shown window is never made again
    if (w->spec.owner) {
        Window* o = Find(w->spec.owner);
        w->output->ShownOver(o ? o->output->Sdl() : nullptr);
        SDL_RaiseWindow(w->output->Sdl());
    }
    w->output->Shown();
}

void SdlHost::SetOwner(WindowId id, WindowId owner) {
    Window* w = Find(id);
    Window* o = Find(owner);
    if (!w) return;
    w->spec.owner = owner;
    if (o) SDL_SetWindowModalFor(w->output->Sdl(), o->output->Sdl());
    SDL_SetWindowTitle(w->output->Sdl(), DesktopTitle(w->spec));
    w->output->MarkDialog();
}

void SdlHost::SetIcon(WindowId id, const Bitmap& argb) {
    Window* w = Find(id);
    if (!w || argb.Width() <= 0 || argb.Height() <= 0) return;
    if (!(SDL_GetWindowFlags(w->output->Sdl()) & SDL_WINDOW_SHOWN)) w->icon = argb;
    w->output->SetIcon(argb);
}

void SdlHost::SetCaption(WindowId id, const std::string& caption) {
    if (Window* w = Find(id)) {
        w->spec.caption = caption;
        SDL_SetWindowTitle(w->output->Sdl(), DesktopTitle(w->spec));
    }
}

void SdlHost::Present(WindowId id, const Frame& frame, std::span<const Rect> changed) {
    if (Window* w = Find(id)) w->output->Present(frame, changed, scale_.value_or(1));
}

void SdlHost::CaptureMouse(WindowId, bool capture) { SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE); }

std::optional<HostEvent> SdlHost::WaitEvent(std::optional<std::uint64_t> deadlineMs) {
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
        if (!windows_.empty()) windows_.begin()->second.output->EndIfConnectionLost();
        if (got) {
            if (event.type == SDL_MOUSEBUTTONUP) DestroyRetiredWindows();
            if (auto translated = Translate(event)) return translated;
            continue;
        }
        if (deadlineMs && NowMs() >= *deadlineMs) return std::nullopt;
    }
}

std::uint64_t SdlHost::NowMs() { return SDL_GetTicks64(); }
std::uint32_t SdlHost::TickCount() { return SDL_GetTicks(); }

void SdlHost::SleepUntil(std::uint64_t deadlineMs) {
    for (std::uint64_t now = NowMs(); now < deadlineMs; now = NowMs()) {
        SDL_Delay(static_cast<Uint32>(std::min<std::uint64_t>(deadlineMs - now, 1u << 30)));
    }
}

void SdlHost::PlaySound(std::span<const std::uint8_t> wave, bool wait) { audio_->Play(wave, wait); }
void SdlHost::StopSound() { audio_->Stop(); }

void SdlHost::SetPointer(PointerShape shape, const Bitmap* customPicture) {
    pointer_->Set(shape, customPicture, scale_.value_or(1));
}

Size SdlHost::ScreenSize() {
    Size screen = DesktopSize();
    int scale = scale_.value_or(1);
    return {screen.width / scale, screen.height / scale};
}

void SdlHost::ShowMessageBox(const std::string& text, const std::string& caption) {
    // Centred on the screen, with no parent: SDL 2.26 on X11 adds the parent's position twice and can put
    // the box off the screen.
    {
        X11MessageBoxWatch watch(caption, kMessageBoxSeconds);
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr);
    }
    // The box is modal: what the pointer did to the windows behind it meanwhile is not theirs.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_MOUSEMOTION, SDL_MOUSEWHEEL);
}

SdlHost::Window* SdlHost::Find(WindowId id) {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
}

std::optional<WindowId> SdlHost::FromSdl(std::uint32_t sdlId) const {
    auto it = bySdl_.find(sdlId);
    if (it == bySdl_.end()) return std::nullopt;
    return it->second;
}

int SdlHost::DecideScale(WindowOutput& output, const WindowSpec& spec) {
    int wanted = output.WindowScale();
    if (wanted <= 1) return 1;
    Size screen = DesktopSize();
    return ScaleThatFits(wanted, spec.outerWidth, spec.outerHeight, screen.width, screen.height);
}

// The outer size is in screen pixels, frame included; where the window manager reports no frame (none runs,
// or the window has no border) the client area is the whole outer size.
void SdlHost::FitToOuter(Window& w) {
    int scale = scale_.value_or(1);
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_Window* window = w.output->Sdl();
    if (w.spec.borderless) {
        // no frame
    } else if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0 ||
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
    SDL_GetWindowSize(window, &cw, &ch);
    w.client = client;
    if (cw == screen.width && ch == screen.height) return;
    // A hidden window is made anew at its size: resized before it is mapped, a managed window shows first at
    // its old size and then at the new one, and each change drops its surface.
    if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN)) {
        if (std::unique_ptr<WindowOutput> fresh = Make(w.spec, screen)) {
            bySdl_[SDL_GetWindowID(fresh->Sdl())] = bySdl_[SDL_GetWindowID(window)];
            bySdl_.erase(SDL_GetWindowID(window));
            fresh->Replaces(*w.output);
            w.output = std::move(fresh);
            if (w.icon) w.output->SetIcon(*w.icon);
            return;
        }
    }
    SDL_SetWindowSize(window, screen.width, screen.height);
}

std::unique_ptr<WindowOutput> SdlHost::Make(const WindowSpec& spec, Size size) {
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (spec.borderless) flags |= SDL_WINDOW_BORDERLESS;
    int x = spec.borderless ? SDL_WINDOWPOS_CENTERED : SDL_WINDOWPOS_UNDEFINED, y = x;
    // Centred, a window as large as the work area or larger would have its title bar and its top-left corner
    // (the game's exit button) off the screen: its frame goes to the work area's corner instead. A window
    // manager puts the frame of a window that is not yet mapped where the window was asked to be.
    SDL_Rect area;
    if (!spec.borderless && SDL_GetDisplayUsableBounds(0, &area) == 0 &&
        (spec.outerWidth * scale_.value_or(1) >= area.w || spec.outerHeight * scale_.value_or(1) >= area.h)) {
        x = area.x;
        y = area.y;
    }
    SDL_Window* window =
        SDL_CreateWindow(DesktopTitle(spec), x, y, std::max(1, size.width), std::max(1, size.height), flags);
    if (!window) return nullptr;
    std::unique_ptr<WindowOutput> output = WindowOutput::For(window, shared_);
    if (spec.owner) {
        if (Window* owner = Find(spec.owner)) SDL_SetWindowModalFor(window, owner->output->Sdl());
        output->MarkDialog();
    }
    return output;
}

// On X11, SDL's own wait has its second connection send a wake-up message to the newest window whenever an
// event arrives, and one that reaches the server after that window was destroyed is an X error, which ends
// the program. Waiting on the connection itself sends none. timeoutMs -1: no limit.
int SdlHost::WaitForEvent(SDL_Event& event, int timeoutMs) {
    if (waitFd_ < 0) return timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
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
        pollfd connection{waitFd_, POLLIN, 0};
        // Nothing came and the time is up: what SDL or Xlib may still hold is read by the next wait, first.
        if (::poll(&connection, 1, left) == 0 && timeoutMs >= 0 &&
            NowMs() - start >= static_cast<std::uint64_t>(timeoutMs))
            return 0;
    }
}

std::optional<HostEvent> SdlHost::Translate(const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT) {
        std::optional<HostEvent> out = InputEventOf(e, scale_.value_or(1));
        std::optional<WindowId> id = out ? FromSdl(SdlWindowOfInput(e)) : std::nullopt;
        if (!id) return std::nullopt;
        out->window = *id;
        return out;
    }
    auto id = FromSdl(e.window.windowID);
    if (!id) return std::nullopt;
    HostEvent out;
    out.window = *id;
    switch (e.window.event) {
    case SDL_WINDOWEVENT_CLOSE: out.kind = HostEvent::Kind::CloseRequest; return out;
    case SDL_WINDOWEVENT_EXPOSED:
        Find(*id)->output->Exposed();
        out.kind = HostEvent::Kind::Expose;
        return out;
    case SDL_WINDOWEVENT_LEAVE: out.kind = HostEvent::Kind::MouseLeave; return out;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // SDL drops the window surface, and what was presented with it, on every size change.
        Find(*id)->output->SizeChanged();
        out.kind = HostEvent::Kind::Expose;
        return out;
    default: return std::nullopt;
    }
}

std::unique_ptr<Host> CreateSdlHost(const std::string& driverOrder) { return std::make_unique<SdlHost>(driverOrder); }

} // namespace platform
