#pragma once
// The millisecond system clock shared by every thread (32 bits, wrapping like the system timer).
// It starts far from zero because several callers treat 0 as "no time".

#include <atomic>
#include <cstdint>

class Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t NowMs() const = 0;
};

// CLOCK_MONOTONIC in milliseconds, counting from boot.
class MonotonicClock final : public Clock {
public:
    uint32_t NowMs() const override;
};

// A clock that moves only when a test moves it.
class FakeClock final : public Clock {
public:
    explicit FakeClock(uint32_t start = 1000000) : mNow(start) {}
    uint32_t NowMs() const override { return mNow.load(std::memory_order_relaxed); }
    void Advance(uint32_t ms) { mNow.fetch_add(ms, std::memory_order_relaxed); }
    void Set(uint32_t ms) { mNow.store(ms, std::memory_order_relaxed); }
private:
    std::atomic<uint32_t> mNow;
};

// The clock behind PlatformTimeMs; null restores the monotonic clock.
void SetPlatformClock(Clock* clock);
Clock* GetPlatformClock();
uint32_t PlatformTimeMs();

// Seconds since the epoch (time of day seeds); tests may fix it.
int64_t PlatformTimeOfDaySeconds();
void SetPlatformTimeOfDayOverride(int64_t seconds);   // negative = real time
