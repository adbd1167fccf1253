// RIFF WAVE reading. Every size is checked against what is left of the buffer before it is used, so a
// header that lies about its lengths is rejected instead of read past.

#include "platform/forms/Wave.h"

#include <cstring>

namespace platform {

namespace {

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool Tag(const std::uint8_t* p, const char (&tag)[5]) { return std::memcmp(p, tag, 4) == 0; }

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The tail of the PCM sub-format identifier of an extensible header, after its 16-bit format tag.
constexpr std::uint8_t kPcmGuidTail[14] = {
    0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

struct Format {
    std::uint16_t channels;
    std::uint32_t sampleRate;
    std::uint16_t bitsPerSample;
};

std::optional<Format> ReadFormat(const std::uint8_t* p, std::uint32_t size) {
    if (size < 16) return std::nullopt;
    std::uint16_t tag = U16(p);
    Format f{U16(p + 2), U32(p + 4), U16(p + 14)};
    std::uint32_t byteRate = U32(p + 8);
    std::uint16_t blockAlign = U16(p + 12);
    if (tag == kFormatExtensible) {
        // cbSize, valid bits, channel mask, then the sub-format.
        if (size < 40 || U16(p + 16) < 22) return std::nullopt;
        if (U16(p + 24) != kFormatPcm || std::memcmp(p + 26, kPcmGuidTail, sizeof kPcmGuidTail) != 0) {
            return std::nullopt;
        }
    } else if (tag != kFormatPcm) {
        return std::nullopt;
    }
    if (f.channels != 1 && f.channels != 2) return std::nullopt;
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return std::nullopt;
    if (f.sampleRate == 0) return std::nullopt;
    if (blockAlign != f.channels * (f.bitsPerSample / 8u)) return std::nullopt;
    if (byteRate != static_cast<std::uint64_t>(f.sampleRate) * blockAlign) return std::nullopt;
    return f;
}

} // namespace

std::optional<WaveInfo> ParseWave(std::span<const std::uint8_t> data) {
    if (data.size() < 12) return std::nullopt;
    const std::uint8_t* base = data.data();
    if (!Tag(base, "RIFF") || !Tag(base + 8, "WAVE")) return std::nullopt;
    std::uint32_t riffSize = U32(base + 4);
    if (riffSize < 4 || riffSize > data.size() - 8) return std::nullopt;
    const std::size_t end = 8 + static_cast<std::size_t>(riffSize);

    std::optional<Format> format;
    std::size_t pos = 12;
    while (end - pos >= 8) {
        const std::uint8_t* chunk = base + pos;
        std::uint32_t size = U32(chunk + 4);
        pos += 8;
        if (size > end - pos) return std::nullopt;
        if (Tag(chunk, "fmt ")) {
            if (format) return std::nullopt; // two formats: which one is meant?
            format = ReadFormat(chunk + 8, size);
            if (!format) return std::nullopt;
        } else if (Tag(chunk, "data")) {
            if (!format) return std::nullopt;
            WaveInfo info;
            info.channels = format->channels;
            info.sampleRate = format->sampleRate;
            info.bitsPerSample = format->bitsPerSample;
            std::size_t frameBytes = format->channels * (format->bitsPerSample / 8u);
            info.samples = data.subspan(pos, size - size % frameBytes);
            return info;
        }
        pos += size;
        // Chunks start on even offsets; the last chunk's pad byte may be missing.
        if ((size & 1u) && pos < end) ++pos;
    }
    return std::nullopt;
}

} // namespace platform
