#pragma once
// The test output: nothing is mixed until the test asks for frames, so what a voice produces is
// exactly reproducible. Install it on the driver before the output is opened.

#include "platform/sound/AudioOutput.h"

#include <atomic>
#include <cstdint>
#include <vector>

class ManualAudioOutput : public AudioOutput {
public:
    [[nodiscard]] bool Open(Mixer* mixer) override;
    void Close() override;
    const char* Name() const override { return "manual"; }

    bool IsOpen() const { return mMixer.load(std::memory_order_acquire) != nullptr; }
    // Mixes frames frames now, on the calling thread, and returns them interleaved (left, right).
    // Silence while the output is closed.
    std::vector<int16_t> Render(uint32_t frames);

private:
    std::atomic<Mixer*> mMixer{nullptr};
};
