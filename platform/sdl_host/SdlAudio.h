#pragma once
// Sound output of the SDL host: one device, opened when a sound is to play and closed again after a
// quiet while, because an open device wakes the process many times a second even when it is silent.
// Everything that talks to the device runs on a thread of its own: a sound server that does not answer
// holds that thread, never the caller's.

#include <cstdint>
#include <memory>
#include <span>

namespace platform {

class SdlAudio {
public:
    static constexpr std::uint64_t kQuietBeforeCloseMs = 2000;
    // How long beyond its own length a waiting sound may hold the caller for a device that is slow to
    // open or to play; and how long the end waits for the device to close.
    static constexpr std::uint64_t kWaitAllowanceMs = 500;
    static constexpr std::uint64_t kCloseAllowanceMs = 500;

    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // A new sound cuts the one playing; wait returns once the sound has been heard to its end, or, with
    // no device, once as long a silence has passed. Invalid data: nothing is heard, nothing is reported.
    void Play(std::span<const std::uint8_t> wave, bool wait);
    void Stop();

    // Ends the audio thread, waiting at most kCloseAllowanceMs. False when it did not end: it is then
    // left behind inside SDL's audio code, and SDL's audio subsystem must not be shut down by anyone.
    bool Shutdown();

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace platform
