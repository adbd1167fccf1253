// The Wayland host: the program's calls on the connection, its windows and its seat. The connection is
// read only while the program waits for input: requests go out at once, and the compositor's answers
// leave their events in a queue of host events.

#include "platform/wayland_host/WaylandHost.h"

#include <SDL_hints.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <utility>

#include "platform/forms/ScaledFrame.h"
#include "platform/sdl_host/SdlAudio.h"
#include "platform/wayland_host/Clock.h"
#include "platform/wayland_host/Connection.h"
#include "platform/wayland_host/HostQueue.h"
#include "platform/wayland_host/Seat.h"
#include "platform/wayland_host/Window.h"

namespace platform {

namespace {

class WaylandHost final : public Host {
public:
    WaylandHost() {
        // The outputs' scales and the seat's devices come in answers to the binds.
        connection_.Roundtrip();
        // SDL serves the sound only; left to itself its start would take Ctrl+C and SIGTERM from the program.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        audio_ = std::make_unique<SdlAudio>();
    }

    ~WaylandHost() override {
        if (audio_) audio_->Shutdown();
        audio_.reset();
        while (!windows_.empty()) DestroyWindow(windows_.begin()->first);
    }

    WindowId CreateWindow(const WindowSpec& spec) override {
        const WindowId id = nextId_++;
        windows_.try_emplace(id, connection_, queue_, id, spec);
        return id;
    }

    void DestroyWindow(WindowId id) override {
        auto it = windows_.find(id);
        if (it == windows_.end()) return;
        Window& w = it->second;
        for (auto& [other, o] : windows_)
            if (o.spec.owner == id && o.subsurface) Unmap(o); // a part of this surface goes with it
        Unmap(w);
        seat_.Forget(w);
        windows_.erase(it);
        connection_.Flush();
    }

    void SetOuterSize(WindowId id, std::int32_t width, std::int32_t height) override {
        Window* w = Find(id);
        if (!w) return;
        w->spec.outerWidth = width;
        w->spec.outerHeight = height;
        w->Fit();
        HostEvent e;
        e.kind = HostEvent::Kind::Expose;
        e.window = id;
        queue_.events.push_back(e);
    }

    Size ClientSize(WindowId id) override {
        Window* w = Find(id);
        return w ? w->client : Size{};
    }

    void ShowWindow(WindowId id, bool visible) override {
        Window* w = Find(id);
        if (!w || w->shown == visible) return;
        if (visible) {
            w->Map(w->spec.owner ? Find(w->spec.owner) : nullptr);
        } else {
            Unmap(*w);
        }
        connection_.Flush();
    }

    void SetCaption(WindowId id, const std::string& caption) override {
        if (Window* w = Find(id)) w->SetCaption(caption);
    }

    void SetOwner(WindowId id, WindowId owner) override {
        Window* w = Find(id);
        if (!w) return;
        w->spec.owner = owner;
        w->SetParent(Find(owner));
    }

    using Host::Present;

    void Present(WindowId id, const Frame& frame, std::span<const Rect> changed) override {
        Window* w = Find(id);
        if (!w) return;
        const Size size = frame.size();
        const Rect reach{0, 0, std::min(size.width, w->client.width), std::min(size.height, w->client.height)};
        auto* rows = reinterpret_cast<std::uint8_t*>(w->composed.Row(w->bar).data());
        const std::ptrdiff_t pitch = static_cast<std::ptrdiff_t>(w->composed.Width()) * 4;
        for (const Rect& r : changed) {
            const Rect c = Intersection(r, reach);
            if (IsEmpty(c)) continue;
            ComposeFrame(frame, c, rows, pitch);
            w->Damage({c.left, c.top + w->bar, c.right, c.bottom + w->bar});
        }
        w->Send();
    }

    // The compositor keeps the pointer with the surface a button was pressed on until it is released.
    void CaptureMouse(WindowId, bool) override {}

    std::optional<HostEvent> WaitEvent(std::optional<std::uint64_t> deadlineMs) override {
        for (bool looked = false;; looked = true) {
            if (!queue_.events.empty()) {
                HostEvent e = queue_.events.front();
                queue_.events.pop_front();
                return e;
            }
            const std::uint64_t now = NowMs();
            if (seat_.RepeatIfDue(now)) continue;
            std::optional<std::uint64_t> until = deadlineMs;
            if (const auto repeat = seat_.NextRepeat()) until = until ? std::min(*until, *repeat) : *repeat;
            if (deadlineMs && now >= *deadlineMs && looked) return std::nullopt;
            int timeout = -1;
            if (until) timeout = static_cast<int>(std::min<std::uint64_t>(*until > now ? *until - now : 0, INT_MAX));
            connection_.Pump(timeout);
            SendWaiting();
        }
    }

    std::uint64_t NowMs() override { return MonotonicMs(); }
    std::uint32_t TickCount() override { return static_cast<std::uint32_t>(NowMs()); }

    void SleepUntil(std::uint64_t deadlineMs) override {
        for (std::uint64_t now = NowMs(); now < deadlineMs; now = NowMs()) {
            const std::uint64_t left = deadlineMs - now;
            timespec t{static_cast<time_t>(left / 1000), static_cast<long>(left % 1000) * 1000000L};
            nanosleep(&t, nullptr);
        }
    }

    void PlaySound(std::span<const std::uint8_t> wave, bool wait) override { audio_->Play(wave, wait); }
    void StopSound() override { audio_->Stop(); }

    void SetPointer(PointerShape shape, const Bitmap* customPicture) override {
        seat_.SetPointer(shape, customPicture);
    }

    Size ScreenSize() override { return connection_.ScreenSize(); }

    // No window of a message box here: the text goes to standard error, where a player who started the
    // game from a terminal reads it.
    void ShowMessageBox(const std::string& text, const std::string& caption) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }

private:
    Window* Find(WindowId id) {
        auto it = windows_.find(id);
        return it == windows_.end() ? nullptr : &it->second;
    }

    void Unmap(Window& w) {
        w.Unmap(w.subsurface ? Find(w.spec.owner) : nullptr);
        seat_.Unmapped(w);
    }

    void SendWaiting() {
        if (!std::exchange(queue_.waiting, false)) return;
        for (auto& [id, w] : windows_) w.Send();
    }

    // Declared in the order of their start; the seat and the windows go before the connection.
    Connection connection_;
    HostQueue queue_;
    Windows windows_;
    Seat seat_{connection_, queue_, windows_};
    WindowId nextId_ = 1;
    std::unique_ptr<SdlAudio> audio_;
};

} // namespace

std::unique_ptr<Host> CreateWaylandHost() { return std::make_unique<WaylandHost>(); }

} // namespace platform
