/*
 * Reads a WAVE file whole into memory, lets SDL decode it and queues the samples on an SDL device
 * that plays them in the background. PlayFile drives the rest: it silences what plays, records the
 * request, loads and decodes, then has OpenFor provide a device in the file's format. The device
 * outlives each sound, so Stop just pauses and empties it, and a next file of the same format
 * reuses it.
 */
#include "platform/sound/WavePlayer.h"

#include "platform/PlatformConfig.h"
#include "platform/fs/PlatformFileSystem.h"

#include <SDL.h>

#include <cstdio>
#include <vector>

WavePlayer* gWavePlayer = nullptr;

namespace {

// A theme sound is at most about 400 KB; anything far larger is no sound to preview.
constexpr long kMaxFileBytes = 64L * 1024 * 1024;

// An empty file counts as read, with bytes left empty, so a caller that needs content must check
// for that itself.
bool ReadGameFile(const char* gamePath, std::vector<uint8_t>& bytes) {
    FILE* file = gamePath && gPlatformFiles ? PlatformFopen(gamePath, "rb") : nullptr;
    if (file == nullptr) return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long length = ok ? std::ftell(file) : -1;
    ok = length >= 0 && length <= kMaxFileBytes && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(length));
        ok = bytes.empty() || std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    return ok;
}

}  // namespace

// The device goes before the audio subsystem it belongs to, and the subsystem is given back only
// if this player started it.
WavePlayer::~WavePlayer() {
    CloseDevice();
    if (mAudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// After a failed open mDevice stays 0, so the remembered format is not trusted and the next
// request tries again.
bool WavePlayer::OpenFor(int32_t frequency, uint16_t format, uint8_t channels) {
    if (mDevice != 0 && frequency == mFrequency && format == mFormat && channels == mChannels) return true;
    CloseDevice();
    if (!mAudioStarted) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "themesmith: no sound output: %s\n", SDL_GetError());
            return false;
        }
        mAudioStarted = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = frequency;
    wanted.format = format;
    wanted.channels = channels;
    wanted.samples = 1024;
    // Queued audio: SDL converts nothing, so the device takes the file's own format.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        std::fprintf(stderr, "themesmith: the sound device cannot be opened: %s\n", SDL_GetError());
        return false;
    }
    mDevice = device;
    mFrequency = frequency;
    mFormat = format;
    mChannels = channels;
    return true;
}

void WavePlayer::CloseDevice() {
    if (mDevice != 0) SDL_CloseAudioDevice(mDevice);
    mDevice = 0;
}

// The request is recorded before anything can fail, so LastRequest and RequestCount also cover
// files that could not be read.
bool WavePlayer::PlayFile(const char* gamePath) {
    Stop();
    ++mRequests;
    mLastRequest = gamePath ? gamePath : "";
    std::vector<uint8_t> bytes;
    if (!ReadGameFile(gamePath, bytes) || bytes.empty()) return false;

    SDL_AudioSpec loaded{};
    uint8_t* samples = nullptr;
    uint32_t length = 0;
    // The cast to int cannot overflow, because ReadGameFile refuses anything above kMaxFileBytes.
    // The 1 passed to the loader makes it close source, even when it fails.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (source == nullptr || SDL_LoadWAV_RW(source, 1, &loaded, &samples, &length) == nullptr) {
        std::fprintf(stderr, "themesmith: %s cannot be played: %s\n", mLastRequest.c_str(), SDL_GetError());
        return false;
    }
    bool played = false;
    if (gPlatformConfig.headless) {
        std::fprintf(stderr, "themesmith: would play %s (%u bytes)\n", mLastRequest.c_str(), length);
        played = true;
    } else if (OpenFor(loaded.freq, loaded.format, loaded.channels)) {
        // SDL copies the queued samples, which is why they can be freed below while the sound
        // still plays. A newly opened device starts paused, as does one that Stop has silenced, so
        // it must be unpaused.
        played = SDL_QueueAudio(mDevice, samples, length) == 0;
        if (played) SDL_PauseAudioDevice(mDevice, 0);
    }
    SDL_FreeWAV(samples);
    return played;
}

void WavePlayer::Stop() {
    if (mDevice == 0) return;
    SDL_PauseAudioDevice(mDevice, 1);
    SDL_ClearQueuedAudio(mDevice);
}
