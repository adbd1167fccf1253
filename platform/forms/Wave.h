#pragma once
// RIFF WAVE reading: PCM, 8 or 16 bit, mono or stereo. Headers that are truncated or inconsistent are
// rejected without reading out of bounds.

#include <cstdint>
#include <optional>
#include <span>

namespace platform {

struct WaveInfo {
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0;
    std::span<const std::uint8_t> samples; // the data chunk, whole frames only
    std::uint32_t Frames() const {
        return channels && bitsPerSample
                   ? static_cast<std::uint32_t>(samples.size() / (channels * (bitsPerSample / 8u)))
                   : 0;
    }
    double Seconds() const { return sampleRate ? static_cast<double>(Frames()) / sampleRate : 0.0; }
};

std::optional<WaveInfo> ParseWave(std::span<const std::uint8_t> data);

} // namespace platform
