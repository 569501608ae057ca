#include "platform/sound/SdlAudioOutput.h"

#include "platform/sound/Mixer.h"

#include <SDL.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

constexpr uint16_t kBufferFrames = 1024;

std::string gLastError;

// The system's sound library writes its own diagnostics straight to standard error while SDL
// probes for a device: without a device, a screenful of them comes before the game's message,
// which already carries SDL's summary. Standard error is caught while the device opens; on a
// failure those library lines are dropped and everything else is passed on, so nothing that
// another part of the program wrote in that moment is lost.
class LibraryNoiseCatcher {
public:
    LibraryNoiseCatcher() {
        std::fflush(stderr);
        mCatch = std::tmpfile();
        mSaved = mCatch ? dup(STDERR_FILENO) : -1;
        if (mSaved < 0 || dup2(fileno(mCatch), STDERR_FILENO) < 0) Restore();
    }
    ~LibraryNoiseCatcher() { Finish(false); }

    void Finish(bool dropLibraryLines) {
        if (!Restore()) return;
        std::rewind(mCatch);
        char line[1024];
        while (std::fgets(line, sizeof line, mCatch)) {
            if (dropLibraryLines && IsLibraryLine(line)) continue;
            std::fputs(line, stderr);
        }
        std::fflush(stderr);
        std::fclose(mCatch);
        mCatch = nullptr;
    }

private:
    static bool IsLibraryLine(const char* line) { return std::string(line).rfind("ALSA lib ", 0) == 0; }

    bool Restore() {
        if (mSaved < 0) {
            if (mCatch) std::fclose(mCatch);
            mCatch = nullptr;
            return false;
        }
        std::fflush(stderr);
        (void)dup2(mSaved, STDERR_FILENO);
        close(mSaved);
        mSaved = -1;
        return true;
    }

    FILE* mCatch = nullptr;
    int mSaved = -1;
};

}  // namespace

const std::string& SdlAudioOutput::LastError() { return gLastError; }

SdlAudioOutput::~SdlAudioOutput() {
    Close();
}

bool SdlAudioOutput::Open(Mixer* mixer) {
    if (!mixer || mDevice != 0) return false;
    gLastError.clear();
    LibraryNoiseCatcher noise;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        gLastError = SDL_GetError();
        noise.Finish(true);
        return false;
    }
    mSubsystemStarted = true;
    mMixer = mixer;
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(Mixer::kRate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kBufferFrames;
    wanted.callback = &SdlAudioOutput::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    mDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (mDevice == 0) {
        gLastError = SDL_GetError();
        Close();
        noise.Finish(true);
        return false;
    }
    noise.Finish(false);
    SDL_PauseAudioDevice(mDevice, 0);
    return true;
}

void SdlAudioOutput::Close() {
    if (mDevice != 0) {
        SDL_CloseAudioDevice(mDevice);
        mDevice = 0;
    }
    if (mSubsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mSubsystemStarted = false;
    }
    mMixer = nullptr;
}

void SdlAudioOutput::Callback(void* user, uint8_t* stream, int length) {
    auto* self = static_cast<SdlAudioOutput*>(user);
    self->mMixer->Mix(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(length) / 4);
}
