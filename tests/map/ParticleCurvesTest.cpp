#include "map/ParticleSprite.h"

#include "engine/core/GameClock.h"
#include "tests/support/ScopedGameState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>

namespace {

constexpr ParticleCurvePoint kEnd = {kParticleCurveEnd, kParticleCurveEnd};

bool operator==(ParticleCurvePoint a, ParticleCurvePoint b) {
    return a.dx == b.dx && a.dy == b.dy;
}

bool IsEnd(ParticleCurvePoint p) {
    return p == kEnd;
}

bool SameCurve(const ParticleCurve& a, const ParticleCurve& b) {
    for (int i = 0; i < kParticleCurvePointCount; ++i) {
        if (!(a[i] == b[i])) return false;
    }
    return true;
}

// The compass steps as the drawing side sees them: 0 up, 6 right, 12 down, negatives mirrored.
// Only the eighth from straight up to up-right is given; the rest is the same eighth mirrored
// across that diagonal (4-6) and the first quarter turned a quarter clockwise (7-12).
ParticleCurvePoint Step(int direction) {
    static constexpr ParticleCurvePoint kFirstEighth[4] = {{0, -3}, {1, -3}, {1, -2}, {2, -2}};
    const int d = std::abs(direction);
    ParticleCurvePoint s{};
    if (d <= 3) {
        s = kFirstEighth[d];
    } else if (d <= 6) {
        const ParticleCurvePoint m = kFirstEighth[6 - d];
        s = ParticleCurvePoint{static_cast<int16_t>(-m.dy), static_cast<int16_t>(-m.dx)};
    } else {
        const ParticleCurvePoint q = Step(d - 6);
        s = ParticleCurvePoint{static_cast<int16_t>(-q.dy), q.dx};
    }
    return direction < 0 ? ParticleCurvePoint{static_cast<int16_t>(-s.dx), s.dy} : s;
}

bool IsStep(int dx, int dy) {
    for (int d = -12; d <= 12; ++d) {
        if (Step(d).dx == dx && Step(d).dy == dy) return true;
    }
    return false;
}

class ParticleCurvesTest : public ::testing::Test {
    // First of the members: made before SetUp, gone after every other member.
    ScopedGameState mGameState;

protected:
    void SetUp() override {
        ResetGameState();
        gRandomUnseeded = 0;
    }
    void TearDown() override {
    }

    // How many draws lead from one generator state to another (the generator has full period).
    static int DrawsBetween(int32_t before, int32_t after) {
        gRandomSeed = before;
        for (int n = 0; n < 65536; ++n) {
            if (gRandomSeed == after) return n;
            NextRandom();
        }
        return -1;
    }

    // A seed whose next percent roll satisfies the test, so a turn can be forced or refused.
    static int32_t SeedWhoseRoll(const std::function<bool(int32_t)>& wanted) {
        for (int32_t seed = 1; seed < 65536; ++seed) {
            SeedRandom(seed);
            if (wanted(RollDice(1, 100, 0))) return seed;
        }
        return -1;
    }

};

TEST_F(ParticleCurvesTest, SameSeedBuildsSameTableAndDifferentSeedDiffers) {
    SeedRandom(1234);
    ParticleSprite::BuildCurveTables();
    const auto first = gParticleCurves;
    const int32_t seedAfterFirst = gRandomSeed;

    SeedRandom(1234);
    ParticleSprite::BuildCurveTables();
    EXPECT_EQ(gRandomSeed, seedAfterFirst);
    for (int c = 0; c < kParticleCurveCount; ++c) {
        EXPECT_TRUE(SameCurve(first[c], gParticleCurves[c])) << "curve " << c;
    }

    SeedRandom(4321);
    ParticleSprite::BuildCurveTables();
    int differing = 0;
    for (int c = 0; c < kParticleCurveCount; ++c) {
        if (!SameCurve(first[c], gParticleCurves[c])) ++differing;
    }
    EXPECT_GT(differing, kParticleCurveCount / 2);
}

// Rolling each curve's values in the stated order and shaping them one by one must give the
// same table and leave the generator where the build leaves it, so later draws line up.
TEST_F(ParticleCurvesTest, BuildDrawsEachCurvesValuesInOrder) {
    const int32_t seed = 777;
    SeedRandom(seed);
    ParticleSprite::BuildCurveTables();
    const int32_t seedAfterBuild = gRandomSeed;

    SeedRandom(seed);
    for (int group = 0; group < kParticleCurveGroupCount; ++group) {
        for (int i = 0; i < kParticleCurvesPerGroup; ++i) {
            const int32_t start = RollDice(1, 4, 0);
            const int32_t end = RollDice(1, 20, 19);
            const int32_t length = end - start + 1;
            int32_t period = length + 2;
            if (group == 0 || group == 2) {
                period = RollDice(1, static_cast<int16_t>(length / 2), -1);
                if (period < 3) period = 3;
            }
            const int32_t direction =
                group < 2 ? RollDice(1, 24, -12) : RollDice(1, 11, -6);
            ParticleCurve expected{};
            ParticleSprite::GenerateCurve(start, end, length, period, direction, expected);
            const int c = group * kParticleCurvesPerGroup + i;
            ASSERT_TRUE(SameCurve(expected, gParticleCurves[c])) << "curve " << c;
        }
    }
    EXPECT_EQ(gRandomSeed, seedAfterBuild);
}

TEST_F(ParticleCurvesTest, EveryCurveStaysInReachAndMovesByCompassSteps) {
    for (int32_t seed : {1, 99, 4096, 31337, 65535}) {
        SeedRandom(seed);
        ParticleSprite::BuildCurveTables();
        bool groupZeroStartsDownward = false;
        for (int c = 0; c < kParticleCurveCount; ++c) {
            const ParticleCurve& curve = gParticleCurves[c];
            const int group = c / kParticleCurvesPerGroup;
            SCOPED_TRACE(testing::Message() << "seed " << seed << " curve " << c);
            ASSERT_TRUE(curve[0] == (ParticleCurvePoint{0, 0}));

            // The particle waits at the origin until its start point (1-4), then moves.
            int firstMove = 1;
            while (firstMove < kParticleCurvePointCount && curve[firstMove] == curve[0]) ++firstMove;
            EXPECT_LE(firstMove, 4);
            ASSERT_FALSE(IsEnd(curve[firstMove]));
            if (group >= 2) {
                EXPECT_LT(curve[firstMove].dy, 0) << "later groups start upward";
            } else if (curve[firstMove].dy > 0) {
                groupZeroStartsDownward = true;
            }

            bool ended = false;
            for (int i = firstMove; i < kParticleCurvePointCount; ++i) {
                const ParticleCurvePoint p = curve[i];
                if (ended) {
                    ASSERT_TRUE(IsEnd(p)) << "point " << i << " after the end";
                    continue;
                }
                if (IsEnd(p)) {
                    // Every step moves at least 2 pixels on one axis, so leaving the square takes
                    // until point 13 at the earliest.
                    EXPECT_GE(i, 13);
                    ended = true;
                    continue;
                }
                EXPECT_LE(std::abs(p.dx), kParticleCurveReach);
                EXPECT_LE(std::abs(p.dy), kParticleCurveReach);
                EXPECT_TRUE(IsStep(p.dx - curve[i - 1].dx, p.dy - curve[i - 1].dy)) << "point " << i;
            }
        }
        EXPECT_TRUE(groupZeroStartsDownward) << "the first groups start in every direction";
    }
}

struct CurveCase {
    int32_t start;
    int32_t end;
    int32_t period;
    int32_t direction;
    int firstEnd;  // index of the first end marker
    int draws;     // turn rolls taken
};

// Straight down never changes on a turn and long periods never roll, so each case's shape is
// known whatever the rolls come out as.
TEST_F(ParticleCurvesTest, GenerateCurveFollowsItsDirectionAndRollsOnlyAtPeriodPoints) {
    const CurveCase cases[] = {
        {1, 39, 5, 12, 13, 2},    // leaves the square at 39 pixels
        {1, 39, 7, 12, 13, 2},    // the point that leaves still takes its roll (i = 13)
        {10, 20, 3, 12, 21, 4},   // no rolls while waiting; the end point stops it
        {2, 20, 100, 8, 21, 0},   // reaches exactly 38 pixels at the end point and stays in
        {3, 39, 100, -10, 22, 0}, // mirrored direction
        {1, 39, 100, 0, 13, 0},   // straight up
        {4, 30, 0, 12, 16, 0},    // a period of 0 never turns
    };
    for (const CurveCase& k : cases) {
        SCOPED_TRACE(testing::Message() << "start " << k.start << " end " << k.end << " period "
                                        << k.period << " direction " << k.direction);
        const int32_t before = 555;
        SeedRandom(before);
        ParticleCurve curve{};
        ParticleSprite::GenerateCurve(k.start, k.end, k.end - k.start + 1, k.period, k.direction,
                                      curve);
        EXPECT_EQ(DrawsBetween(before, gRandomSeed), k.draws);

        const ParticleCurvePoint s = Step(k.direction);
        for (int i = 0; i < kParticleCurvePointCount; ++i) {
            ParticleCurvePoint expected = kEnd;
            if (i < k.start) {
                expected = {0, 0};
            } else if (i < k.firstEnd) {
                const int moves = i - k.start + 1;
                expected = {static_cast<int16_t>(moves * s.dx), static_cast<int16_t>(moves * s.dy)};
            }
            EXPECT_TRUE(curve[i] == expected)
                << "point " << i << " is (" << curve[i].dx << ", " << curve[i].dy << ")";
        }
    }
}

TEST_F(ParticleCurvesTest, TurnGoesOnePlaceTowardStraightDown) {
    struct TurnCase {
        int32_t direction;
        int32_t turned;
    };
    const TurnCase cases[] = {
        {0, 12}, {5, 6}, {11, 12}, {12, 12}, {-1, -2}, {-6, -7}, {-11, 12},
    };
    const int32_t turnSeed = SeedWhoseRoll([](int32_t roll) { return roll < 70; });
    const int32_t keepSeed = SeedWhoseRoll([](int32_t roll) { return roll >= 70; });
    ASSERT_GT(turnSeed, 0);
    ASSERT_GT(keepSeed, 0);
    for (const TurnCase& k : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << k.direction);
        ParticleCurve curve{};
        // Period 3 rolls first at point 2, so point 3 takes the first step after the roll.
        SeedRandom(turnSeed);
        ParticleSprite::GenerateCurve(1, 39, 39, 3, k.direction, curve);
        const ParticleCurvePoint before = Step(k.direction);
        const ParticleCurvePoint after = Step(k.turned);
        EXPECT_EQ(curve[2].dx - curve[1].dx, before.dx);
        EXPECT_EQ(curve[2].dy - curve[1].dy, before.dy);
        EXPECT_EQ(curve[3].dx - curve[2].dx, after.dx);
        EXPECT_EQ(curve[3].dy - curve[2].dy, after.dy);

        SeedRandom(keepSeed);
        ParticleSprite::GenerateCurve(1, 39, 39, 3, k.direction, curve);
        EXPECT_EQ(curve[3].dx - curve[2].dx, before.dx);
        EXPECT_EQ(curve[3].dy - curve[2].dy, before.dy);
    }
}

}  // namespace
