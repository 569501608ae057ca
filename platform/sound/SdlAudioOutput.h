#pragma once
// The real output: an SDL audio device at 44100 Hz, 16-bit stereo, 1024-frame buffers. SDL's
// callback thread mixes; SDL converts if the device wants another format.

#include "platform/sound/AudioOutput.h"

#include <cstdint>
#include <string>

class SdlAudioOutput : public AudioOutput {
public:
    ~SdlAudioOutput() override;

    [[nodiscard]] bool Open(Mixer* mixer) override;
    void Close() override;
    const char* Name() const override { return "sdl"; }

    // Why the last Open on the main thread failed, in the sound library's words; empty after one
    // that succeeded.
    static const std::string& LastError();

private:
    static void Callback(void* user, uint8_t* stream, int length);

    uint32_t mDevice = 0;
    bool mSubsystemStarted = false;
    Mixer* mMixer = nullptr;
};
