/*
 * Time is read through a replaceable clock pointer, with null standing for a built-in monotonic
 * clock, and the time of day through a separate override. Both are atomics, so any thread may read
 * them while another sets them.
 */
#include "platform/win/PlatformClock.h"

#include <ctime>

namespace {

// Never destroyed: threads still running while the process exits may read the clock.
MonotonicClock& DefaultClock() {
    static MonotonicClock* clock = new MonotonicClock();
    return *clock;
}
std::atomic<Clock*> gPlatformClock{nullptr};
std::atomic<int64_t> gTimeOfDayOverride{-1};

}  // namespace

uint32_t MonotonicClock::NowMs() const {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Truncation to 32 bits is intended: callers compare with wrapping subtraction.
    const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u +
                        static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    // After 2^32 ms, about 49.7 days of uptime, the result passes through 0 again.
    return static_cast<uint32_t>(ms);
}

void SetPlatformClock(Clock* clock) {
    // Pairs with the acquire load, so a thread that sees the pointer also sees the constructed
    // clock. The caller keeps ownership.
    gPlatformClock.store(clock, std::memory_order_release);
}

Clock* GetPlatformClock() {
    Clock* clock = gPlatformClock.load(std::memory_order_acquire);
    return clock != nullptr ? clock : &DefaultClock();
}

uint32_t PlatformTimeMs() {
    return GetPlatformClock()->NowMs();
}

int64_t PlatformTimeOfDaySeconds() {
    const int64_t fixed = gTimeOfDayOverride.load(std::memory_order_relaxed);
    if (fixed >= 0) {
        return fixed;
    }
    return static_cast<int64_t>(std::time(nullptr));
}

void SetPlatformTimeOfDayOverride(int64_t seconds) {
    // Every negative value becomes -1, while 0 is a valid fixed time.
    gTimeOfDayOverride.store(seconds < 0 ? -1 : seconds, std::memory_order_relaxed);
}
