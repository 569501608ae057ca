/*
 * Checks the replaceable millisecond clock and the time of day that can be pinned to a value. Both
 * settings live outside the tests, so a test that changes one ends by putting the real source
 * back: a null clock or an override of -1.
 */
#include "platform/win/PlatformClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace {

// Keeps the low 32 bits of the count, the width of the clock readings it is compared with, so it
// wraps after about 49.7 days.
uint32_t SteadyMs() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    return static_cast<uint32_t>(ms);
}

}  // namespace

TEST(PlatformClock, DefaultClockFollowsMonotonicTimeFromBoot) {
    SetPlatformClock(nullptr);
    const uint32_t before = SteadyMs();
    const uint32_t now = PlatformTimeMs();
    const uint32_t after = SteadyMs();
    // The two sides may cut to whole milliseconds at different moments, hence one millisecond of
    // slack each way.
    EXPECT_LE(before - 1, now);
    EXPECT_LE(now, after + 1);
    // Counting from boot, the clock is well past the values callers treat as "no time".
    EXPECT_GT(now, 1500u);

    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Unsigned subtraction gives the right span even if the clock wraps in between.
    const uint32_t elapsed = PlatformTimeMs() - now;
    EXPECT_GE(elapsed, 20u);
    EXPECT_LT(elapsed, 2000u);
}

TEST(PlatformClock, FakeClockReplacesAndRestores) {
    FakeClock fake;
    SetPlatformClock(&fake);
    EXPECT_EQ(GetPlatformClock(), &fake);
    EXPECT_EQ(PlatformTimeMs(), 1000000u);
    fake.Advance(25);
    EXPECT_EQ(PlatformTimeMs(), 1000025u);

    // The clock wraps at 32 bits: 0xFFFFFFFF plus 2 reads as 1.
    fake.Set(0xFFFFFFFFu);
    fake.Advance(2);
    EXPECT_EQ(PlatformTimeMs(), 1u);

    SetPlatformClock(nullptr);
    EXPECT_NE(GetPlatformClock(), &fake);
    EXPECT_NEAR(static_cast<double>(PlatformTimeMs()), static_cast<double>(SteadyMs()), 2.0);
}

TEST(PlatformClock, TimeOfDayCanBeFixed) {
    SetPlatformTimeOfDayOverride(1234567);
    EXPECT_EQ(PlatformTimeOfDaySeconds(), 1234567);
    // Zero is a fixed time like any other; -1 below is what lifts the override.
    SetPlatformTimeOfDayOverride(0);
    EXPECT_EQ(PlatformTimeOfDaySeconds(), 0);

    SetPlatformTimeOfDayOverride(-1);
    const int64_t real = static_cast<int64_t>(std::time(nullptr));
    EXPECT_NEAR(static_cast<double>(PlatformTimeOfDaySeconds()), static_cast<double>(real), 2.0);
}
