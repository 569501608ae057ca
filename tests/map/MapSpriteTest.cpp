// The sprite base: moves that change nothing, re-filing by tile, children riding on their parent,
// stopping an animation, sparkles and the message serial.

#include "tests/map/MapFixture.h"

#include "map/TimedAnimationSprite.h"
#include "world/Unit.h"

namespace maptest {
namespace {

// Checks that a sprite's pixels, its tile and its place in the scene's row lists stay in step as
// it moves, and how attached children, animations, sparkles and serials behave. Tests put heap
// sprites on a 64 by 64 map, then read the scene's lists and the sprites' own fields. Placing
// works through the global gScene, so that has to point at the fixture's scene whenever a sprite
// is to be filed. The step times are checked on their own, without a map.
class MapSpriteTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        // The frame rendered right after this empties the list of redraw requests, so a pending
        // redraw seen later comes from the test's own calls.
        BuildMap(64, 64);
        (void)mMap->RenderFrame(0, -1, -1, -1, -1);
    }
    // Puts a new sprite on the centre of a tile: (5, 5) gives pixel (176, 132). A test that wants
    // it gone early has to take it out of the scene before deleting it.
    TestSprite* Put(int32_t x, int32_t y, uint8_t kind = kSpriteKindFeature) {
        auto* sprite = new TestSprite(0, kind);
        sprite->PlaceAtTile(x, y, nullptr);
        return sprite;
    }
};

TEST_F(MapSpriteTest, MovesToWhereTheSpriteIsChangeNothing) {
    TestSprite* a = Put(5, 5);
    TestSprite* b = Put(5, 5);
    // The newest arrival heads its row, so b stands before a. The head therefore tells whether a
    // later move filed a again.
    ASSERT_EQ(mScene->RowHead(5), b);
    a->MoveToPixel(a->pixelX, a->pixelY);
    EXPECT_EQ(mScene->RowHead(5), b) << "not filed again";
    EXPECT_FALSE(mMap->IsDirtyPending());

    // Pixel (163, 140) still lies in tile (5, 5), yet changed pixels are enough for a new filing.
    a->MoveToPixel(5 * 32 + 3, 5 * 24 + 20);
    EXPECT_EQ(mScene->RowHead(5), a) << "a real move files it again";
    a->MoveToTileCenter(5, 5);
    EXPECT_EQ(a->pixelX, 5 * 32 + 3) << "already on that tile, even off its centre";
    a->MoveToTileCenter(6, 7);
    EXPECT_EQ(a->pixelX, 6 * 32 + 16);
    EXPECT_EQ(a->pixelY, 7 * 24 + 12);
    EXPECT_EQ(mScene->RowHead(7), a);

    // Re-filing clamps to the map and leaves the pixels.
    a->SetTile(-3, 999);
    EXPECT_EQ(a->tileX, 0);
    EXPECT_EQ(a->tileY, 63);
    EXPECT_EQ(a->pixelX, 6 * 32 + 16);
    EXPECT_EQ(mScene->RowHead(63), a);

    // Without a scene placing does nothing.
    gScene = nullptr;
    TestSprite loose;
    loose.PlaceAtTile(3, 3, nullptr);
    EXPECT_EQ(loose.inRow, 0);
    EXPECT_EQ(loose.pixelX, 0);
    gScene = mScene.get();
}

TEST_F(MapSpriteTest, ChildrenRideAlongAndEndAsOneShotsWhenTheirParentLeaves) {
    TestSprite* parent = Put(5, 5);
    auto* child = new TimedAnimationSprite(MakeSpriteCode("EFIR"), 0, 0, 0, false, -1);
    child->SetPosition(parent->pixelX + 4, parent->pixelY - 10, nullptr);
    parent->AttachChild(child);
    // The parent goes from (176, 132) to (240, 180), two tiles on in both directions. The child
    // keeps its offset of (4, -10), so (180, 122) becomes (244, 170).
    parent->MoveToPixel(parent->pixelX + 64, parent->pixelY + 48);
    EXPECT_EQ(child->pixelX, 5 * 32 + 16 + 4 + 64);
    EXPECT_EQ(child->pixelY, 5 * 24 + 12 - 10 + 48);
    // The child moves by its parent's tiles, not by its own pixels.
    EXPECT_EQ(child->tileX, 7);
    EXPECT_EQ(child->tileY, 7);
    EXPECT_EQ(mScene->SpriteAtTile(7, 7), child);

    auto* second = new TimedAnimationSprite(MakeSpriteCode("EFIR"), 0, 0, 0, false, -1);
    second->PlaceAtTile(7, 7, nullptr);
    parent->AttachChild(second);
    EXPECT_EQ(parent->children, second) << "children are pushed at the head";
    EXPECT_TRUE(parent->DetachChild(second));
    EXPECT_FALSE(parent->DetachChild(second));
    // Attached again so that the parent leaves with two children and the whole list must be let
    // go, not just its head.
    parent->AttachChild(second);

    parent->RemoveFromScene();
    EXPECT_EQ(parent->inRow, 0);
    EXPECT_EQ(parent->children, nullptr);
    EXPECT_EQ(child->oneShot, 1);
    EXPECT_EQ(second->oneShot, 1);
    EXPECT_EQ(child->nextSibling, nullptr);
    EXPECT_EQ(child->inRow, 1) << "the children stay in the scene until they end";
    delete parent;
}

TEST_F(MapSpriteTest, StoppingLeavesADeadUnitsAnimationRunning) {
    UnitStats stats{};
    stats.hitPoints = 5;
    Unit unit(1, 0, stats);
    TestSprite* sprite = Put(5, 5, kSpriteKindUnit);
    sprite->SetOwner(&unit);
    // One start serves three stops: the first two must change nothing, so the third still finds
    // action 3, frame 4 and a listed sprite.
    auto start = [&] {
        sprite->action = 3;
        sprite->frame = 4;
        sprite->playing = 1;
        mScene->AddToActiveList(sprite);
    };
    start();
    unit.SetState(kObjectStateDead);
    sprite->StopAnimation();
    EXPECT_EQ(sprite->action, 3);
    // The dead state is lifted before the hit points go to zero, so each condition has to block
    // the stop by itself.
    unit.SetState(0);
    unit.Stats().hitPoints = 0;
    sprite->StopAnimation();
    EXPECT_EQ(sprite->action, 3) << "no hit points left";
    unit.Stats().hitPoints = 5;
    sprite->StopAnimation();
    EXPECT_EQ(sprite->action, 0);
    EXPECT_EQ(sprite->frame, 0);
    EXPECT_EQ(sprite->playing, 0);
    EXPECT_EQ(sprite->inActiveList, 0);
    EXPECT_EQ(mScene->ActiveHead(), nullptr);
    // The owner is a local of this test, so its sprite leaves the scene and is deleted before the
    // unit goes out of scope.
    sprite->LeaveScene();
    delete sprite;
}

TEST_F(MapSpriteTest, TheMessageSerialWrapsAtAByte) {
    TestSprite sprite;
    sprite.messageSerial = 255;
    // The value is handed out before it steps: 255 is returned, the byte wraps, and 0 is the next
    // answer.
    EXPECT_EQ(sprite.NextSequenceNumber(), 255);
    EXPECT_EQ(sprite.NextSequenceNumber(), 0);
    EXPECT_EQ(sprite.NextSequenceNumber(), 1);
    // Every construction takes a serial, used or not.
    const int32_t next = gSpriteSerial;
    TestSprite numbered(0, kSpriteKindNone, 77);
    TestSprite counted;
    EXPECT_EQ(numbered.serial, 77);
    EXPECT_EQ(counted.serial, next + 1);
}

TEST_F(MapSpriteTest, SparklesTakeFreeSlotsAndBlendTowardTheirColour) {
    StartDevice();
    TestSprite* sprite = Put(5, 5, kSpriteKindUnit);
    for (int i = 0; i < kSparkleSlots; ++i) sprite->AddSparkle();
    EXPECT_EQ(sprite->sparkleCount, kSparkleSlots);
    for (uint8_t life : sprite->sparkleLife) {
        EXPECT_GE(life, 31);
        EXPECT_LE(life, 49);
    }
    const int16_t x = sprite->sparkleX[0];
    sprite->AddSparkle();
    EXPECT_EQ(sprite->sparkleCount, kSparkleSlots) << "a full set drops the new one";
    EXPECT_EQ(sprite->sparkleX[0], x);
    // Ageing frees the shortest-lived slot first; a new sparkle takes it.
    int shortest = 0;
    for (int i = 1; i < kSparkleSlots; ++i) {
        // Among equal lives the strict comparison keeps the lowest slot, which is the one expected
        // to be refilled below even if several come free together.
        if (sprite->sparkleLife[i] < sprite->sparkleLife[shortest]) shortest = i;
    }
    const uint8_t life = sprite->sparkleLife[shortest];
    for (int i = 0; i < life; ++i) sprite->AgeSparkles();
    // Slots with equal lives run out on the same step, so the count is checked as less than full,
    // not as exactly one less.
    EXPECT_LT(sprite->sparkleCount, kSparkleSlots);
    EXPECT_EQ(sprite->sparkleLife[shortest], 0);
    sprite->AddSparkle();
    EXPECT_GT(sprite->sparkleLife[shortest], 0);

    // Drawn over black: full colour above 27 frames of life, seven eighths of it at 27.
    for (uint8_t& l : sprite->sparkleLife) l = 0;
    sprite->sparkleCount = 2;
    sprite->sparkleLife[0] = 40;
    sprite->sparkleX[0] = 50;
    sprite->sparkleY[0] = 60;
    sprite->sparkleLife[1] = 27;
    sprite->sparkleX[1] = 52;
    sprite->sparkleY[1] = 60;
    FillBack(0);
    sprite->DrawSparkles(nullptr);
    EXPECT_EQ(BackPixel(50, 60), 0xCFFF);
    // Split as 5-6-5, the full colour is 25, 63, 31 and the expected one 21, 54, 27. Green is one
    // lower than a plain 63 * 7 / 8 = 55.
    EXPECT_EQ(BackPixel(52, 60), 0xAEDB);
    FillBack(0);
    // The right edge at 51 falls between the sparkles at x 50 and 52, so one is drawn and the
    // other is cut.
    const ViewRect clip{0, 0, 51, 450};
    sprite->DrawSparkles(&clip);
    EXPECT_EQ(BackPixel(50, 60), 0xCFFF);
    EXPECT_EQ(BackPixel(52, 60), 0) << "outside the clip";
}

TEST(StepTimeTest, TheWalkTimesFallWithSpeed) {
    // Speeds outside 0 to 99 take the time of the nearer end: -4 gives 1200 like 0, and 140 gives
    // 91 like 99. The pairs 30 and 31, 50 and 51 show the drop per point shrinking from 5 ms to 1
    // ms.
    struct Case {
        int32_t speed, ms;
    } cases[] = {{0, 1200}, {1, 900}, {30, 195}, {31, 190}, {50, 140}, {51, 139}, {99, 91}, {-4, 1200}, {140, 91}};
    for (const Case& c : cases) EXPECT_EQ(StepTimeForSpeed(c.speed), c.ms) << c.speed;
}

}  // namespace
}  // namespace maptest
