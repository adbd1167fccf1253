// Sound output of the SDL host on SDL's disk audio driver, which writes what the device plays to a file
// at the pace of a real device (its first block silence). The device format is what the host asked for
// and the disk driver grants: 44100 Hz, signed 16 bit, two channels.

#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl_host/SdlHost.h"

using namespace platform;

namespace {

constexpr int kDeviceRate = 44100;

// A mono PCM WAVE of `frames` samples, all at one level: `level` in [-1, 1].
std::vector<std::uint8_t> Wave(std::uint32_t rate, int bits, std::uint32_t frames, double level) {
    std::vector<std::uint8_t> out;
    auto u16 = [&](std::uint32_t v) {
        out.push_back(v & 0xFF);
        out.push_back((v >> 8) & 0xFF);
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    std::uint32_t bytesPer = static_cast<std::uint32_t>(bits / 8);
    std::uint32_t dataBytes = frames * bytesPer;
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * bytesPer);
    u16(static_cast<std::uint16_t>(bytesPer));
    u16(static_cast<std::uint16_t>(bits));
    tag("data");
    u32(dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        if (bits == 8) {
            out.push_back(static_cast<std::uint8_t>(128 + static_cast<int>(level * 127)));
        } else {
            u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(level * 32000)));
        }
    }
    return out;
}

struct Played {
    std::vector<std::int16_t> left; // the first channel of every frame written
    // Frames above half of a positive or below half of a negative level.
    long Positive(int threshold = 8000) const {
        long n = 0;
        for (auto s : left) n += s > threshold;
        return n;
    }
    long Negative(int threshold = 8000) const {
        long n = 0;
        for (auto s : left) n += s < -threshold;
        return n;
    }
    long LastPositive() const {
        for (long i = static_cast<long>(left.size()) - 1; i >= 0; --i)
            if (left[i] > 8000) return i;
        return -1;
    }
    long FirstNegative() const {
        for (long i = 0; i < static_cast<long>(left.size()); ++i)
            if (left[i] < -8000) return i;
        return -1;
    }
};

class SdlSound : public ::testing::Test {
protected:
    void SetUp() override {
        path = ::testing::TempDir() + "/sdl-sonido-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw";
        std::remove(path.c_str());
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
        host = CreateSdlHost();
    }
    void TearDown() override {
        host.reset();
        std::remove(path.c_str());
    }

    // The host closes the device after a quiet while, which ends the file.
    Played Finish() {
        host->WaitEvent(host->NowMs() + 2600);
        Played p;
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
            std::int16_t s;
            std::memcpy(&s, &bytes[i], 2);
            p.left.push_back(s);
        }
        return p;
    }

    std::string path;
    std::unique_ptr<Host> host;
};

TEST_F(SdlSound, AConvertedEffectKeepsItsWholeLengthAndAWaitingPlayLastsAsLongAsIt) {
    struct Case {
        std::uint32_t rate;
        int bits;
        std::uint32_t frames;
    };
    // Rates the effects use, and one that does not divide the device's rate.
    const Case cases[] = {{11025, 8, 5513}, {22050, 8, 8159}, {22050, 16, 4631}, {8000, 16, 2400}, {44100, 16, 4410}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.bits) + " bit");
        std::remove(path.c_str());
        auto wave = Wave(c.rate, c.bits, c.frames, 0.75);
        std::uint64_t lengthMs = (c.frames * 1000ull + c.rate - 1) / c.rate;
        std::uint64_t start = host->NowMs();
        host->PlaySound(wave, true);
        EXPECT_GE(host->NowMs() - start, lengthMs);
        Played played = Finish();
        long expected = static_cast<long>((static_cast<std::uint64_t>(c.frames) * kDeviceRate + c.rate / 2) / c.rate);
        EXPECT_NEAR(played.Positive(), expected, 8) << "frames heard of " << expected;
        EXPECT_EQ(played.Negative(), 0);
    }
}

TEST_F(SdlSound, ANewSoundCutsTheOnePlayingAndIsHeardToItsEnd) {
    auto first = Wave(22050, 16, 22050, 0.75); // one second
    auto second = Wave(11025, 8, 3308, -0.75); // 0.3 s
    host->PlaySound(first, false);
    host->SleepUntil(host->NowMs() + 250);
    host->PlaySound(second, false);
    Played played = Finish();
    long expected = 3308L * 4;
    EXPECT_NEAR(played.Negative(), expected, 8);
    EXPECT_GT(played.Positive(), 0) << "the first sound should have started";
    EXPECT_LT(played.Positive(), 44100L * 6 / 10) << "the first sound should have been cut";
    EXPECT_LT(played.LastPositive(), played.FirstNegative()) << "the two sounds overlap";
}

TEST_F(SdlSound, StopSilencesTheSoundPlaying) {
    host->PlaySound(Wave(22050, 8, 22050, 0.75), false);
    host->SleepUntil(host->NowMs() + 200);
    host->StopSound();
    Played played = Finish();
    EXPECT_GT(played.Positive(), 0);
    EXPECT_LT(played.Positive(), 44100L * 6 / 10);
}

TEST_F(SdlSound, InvalidWavesPlayNothingAndReportNothing) {
    auto good = Wave(11025, 8, 1102, 0.75);
    std::vector<std::vector<std::uint8_t>> bad = {
        {},
        std::vector<std::uint8_t>(good.begin(), good.begin() + 30), // header cut short
        std::vector<std::uint8_t>(good.begin(), good.begin() + 44), // data announced, none there
    };
    auto stereo24 = good;
    stereo24[34] = 24; // 24-bit samples
    bad.push_back(stereo24);
    auto noChannels = good;
    noChannels[22] = 0;
    bad.push_back(noChannels);
    for (const auto& wave : bad) {
        SCOPED_TRACE("bytes: " + std::to_string(wave.size()));
        EXPECT_NO_THROW(host->PlaySound(wave, true));
        EXPECT_NO_THROW(host->PlaySound(wave, false));
    }
    struct stat st;
    EXPECT_NE(stat(path.c_str(), &st), 0) << "no device should have been opened";
}

TEST_F(SdlSound, TheDeviceIsClosedAfterAQuietWhileAndOpenedAgainForTheNextSound) {
    host->PlaySound(Wave(11025, 8, 1102, 0.75), true);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), static_cast<Uint32>(SDL_INIT_AUDIO));
    host->WaitEvent(host->NowMs() + 1000);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), static_cast<Uint32>(SDL_INIT_AUDIO)) << "closed too soon";
    host->WaitEvent(host->NowMs() + 1600);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the audio subsystem should be shut down when quiet";
    host->PlaySound(Wave(11025, 8, 2205, -0.75), true);
    Played played = Finish();
    EXPECT_NEAR(played.Negative(), 2205L * 4, 8);
    EXPECT_EQ(played.Positive(), 0) << "the reopened device's file holds only the second sound";
}

TEST(SdlSoundWithoutDevice, SoundsAreSilentWaitingOnesLastTheirLengthAndTheAudioSubsystemIsNotKept) {
    setenv("SDL_AUDIODRIVER", "ninguno", 1);
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto host = CreateSdlHost();
    auto wave = Wave(11025, 8, 1102, 0.75);
    // Silent, a waiting sound still holds the thread for its length, as it would with a device.
    const std::uint64_t start = host->NowMs();
    EXPECT_NO_THROW(host->PlaySound(wave, true));
    EXPECT_GE(host->NowMs() - start, 100u);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    // Not retried: the driver now exists, but the host gave up on sound for good.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    host->PlaySound(wave, false);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

} // namespace
