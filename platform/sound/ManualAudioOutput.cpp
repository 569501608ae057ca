/*
 * Keeps the mixer pointer in an atomic and mixes only inside Render, on the caller's thread; with
 * no mixer stored, the zero-filled buffer is returned as silence.
 */
#include "platform/sound/ManualAudioOutput.h"

#include "platform/sound/Mixer.h"

bool ManualAudioOutput::Open(Mixer* mixer) {
    mMixer.store(mixer, std::memory_order_release);
    return mixer != nullptr;
}

void ManualAudioOutput::Close() {
    mMixer.store(nullptr, std::memory_order_release);
}

std::vector<int16_t> ManualAudioOutput::Render(uint32_t frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 0);
    if (Mixer* mixer = mMixer.load(std::memory_order_acquire)) mixer->Mix(out.data(), frames);
    return out;
}
