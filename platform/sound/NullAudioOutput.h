#pragma once
// The headless output: a platform thread mixes at real-time pace and drops the result, so
// sounds and streams start, play and finish as they would on a sound card.

#include "platform/sound/AudioOutput.h"
#include "platform/win/PlatformThread.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class NullAudioOutput : public AudioOutput {
public:
    ~NullAudioOutput() override;

    [[nodiscard]] bool Open(Mixer* mixer) override;
    void Close() override;
    const char* Name() const override { return "null"; }

    // Frames mixed since Open.
    uint64_t FramesMixed() const { return mFramesMixed.load(std::memory_order_relaxed); }

private:
    void Run(Mixer* mixer);

    PlatformThread mThread;
    std::mutex mWakeLock;
    std::condition_variable mWake;
    bool mStop = false;
    std::atomic<uint64_t> mFramesMixed{0};
};
