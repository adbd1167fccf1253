// Sound output through one SDL audio device, opened only while a sound plays and closed after a quiet
// while, so that an idle game is not woken by the device; WAVE data is converted to the device's format.
// The device lives on a thread of its own: opening it can take a minute where a sound server accepts the
// connection and never answers, and closing it joins SDL's audio thread, which a stopped server holds.

#include "platform/sdl_host/SdlAudio.h"

#include <SDL.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/forms/Wave.h"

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

std::uint64_t LengthMs(const WaveInfo& info) {
    return (static_cast<std::uint64_t>(info.Frames()) * 1000 + info.sampleRate - 1) / info.sampleRate;
}

// What only the audio thread touches: the device and what it has been given.
class Device {
public:
    ~Device() {
        if (device_) Close();
        Retire();
    }

    // Returns when a waiting sound has been heard, or at once for one that does not wait.
    void Play(const std::vector<std::uint8_t>& wave, bool wait);
    void Stop() {
        if (!device_) return;
        SDL_ClearQueuedAudio(device_);
        heardBy_ = std::min(heardBy_, SDL_GetTicks64() + LatencyMs());
    }
    // A subsystem whose device failed to open is shut down, which may take a while, once the caller
    // has been told.
    void Retire() {
        if (std::exchange(retiring_, false)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::optional<std::uint64_t> CloseDue() const {
        if (!device_) return std::nullopt;
        return heardBy_ + SdlAudio::kQuietBeforeCloseMs;
    }
    void CloseIfIdle(std::uint64_t nowMs) {
        if (!device_ || nowMs < heardBy_ + SdlAudio::kQuietBeforeCloseMs) return;
        if (Uint32 queued = SDL_GetQueuedAudioSize(device_)) {
            heardBy_ = nowMs + BytesToMs(queued) + LatencyMs();
            return;
        }
        Close();
    }

private:
    bool Open();
    void Close() {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::uint64_t BytesToMs(std::uint64_t bytes) const {
        std::uint64_t frameBytes = static_cast<std::uint64_t>(SDL_AUDIO_BITSIZE(spec_.format) / 8) * spec_.channels;
        std::uint64_t perSecond = frameBytes * static_cast<std::uint64_t>(spec_.freq);
        return perSecond ? (bytes * 1000 + perSecond - 1) / perSecond : 0;
    }
    // What the device holds beyond the queue: one buffer of it.
    std::uint64_t LatencyMs() const {
        return spec_.freq ? (static_cast<std::uint64_t>(spec_.samples) * 1000 + spec_.freq - 1) / spec_.freq : 0;
    }

    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    bool unavailable_ = false;  // no device could be opened: never tried again
    bool retiring_ = false;     // the subsystem is still up after no device opened
    std::uint64_t heardBy_ = 0; // when everything queued so far has been heard
};

bool Device::Open() {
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
        retiring_ = true;
        unavailable_ = true;
        return false;
    }
    return true;
}

void Device::Play(const std::vector<std::uint8_t>& wave, bool wait) {
    Stop();
    auto info = ParseWave(wave);
    if (!info || info->Frames() == 0 || !Open()) return;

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
    // (unplugged) does not hold the thread beyond the sound's length.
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

} // namespace

// What the caller and the audio thread share. The thread holds it too, so that a thread left behind at
// the end never reads freed memory.
struct SdlAudio::State {
    std::mutex mutex;
    std::condition_variable toThread;
    std::condition_variable toCaller;
    struct Request {
        std::vector<std::uint8_t> wave;
        bool wait = false;
        std::uint64_t serial = 0;
    };
    std::optional<Request> play; // only the latest: a new sound cuts the one before it anyway
    bool stop = false;
    bool quit = false;
    bool busy = false; // the thread is inside SDL's audio code
    bool started = false;
    bool ended = false;
    std::uint64_t nextSerial = 1;
    std::uint64_t heardSerial = 0; // the last waiting sound that has been heard (or given up)
    SDL_Thread* thread = nullptr;  // an SDL thread: SDL frees what it keeps for the thread when it ends
};

namespace {

int AudioThread(void* data) {
    const std::shared_ptr<SdlAudio::State> state = std::move(
        *std::unique_ptr<std::shared_ptr<SdlAudio::State>>(static_cast<std::shared_ptr<SdlAudio::State>*>(data)));
    {
        Device device;
        std::unique_lock lock(state->mutex);
        for (;;) {
            auto due = device.CloseDue();
            auto ready = [&] { return state->quit || state->stop || state->play.has_value(); };
            if (due) {
                const std::uint64_t now = SDL_GetTicks64();
                if (*due > now) state->toThread.wait_for(lock, std::chrono::milliseconds(*due - now), ready);
            } else {
                state->toThread.wait(lock, ready);
            }
            if (state->quit) break;
            auto play = std::exchange(state->play, std::nullopt);
            const bool stop = std::exchange(state->stop, false);
            state->busy = true;
            lock.unlock();
            if (play) {
                device.Play(play->wave, play->wait);
            } else if (stop) {
                device.Stop();
            } else {
                device.CloseIfIdle(SDL_GetTicks64());
            }
            lock.lock();
            if (play && play->wait) {
                state->heardSerial = play->serial;
                state->toCaller.notify_all();
            }
            lock.unlock();
            device.Retire();
            lock.lock();
            state->busy = false;
        }
        lock.unlock();
    }
    const std::lock_guard lock(state->mutex);
    state->ended = true;
    state->toCaller.notify_all();
    return 0;
}

} // namespace

SdlAudio::SdlAudio() : state_(std::make_shared<State>()) {}

SdlAudio::~SdlAudio() { Shutdown(); }

bool SdlAudio::Shutdown() {
    if (!state_->thread) return true;
    std::unique_lock lock(state_->mutex);
    state_->quit = true;
    state_->toThread.notify_all();
    const bool ended =
        state_->toCaller.wait_for(lock, std::chrono::milliseconds(kCloseAllowanceMs), [&] { return state_->ended; });
    lock.unlock();
    if (ended) {
        SDL_WaitThread(state_->thread, nullptr);
    } else {
        SDL_DetachThread(state_->thread);
    }
    state_->thread = nullptr;
    return ended;
}

void SdlAudio::Stop() {
    const std::lock_guard lock(state_->mutex);
    if (!state_->started) return;
    state_->play.reset();
    state_->stop = true;
    state_->toThread.notify_all();
}

void SdlAudio::Play(std::span<const std::uint8_t> wave, bool wait) {
    const std::uint64_t start = SDL_GetTicks64();
    auto info = ParseWave(wave);
    if (!info || info->Frames() == 0) {
        Stop();
        return;
    }
    std::unique_lock lock(state_->mutex);
    if (state_->quit) return;
    // Started at the first sound: a program that plays none has no thread for it.
    if (!std::exchange(state_->started, true)) {
        auto handed = std::make_unique<std::shared_ptr<State>>(state_);
        state_->thread = SDL_CreateThread(AudioThread, "ascuera-audio", handed.get());
        if (!state_->thread) {
            state_->ended = true; // no thread: silence, at the sound's pace
        } else {
            handed.release();
        }
    }
    const std::uint64_t serial = state_->nextSerial++;
    // A thread still inside SDL's audio code from an earlier sound may be held by the server: this sound
    // is then given no more time than its own length.
    const std::uint64_t allowance = state_->busy || state_->play ? 0 : kWaitAllowanceMs;
    state_->play = State::Request{std::vector<std::uint8_t>(wave.begin(), wave.end()), wait, serial};
    state_->toThread.notify_all();
    if (!wait) return;

    // Silent, a waiting sound still holds the caller as long as it would sound: the game keeps its pace on
    // a machine without speakers.
    const std::uint64_t end = start + LengthMs(*info);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(end + allowance - start);
    state_->toCaller.wait_until(lock, limit, [&] { return state_->heardSerial >= serial || state_->ended; });
    lock.unlock();
    for (std::uint64_t now = SDL_GetTicks64(); now < end; now = SDL_GetTicks64())
        SDL_Delay(static_cast<Uint32>(end - now));
}

} // namespace platform
