#include "platform/sound/SdlAudioOutput.h"

#include "platform/sound/Mixer.h"

#include <SDL.h>

#include <cstdio>

namespace {

constexpr uint16_t kBufferFrames = 1024;

}  // namespace

SdlAudioOutput::~SdlAudioOutput() {
    Close();
}

bool SdlAudioOutput::Open(Mixer* mixer) {
    if (!mixer || mDevice != 0) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "skarnhold: no sound output: %s\n", SDL_GetError());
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
        std::fprintf(stderr, "skarnhold: the sound device cannot be opened: %s\n", SDL_GetError());
        Close();
        return false;
    }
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
