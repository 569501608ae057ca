// Timed animations, feature sprites and the effect spawns: frame timing, one-shot ends and
// deadlines, features under fog, the view margin of spawns, and the feature's saved chunks.

#include "tests/map/MapFixture.h"

#include "engine/core/LittleEndian.h"
#include "map/FeatureSprite.h"
#include "map/SpawnEffect.h"
#include "map/TimedAnimationSprite.h"
#include "world/Unit.h"

namespace maptest {
namespace {

// Registers a small set of sprites with different frame counts and fixes the clock, so the tests
// below can check exact times, frames and pixels. EX01 has four frames, EONE one, and ELOP and
// FTRB three.
class EffectSpritesTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        AddSprite("EX01", 4, 16, 16, 10);
        AddSprite("EONE", 1, 16, 16, 30);
        AddSprite("ELOP", 3, 16, 16, 40);
        // The last number is the first colour index of the pictures: the fog test finds colour 20
        // in frame 0 of FTRB and 22 in frame 2.
        AddSprite("FTRB", 3, 16, 16, 20);
        BuildMap(64, 64);
        BuildSpriteSet({"FTRB"}, {"EX01", "EONE", "ELOP"});
        // Sprites take their start time from this clock when constructed, so the deadlines and
        // frame times below count from 1000.
        SetGameTime(1000);
    }
};

TEST_F(EffectSpritesTest, AnExplosionShowsEachFrameForItsIntervalThenEnds) {
    TimedAnimationSprite effect(MakeSpriteCode("EX01"), 0, 0, 0, true, -1);
    EXPECT_EQ(effect.kind, kSpriteKindTimedAnimation);
    EXPECT_EQ(effect.frameCount, 4);
    // The deadline is three times the nominal run: 4 frames of 150 ms, times 3, gives 1000 + 1800
    // = 2800.
    EXPECT_EQ(effect.endTime, 1000 + 4 * 450);
    // A frame changes when the time is past its due moment, not at it, and the next interval
    // counts from the call that made the change. The first change is due at 1150 and happens at
    // 1151, the next is due at 1301 and happens at 1302. The late call at 1460 moves the following
    // one to 1610, so 1611 steps past the last frame and ends the effect with frame equal to
    // frameCount.
    struct Step {
        int32_t now;
        bool running;
        int32_t frame;
    } steps[] = {{1100, true, 0}, {1150, true, 0}, {1151, true, 1}, {1301, true, 1}, {1302, true, 2},
                 {1460, true, 3}, {1611, false, 4}};
    for (const Step& s : steps) {
        EXPECT_EQ(effect.Animate(s.now), s.running) << s.now;
        EXPECT_EQ(effect.frame, s.frame) << s.now;
    }
    // The interval depends on the code alone; neither of these two is among the sprites the
    // fixture adds.
    EXPECT_EQ(TimedAnimationSprite::FrameInterval(MakeSpriteCode("EDTH")), 10000);
    EXPECT_EQ(TimedAnimationSprite::FrameInterval(MakeSpriteCode("EFIR")), 50);
}

TEST_F(EffectSpritesTest, LateAnimationsEndAtTheirDeadlineAndStillOnesNever) {
    TimedAnimationSprite late(MakeSpriteCode("EX01"), 0, 0, 0, true, -1);
    // The call still advances one frame before it reports the end, because the deadline of 2800 is
    // looked at together with a frame change.
    EXPECT_FALSE(late.Animate(2801)) << "first frame change after the deadline";
    EXPECT_EQ(late.frame, 1);

    TimedAnimationSprite still(MakeSpriteCode("EONE"), 0, 0, 0, true, -1);
    // With a single frame there is no frame change, so the deadline is not applied even though the
    // sprite was made one-shot.
    EXPECT_EQ(still.animating, 0);
    for (int32_t now : {2000, 50000, 1000000}) EXPECT_TRUE(still.Animate(now));

    TimedAnimationSprite loop(MakeSpriteCode("ELOP"), 0, 0, 0, false, -1);
    std::vector<int32_t> frames;
    // Steps of 51 ms pass the 50 ms interval by one, so each call advances exactly one frame and
    // wraps from 2 to 0.
    for (int32_t now = 1051; now < 1051 + 51 * 7; now += 51) {
        EXPECT_TRUE(loop.Animate(now));
        frames.push_back(loop.frame);
    }
    EXPECT_EQ(frames, (std::vector<int32_t>{1, 2, 0, 1, 2, 0, 1}));
    // Riding on a parent that leaves, it is one-shot from then: older than its deadline (three
    // loops), it ends at its next frame change.
    auto* parent = new TestSprite(0, kSpriteKindUnit);
    parent->PlaceAtTile(5, 5, nullptr);
    auto* child = new TimedAnimationSprite(MakeSpriteCode("ELOP"), 0, 0, 0, false, -1);
    child->PlaceAtTile(5, 5, nullptr);
    parent->AttachChild(child);
    // This changes the frame and puts the next change at 1250, which is why the same time given
    // again below does nothing.
    EXPECT_TRUE(child->Animate(1200));
    parent->RemoveFromScene();
    delete parent;
    EXPECT_TRUE(child->Animate(1200)) << "no frame change yet";
    // At 1550 both limits are passed: the frame change due at 1250 and the deadline of 1000 + 450
    // = 1450.
    EXPECT_FALSE(child->Animate(1000 + 50 * 3 * 3 + 100));
}

TEST_F(EffectSpritesTest, AFeatureUnderFogIsDrawnDarkAndStopsItsCycle) {
    StartDevice();
    gOptions.spriteEffects = 1;
    PatchyFog fog;
    gFogOfWar = &fog;
    auto* tree = new FeatureSprite(MakeSpriteCode("FTRB"), 0, 0, 0, -1);
    tree->PlaceAtTile(5, 5, nullptr);
    EXPECT_EQ(tree->visible, 1) << "features are always drawn";
    EXPECT_EQ(tree->seen, 1);
    EXPECT_EQ(tree->animating, 1);
    EXPECT_EQ(tree->nextFrameTime, 1100);

    // The change due at 1100 is held back, not rescheduled: the first call after the fog lifts, at
    // 1201, makes it at once.
    EXPECT_TRUE(tree->Animate(1200));
    EXPECT_EQ(tree->hiddenAtTile, 1);
    EXPECT_EQ(tree->frame, 0) << "no cycle under fog";
    const int16_t index = tree->spriteIndex;
    ASSERT_TRUE(mSprites->EnsurePicture(index, 0));
    const SpritePicture* picture = mSprites->GetPicture(index, 0);
    tree->Draw(nullptr);
    // Palette 6 is the dark one used under fog; the daylight draw below reads palette 0.
    EXPECT_EQ(BackPixel(5 * 32 + 16, 5 * 24 + 6), picture->palettes[6][20]);

    fog.ShowRect(5, 5, 5, 5);
    EXPECT_TRUE(tree->Animate(1201));
    EXPECT_EQ(tree->hiddenAtTile, 0);
    EXPECT_EQ(tree->frame, 1);
    EXPECT_TRUE(tree->Animate(1250));
    EXPECT_EQ(tree->frame, 1) << "a frame every 100 ms";
    EXPECT_TRUE(tree->Animate(1302));
    EXPECT_EQ(tree->frame, 2);
    FillBack(0);
    tree->Draw(nullptr);
    EXPECT_EQ(BackPixel(5 * 32 + 16, 5 * 24 + 6), picture->palettes[0][22]) << "frame 2, in daylight";

    gOptions.spriteEffects = 0;
    // The next change is long overdue by 5000, so only the option can be holding the frame at 2.
    EXPECT_TRUE(tree->Animate(5000));
    EXPECT_EQ(tree->frame, 2) << "idle cycles off";
}

TEST_F(EffectSpritesTest, SpawnsNearTheViewOnlyWhenAskedAndFiledByTheirRowOffset) {
    mMap->PlaceView(10, 10);
    UnitStats stats{};
    Unit unit(1, 0, stats);
    auto* body = new TestSprite(0, kSpriteKindUnit);
    body->PlaceAtTile(5, 15, &unit);
    // The base offsets are subtracted from the body's position: at tile (6, 15) the centre (208,
    // 372) becomes the spawn point (205, 365).
    body->baseOffsetX = 3;
    body->baseOffsetY = 7;
    unit.SetSprite(body);
    EXPECT_EQ(SpawnEffectAtObject(&unit, MakeSpriteCode("EX01"), true, true, 0, true, nullptr, false, false), nullptr)
        << "five tiles left of the view";
    body->MoveToTileCenter(6, 15);
    TimedAnimationSprite* effect =
        SpawnEffectAtObject(&unit, MakeSpriteCode("EX01"), false, true, 2, true, nullptr, false, true);
    ASSERT_NE(effect, nullptr) << "four tiles left: inside the margin";
    EXPECT_EQ(effect->pixelX, 6 * 32 + 16 - 3) << "the base point";
    EXPECT_EQ(effect->pixelY, 15 * 24 + 12 - 7);
    // The row offset of 2 changes only the row the effect is filed under, 15 + 2; its pixel
    // position stays at the base point.
    EXPECT_EQ(effect->tileY, 17) << "two rows on, drawn in front";
    EXPECT_EQ(effect->alwaysLit, 1);
    EXPECT_EQ(effect->owner, nullptr);

    TimedAnimationSprite* cell = SpawnEffectAtCell(30, 5, MakeSpriteCode("ELOP"), false, -1, false, nullptr, false, false);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->pixelX, 30 * 32 + 16);
    // A negative offset files the effect one row up, 5 - 1.
    EXPECT_EQ(cell->tileY, 4);
    EXPECT_EQ(cell->oneShot, 0);
    EXPECT_EQ(SpawnEffectAtCell(40, 5, MakeSpriteCode("ELOP"), false, 0, true, nullptr, false, false), nullptr);
    TimedAnimationSprite* point =
        SpawnEffectAtPoint(12, 12, 400, 300, MakeSpriteCode("EONE"), true, 0, true, nullptr, false, false);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->pixelX, 400);
    EXPECT_EQ(point->tileX, 12);

    // A unit without a sprite has no position to spawn at, so the result is null.
    Unit bare(2, 0, stats);
    EXPECT_EQ(SpawnEffectAtObject(&bare, MakeSpriteCode("EX01"), true, true, 0, false, nullptr, false, false), nullptr);
    body->LeaveScene();
    delete body;
}

TEST_F(EffectSpritesTest, AFeatureSavesItsFieldsAndItsLoopingChildren) {
    auto* tree = new FeatureSprite(MakeSpriteCode("FTRB"), 0, 2, 1, 4321);
    tree->PlaceAtTile(5, 6, nullptr);
    tree->flashEffect = 2;
    tree->flashEnd = 7777;
    tree->messageSerial = 9;
    auto* loop = new TimedAnimationSprite(MakeSpriteCode("ELOP"), 0, 0, 0, false, 55);
    loop->SetPosition(200, 150, nullptr);
    loop->alwaysLit = 1;
    auto* once = new TimedAnimationSprite(MakeSpriteCode("EX01"), 0, 0, 0, true, 56);
    once->SetPosition(210, 150, nullptr);
    tree->AttachChild(loop);
    // Both children are attached, but the one-shot one is left out of the save, as the size check
    // shows.
    tree->AttachChild(once);

    FILE* file = std::tmpfile();
    ASSERT_TRUE(tree->Save(file));
    // The temporary file starts empty, so the position after saving is the number of bytes
    // written. The rewind is also what permits reading after writing on the same stream.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(file)));
    std::rewind(file);
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    ASSERT_EQ(bytes.size(), 48u + 28u) << "one looping child";
    EXPECT_EQ(std::memcmp(bytes.data(), "SDSF", 4), 0);
    // The stored length includes the 8-byte header of tag and length, so the next chunk starts at
    // 48.
    EXPECT_EQ(LoadU32(bytes.data() + 4), 48u);
    const uint8_t* body = bytes.data() + 8;
    EXPECT_EQ(LoadU32(body), MakeSpriteCode("FTRB"));
    EXPECT_EQ(LoadI32(body + 8), 2);
    EXPECT_EQ(LoadI32(body + 12), 1);
    EXPECT_EQ(LoadI32(body + 16), 5 * 32 + 16);
    EXPECT_EQ(LoadI32(body + 20), 6 * 24 + 12);
    EXPECT_EQ(LoadI32(body + 24), 4321);
    EXPECT_EQ(body[29], 1);
    EXPECT_EQ(LoadI16(body + 30), 2);
    EXPECT_EQ(LoadI32(body + 32), 7777);
    EXPECT_EQ(LoadI16(body + 36), 9);
    // Offsets here count from the chunk's start, header included, whereas body above begins after
    // the header.
    const uint8_t* child = bytes.data() + 48;
    EXPECT_EQ(std::memcmp(child, "SDIE", 4), 0);
    EXPECT_EQ(LoadU32(child + 4), 28u);
    EXPECT_EQ(LoadI32(child + 8), 200);
    EXPECT_EQ(LoadI32(child + 12), 150);
    EXPECT_EQ(LoadU32(child + 16), MakeSpriteCode("ELOP"));
    EXPECT_EQ(LoadI32(child + 20), 55);
    EXPECT_EQ(child[24], 1);

    // A file that takes nothing fails the save.
    FILE* full = std::fopen("/dev/full", "wb");
    // Where this device cannot be opened, the check is skipped.
    if (full != nullptr) {
        // Without buffering the write fails inside Save; a buffer could hold these few bytes and
        // hide the error until the file is closed.
        std::setvbuf(full, nullptr, _IONBF, 0);
        EXPECT_FALSE(tree->Save(full));
        std::fclose(full);
    }
}

}  // namespace
}  // namespace maptest
