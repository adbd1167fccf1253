#pragma once
// Sound output of the SDL host: one device, opened when a sound is to play and closed again after a
// quiet while, because an open device wakes the process many times a second even when it is silent.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <span>

namespace platform {

class SdlAudio {
public:
    static constexpr std::uint64_t kQuietBeforeCloseMs = 2000;

    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // A new sound cuts the one playing; wait returns once the sound has been heard to its end, or, with
    // no device, once as long a silence has passed. Invalid data: nothing is heard, nothing is reported.
    void Play(std::span<const std::uint8_t> wave, bool wait);
    void Stop();

    // Shuts down an audio subsystem that found no device, which may hold the thread for a while: called
    // where the thread would otherwise wait at least that long.
    static constexpr std::uint64_t kRetireMs = 150;
    void Retire();

    // When the open device will have been quiet long enough to be closed; nullopt when none is open.
    std::optional<std::uint64_t> CloseDue() const;
    void CloseIfIdle(std::uint64_t nowMs);
    bool DeviceOpen() const { return device_ != 0; }

private:
    bool OpenDevice();
    void CloseDevice();
    std::uint64_t BytesToMs(std::uint64_t bytes) const;
    std::uint64_t LatencyMs() const;

    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    bool unavailable_ = false;  // no device could be opened: never tried again
    bool retiring_ = false;     // the subsystem is still up after no device opened
    std::uint64_t heardBy_ = 0; // when everything queued so far has been heard
};

} // namespace platform
