// The budget table from installed memory.

#include "platform/win/PlatformMemory.h"
#include "rules/MemoryBudgets.h"

#include <gtest/gtest.h>

namespace {

constexpr uint64_t kMiB = 1048576;
// The installed memory that leaves exactly m megabytes after the reserve.
constexpr uint64_t ForMegabytes(int m) { return 18000000 + static_cast<uint64_t>(m) * kMiB; }

TEST(MemoryBudgets, BudgetsFollowInstalledMemory) {
    struct Case {
        uint64_t installed;
        int32_t map;
        int32_t sprites;
    };
    // For 64 MiB: 67108864 - 18000000 leaves 49108864, which is 46 whole megabytes, so the map
    // gets 16777216 and the sprites the remaining 32331648. With 16 MiB the rest is already
    // negative, and the sprite budget goes below zero instead of stopping there.
    const Case cases[] = {
        {64 * kMiB, 16777216, 32331648},
        {128 * kMiB, 31457280, 84760448},
        {32 * kMiB, 8388608, 7165824},
        {16 * kMiB, 8388608, -9611392},   // M = -1 after truncation toward zero
    };
    for (const Case& c : cases) {
        const MemoryBudgets budgets = BudgetsForInstalledMemory(c.installed);
        EXPECT_EQ(budgets.imageOutsideGame, 14000000);
        EXPECT_EQ(budgets.imageInGame, 7000000);
        EXPECT_EQ(budgets.mapBitmaps, c.map) << c.installed;
        EXPECT_EQ(budgets.sprites, c.sprites) << c.installed;
    }
}

TEST(MemoryBudgets, MapBudgetStepsAtEachBoundary) {
    struct Case {
        int megabytes;
        int32_t map;
    };
    // Values on both sides of each step at 16, 24, 32, 50, 100 and 200 megabytes. Below 16,
    // negative values included, the smallest budget holds.
    const Case cases[] = {
        {-20, 8388608},   {15, 8388608},    {16, 12582912},  {23, 12582912},  {24, 14680064},
        {31, 14680064},   {32, 16777216},   {49, 16777216},  {50, 25165824},  {99, 25165824},
        {100, 31457280},  {199, 31457280},  {200, 41943040}, {1900, 41943040},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapBitmapBudgetFor(c.megabytes), c.map) << c.megabytes;
        // ForMegabytes casts to an unsigned type, so a negative count would wrap to a huge size;
        // those cases test the step function alone.
        if (c.megabytes >= 0) {
            const MemoryBudgets budgets = BudgetsForInstalledMemory(ForMegabytes(c.megabytes));
            EXPECT_EQ(budgets.mapBitmaps, c.map) << c.megabytes;
        }
    }
}

TEST(MemoryBudgets, LargeOrUnknownMemoryCountsAsTheLargest32BitCount) {
    const int32_t sprites = INT32_MAX - 41943040 - 18000000;
    // Zero stands for unknown. The others are one past the 32-bit limit, 16 GiB, and the limit
    // itself; all give sprites 2087540607.
    for (uint64_t installed : {uint64_t{0}, uint64_t{2147483648u}, 16 * 1024 * kMiB, uint64_t{INT32_MAX}}) {
        const MemoryBudgets budgets = BudgetsForInstalledMemory(installed);
        EXPECT_EQ(budgets.mapBitmaps, 41943040) << installed;
        EXPECT_EQ(budgets.sprites, sprites) << installed;
    }
}

TEST(MemoryBudgets, ComputeReadsThePlatformsMemory) {
    SetPlatformInstalledMemoryOverride(64 * kMiB);
    ComputeMemoryBudgets();
    // An override of 0 ends it, so the last check reads the platform's own value.
    SetPlatformInstalledMemoryOverride(0);
    EXPECT_EQ(gMemoryBudgets.mapBitmaps, 16777216);
    EXPECT_EQ(gMemoryBudgets.sprites, 32331648);
    EXPECT_EQ(gMemoryBudgets.imageOutsideGame, 14000000);
    EXPECT_GT(PlatformInstalledMemoryBytes(), 0u);
    // The budgets are global, so they are zeroed again for later tests.
    gMemoryBudgets = {};
}

}  // namespace
