// The test host. Its clock stands still while the program computes and jumps when the program waits,
// so timed behaviour is exact and takes no real time.

#include "platform/forms/HeadlessHost.h"

#include <algorithm>
#include <stdexcept>

#include "platform/forms/ScaledFrame.h"
#include "platform/forms/Wave.h"

namespace platform {

HeadlessHost::HeadlessHost(HeadlessOptions options) : options_(options) {}

// Keeps queue_ sorted by time and then by order of scheduling, so WaitEvent need only look at the
// front. A time already past is allowed: the event comes out at the next wait.
void HeadlessHost::ScheduleEvent(std::uint64_t atMs, HostEvent event) {
    Scheduled entry{atMs, seq_++, event};
    auto it = std::upper_bound(queue_.begin(), queue_.end(), entry, [](const Scheduled& a, const Scheduled& b) {
        return a.at != b.at ? a.at < b.at : a.seq < b.seq;
    });
    queue_.insert(it, entry);
}

void HeadlessHost::ScheduleKey(std::uint64_t atMs, WindowId window, std::int16_t key, std::int16_t shift,
                               std::uint64_t heldMs) {
    HostEvent event{HostEvent::Kind::KeyDown, window};
    event.key = key;
    event.shift = shift;
    ScheduleEvent(atMs, event);
    event.kind = HostEvent::Kind::KeyUp;
    // With heldMs 0 both events have the same time, and the sequence number still puts the press
    // before the release.
    ScheduleEvent(atMs + heldMs, event);
}

// Also answers for a destroyed window, whose record stays. The bitmap belongs to that record, and
// later presentations draw into it.
const Bitmap* HeadlessHost::LastFrame(WindowId window) const {
    auto it = windows_.find(window);
    return it != windows_.end() && it->second.last ? &*it->second.last : nullptr;
}

const Bitmap* HeadlessHost::LastScreenFrame(WindowId window) const {
    auto it = windows_.find(window);
    if (it == windows_.end()) return nullptr;
    // At scale 1 no separate screen bitmap is made, as the frame is already what the screen shows.
    const auto& shown = options_.scale > 1 ? it->second.screen : it->second.last;
    return shown ? &*shown : nullptr;
}

int HeadlessHost::FrameCount(WindowId window) const {
    auto it = windows_.find(window);
    return it != windows_.end() ? it->second.frames : 0;
}

bool HeadlessHost::Captured(WindowId window) const {
    auto it = windows_.find(window);
    return it != windows_.end() && it->second.alive && it->second.captured;
}

std::vector<WindowId> HeadlessHost::Windows() const {
    std::vector<WindowId> live;
    for (const auto& [id, w] : windows_) {
        if (w.alive) live.push_back(id);
    }
    return live; // ids grow, so the map's order is the creation order
}

bool HeadlessHost::IsVisible(WindowId window) const {
    auto it = windows_.find(window);
    return it != windows_.end() && it->second.alive && it->second.visible;
}

// Holds the current values, not only those at creation: SetOuterSize, SetCaption and SetOwner
// write into it.
const WindowSpec* HeadlessHost::Spec(WindowId window) const {
    auto it = windows_.find(window);
    return it != windows_.end() ? &it->second.spec : nullptr;
}

WindowId HeadlessHost::CreateWindow(const WindowSpec& spec) {
    // Ids start at 1 and are not reused, so 0 can mean no window and the record of a destroyed
    // window is not overwritten.
    WindowId id = nextId_++;
    windows_[id].spec = spec;
    return id;
}

// Only marks the record, so that tests can still read its frames and spec. Events already scripted
// for the window stay in the queue.
void HeadlessHost::DestroyWindow(WindowId window) {
    auto it = windows_.find(window);
    if (it == windows_.end()) return;
    it->second.alive = false;
    it->second.visible = false;
    it->second.captured = false;
}

void HeadlessHost::SetOuterSize(WindowId window, std::int32_t width, std::int32_t height) {
    auto it = windows_.find(window);
    if (it == windows_.end() || !it->second.alive) return;
    it->second.spec.outerWidth = width;
    it->second.spec.outerHeight = height;
}

Size HeadlessHost::ClientSize(WindowId window) {
    auto it = windows_.find(window);
    if (it == windows_.end()) return {};
    const WindowSpec& spec = it->second.spec;
    if (spec.borderless) return {spec.outerWidth, spec.outerHeight};
    // With a frame of 8 by 30, an outer size of 320 by 240 leaves 312 by 210; an outer size
    // smaller than the frame gives 0, not a negative size.
    return {std::max(0, spec.outerWidth - options_.frameWidth), std::max(0, spec.outerHeight - options_.frameHeight)};
}

void HeadlessHost::ShowWindow(WindowId window, bool visible) {
    auto it = windows_.find(window);
    if (it != windows_.end() && it->second.alive) it->second.visible = visible;
}

void HeadlessHost::SetCaption(WindowId window, const std::string& caption) {
    auto it = windows_.find(window);
    if (it != windows_.end() && it->second.alive) it->second.spec.caption = caption;
}

void HeadlessHost::Present(WindowId window, const Frame& frame, std::span<const Rect> changed) {
    auto it = windows_.find(window);
    if (it == windows_.end() || !it->second.alive) return;
    Window& w = it->second;
    // Counts a presentation even when its list of changes is empty.
    ++w.frames;
    const Size size = frame.size();
    w.changes.assign(changed.begin(), changed.end());
    if (!w.last || w.last->Width() != size.width || w.last->Height() != size.height) {
        // A screen of a new size shows nothing of the old one: black until drawn.
        w.last.emplace(size.width, size.height);
    }
    auto* pixels = reinterpret_cast<std::uint8_t*>(w.last->Pixels().data());
    // Rows follow each other without gaps: a frame 320 wide has a pitch of 1280 bytes.
    const auto pitch = static_cast<std::ptrdiff_t>(size.width) * static_cast<std::ptrdiff_t>(sizeof(Xrgb));
    for (const Rect& r : changed) ComposeFrame(frame, r, pixels, pitch);
    const int scale = options_.scale;
    if (scale <= 1) return;
    if (!w.screen || w.screen->Width() != size.width * scale || w.screen->Height() != size.height * scale) {
        w.screen.emplace(size.width * scale, size.height * scale);
    }
    // Scales from the composed frame, so this must come after the loop that updates it. Only the
    // changed parts are enlarged; the rest of the screen bitmap stays as it was.
    for (const Rect& r : changed) {
        CopyScaled(*w.last, r, scale, w.screen->Pixels().data(), static_cast<std::ptrdiff_t>(w.screen->Width()) * 4);
    }
}

const std::vector<Rect>* HeadlessHost::LastChanges(WindowId window) const {
    auto it = windows_.find(window);
    return it != windows_.end() && it->second.last ? &it->second.changes : nullptr;
}

void HeadlessHost::CaptureMouse(WindowId window, bool capture) {
    auto it = windows_.find(window);
    if (it != windows_.end() && it->second.alive) it->second.captured = capture;
}

void HeadlessHost::SetOwner(WindowId window, WindowId owner) {
    auto it = windows_.find(window);
    if (it != windows_.end() && it->second.alive) it->second.spec.owner = owner;
}

void HeadlessHost::SetIcon(WindowId window, const Bitmap& argb) {
    auto it = windows_.find(window);
    if (it != windows_.end() && it->second.alive) it->second.icon = argb;
}

const Bitmap* HeadlessHost::Icon(WindowId window) const {
    auto it = windows_.find(window);
    return it != windows_.end() && it->second.icon ? &*it->second.icon : nullptr;
}

// Gives the next event if it is due by the deadline, otherwise moves the clock to the deadline and
// gives nothing. At time 100 with an event at 250, a deadline of 200 returns nothing at 200, while
// a deadline of 300 returns the event at 250. An event exactly at the deadline is delivered.
std::optional<HostEvent> HeadlessHost::WaitEvent(std::optional<std::uint64_t> deadlineMs) {
    if (!queue_.empty() && (queue_.front().at <= now_ || !deadlineMs || queue_.front().at <= *deadlineMs)) {
        // An overdue event must not turn the clock back.
        now_ = std::max(now_, queue_.front().at);
        HostEvent event = queue_.front().event;
        queue_.pop_front();
        // Scripts give screen pixels, while the program works in unscaled client pixels.
        event.x = UnscalePosition(event.x, options_.scale);
        event.y = UnscalePosition(event.y, options_.scale);
        return event;
    }
    if (!deadlineMs) {
        // On a desktop this would wait for the user; here nobody will ever come.
        throw std::logic_error("headless host: waiting for input with no deadline and nothing scripted");
    }
    now_ = std::max(now_, *deadlineMs);
    return std::nullopt;
}

// The sum is made in 64 bits and cut to 32, so it wraps around: a start tick of 4294967290 reads 4
// after 10 ms.
std::uint32_t HeadlessHost::TickCount() { return static_cast<std::uint32_t>(options_.startTick + now_); }

// Does not look at the queue: events that fall due during the sleep are delivered by later waits.
void HeadlessHost::SleepUntil(std::uint64_t deadlineMs) { now_ = std::max(now_, deadlineMs); }

void HeadlessHost::PlaySound(std::span<const std::uint8_t> wave, bool wait) {
    // One sound plays at a time, so a new one cuts off the last, even if the new bytes turn out
    // not to be a playable wave.
    StopSound();
    RecordedSound sound;
    sound.bytes = wave.size();
    sound.wait = wait;
    sound.startMs = now_;
    if (auto info = ParseWave(wave)) {
        // For example, 100 frames at 11025 per second last 9.07 ms and are recorded as 10.
        sound.valid = true;
        // Rounded up: the call returns only once the last sample has been heard.
        sound.lengthMs = (static_cast<std::uint64_t>(info->Frames()) * 1000u + info->sampleRate - 1) / info->sampleRate;
    }
    sounds_.push_back(sound);
    // A sound that is waited for takes virtual time; one that cannot be played takes none.
    if (wait && sound.valid) now_ += sound.lengthMs;
}

void HeadlessHost::StopSound() {
    if (sounds_.empty()) return;
    RecordedSound& last = sounds_.back();
    // Only a sound still playing is marked as cut short. One started at 100 with a length of 50
    // gets a stop time at 120, but none at 150, when it has ended by itself. An earlier stop time
    // is kept.
    if (last.valid && !last.stoppedMs && last.startMs + last.lengthMs > now_) last.stoppedMs = now_;
}

void HeadlessHost::SetPointer(PointerShape shape, const Bitmap* /*customPicture*/) {
    pointer_ = shape;
    // Each call is recorded, even one that sets the same shape again.
    pointerHistory_.push_back(shape);
}

void HeadlessHost::ShowMessageBox(const std::string& text, const std::string& caption) {
    // Returns at once and leaves the clock alone, so a message box does not hold up a scripted
    // run.
    messages_.emplace_back(text, caption);
}

} // namespace platform
