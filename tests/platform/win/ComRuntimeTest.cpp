/*
 * Checks that starts and stops are counted in pairs; the count outlives a test, so one test
 * measures from a base and the other first drains the count to zero.
 */
#include "platform/win/ComRuntime.h"

#include <gtest/gtest.h>

TEST(ComRuntime, CountsPairedStartsAndStops) {
    const int32_t base = ComInitCount();
    ComInitialize();
    ComInitialize();
    EXPECT_EQ(ComInitCount(), base + 2);
    EXPECT_TRUE(ComUninitialize());
    EXPECT_TRUE(ComUninitialize());
    EXPECT_EQ(ComInitCount(), base);
}

TEST(ComRuntime, UnpairedStopIsRefusedAndCountStaysAtZero) {
    while (ComInitCount() > 0) {
        ASSERT_TRUE(ComUninitialize());
    }
    EXPECT_FALSE(ComUninitialize());
    EXPECT_EQ(ComInitCount(), 0);
    ComInitialize();
    EXPECT_EQ(ComInitCount(), 1);
    EXPECT_TRUE(ComUninitialize());
}
