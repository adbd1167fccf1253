#pragma once
// The test host: a virtual clock that moves only when the program waits or sleeps, input from a script,
// and every presented frame, sound, pointer shape and message box recorded for assertions.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/Host.h"

namespace platform {

struct HeadlessOptions {
    std::uint32_t startTick = 1'000'000; // the tick count at virtual time 0
    Size screen{1280, 1024};
    // Frame of a window with a border: client = outer less these. Borderless windows have none.
    std::int32_t frameWidth = 0;
    std::int32_t frameHeight = 0;
    // The desktop's scale: frames are shown with each pixel a square of this side, scripted pointer
    // positions are screen pixels, and the screen above is in screen pixels.
    int scale = 1;
};

struct RecordedSound {
    std::size_t bytes = 0;
    bool wait = false;
    bool valid = false; // a WAVE that could be played
    std::uint64_t startMs = 0;
    std::uint64_t lengthMs = 0;             // its length when valid
    std::optional<std::uint64_t> stoppedMs; // cut short by a later sound or StopSound
};

class HeadlessHost : public Host {
public:
    explicit HeadlessHost(HeadlessOptions options = {});

    // Script input: the event is delivered once the virtual clock has reached atMs and the program asks
    // for events; events at the same time keep their order.
    void ScheduleEvent(std::uint64_t atMs, HostEvent event);
    void PushEvent(HostEvent event) { ScheduleEvent(now_, event); }
    // A key typed on the window: pressed at atMs, released heldMs later.
    void ScheduleKey(std::uint64_t atMs, WindowId window, std::int16_t key, std::int16_t shift = 0,
                     std::uint64_t heldMs = 0);
    bool HasPendingInput() const { return !queue_.empty(); }

    // Recorded output.
    // What the window shows: every presentation is laid over the one before, only where it changed, as
    // on a screen. nullptr before the first presentation.
    const Bitmap* LastFrame(WindowId window) const;
    const std::vector<Rect>* LastChanges(WindowId window) const; // the parts the last presentation drew
    const Bitmap* LastScreenFrame(WindowId window) const;        // the same as the screen shows it, at its scale
    int FrameCount(WindowId window) const;
    const std::vector<RecordedSound>& Sounds() const { return sounds_; }
    const std::vector<std::pair<std::string, std::string>>& MessageBoxes() const { return messages_; }
    PointerShape Pointer() const { return pointer_; }
    const std::vector<PointerShape>& PointerHistory() const { return pointerHistory_; }
    bool Captured(WindowId window) const;
    std::vector<WindowId> Windows() const; // live windows in creation order
    bool IsVisible(WindowId window) const;
    const WindowSpec* Spec(WindowId window) const;
    const Bitmap* Icon(WindowId window) const; // nullptr while none was given
    std::uint64_t Now() const { return now_; }
    void Advance(std::uint64_t ms) { now_ += ms; }

    // Host
    WindowId CreateWindow(const WindowSpec& spec) override;
    void DestroyWindow(WindowId window) override;
    void SetOuterSize(WindowId window, std::int32_t width, std::int32_t height) override;
    Size ClientSize(WindowId window) override;
    void ShowWindow(WindowId window, bool visible) override;
    void SetCaption(WindowId window, const std::string& caption) override;
    using Host::Present;
    void Present(WindowId window, const Frame& frame, std::span<const Rect> changed) override;
    void CaptureMouse(WindowId window, bool capture) override;
    void SetOwner(WindowId window, WindowId owner) override;
    void SetIcon(WindowId window, const Bitmap& argb) override;
    std::optional<HostEvent> WaitEvent(std::optional<std::uint64_t> deadlineMs) override;
    std::uint64_t NowMs() override { return now_; }
    std::uint32_t TickCount() override;
    void SleepUntil(std::uint64_t deadlineMs) override;
    void PlaySound(std::span<const std::uint8_t> wave, bool wait) override;
    void StopSound() override;
    void SetPointer(PointerShape shape, const Bitmap* customPicture) override;
    Size ScreenSize() override {
        return {options_.screen.width / std::max(1, options_.scale),
                options_.screen.height / std::max(1, options_.scale)};
    }
    void ShowMessageBox(const std::string& text, const std::string& caption) override;

private:
    struct Window {
        WindowSpec spec;
        bool alive = true; // destroyed windows keep their records
        bool visible = false;
        bool captured = false;
        int frames = 0;
        std::optional<Bitmap> last;
        std::vector<Rect> changes;
        std::optional<Bitmap> screen; // at a scale above 1
        std::optional<Bitmap> icon;
    };
    struct Scheduled {
        std::uint64_t at;
        std::uint64_t seq;
        HostEvent event;
    };

    HeadlessOptions options_;
    std::uint64_t now_ = 0;
    std::uint64_t seq_ = 0;
    WindowId nextId_ = 1;
    std::map<WindowId, Window> windows_;
    std::deque<Scheduled> queue_; // sorted by (at, seq)
    std::vector<RecordedSound> sounds_;
    std::vector<std::pair<std::string, std::string>> messages_;
    PointerShape pointer_ = PointerShape::Default;
    std::vector<PointerShape> pointerHistory_;
};

} // namespace platform
