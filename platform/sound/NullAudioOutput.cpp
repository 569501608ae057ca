/*
 * Pulls audio from the mixer on a thread of its own, paced by the steady clock, and discards it.
 * Open clears the stop flag before starting Run; Close sets it, wakes the thread and joins it, so
 * the mixer must outlive that call.
 */
#include "platform/sound/NullAudioOutput.h"

#include "platform/sound/Mixer.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr uint32_t kBufferFrames = 1024;
constexpr std::chrono::milliseconds kPeriod{10};

}  // namespace

NullAudioOutput::~NullAudioOutput() {
    Close();
}

bool NullAudioOutput::Open(Mixer* mixer) {
    if (!mixer || mThread.IsRunning()) return false;
    {
        std::lock_guard<std::mutex> guard(mWakeLock);
        mStop = false;
    }
    mFramesMixed.store(0, std::memory_order_relaxed);
    return mThread.Start([this, mixer] { Run(mixer); });
}

void NullAudioOutput::Close() {
    {
        // Setting the flag under the lock keeps Run from missing the wake-up between testing mStop
        // and going to sleep.
        std::lock_guard<std::mutex> guard(mWakeLock);
        mStop = true;
    }
    mWake.notify_all();
    mThread.Join();
}

void NullAudioOutput::Run(Mixer* mixer) {
    std::vector<int16_t> buffer(kBufferFrames * 2);
    const auto start = std::chrono::steady_clock::now();
    uint64_t mixed = 0;
    std::unique_lock<std::mutex> guard(mWakeLock);
    while (!mStop) {
        guard.unlock();
        // Frames are owed by elapsed time, so a late wake-up catches up instead of drifting.
        const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
        // Always computed from the start, so rounding never adds up: 10 ms gives 10000 * 44100 /
        // 1000000 = 441 frames.
        const uint64_t due = static_cast<uint64_t>(elapsed.count()) * Mixer::kRate / 1000000;
        while (mixed < due) {
            // A backlog of 3000 frames is mixed as 1024, 1024 and 952, which keeps each call
            // within the buffer.
            const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(due - mixed, kBufferFrames));
            mixer->Mix(buffer.data(), n);
            mixed += n;
            mFramesMixed.store(mixed, std::memory_order_relaxed);
        }
        guard.lock();
        mWake.wait_for(guard, kPeriod, [this] { return mStop; });
    }
}
