// What a unit sprite shows and occupies: the status marks of picture 102 and 321 for own,
// foreign and talking units, the condition icon's order, the bounds and the hit test.

#include "engine/sprites/SpriteSet.h"
#include "map/Map.h"
#include "map/Scene.h"
#include "map/UnitSprite.h"
#include "net/PlayerState.h"
#include "scenario/ScriptedSequence.h"
#include "tests/world/PathTestWorld.h"
#include "world/InterfaceHooks.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using pathtest::kWalker1;

// Stands in for the interface so that a test decides which unit has a group. With both fields at
// -1 no unit is grouped, which is what the tests that never touch mHooks rely on.
class GroupHooks : public InterfaceHooks {
public:
    int16_t FindSelectionGroupOf(int32_t unitId) override { return unitId == groupedId ? group : int16_t{-1}; }
    int32_t groupedId = -1;
    int16_t group = -1;
};

// Compares the source rectangle and the target corner as well as the image, because several marks
// come from the same picture and differ only in where they are cut out.
bool SameBlit(const UnitMarkBlit& a, const UnitMarkBlit& b) {
    return a.image == b.image && a.sourceX == b.sourceX && a.sourceY == b.sourceY && a.width == b.width &&
           a.height == b.height && a.x == b.x && a.y == b.y;
}

std::string Describe(const UnitMarkBlit& b) {
    return "{" + std::to_string(b.image) + " src " + std::to_string(b.sourceX) + "," + std::to_string(b.sourceY) +
           " " + std::to_string(b.width) + "x" + std::to_string(b.height) + " at " + std::to_string(b.x) + "," +
           std::to_string(b.y) + "}";
}

class UnitSpriteDrawTest : public pathtest::PathTestWorld {
protected:
    // The base fixture runs first, and the scene and sprite set are in their globals before
    // BuildWorld makes the 20 x 20 map. The marker is of kind 2 at (48, 60), the values that
    // kFrameX, kFrameY and the bar constants are worked out from, so a test that calls SetMarker
    // again can't use those constants.
    void SetUp() override {
        PathTestWorld::SetUp();
        ResetPlayerState();
        gLocalPlayer = 0;
        gSprites = &mSpriteSet;
        gUnitTypeCount = pathtest::kFlier2 + 1;
        mScene = std::make_unique<Scene>(64);
        gScene = mScene.get();
        SetMarker(2, 48, 60);
        SetGameTime(10000);
        BuildWorld(std::vector<std::string>(20, std::string(20, '.')));
        SetInterfaceHooks(&mHooks);
        gTalkingObject = nullptr;
        gTalkBlink = 0;
    }

    // Globals are cleared before what they point to goes away. The world is shut down before
    // mUnitSprites is emptied, because the units hold plain pointers to those sprites.
    void TearDown() override {
        gTalkingObject = nullptr;
        SetInterfaceHooks(nullptr);
        ShutDownWorld();
        mUnitSprites.clear();
        gScene = nullptr;
        mScene.reset();
        gSprites = nullptr;
        PathTestWorld::TearDown();
    }

    // The record is shared by every sprite of kWalker1, so a change made here also reaches sprites
    // that are already placed; they see it at their next UpdateBounds or plan.
    AniRecord& Record() { return *mSpriteSet.GetMutableRecord(mSpriteSet.GetCategoryIndex(kSpriteCategoryUnits, kWalker1)); }

    // Touches only the marker and the frame count of the standing action. Hot spot, frame size and
    // effect offset stay as they were, so a test can switch the marker without setting them again.
    void SetMarker(uint16_t kind, int16_t x, int16_t y) {
        AniAction& stand = Record().actions[kUnitActionStand];
        stand.present = 1;
        stand.frameCount = 1;
        stand.markerKind = kind;
        stand.markerOffsetX = x;
        stand.markerOffsetY = y;
    }

    // A unit standing at tile (5, 5), whose hot spot is map pixel (176, 132).
    std::pair<Unit*, UnitSprite*> AddUnitSprite(int16_t owner) {
        // The hot spot is the middle of a 32 x 24 tile: 5 * 32 + 16 = 176 and 5 * 24 + 12 = 132.
        Unit* unit = AddUnit(kWalker1, owner, 5, 5);
        auto sprite = std::make_unique<UnitSprite>(gUnitTypes[kWalker1].code, 0, 4, 0, -1);
        unit->ClearFootprint();
        unit->SetSprite(sprite.get());
        sprite->PlaceAtTile(5, 5, unit);
        // The vector owns the sprite while the unit keeps a plain pointer. Growing the vector
        // moves only the unique_ptr, so pointers handed out earlier stay valid.
        mUnitSprites.push_back(std::move(sprite));
        return {unit, mUnitSprites.back().get()};
    }

    std::vector<UnitMarkBlit> Plan(const UnitSprite* sprite) {
        UnitStatusMarks marks;
        (void)sprite->PlanStatusMarks(marks);
        // Only the first count entries are taken, so a sprite with nothing to show gives an empty
        // vector.
        return std::vector<UnitMarkBlit>(marks.blits, marks.blits + marks.count);
    }

    static void ExpectBlits(const std::vector<UnitMarkBlit>& got, const std::vector<UnitMarkBlit>& want) {
        // Guards the indexing below. A failed ASSERT leaves only this helper, so the calling test
        // goes on. Blits are compared by position, which makes the drawing order part of the
        // expectation.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_TRUE(SameBlit(got[i], want[i])) << i << ": " << Describe(got[i]) << " != " << Describe(want[i]);
        }
    }

    SpriteSet mSpriteSet{64, 1 << 20};
    std::unique_ptr<Scene> mScene;
    std::vector<std::unique_ptr<UnitSprite>> mUnitSprites;
    GroupHooks mHooks;
};

// Kind 2 frames are 97 x 73; at marker offset (48, 60) the frame's corner is (128, 72).
constexpr int32_t kFrameX = 176 - 48;
constexpr int32_t kFrameY = 132 - 60;
// Centres the 44 pixel bar under the 97 pixel frame with whole numbers: 128 + 48 - 22 = 154. The
// bar's top is one pixel below the frame, 72 + 73 + 1 = 146.
constexpr int32_t kBarX = kFrameX + 97 / 2 - 22;
constexpr int32_t kBarY = kFrameY + 73 + 1;

// Fixes the order digit, frame, health, mana. The 5 x 7 digit sits in the frame's lower right
// corner at (220, 138). Both bars share the corner (154, 146), so the mana strip must come after
// the health bar to lie on top of it.
TEST_F(UnitSpriteDrawTest, AnOwnSelectedUnitShowsItsGroupDigitFrameHealthAndMana) {
    auto [unit, sprite] = AddUnitSprite(0);
    unit->Stats().hitPoints = 4;   // 15 - 4 * 15 / 10 = 9
    unit->SetMana(5, 10);          // bar level 5 * 7 / 10 = 3, so mana row 7 - 3 + 16
    unit->SetSelected(true);
    mHooks.groupedId = unit->GetId();
    mHooks.group = 3;
    ExpectBlits(Plan(sprite), {
                                  {321, 5 * 35, 33, 5, 7, kFrameX + 97 - 5, kFrameY + 73 - 7},
                                  {102, 0, 82, 97, 73, kFrameX, kFrameY},
                                  {102, 97, 7 * 9, 44, 7, kBarX, kBarY},
                                  {102, 142, 7 * 20, 32, 7, kBarX, kBarY},
                              });
}

// Mana and a group are set on purpose, to show that neither is drawn for another player's unit.
// Health is full, hence source row 0.
TEST_F(UnitSpriteDrawTest, AForeignSelectedUnitShowsTheOtherSideFrameAndHealthOnly) {
    auto [unit, sprite] = AddUnitSprite(1);
    unit->SetMana(5, 10);
    unit->SetSelected(true);
    mHooks.groupedId = unit->GetId();
    mHooks.group = 3;
    ExpectBlits(Plan(sprite), {
                                  {102, 218, 82, 97, 73, kFrameX, kFrameY},
                                  {102, 97, 0, 44, 7, kBarX, kBarY},
                              });
}

// The blinking frame needs no selection, and while it is off an unselected unit plans nothing at
// all, in spite of its mana.
TEST_F(UnitSpriteDrawTest, ATalkingUnitThatIsNotSelectedShowsOnlyItsBlinkingFrame) {
    auto [unit, sprite] = AddUnitSprite(0);
    unit->SetMana(5, 10);
    gTalkingObject = unit;
    gTalkBlink = 1;
    ExpectBlits(Plan(sprite), {{102, 1315, 634, 97, 73, kFrameX, kFrameY}});
    gTalkBlink = 0;
    EXPECT_TRUE(Plan(sprite).empty());
    unit->SetSelected(true);
    // Selected, it has its bars while the frame is off.
    ASSERT_EQ(Plan(sprite).size(), 2u);
    // The first of the two blits is the health bar, so the ordinary selection frame does not fill
    // in while the talking frame is off.
    EXPECT_EQ(Plan(sprite)[0].sourceX, 97);
}

// Level 0 has its own place at row 33. From level 1 the row is 441 and the column 66 * (level -
// 1), held at level 5: level 2 gives 66, levels 5 and 7 both give 264.
TEST_F(UnitSpriteDrawTest, SmallOwnFramesTakeTheRowOfTheUnitsLevel) {
    SetMarker(1, 30, 40);
    auto [unit, sprite] = AddUnitSprite(0);
    unit->SetSelected(true);
    const struct {
        int16_t level;
        int32_t x;
        int32_t y;
    } cases[] = {{0, 0, 33}, {1, 0, 33 + 408}, {2, 66, 33 + 408}, {5, 264, 33 + 408}, {7, 264, 33 + 408}};
    for (const auto& c : cases) {
        unit->Stats().level = c.level;
        // No group is set, so there is no digit and the frame is the first blit.
        const std::vector<UnitMarkBlit> blits = Plan(sprite);
        ASSERT_FALSE(blits.empty());
        EXPECT_EQ(blits[0].sourceX, c.x) << c.level;
        EXPECT_EQ(blits[0].sourceY, c.y) << c.level;
    }
}

// The row is 15 - hitPoints * 15 / 10 in whole numbers: 9 points give 135 / 10 = 13 and row 2, 1
// point gives row 14. With 12 points the result would be -3, which is held at row 0.
TEST_F(UnitSpriteDrawTest, HealthLevelsRoundTowardTheFullBarAndNegativeHitPointsShowNothing) {
    auto [unit, sprite] = AddUnitSprite(1);
    unit->SetSelected(true);
    const struct {
        int16_t hitPoints;
        int32_t row;
    } cases[] = {{10, 0}, {9, 2}, {1, 14}, {0, 15}, {12, 0}};
    for (const auto& c : cases) {
        unit->Stats().hitPoints = c.hitPoints;
        const std::vector<UnitMarkBlit> blits = Plan(sprite);
        ASSERT_EQ(blits.size(), 2u) << c.hitPoints;
        EXPECT_EQ(blits[1].sourceY, 7 * c.row) << c.hitPoints;
    }
    // Zero points still show the frame and a bar, but below zero even the frame of a selected unit
    // is gone.
    unit->Stats().hitPoints = -2;
    EXPECT_TRUE(Plan(sprite).empty());
}

// The icon number is not its rank. The order is diseased 5, poisoned 6, flag 0x10 as 7, command
// radius 0, then flags 0x08, 0x01, 0x02 and 0x04 as 3, 1, 2 and 4.
TEST_F(UnitSpriteDrawTest, TheFirstConditionThatHoldsPicksTheIcon) {
    auto [unit, sprite] = AddUnitSprite(0);
    EXPECT_EQ(sprite->ConditionIcon(), -1);
    unit->Stats().conditionFlags = 0x1F;
    unit->Conditions().inCommandRadius = 1;
    unit->Conditions().poisoned = 1;
    unit->Conditions().diseased = 1;
    // Removing the winner each time walks down the order.
    EXPECT_EQ(sprite->ConditionIcon(), 5);
    unit->Conditions().diseased = 0;
    EXPECT_EQ(sprite->ConditionIcon(), 6);
    unit->Conditions().poisoned = 0;
    EXPECT_EQ(sprite->ConditionIcon(), 7);
    unit->Stats().conditionFlags = 0x0F;
    EXPECT_EQ(sprite->ConditionIcon(), 0);
    unit->Conditions().inCommandRadius = 0;
    EXPECT_EQ(sprite->ConditionIcon(), 3);
    unit->Stats().conditionFlags = 0x07;
    EXPECT_EQ(sprite->ConditionIcon(), 1);
    unit->Stats().conditionFlags = 0x06;
    EXPECT_EQ(sprite->ConditionIcon(), 2);
    unit->Stats().conditionFlags = 0x04;
    EXPECT_EQ(sprite->ConditionIcon(), 4);
    // The hero's radius marks only the local player's units.
    auto [foreign, foreignSprite] = AddUnitSprite(1);
    foreign->Conditions().inCommandRadius = 1;
    EXPECT_EQ(foreignSprite->ConditionIcon(), -1);
}

// The unit is neither selected nor in any condition, yet the bounds hold room for marks and icon,
// so they don't depend on what is shown at the moment. The bottom, 153, is the bar's top 146 plus
// its height 7.
TEST_F(UnitSpriteDrawTest, BoundsCoverTheFrameMarksIconAndSparkles) {
    AniAction& stand = Record().actions[kUnitActionStand];
    stand.hotSpotX = 10;
    stand.hotSpotY = 20;
    stand.frameWidth = 20;
    stand.frameHeight = 24;
    stand.effectOffsetY = 5;
    auto [unit, sprite] = AddUnitSprite(0);
    (void)unit;
    sprite->UpdateBounds();
    // Marks from (128, 72) to (225, 153); the top rises to 132 - 5 - 75; the icon reaches 176 - 31.
    EXPECT_EQ(sprite->drawBounds.x, 128);
    EXPECT_EQ(sprite->drawBounds.y, 52);
    EXPECT_EQ(sprite->drawBounds.w, 225 - 128);
    EXPECT_EQ(sprite->drawBounds.h, 153 - 52);
    // Without a marker the mark area drops out, and the icon's left edge at 145, until now hidden
    // behind 128, becomes the limit. Sparkles then add 40 pixels to the left and the top.
    SetMarker(0, 0, 0);
    sprite->UpdateBounds();
    EXPECT_EQ(sprite->drawBounds.x, 176 - 31);
    sprite->sparklesOn = 1;
    sprite->UpdateBounds();
    EXPECT_EQ(sprite->drawBounds.x, 176 - 31 - 40);
    EXPECT_EQ(sprite->drawBounds.y, 52 - 40);
}

TEST_F(UnitSpriteDrawTest, OnlyTheBoxHitCodeAnswersForItsWholeBox) {
    auto [unit, sprite] = AddUnitSprite(0);
    (void)unit;
    // HitTest takes points relative to the box corner: (0, 0) is a hit although the box starts at
    // (100, 100). The right edge is outside, so with width 20 column 19 hits and 20 misses.
    sprite->hitBox = SpriteBox{100, 100, 20, 30};
    // No picture is loaded, so the exact test finds nothing.
    EXPECT_FALSE(sprite->HitTest(5, 5));
    sprite->code = MakeSpriteCode("AADR");
    EXPECT_TRUE(sprite->HitTest(0, 0));
    EXPECT_TRUE(sprite->HitTest(19, 29));
    EXPECT_FALSE(sprite->HitTest(20, 5));
    EXPECT_FALSE(sprite->HitTest(5, -1));
}

}  // namespace
