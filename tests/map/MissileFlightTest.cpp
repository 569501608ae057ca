// The flight plan: steps between the two ends, the arcs and their height layers, the facings, the
// miss by the roll, the lead on a walking target and the fly-on to the missile's range.

#include "tests/map/MissileTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using missiletest::Code;
using missiletest::kEnemySide;

class MissileFlightTest : public missiletest::MissileWorld {};

TEST_F(MissileFlightTest, ShortArrowFlightHasFiveStepsInItsOwnFifthsOfTheHighArc) {
    Unit* shooter = Shooter(0, 0);
    Unit* target = Soldier(kEnemySide, 3, 4);
    MissileSprite* arrow = Fire("EMA0", shooter, target);
    EXPECT_EQ(arrow->tileDistance, 5);
    EXPECT_EQ(arrow->StepTime(), 25);
    ASSERT_EQ(arrow->stepCount, 5);
    EXPECT_EQ(arrow->nextStepTime, gGameTimeMs + 25);
    // From the centre of tile (0, 0) at (16, 12) to that of (3, 4) at (112, 108); the arc's
    // offset f = (96 / 2 + 96) / 5 = 28 lifts by f/2, f/4, 0, then lowers by f/4 and f/2.
    struct Expected {
        int16_t tileX, tileY;
        int32_t pixelX, pixelY;
        uint8_t layer;
        int16_t facing;
    } const expected[5] = {
        {0, 0, 35, 31 - 14, 1, 10}, {1, 1, 54, 50 - 21, 2, 10}, {1, 2, 73, 69 - 21, 3, 3},
        {2, 3, 92, 88 - 14, 2, 3},  {3, 4, 112, 108, 1, 11},
    };
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const MissileStep& step = arrow->steps[k];
        EXPECT_EQ(step.tileX, expected[k].tileX);
        EXPECT_EQ(step.tileY, expected[k].tileY);
        EXPECT_EQ(step.pixelX, expected[k].pixelX);
        EXPECT_EQ(step.pixelY, expected[k].pixelY);
        EXPECT_EQ(step.layer, expected[k].layer);
        EXPECT_EQ(step.facing, expected[k].facing);
        EXPECT_EQ(step.tileChanged, k == 0 || k == 1 || k == 2 || k == 3 || k == 4 ? 1 : 0);
    }
    // The sprite starts at its first step.
    EXPECT_EQ(arrow->pixelX, 35);
    EXPECT_EQ(arrow->tileX, 0);
}

TEST_F(MissileFlightTest, ShotAtTheOwnTileCountsOneTileAndTwoSteps) {
    Unit* shooter = Shooter(6, 6);
    Unit* target = Soldier(kEnemySide, 6, 6);
    MissileSprite* arrow = Fire("EMA0", shooter, target);
    EXPECT_EQ(arrow->tileDistance, 1);
    EXPECT_EQ(arrow->stepCount, 2);
}

TEST_F(MissileFlightTest, VeryHighArcClimbsBySeventhsAndComesDownLow) {
    Unit* shooter = Shooter(2, 10);
    Unit* target = Soldier(kEnemySide, 6, 10);
    MissileSprite* stone = Fire("EMC1", shooter, target);
    ASSERT_EQ(stone->stepCount, 15);   // four tiles at fifteen steps per four
    const uint8_t layers[15] = {2, 2, 4, 4, 5, 5, 6, 6, 5, 5, 4, 4, 2, 2, 1};
    for (int k = 0; k < 15; ++k) EXPECT_EQ(stone->steps[k].layer, layers[k]) << k;
    // f = 128 / 15 = 8: the offset climbs by 2f, 2f, f, f, f/2, f/2 and the last seventh holds
    // three steps, so the stone comes down 2f below the aim point.
    const int32_t offsets[15] = {-16, -32, -40, -48, -52, -56, -56, -56, -52, -48, -40, -32, -16, 0, 16};
    for (int k = 0; k < 15; ++k) EXPECT_EQ(stone->steps[k].pixelY - stone->startPixelY, offsets[k]) << k;
    EXPECT_EQ(stone->steps[14].pixelY, stone->targetPixelY + 2 * 8);
}

TEST_F(MissileFlightTest, SpinningStoneTurnsThroughItsFourFacings) {
    Unit* shooter = Shooter(2, 2);
    Unit* target = Soldier(kEnemySide, 9, 2);
    MissileSprite* stone = Fire("EMC0", shooter, target);
    ASSERT_GE(stone->stepCount, 6);
    for (int k = 0; k < stone->stepCount; ++k) EXPECT_EQ(stone->steps[k].facing, k % 4) << k;
}

TEST_F(MissileFlightTest, FacingsFollowTheSixteenDirectionsClockwiseFromNorth) {
    struct Case {
        int32_t dx, dy;
        int16_t facing;
    } const cases[] = {
        {0, -10, 0}, {10, -10, 1}, {10, 0, 2},  {10, 10, 3},  {0, 10, 4},  {-10, 10, 5}, {-10, 0, 6},
        {-10, -10, 7}, {4, -10, 8}, {10, -4, 9}, {10, 4, 10}, {4, 10, 11}, {-4, 10, 12}, {-10, 4, 13},
        {-10, -4, 14}, {-4, -10, 15}, {0, 0, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MissileSprite::FacingBetween(100, 100, 100 + c.dx, 100 + c.dy), c.facing) << c.dx << "," << c.dy;
    }
    // Each interval holds its lower boundary: just below -pi/16 is north-east-east's neighbour 9.
    const double below = -0.196349540875 - 1e-6;
    EXPECT_EQ(MissileSprite::FacingBetween(0, 0, static_cast<int32_t>(std::lround(std::cos(below) * 1e6)),
                                           static_cast<int32_t>(std::lround(std::sin(below) * 1e6))),
              9);
}

// Shots to the south-east of (2, 2): an odd roll turns the miss two facings clockwise (south-west),
// an even one two counter-clockwise (north-east). k counts the miss size.
TEST_F(MissileFlightTest, MissesMoveTheAimByTheMissTable) {
    struct Case {
        int32_t targetXY;   // the target stands on (targetXY, targetXY)
        int32_t delta;      // roll above the chance
        int32_t k;          // 0: a hit
    } const cases[] = {
        {3, 0, 0}, {3, 1, 1}, {5, 1, 2}, {5, 32, 3}, {10, 32, 4}, {10, 64, 5}, {14, 1, 5}, {14, 32, 6}, {20, 1, 7}, {20, 64, 8},
    };
    // Tile moves and pixel moves (x, y) per direction unit for k = 1..8.
    const int32_t tiles[9] = {0, 0, 1, 1, 1, 1, 1, 2, 2};
    const int32_t pixelsX[9] = {0, 8, 16, 24, 32, 40, 48, 56, 64};
    const int32_t pixelsY[9] = {0, 4, 12, 18, 24, 30, 36, 42, 48};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "target " << c.targetXY << " delta " << c.delta);
        Unit* shooter = Shooter(2, 2);
        Unit* target = Soldier(kEnemySide, c.targetXY, c.targetXY);
        shooter->Stats().combat = 1;
        const int32_t chance = shooter->ComputeHitChance(target);
        const int32_t roll = chance + c.delta;
        ASSERT_LE(roll, 100);
        shooter->SpriteActions()[0].extraValue = static_cast<int16_t>(roll);
        MissileSprite* arrow = Fire("EMA0", shooter, target);
        const int32_t dx = (roll & 1) != 0 ? -1 : 1;
        const int32_t dy = (roll & 1) != 0 ? 1 : -1;
        const int32_t centreX = c.targetXY * 32 + 16;
        const int32_t centreY = c.targetXY * 24 + 12;
        EXPECT_EQ(arrow->targetTileX, c.targetXY + dx * tiles[c.k]);
        EXPECT_EQ(arrow->targetTileY, c.targetXY + dy * tiles[c.k]);
        EXPECT_EQ(arrow->targetPixelX, centreX + dx * pixelsX[c.k]);
        EXPECT_EQ(arrow->targetPixelY, centreY + dy * pixelsY[c.k]);
        mMissiles.clear();
        ShutDownWorld();
        mUnitSprites.clear();
        BuildWorld(std::vector<std::string>(24, std::string(32, '.')));
    }
}

TEST_F(MissileFlightTest, WalkingTargetIsLedByWholeTilesButFractionalPixels) {
    struct Case {
        int32_t targetX;
        const char* code;
    } const cases[] = {{4, "EMA0"}, {22, "EMA0"}, {22, "EMM1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " at " << c.targetX);
        Unit* shooter = Shooter(2, 10);
        Unit* target = Soldier(kEnemySide, c.targetX, 10);
        target->GetSprite()->action = kUnitActionWalk;
        target->GetSprite()->facing = 2;   // east
        MissileSprite* missile = Fire(c.code, shooter, target);
        const int32_t steps = std::clamp((missile->tileDistance * missile->StepFactor()) >> 2, 2, 80);
        const int32_t flight = steps * missile->StepTime();
        const int32_t perTile = StepTimeForSpeed(target->GetStepSpeed());
        const bool leads = std::string(c.code) != "EMM1";   // bolts never lead
        EXPECT_EQ(missile->targetTileX, c.targetX + (leads ? flight / perTile : 0));
        EXPECT_EQ(missile->targetTileY, 10);
        EXPECT_EQ(missile->targetPixelX, c.targetX * 32 + 16 + (leads ? flight * 32 / perTile : 0));
        if (c.targetX == 4) {
            EXPECT_EQ(flight / perTile, 0) << "a short flight leads by pixels only";
            EXPECT_GT(flight * 32 / perTile, 0);
        }
        mMissiles.clear();
        ShutDownWorld();
        mUnitSprites.clear();
        BuildWorld(std::vector<std::string>(24, std::string(32, '.')));
    }
}

TEST_F(MissileFlightTest, FlyOnMissileAimsToItsRangeOnlyWhenTheTargetIsCloser) {
    struct Case {
        int32_t maxRange;
        int16_t tileX;
        int32_t pixelX;
    } const cases[] = {{8, 10, 80 + 128 * 8 / 4}, {4, 6, 208}, {3, 6, 208}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxRange);
        Unit* shooter = Shooter(2, 10);
        Unit* target = Soldier(kEnemySide, 6, 10);
        MissileSprite* spear = Fire("EMA3", shooter, target, c.maxRange);
        EXPECT_EQ(spear->tileDistance, 4);
        EXPECT_EQ(spear->targetTileX, c.tileX);
        EXPECT_EQ(spear->targetPixelX, c.pixelX);
        EXPECT_EQ(spear->steps[spear->stepCount - 1].pixelX, c.pixelX);
        // One facing for the whole flight.
        EXPECT_EQ(spear->steps[0].facing, 2);
        EXPECT_EQ(spear->steps[spear->stepCount - 1].facing, 2);
        mMissiles.clear();
        ShutDownWorld();
        mUnitSprites.clear();
        BuildWorld(std::vector<std::string>(24, std::string(32, '.')));
    }
}

}  // namespace
