/*
 * A recursive, timed lock built from a plain mutex, a condition variable, an owner and a count.
 * mLock is held only briefly to guard those fields; ownership itself is a count above zero.
 */
#include "platform/win/PlatformMutex.h"

#include <chrono>

bool PlatformMutex::Acquire(uint32_t timeoutMs) {
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> guard(mLock);
    if (mCount != 0 && mOwner == self) {
        ++mCount;
        return true;
    }
    // Rechecked after each wake-up, as another thread may have taken the mutex first or the
    // wake-up may be spurious.
    auto isFree = [this] { return mCount == 0; };
    if (timeoutMs == kInfinite) {
        mFreed.wait(guard, isFree);
    } else if (!mFreed.wait_for(guard, std::chrono::milliseconds(timeoutMs), isFree)) {
        return false;
    }
    mOwner = self;
    mCount = 1;
    return true;
}

bool PlatformMutex::Release() {
    std::unique_lock<std::mutex> guard(mLock);
    if (mCount == 0 || mOwner != std::this_thread::get_id()) {
        return false;
    }
    if (--mCount == 0) {
        mOwner = std::thread::id();
        // Unlocked first so the woken thread does not run straight into a held mLock.
        guard.unlock();
        mFreed.notify_one();
    }
    return true;
}

bool PlatformMutex::IsOwnedByCaller() const {
    std::lock_guard<std::mutex> guard(mLock);
    return mCount != 0 && mOwner == std::this_thread::get_id();
}

uint32_t PlatformMutex::RecursionCount() const {
    std::lock_guard<std::mutex> guard(mLock);
    return mCount;
}
