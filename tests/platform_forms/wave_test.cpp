// WAVE headers, good and bad. Each input lives in a buffer of its exact size, so a read past the end
// shows under the sanitizers.

#include <gtest/gtest.h>

#include <memory>

#include "WaveBuilder.h"
#include "platform/forms/Wave.h"

using namespace testwave;

namespace {

// Feeds the WAVE parser byte sequences assembled from chunks and checks what it accepts and
// reports. Cases() pairs each input with a verdict and, for good files, the expected format and
// frame count; this helper supplies its two inputs in the extensible format, which differ only in
// the sub-format. One test runs the table, the other cuts a good file at each length. Both copy
// the input to the heap before parsing, and the parser's result points into that copy, so the copy
// has to outlive it.
std::vector<std::uint8_t> Extensible(std::uint16_t subFormat) {
    Chunk c = FmtChunk({.tag = 0xFFFE, .channels = 2, .rate = 8000, .bits = 16});
    // The extension is 22 bytes long: 2 for the valid bits, 4 for the mask and 16 for the
    // sub-format, whose first two bytes are the argument. Changing what is appended below means
    // changing this count.
    Put16(c.body, 22); // cbSize
    Put16(c.body, 16); // valid bits
    Put32(c.body, 3);  // channel mask
    Put16(c.body, subFormat);
    const std::uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    c.body.insert(c.body.end(), tail, tail + 14);
    return Riff({c, DataChunk(40)});
}

// The fields after valid keep their zeros in rejected rows, where the test never reads them.
struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool valid;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t bits = 0;
    std::uint32_t frames = 0;
};

// Accepted inputs come first, then rejected ones. Frames are data bytes divided by channels times
// bytes per sample, rounded down: 13 bytes of 16-bit stereo make 3 frames, with one byte left
// over.
std::vector<Case> Cases() {
    // Three bytes of body need a pad byte, so a reader has to advance 8 + 3 + 1 = 12 bytes to
    // reach the next chunk.
    Chunk oddList{"LIST", {1, 2, 3}};
    Chunk dataNoPad = DataChunk(7);
    dataNoPad.pad = false;
    Chunk fmt18 = FmtChunk({});
    // An extension size of zero lengthens the plain format body from 16 to 18 bytes, which must
    // still be accepted.
    Put16(fmt18.body, 0);
    auto headerOnly = Riff({FmtChunk({})});
    auto truncated = Riff({FmtChunk({}), DataChunk(100)});
    truncated.resize(truncated.size() - 10); // cut inside the data, sizes left as they were
    auto shortTail = Riff({FmtChunk({})});
    shortTail.insert(shortTail.end(), {'d', 'a', 't'}); // a chunk header cut short
    // Byte 4 is the low byte of the little-endian RIFF size. Raising it from 28 to 31 brings the
    // three extra bytes inside the stated size.
    shortTail[4] += 3;

    return {
        {"mono8", Riff({FmtChunk({}), DataChunk(100)}), true, 1, 11025, 8, 100},
        {"stereo16",
         Riff({FmtChunk({.channels = 2, .rate = 22050, .bits = 16}), DataChunk(400)}),
         true,
         2,
         22050,
         16,
         100},
        {"mono16", Riff({FmtChunk({.rate = 44100, .bits = 16}), DataChunk(10)}), true, 1, 44100, 16, 5},
        {"unknown chunk of odd size skipped with its pad",
         Riff({FmtChunk({}), oddList, DataChunk(8)}),
         true,
         1,
         11025,
         8,
         8},
        {"unknown chunk before the format", Riff({oddList, FmtChunk({}), DataChunk(8)}), true, 1, 11025, 8, 8},
        {"partial frame dropped", Riff({FmtChunk({.channels = 2, .bits = 16}), DataChunk(13)}), true, 2, 11025, 16, 3},
        {"last chunk without its pad byte", Riff({FmtChunk({}), dataNoPad}), true, 1, 11025, 8, 7},
        {"format chunk with extension size", Riff({fmt18, DataChunk(4)}), true, 1, 11025, 8, 4},
        {"extensible PCM", Extensible(1), true, 2, 8000, 16, 10},
        {"no samples", Riff({FmtChunk({}), DataChunk(0)}), true, 1, 11025, 8, 0},

        {"empty", {}, false},
        {"eleven bytes", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V'}, false},
        {"not RIFF",
         [] {
             auto v = Riff({FmtChunk({}), DataChunk(4)});
             v[0] = 'X';
             return v;
         }(),
         false},
        {"not WAVE", Riff({FmtChunk({}), DataChunk(4)}, 0, "AVI "), false},
        {"RIFF size past the end", Riff({FmtChunk({}), DataChunk(4)}, 1), false},
        {"RIFF size 0xFFFFFFFF", Riff({FmtChunk({}), DataChunk(4)}, 0xFFFFFFFFll - 40), false},
        {"RIFF size below the form type", Riff({}, -2), false},
        {"truncated data", truncated, false},
        {"data size past the end",
         [] {
             Chunk d = DataChunk(4);
             // The stated size becomes 6 while the body keeps its 4 bytes.
             d.sizeDelta = 2;
             return Riff({FmtChunk({}), d}, 2 - 2);
         }(),
         false},
        {"chunk size 0xFFFFFFFF",
         [] {
             Chunk d = DataChunk(4);
             // Added to the real 4 this states 0xFFFFFFFF. Adding the 8-byte chunk header to that
             // in 32 bits would wrap to 7 and seem to fit, so the bounds check must not overflow.
             d.sizeDelta = 0xFFFFFFFFll - 4;
             return Riff({FmtChunk({}), d});
         }(),
         false},
        {"format chunk too short",
         [] {
             Chunk f = FmtChunk({});
             // Fourteen bytes end just before the bits-per-sample field.
             f.body.resize(14);
             return Riff({f, DataChunk(4)});
         }(),
         false},
        {"format size past the end",
         [] {
             Chunk f = FmtChunk({});
             // The format is the last chunk here, so its overstated size runs beyond the buffer
             // rather than into another chunk.
             f.sizeDelta = 100;
             return Riff({f});
         }(),
         false},
        {"float samples", Riff({FmtChunk({.tag = 3, .bits = 16}), DataChunk(4)}), false},
        {"compressed", Riff({FmtChunk({.tag = 2}), DataChunk(4)}), false},
        {"zero channels", Riff({FmtChunk({.channels = 0}), DataChunk(4)}), false},
        {"three channels", Riff({FmtChunk({.channels = 3}), DataChunk(6)}), false},
        {"24 bits", Riff({FmtChunk({.bits = 24}), DataChunk(6)}), false},
        {"zero rate", Riff({FmtChunk({.rate = 0}), DataChunk(4)}), false},
        {"block align inconsistent", Riff({FmtChunk({.bits = 16, .alignDelta = 2}), DataChunk(8)}), false},
        {"byte rate inconsistent", Riff({FmtChunk({.byteRateDelta = 1}), DataChunk(8)}), false},
        {"data before format", Riff({DataChunk(4), FmtChunk({})}), false},
        {"two formats", Riff({FmtChunk({}), FmtChunk({.bits = 16}), DataChunk(4)}), false},
        {"no data chunk", headerOnly, false},
        {"chunk header cut short", shortTail, false},
        {"extensible, not PCM", Extensible(3), false},
    };
}

} // namespace

TEST(Wave, HeadersTable) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // An exact-size heap copy: one byte more read is a sanitizer report.
        auto copy = std::make_unique<std::uint8_t[]>(c.bytes.size());
        std::copy(c.bytes.begin(), c.bytes.end(), copy.get());
        std::span<const std::uint8_t> input(copy.get(), c.bytes.size());
        auto info = platform::ParseWave(input);
        // A wrong verdict ends the whole test, so later rows do not run; the trace names the row.
        ASSERT_EQ(info.has_value(), c.valid);
        if (!info) continue;
        EXPECT_EQ(info->channels, c.channels);
        EXPECT_EQ(info->sampleRate, c.rate);
        EXPECT_EQ(info->bitsPerSample, c.bits);
        EXPECT_EQ(info->Frames(), c.frames);
        // Only whole frames count: the 13-byte stereo row must give 3 * 2 * 2 = 12 bytes.
        EXPECT_EQ(info->samples.size(), c.frames * c.channels * (c.bits / 8u));
        // With no samples the span's pointer need not lie in the input, so its position is checked
        // only when there are some.
        if (!info->samples.empty()) {
            // The samples must be a view into the input buffer, not a copy, and must end within
            // it.
            EXPECT_GE(info->samples.data(), input.data());
            EXPECT_LE(info->samples.data() + info->samples.size(), input.data() + input.size());
        }
    }
}

TEST(Wave, EveryPrefixOfAGoodFileIsReadSafely) {
    auto whole = Riff({FmtChunk({.channels = 2, .bits = 16}), Chunk{"LIST", {1, 2, 3}}, DataChunk(64)});
    // Starts at zero, so an empty buffer is covered, and stops one byte short of the whole file.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        auto copy = std::make_unique<std::uint8_t[]>(n);
        std::copy(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n), copy.get());
        // The RIFF size still names the whole file, so every prefix is past its end.
        EXPECT_FALSE(platform::ParseWave({copy.get(), n}).has_value()) << n;
    }
    // The uncut file must parse; otherwise the rejections above could come from a fault in the
    // input itself and would prove nothing about the cuts.
    EXPECT_TRUE(platform::ParseWave(whole).has_value());
}
