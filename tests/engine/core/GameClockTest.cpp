/*
 * Checks the game clock and the shared random generator against a fake system clock and a separate
 * copy of the generator's formula. The code under test keeps its state in globals, so the fixture
 * sets them up and puts them back around its tests. The clock tests move mClock, call
 * AdvanceGameTime and read gGameTimeMs. The dice tests choose a seed and then follow gRandomSeed
 * from draw to draw.
 */
#include "engine/core/GameClock.h"

#include "platform/win/PlatformClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

class GameClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fake clock goes in before ResetGameTime, which records the current real time as the
        // start of the next step; the other way round, that start would come from a different
        // clock.
        SetPlatformClock(&mClock);
        gGameSpeed = kGameSpeedRealTime;
        ResetGameTime();
    }
    void TearDown() override {
        // mClock dies with the fixture, so the pointer to it must not stay installed.
        SetPlatformClock(nullptr);
        SetPlatformTimeOfDayOverride(-1);
        gGameSpeed = kGameSpeedRealTime;
        gRandomUnseeded = 1;
        gRandomSeed = 0;
    }

    FakeClock mClock;
};

// The generator every machine must share, written out the long way.
int64_t ReferenceNext(int64_t state) {
    return (state * 25173 + 13849) % 65536;
}

// The state that makes the next draw equal r.
int32_t SeedBefore(uint16_t r) {
    // The multiplier less one is a multiple of 4 and the increment is odd, so the generator passes
    // through all 65536 states. Each draw therefore has exactly one state before it, and -1 is
    // never reached.
    for (int32_t seed = 0; seed < 65536; ++seed) {
        if (ReferenceNext(seed) == r) return seed;
    }
    return -1;
}

TEST_F(GameClockTest, FirstDrawsAfterSeedZero) {
    SeedRandom(0);
    EXPECT_EQ(NextRandom(), 13849);
    // The sum comes to 348634726, which leaves 48742 as the second draw.
    EXPECT_EQ(NextRandom(), (13849 * 25173 + 13849) % 65536);
}

TEST_F(GameClockTest, LongSequenceMatchesReferenceFromAnySeed) {
    // Seeds beyond 16 bits and negative ones come from the time of day and from game settings;
    // only their low 16 bits may matter.
    const std::vector<int32_t> seeds = {0,      1,      12345,      65535,     65536,
                                        -1,     -65536, 0x12345678, INT32_MAX, INT32_MIN};
    for (int32_t seed : seeds) {
        SeedRandom(seed);
        // The cast starts the reference at 65535 for seed -1 and at 0 for seed 65536.
        int64_t state = static_cast<uint16_t>(seed);
        for (int i = 0; i < 5000; ++i) {
            state = ReferenceNext(state);
            const uint16_t draw = NextRandom();
            ASSERT_EQ(draw, state) << "seed " << seed << " draw " << i;
            ASSERT_EQ(gRandomSeed, state);
        }
    }
}

// A roll is draw * sides / 65535 + 1, limited to sides: 10922 * 6 = 65532 gives 0 + 1, while 10923
// * 6 = 65538 gives 1 + 1.
TEST_F(GameClockTest, EachRollMapsItsDrawOntoOneToSides) {
    struct Case {
        uint16_t draw;
        int16_t sides;
        int32_t roll;
    };
    const Case cases[] = {
        {0, 6, 1},
        {10922, 6, 1},
        {10923, 6, 2},
        {65534, 6, 6},
        {65535, 6, 6},  // the largest draw alone would give 7
        {65535, 1, 1},
        {32767, 2, 1},
        {32768, 2, 2},
        {12345, 0, 0},  // no sides: the roll of 1 is clamped down to 0
        {65535, 32767, 32767},
    };
    // With the flag up, RollDice would replace the seeds chosen below by the time of day.
    gRandomUnseeded = 0;
    for (const Case& c : cases) {
        SeedRandom(SeedBefore(c.draw));
        EXPECT_EQ(RollDice(1, c.sides, 0), c.roll) << "draw " << c.draw << " sides " << c.sides;
        EXPECT_EQ(gRandomSeed, c.draw);
    }
}

TEST_F(GameClockTest, RollDiceSumsCountDrawsPlusBonus) {
    gRandomUnseeded = 0;
    SeedRandom(777);
    EXPECT_EQ(RollDice(0, 6, 5), 5);
    EXPECT_EQ(RollDice(-3, 6, -2), -2);
    EXPECT_EQ(gRandomSeed, 777) << "a roll of no dice must not draw";

    int64_t state = 777;
    int32_t expected = 10;
    for (int i = 0; i < 2; ++i) {
        state = ReferenceNext(state);
        // From 777 the draws are 43542 and 7015, which roll 4 and 1, so the expected sum is 15.
        expected += static_cast<int32_t>(std::min<int64_t>(state * 6 / 65535 + 1, 6));
    }
    EXPECT_EQ(RollDice(2, 6, 10), expected);
    EXPECT_EQ(gRandomSeed, state) << "two dice draw twice";

    for (int i = 0; i < 2000; ++i) {
        const int32_t sum = RollDice(2, 6, 0);
        ASSERT_GE(sum, 2);
        ASSERT_LE(sum, 12);
    }
}

TEST_F(GameClockTest, FirstRollSeedsFromTimeOfDayOnce) {
    SetPlatformTimeOfDayOverride(1234567);
    gRandomUnseeded = 1;
    // SeedRandom does not lower the flag, so the first roll overwrites this seed.
    SeedRandom(42);
    EXPECT_EQ(RollDice(0, 6, 3), 3);
    EXPECT_EQ(gRandomSeed, 1234567) << "even a roll of no dice seeds first";
    EXPECT_EQ(gRandomUnseeded, 0);

    SetPlatformTimeOfDayOverride(999);
    // Only the low 16 bits of 1234567 count, which are 54919. The next draw is then 7916, and the
    // roll is 12 + 1 = 13.
    const int64_t next = ReferenceNext(static_cast<uint16_t>(1234567));
    EXPECT_EQ(RollDice(1, 100, 0), static_cast<int32_t>(next * 100 / 65535 + 1));
    EXPECT_EQ(gRandomSeed, next) << "later rolls go on from the same sequence";
}

TEST_F(GameClockTest, StepOfTwentyFiveMillisecondsAtEachSpeed) {
    struct Case {
        int16_t speed;
        int32_t added;
    };
    // Fractions are dropped: half of 25 adds 12. Speeds outside the table add nothing, yet the
    // real time is still recorded.
    const Case cases[] = {{0, 0}, {1, 12}, {2, 18}, {3, 25}, {4, 37}, {5, 50}, {6, 0}, {-1, 0}};
    for (const Case& c : cases) {
        gGameSpeed = c.speed;
        const int32_t before = gGameTimeMs;
        mClock.Advance(25);
        EXPECT_EQ(AdvanceGameTime(), mClock.NowMs());
        EXPECT_EQ(gGameTimeMs - before, c.added) << "speed " << c.speed;
        EXPECT_EQ(gLastRealTimeMs, mClock.NowMs());
    }
}

TEST_F(GameClockTest, StoppedClockDoesNotJumpWhenRestarted) {
    gGameSpeed = kGameSpeedStopped;
    for (int i = 0; i < 100; ++i) {
        mClock.Advance(1000);
        AdvanceGameTime();
    }
    // Calls made while stopped keep recording the real time, so the 100 seconds are not added
    // later. The clock still shows 1, its value after a reset.
    EXPECT_EQ(gGameTimeMs, 1);
    gGameSpeed = kGameSpeedRealTime;
    mClock.Advance(25);
    AdvanceGameTime();
    EXPECT_EQ(gGameTimeMs, 26);
}

TEST_F(GameClockTest, SlowSpeedsLoseTheFractionOfEachCall) {
    gGameSpeed = 1;
    for (int i = 0; i < 50; ++i) {
        mClock.Advance(1);
        AdvanceGameTime();
    }
    // Half of 1 ms rounds down to 0 and no remainder is carried over, so 50 short calls add
    // nothing where one call after 50 ms would add 25.
    EXPECT_EQ(gGameTimeMs, 1);
}

TEST_F(GameClockTest, SystemTimerWrapIsHarmless) {
    mClock.Set(0xFFFFFFF0u);
    ResetGameTime();
    mClock.Set(0x10u);
    AdvanceGameTime();
    // The unsigned difference 0x10 - 0xFFFFFFF0 is 32 modulo 2^32.
    EXPECT_EQ(gGameTimeMs, 1 + 32);
}

TEST_F(GameClockTest, SetAndResetRestartFromTheCurrentRealTime) {
    mClock.Advance(5000);
    SetGameTime(90000);
    EXPECT_EQ(gGameTimeMs, 90000);
    EXPECT_EQ(gLastRealTimeMs, mClock.NowMs());
    mClock.Advance(10);
    AdvanceGameTime();
    EXPECT_EQ(gGameTimeMs, 90010);

    mClock.Advance(7000);
    ResetGameTime();
    EXPECT_EQ(gGameTimeMs, 1);
    AdvanceGameTime();
    EXPECT_EQ(gGameTimeMs, 1);
}

TEST(GameSpeedPercent, MatchesTheClockSteps) {
    for (int16_t speed = 0; speed < static_cast<int16_t>(kGameSpeedPercent.size()); ++speed) {
        // A step of 1000 ms leaves no fraction to drop: 50 percent gives exactly 500.
        EXPECT_EQ(GameTimeStep(speed, 1000), kGameSpeedPercent[speed] * 10) << "speed " << speed;
    }
}

}  // namespace
