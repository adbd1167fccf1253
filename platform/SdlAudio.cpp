// Sound output through one SDL audio device, opened only while a sound plays and closed after a quiet
// while, so that an idle game is not woken by the device; WAVE data is converted to the device's format.

#include "platform/SdlAudio.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/Wave.h"

namespace platform {

namespace {

extern "C" void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card ALSA prints its own complaints on standard error while SDL looks for a device;
// the program carries on silent, so they say nothing to the user. The library is the one SDL loads.
void QuietAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(&IgnoreAlsaMessage);
    }
}

bool Exists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

// Whether anything on this machine could take a sound: a sound card, an OSS device, a sound server's
// socket or a server named in the environment. Where none is, SDL's search for a device would only cost
// time (a good part of it waiting for ALSA's device watch to stop) and the libraries of every backend.
bool AnySoundOutput() {
    if (SDL_getenv("PULSE_SERVER") || SDL_getenv("JACK_DEFAULT_SERVER") || SDL_getenv("AUDIODEVICE")) return true;
    if (Exists("/dev/dsp") || Exists("/var/run/pulse/native") || Exists("/tmp/sndio")) return true;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec)) {
        if (entry.path().filename().string().rfind("pcm", 0) == 0) return true;
    }
    std::vector<std::string> runtime;
    if (const char* dir = SDL_getenv("XDG_RUNTIME_DIR")) runtime.emplace_back(dir);
    runtime.push_back("/run/user/" + std::to_string(::getuid()));
    for (const std::string& dir : runtime) {
        if (Exists(dir + "/pulse/native") || Exists(dir + "/pipewire-0")) return true;
    }
    // A server started for the user without a runtime folder leaves its address under the home folder.
    if (const char* home = SDL_getenv("HOME")) {
        const std::string base = home;
        for (const char* folder : {"/.pulse", "/.config/pulse"}) {
            for (const auto& entry : std::filesystem::directory_iterator(base + folder, ec)) {
                const std::string name = entry.path().filename().string();
                if (name.size() > 8 && name.compare(name.size() - 8, 8, "-runtime") == 0) return true;
            }
        }
    }
    return false;
}

} // namespace

SdlAudio::~SdlAudio() {
    if (device_) CloseDevice();
    Retire();
}

void SdlAudio::Retire() {
    if (!std::exchange(retiring_, false)) return;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::OpenDevice() {
    if (device_) return true;
    if (unavailable_) return false;
    if (!SDL_getenv("SDL_AUDIODRIVER") && !AnySoundOutput()) {
        unavailable_ = true;
        return false;
    }
    // The subsystem too lives only while a device is open: on its own it keeps a hot-plug watch that
    // wakes the process ten times a second.
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        unavailable_ = true;
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (!device_) {
        // Shutting it down waits for ALSA's device watch to finish a nap of up to 100 ms: that is done
        // in the next wait long enough to hide it.
        retiring_ = true;
        unavailable_ = true;
        return false;
    }
    return true;
}

void SdlAudio::CloseDevice() {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::uint64_t SdlAudio::BytesToMs(std::uint64_t bytes) const {
    std::uint64_t frameBytes = static_cast<std::uint64_t>(SDL_AUDIO_BITSIZE(spec_.format) / 8) * spec_.channels;
    std::uint64_t perSecond = frameBytes * static_cast<std::uint64_t>(spec_.freq);
    return perSecond ? (bytes * 1000 + perSecond - 1) / perSecond : 0;
}

// What the device holds beyond the queue: one buffer of it.
std::uint64_t SdlAudio::LatencyMs() const {
    return spec_.freq ? (static_cast<std::uint64_t>(spec_.samples) * 1000 + spec_.freq - 1) / spec_.freq : 0;
}

void SdlAudio::Stop() {
    if (!device_) return;
    SDL_ClearQueuedAudio(device_);
    heardBy_ = std::min(heardBy_, SDL_GetTicks64() + LatencyMs());
}

void SdlAudio::Play(std::span<const std::uint8_t> wave, bool wait) {
    const std::uint64_t start = SDL_GetTicks64();
    Stop();
    auto info = ParseWave(wave);
    if (!info || info->Frames() == 0) return;
    if (!OpenDevice()) {
        // Silent, but a waiting sound still holds the thread as long as it would sound: the game keeps
        // its pace on a machine without speakers.
        if (!wait) return;
        const std::uint64_t end =
            start + (static_cast<std::uint64_t>(info->Frames()) * 1000 + info->sampleRate - 1) / info->sampleRate;
        if (end >= SDL_GetTicks64() + kRetireMs) Retire();
        for (std::uint64_t now = SDL_GetTicks64(); now < end; now = SDL_GetTicks64())
            SDL_Delay(static_cast<Uint32>(end - now));
        return;
    }

    SDL_AudioFormat from = info->bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt,
                          from,
                          static_cast<Uint8>(info->channels),
                          static_cast<int>(info->sampleRate),
                          spec_.format,
                          spec_.channels,
                          spec_.freq) < 0) {
        return;
    }
    std::size_t bytes = static_cast<std::size_t>(info->Frames()) * info->channels * (info->bitsPerSample / 8u);
    // Converted in one piece: a streaming resampler keeps back the tail of a sound.
    std::vector<Uint8> buffer(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(buffer.data(), info->samples.data(), bytes);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(bytes);
    std::size_t converted = bytes;
    if (cvt.needed) {
        if (SDL_ConvertAudio(&cvt) != 0) return;
        converted = static_cast<std::size_t>(cvt.len_cvt);
    }
    if (SDL_QueueAudio(device_, buffer.data(), static_cast<Uint32>(converted)) != 0) return;
    SDL_PauseAudioDevice(device_, 0);
    std::uint64_t length = BytesToMs(converted);
    heardBy_ = SDL_GetTicks64() + length + LatencyMs();
    if (!wait) return;

    // Sleep for what is still queued, then for the device's own buffer. A device that stops taking data
    // (unplugged) does not hold the program beyond the sound's length.
    std::uint64_t giveUp = heardBy_ + 1000;
    while (Uint32 queued = SDL_GetQueuedAudioSize(device_)) {
        if (SDL_GetTicks64() >= giveUp) {
            SDL_ClearQueuedAudio(device_);
            break;
        }
        SDL_Delay(static_cast<Uint32>(std::max<std::uint64_t>(1, BytesToMs(queued))));
    }
    SDL_Delay(static_cast<Uint32>(LatencyMs()));
    heardBy_ = std::min(heardBy_, SDL_GetTicks64());
}

std::optional<std::uint64_t> SdlAudio::CloseDue() const {
    if (!device_) return std::nullopt;
    return heardBy_ + kQuietBeforeCloseMs;
}

void SdlAudio::CloseIfIdle(std::uint64_t nowMs) {
    if (!device_ || nowMs < heardBy_ + kQuietBeforeCloseMs) return;
    if (SDL_GetQueuedAudioSize(device_) != 0) {
        heardBy_ = nowMs + BytesToMs(SDL_GetQueuedAudioSize(device_)) + LatencyMs();
        return;
    }
    CloseDevice();
}

} // namespace platform
