// The unit sprite's keyframe schedules: turns, walk timing on slopes, the path of the pixels, the
// start frames of units leaving together, and the 45-keyframe bound.

#include "engine/sprites/SpriteSet.h"
#include "map/Scene.h"
#include "map/UnitSprite.h"
#include "net/PlayerState.h"
#include "tests/world/PathTestWorld.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using pathtest::kWalker1;

// Builds a 20 by 20 world with one walker type of known frame counts and step weights, then reads
// the keyframes that UnitSprite schedules for steps, attacks and deaths. A test adjusts the type,
// adds a sprite with AddWalker, starts an action, and either inspects the schedule at once or
// plays it through with RunUntilStanding. The clock, the scene, the sprite set and the unit types
// are globals, so SetUp gives them known values before each test.
constexpr int16_t kRemoteOwner = 1;

class UnitSpriteTest : public pathtest::PathTestWorld {
protected:
    void SetUp() override {
        PathTestWorld::SetUp();
        ResetPlayerState();
        gSprites = &mSpriteSet;
        gUnitTypeCount = pathtest::kFlier2 + 1;
        mScene = std::make_unique<Scene>(64);
        gScene = mScene.get();
        UnitType& type = gUnitTypes[kWalker1];
        type.walkFactor[0] = 8;   // 8 steps over 8 frames straight
        type.walkFactor[1] = 8;
        type.otherWalkFactor[0] = 8;
        type.otherWalkFactor[1] = 8;
        for (uint8_t& w : type.walkSteps) w = 4;
        SetFrames(kUnitActionStand, 1);
        SetFrames(kUnitActionWalk, 8);
        SetFrames(kUnitActionDie, 6);
        SetFrames(kUnitActionFight, 5);
        // The cursor is a global that outlives a test; without the reset, start frames would
        // depend on which tests ran before.
        gStartFrameCursor = 0;
        SetGameTime(10000);
        BuildWorld(std::vector<std::string>(20, std::string(20, '.')));
    }

    void TearDown() override {
        // The units leave their cells through their sprites, so they go first.
        ShutDownWorld();
        mUnitSprites.clear();
        // The global is cleared before its object dies, so nothing can reach a destroyed scene
        // through it.
        gScene = nullptr;
        mScene.reset();
        gSprites = nullptr;
        PathTestWorld::TearDown();
    }

    // A failed ASSERT_NE leaves only this helper; the calling test runs on with the old frame
    // counts.
    void SetFrames(int32_t action, uint8_t frames) {
        AniRecord* record = mSpriteSet.GetMutableRecord(mSpriteSet.GetCategoryIndex(kSpriteCategoryUnits, kWalker1));
        ASSERT_NE(record, nullptr);
        record->actions[action].present = 1;
        record->actions[action].frameCount = frames;
    }

    // A unit of another machine (so the speed given to a step is the one used) on a sprite of its own.
    UnitSprite* AddWalker(int32_t x, int32_t y, int32_t facing, int16_t owner = kRemoteOwner) {
        Unit* unit = AddUnit(kWalker1, owner, x, y);
        auto sprite = std::make_unique<UnitSprite>(gUnitTypes[kWalker1].code, 0, facing, 0, -1);
        unit->ClearFootprint();
        unit->SetSprite(sprite.get());
        sprite->PlaceAtTile(x, y, unit);
        mUnitSprites.push_back(std::move(sprite));
        // The vector moves only its unique_ptrs when it grows, so pointers returned earlier stay
        // valid until mUnitSprites is cleared.
        return mUnitSprites.back().get();
    }

    // Gives up after 400 steps of 25 ms, ten seconds of game time, and reports nothing; the caller
    // must check where the sprite ended.
    void RunUntilStanding(UnitSprite* sprite) {
        for (int i = 0; i < 400 && sprite->playing != 0; ++i) {
            SetGameTime(gGameTimeMs + 25);
            (void)sprite->Animate(gGameTimeMs);
        }
    }

    SpriteSet mSpriteSet{64, 1 << 20};
    std::unique_ptr<Scene> mScene;
    std::vector<std::unique_ptr<UnitSprite>> mUnitSprites;
};

TEST_F(UnitSpriteTest, TurnsClockwiseInPlaceBeforeItsFirstStep) {
    gUnitTypes[kWalker1].spriteFlags = kSpriteFlagTurnBeforeFirstStep;
    UnitSprite* sprite = AddWalker(5, 5, 6);
    sprite->StartWalkStep(6, 4, 10);
    // Each facing has two standing frames, so the turn moves in half facings. The sprite already
    // shows 6 frame 0 and starts at 6 frame 1; 7 wraps to 0, and facing 1 is left to the first
    // walk keyframe.
    const int16_t expected[5][2] = {{6, 1}, {7, 0}, {7, 1}, {0, 0}, {0, 1}};
    for (int i = 0; i < 5; ++i) {
        const Keyframe& key = sprite->KeyframeAt(i);
        EXPECT_EQ(key.facing, expected[i][0]) << i;
        EXPECT_EQ(key.frame, expected[i][1]) << i;
        EXPECT_EQ(key.action, kUnitActionStand) << i;
        EXPECT_EQ(key.dx, 0);
        EXPECT_EQ(key.dy, 0);
    }
    EXPECT_EQ(sprite->KeyframeAt(5).facing, 1);
    EXPECT_EQ(sprite->KeyframeAt(5).action, kKeyframeOwnAction);
    // LastStep is an index: turns fill 0 to 4, the walk 5 to 12, and 13 closes the schedule.
    EXPECT_EQ(sprite->LastStep(), 5 + 8);
}

TEST_F(UnitSpriteTest, OppositeFacingsTurnByTheNumberRule) {
    gUnitTypes[kWalker1].spriteFlags = kSpriteFlagTurnBeforeFirstStep;
    // From north (0) to south (4): 4 above, so counter-clockwise through 7, 6, 5.
    UnitSprite* up = AddWalker(5, 5, 0);
    up->StartWalkStep(5, 6, 10);
    const int16_t ccw[7] = {7, 7, 6, 6, 5, 5, 4};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(up->KeyframeAt(i).facing, ccw[i]) << i;
    // From south (4) to north (0): 4 below, so clockwise through 5, 6, 7.
    UnitSprite* down = AddWalker(9, 9, 4);
    down->StartWalkStep(9, 8, 10);
    // Not the mirror image of the other turn: clockwise first finishes the starting facing 4,
    // while counter-clockwise begins with the next facing, 7, and already shows its target 4 in
    // the seventh keyframe.
    const int16_t cw[7] = {4, 5, 5, 6, 6, 7, 7};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(down->KeyframeAt(i).facing, cw[i]) << i;
}

TEST_F(UnitSpriteTest, StepTimeFollowsTheSlope) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int32_t stepTime;
    } cases[] = {
        {"level", std::vector<std::string>(20, std::string(20, '.')), kStepTimeBySpeed[10]},
        {"uphill", std::vector<std::string>(20, std::string(10, '.') + std::string(10, '^')), kStepTimeBySpeed[2]},
        {"downhill", std::vector<std::string>(20, std::string(10, '^') + std::string(10, '.')), kStepTimeBySpeed[18]},
    };
    for (const Case& c : cases) {
        ShutDownWorld();
        mUnitSprites.clear();
        BuildWorld(c.rows);
        // Column 9 is the last of the first ten characters and column 10 the first of the others,
        // so this single step crosses the slope. The sprite already faces east (2), so no turn
        // keyframes add to the time.
        UnitSprite* sprite = AddWalker(9, 5, 2);
        const int32_t start = gGameTimeMs;
        sprite->StartWalkStep(10, 5, 10);
        // Eight walk keyframes share the tile's time; the integer interval may lose a few ms.
        const int32_t last = sprite->KeyframeAt(sprite->LastStep()).time - start;
        // Dividing first gives the whole milliseconds per keyframe: a tile time of 403 would give
        // 50 each and 400 in all.
        EXPECT_EQ(last, c.stepTime / 8 * 8) << c.name;
    }
}

TEST_F(UnitSpriteTest, AStepEndsOnTheTargetTilesCentre) {
    gUnitTypes[kWalker1].walkSteps[3] = 9;   // uneven weights
    UnitSprite* sprite = AddWalker(5, 5, 2);
    // The steps run south-east, south and north-west (facings 3, 4 and 7), each from where the
    // last one ended. Column and row name the target as soon as the step starts, while the pixels
    // arrive only at the end.
    for (auto [tx, ty] : {std::pair{6, 6}, std::pair{6, 7}, std::pair{5, 6}}) {
        sprite->StartWalkStep(tx, ty, 20);
        EXPECT_EQ(sprite->GetTileColumn(), tx);
        EXPECT_EQ(sprite->GetTileRow(), ty);
        RunUntilStanding(sprite);
        EXPECT_EQ(sprite->pixelX, tx * 32 + 16);
        EXPECT_EQ(sprite->pixelY, ty * 24 + 12);
        EXPECT_EQ(sprite->action, kUnitActionStand);
    }
    EXPECT_EQ(sprite->facing, 7);
}

TEST_F(UnitSpriteTest, UnitsLeavingTogetherStartOnDifferentFrames) {
    UnitSprite* a = AddWalker(3, 3, 2);
    UnitSprite* b = AddWalker(3, 6, 2);
    // Type, facing, speed and clock time are the same for both, so equal first frames would show
    // the two marching in lockstep.
    a->StartWalkStep(4, 3, 10);
    b->StartWalkStep(4, 6, 10);
    EXPECT_NE(a->KeyframeAt(0).frame, b->KeyframeAt(0).frame);
}

TEST_F(UnitSpriteTest, SchedulesNeverPassFortyFiveKeyframes) {
    gUnitTypes[kWalker1].spriteFlags = kSpriteFlagTurnBeforeFirstStep;
    gUnitTypes[kWalker1].walkFactor[0] = 60;   // 60 walk keyframes asked for
    SetFrames(kUnitActionDie, 70);
    SetFrames(kUnitActionFight, 90);
    UnitSprite* walker = AddWalker(5, 5, 4);
    // Turning from south to north asks for seven more keyframes on top of the 60.
    walker->StartWalkStep(5, 4, 10);
    EXPECT_LE(walker->LastStep(), kKeyframeCapacity - 1);
    RunUntilStanding(walker);
    // A shortened schedule must still cover the whole tile, not stop where the keyframes ran out.
    EXPECT_EQ(walker->pixelY, 4 * 24 + 12);
    UnitSprite* fighter = AddWalker(8, 8, 4);
    fighter->StartAttackAnimation(2, 10);
    EXPECT_LE(fighter->LastStep(), kKeyframeCapacity - 1);
    UnitSprite* dying = AddWalker(11, 11, 4);
    dying->StartDeathAnimation(-1);
    EXPECT_LE(dying->LastStep(), kKeyframeCapacity - 1);
}

TEST_F(UnitSpriteTest, DeathLingersThirtySecondsAndRefilesThreeRowsUpHalfway) {
    UnitSprite* sprite = AddWalker(5, 10, 4);
    const int32_t start = gGameTimeMs;
    sprite->StartDeathAnimation(-1);
    EXPECT_EQ(sprite->LastStep(), 7);
    // Six frames of 100 ms fill keyframes 0 to 5; keyframe 6 holds the last frame, 5, for the 30
    // seconds.
    EXPECT_EQ(sprite->KeyframeAt(6).time, start + 600 + 30000);
    EXPECT_EQ(sprite->KeyframeAt(6).frame, 5);
    // 350 ms is past half of the 600 ms, so the row has gone from 10 to 7, and it falls in the
    // fourth 100 ms, which is frame 3.
    SetGameTime(start + 350);
    (void)sprite->Animate(gGameTimeMs);
    EXPECT_EQ(sprite->GetTileRow(), 7);
    EXPECT_EQ(sprite->frame, 3);
}

}  // namespace
