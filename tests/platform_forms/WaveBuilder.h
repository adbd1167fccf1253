#pragma once
// Builds RIFF WAVE files field by field, so tests can break any one of them.

#include <cstdint>
#include <string>
#include <vector>

namespace testwave {

struct Chunk {
    std::string id;
    std::vector<std::uint8_t> body;
    std::int64_t sizeDelta = 0; // added to the size field: lies about the length
    bool pad = true;            // the pad byte after an odd body
};

inline void Put16(std::vector<std::uint8_t>& v, std::uint32_t x) {
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
}
inline void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

struct Fmt {
    std::uint16_t tag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 11025;
    std::uint16_t bits = 8;
    std::int32_t byteRateDelta = 0;
    std::int32_t alignDelta = 0;
};

inline Chunk FmtChunk(const Fmt& f) {
    Chunk c{"fmt ", {}};
    std::uint32_t align = f.channels * (f.bits / 8u) + f.alignDelta;
    Put16(c.body, f.tag);
    Put16(c.body, f.channels);
    Put32(c.body, f.rate);
    Put32(c.body, f.rate * align + f.byteRateDelta);
    Put16(c.body, align);
    Put16(c.body, f.bits);
    return c;
}

inline Chunk DataChunk(std::size_t bytes, std::uint8_t value = 0x80) {
    return Chunk{"data", std::vector<std::uint8_t>(bytes, value)};
}

inline std::vector<std::uint8_t> Riff(const std::vector<Chunk>& chunks, std::int64_t riffDelta = 0,
                                      const char* form = "WAVE") {
    std::vector<std::uint8_t> body(form, form + 4);
    for (const Chunk& c : chunks) {
        body.insert(body.end(), c.id.begin(), c.id.end());
        Put32(body, static_cast<std::uint32_t>(static_cast<std::int64_t>(c.body.size()) + c.sizeDelta));
        body.insert(body.end(), c.body.begin(), c.body.end());
        if ((c.body.size() & 1) && c.pad) body.push_back(0);
    }
    std::vector<std::uint8_t> out{'R', 'I', 'F', 'F'};
    Put32(out, static_cast<std::uint32_t>(static_cast<std::int64_t>(body.size()) + riffDelta));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A valid mono 8-bit sound of the given length at 1000 samples a second: one byte per millisecond.
inline std::vector<std::uint8_t> SoundOfMs(std::size_t ms) { return Riff({FmtChunk({.rate = 1000}), DataChunk(ms)}); }

} // namespace testwave
