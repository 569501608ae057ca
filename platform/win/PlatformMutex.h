#pragma once
// A lock with the ownership rules of an unnamed system mutex: the owning thread may take it
// again (each Acquire needs its own Release), and a thread that does not own it cannot release
// it. Waits use real time whatever the platform clock is.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class PlatformMutex {
public:
    static constexpr uint32_t kInfinite = 0xFFFFFFFFu;

    PlatformMutex() = default;
    PlatformMutex(const PlatformMutex&) = delete;
    PlatformMutex& operator=(const PlatformMutex&) = delete;

    // Waits up to timeoutMs (0 = only try) for the mutex; false when the time ran out.
    // With kInfinite it always succeeds.
    bool Acquire(uint32_t timeoutMs = kInfinite);

    // Gives up one level of ownership. False, with nothing changed, when the caller does not
    // own the mutex; callers may release "in case" they hold it.
    bool Release();

    bool IsOwnedByCaller() const;
    // How many Acquires the owner has not yet released (0 when free).
    uint32_t RecursionCount() const;

private:
    mutable std::mutex mLock;
    std::condition_variable mFreed;
    std::thread::id mOwner;
    uint32_t mCount = 0;
};
