// Building sprites: the frame cycle and the animation option, fires by slot and code, cross-fades
// and the view margin, death with its ruin, explosion and collapse, the status marks' health
// level, the box, and the saved chunks "SDSB" and "SBFR" with the checks of a damaged file.

#include "tests/map/MapFixture.h"

#include "audio/world/UnitVoices.h"
#include "engine/core/LittleEndian.h"
#include "map/BuildingSprite.h"
#include "map/SpriteChunks.h"
#include "map/TimedAnimationSprite.h"
#include "map/UnitSoundEvents.h"
#include "rules/BuildingType.h"
#include "scenario/GameWorldState.h"

#include <cstdio>
#include <tuple>
#include <utility>
#include <vector>

namespace maptest {
namespace {

// One call of the sound sink, kept with its arguments so that a test can check which calls came
// and in what order.
struct SoundEvent {
    MapSprite* sprite;
    int32_t on;
    int16_t code;
};
// At namespace scope because the sink is a lambda without captures and can reach nothing else.
// SetUp empties it, so no test sees the events of another.
std::vector<SoundEvent> gEvents;

std::vector<uint8_t> Written(BuildingSprite& sprite) {
    FILE* file = std::tmpfile();
    EXPECT_TRUE(sprite.Save(file));
    // The file position after Save is the number of bytes written, fires included.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(file)));
    std::rewind(file);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    return bytes;
}

class BuildingSpriteTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        // The animation records go into the sprite data first, as LoadAni further down looks them
        // up by code. An argument of 0 gives "BTST" and "BASH" a cycle of four pictures, and 1
        // gives "BAGR" a still one.
        AddBuildingRecord("BTST", 0);
        AddBuildingRecord("BAGR", 1);
        AddBuildingRecord("BASH", 0);
        for (const char* effect : {"EF01", "EF02", "EF03", "EX01", "EDB1"}) AddSprite(effect, 2, 16, 16, 10);
        BuildMap(64, 64);
        BuildSpriteSet({}, {"EF01", "EF02", "EF03", "EX01", "EDB1"});
        mSprites->ReserveCategory(kSpriteCategoryBuildings, 3);
        const char* codes[3] = {"BTST", "BAGR", "BASH"};
        std::memset(gBuildingTypes, 0, sizeof gBuildingTypes);
        for (int16_t i = 0; i < 3; ++i) {
            BuildingType& type = gBuildingTypes[i];
            type.code = MakeSpriteCode(codes[i]);
            type.footprintWidth = 3;
            type.footprintHeight = 3;
            type.damageOverlay = 2;
            type.effectOffsets[0] = FacingPoint{-10, -20};
            type.effectOffsets[1] = FacingPoint{0, -30};
            type.effectOffsets[2] = FacingPoint{10, -5};
            // Each anchor point carries its own index, as x = f and y = -f, so a test can tell
            // from the value which entry was read.
            for (int f = 0; f < kBuildingFacingCount; ++f) type.facingPoints[f] = FacingPoint{int16_t(f), int16_t(-f)};
            // The animation is loaded at the same index i as the type, within the three places
            // reserved above.
            mSprites->LoadAni(kSpriteCategoryBuildings, i, type.code);
        }
        gBuildingTypeCount = 3;
        // Frame cycles and cross-fades both stand still without this option; two tests switch it
        // off to show that.
        gOptions.spriteEffects = 1;
        gInGame = 1;
        gEvents.clear();
        gUnitSoundEventSink = [](MapSprite* sprite, int32_t on, int16_t code) { gEvents.push_back({sprite, on, code}); };
        SetGameTime(1000);
    }

    void TearDown() override {
        gUnitSoundEventSink = nullptr;
        std::memset(gBuildingTypes, 0, sizeof gBuildingTypes);
        gBuildingTypeCount = 0;
        MapFixture::TearDown();
    }

    // Action 0 cycles through `frames` pictures every frameMs (0: the default); the ruin (3) and
    // the construction frames (5) have one and three.
    void AddBuildingRecord(const char* code, int frames, int16_t frameMs = 0) {
        AniRecord record{};
        // Only two lengths are possible for action 0: four pictures when frames is 0, and one for
        // any other number.
        for (auto [action, count] : {std::pair{0, frames == 0 ? 4 : 1}, std::pair{3, 1}, std::pair{5, 3}}) {
            AniAction& a = record.actions[action];
            a.present = 1;
            a.frameCount = static_cast<uint8_t>(count);
            a.frameWidth = 96;
            a.frameHeight = 80;
            a.hotSpotX = 48;
            a.hotSpotY = 60;
            a.markerKind = 3;
            a.markerOffsetX = 70;
            a.markerOffsetY = 52;
            // The interval goes to action 0 alone; the other two actions keep 0.
            a.frameTimeMs = action == 0 ? frameMs : 0;
        }
        mSpriteData.AddEntry(std::string(code) + ".ANI", std::string(code) + ".ANI", sprite_fixture::AniBytes(record), 0,
                             true, false);
    }

    // A sprite filed in the scene at a tile, which the scene owns.
    BuildingSprite* Place(const char* code, int32_t x, int32_t y) {
        // No building is attached, so the tests see the sprite's own behaviour. The parts of a
        // death that ask the building are left out.
        auto* sprite = new BuildingSprite(MakeSpriteCode(code), 0, 0, 0, -1);
        sprite->PlaceAtTile(x, y, nullptr);
        return sprite;
    }

};

TEST_F(BuildingSpriteTest, TheCycleAdvancesAtTheActionsIntervalOnlyWithTheAnimationOption) {
    BuildingSprite* sprite = Place("BTST", 10, 10);
    EXPECT_EQ(sprite->kind, kSpriteKindBuilding);
    EXPECT_EQ(sprite->spriteCategory, kSpriteCategoryBuildings);
    ASSERT_EQ(sprite->animating, 1);
    EXPECT_EQ(sprite->frameCount, 4);
    EXPECT_EQ(sprite->nextFrameTime, 1100) << "an interval of 0 means 100 ms";
    EXPECT_EQ(sprite->collapseCode, MakeSpriteCode("EDB1"));
    EXPECT_EQ(sprite->centreTileX, 10);
    EXPECT_EQ(sprite->centreTileY, 11);
    struct Step {
        int32_t now;
        // The clock has to pass nextFrameTime, not just reach it: 1100 still shows frame 0 and
        // 1101 shows frame 1. The later advances each come 101 ms after the one before, and the
        // one at 1404 wraps from frame 3 to 0.
        int32_t frame;
    } steps[] = {{1100, 0}, {1101, 1}, {1150, 1}, {1202, 2}, {1303, 3}, {1404, 0}};
    for (const Step& s : steps) {
        EXPECT_TRUE(sprite->Animate(s.now));
        EXPECT_EQ(sprite->frame, s.frame) << s.now;
    }
    gOptions.spriteEffects = 0;
    // 5000 is far past the next frame time, so only the option can hold the frame. The result is
    // still true, as false would ask for the sprite's removal.
    EXPECT_TRUE(sprite->Animate(5000));
    EXPECT_EQ(sprite->frame, 0);

    BuildingSprite* still = Place("BAGR", 20, 10);
    // A single picture gives nothing to cycle through, so the sprite does not count as animating.
    EXPECT_EQ(still->animating, 0);
    EXPECT_EQ(still->frameCount, 1);
    still->ShowQuestPictures();
    EXPECT_EQ(still->action, kBuildingActionQuest);
    // Three is the length AddBuildingRecord gives to action 5, so the count follows the new action
    // and is not left over from the still picture.
    EXPECT_EQ(still->frameCount, 3);
    still->StopAnimation();
    EXPECT_EQ(still->action, kBuildingActionStandard);
}

TEST_F(BuildingSpriteTest, FiresTakeTheirCodeBySlotAndTheGrainStoreNone) {
    BuildingSprite* sprite = Place("BTST", 10, 10);
    const uint32_t code = sprite->code;
    for (int32_t slot = 0; slot < kBuildingFireSlots; ++slot) {
        // The building's code picks where the row of three fires starts and the slot moves on from
        // there. If the code leaves a remainder of 2, for instance, slots 0, 1 and 2 take EF03,
        // EF01 and EF02.
        const uint32_t expected = MakeSpriteCode((const char*[]){"EF01", "EF02", "EF03"}[(code + slot) % 3]);
        EXPECT_EQ(BuildingSprite::FireCodeFor(code, slot), expected);
    }
    // Slot 1 is filled before slot 0 so that the sound can be tied to the slot and not to the
    // first fire lit.
    sprite->AddEffectSprite(1);
    sprite->AddEffectSprite(0);
    TimedAnimationSprite* first = sprite->EffectSprite(0);
    ASSERT_NE(first, nullptr);
    sprite->AddEffectSprite(0);
    EXPECT_EQ(sprite->EffectSprite(0), first) << "a taken slot stays";
    EXPECT_EQ(first->code, BuildingSprite::FireCodeFor(code, 0));
    EXPECT_EQ(first->alwaysLit, 1);
    EXPECT_EQ(first->oneShot, 0);
    // The fire stands at the building's pixel position plus the type's offset for slot 0, which is
    // -10, -20.
    EXPECT_EQ(first->pixelX, sprite->pixelX - 10);
    EXPECT_EQ(first->pixelY, sprite->pixelY - 20);
    EXPECT_EQ(first->tileY, sprite->tileY + 1) << "filed one row below the building";
    // The slots run from 0 to 2, so this call must add neither a fire nor a sound event.
    sprite->AddEffectSprite(3);
    sprite->RemoveAllEffectSprites();
    for (int32_t slot = 0; slot < kBuildingFireSlots; ++slot) EXPECT_EQ(sprite->EffectSprite(slot), nullptr);
    ASSERT_EQ(gEvents.size(), 2u) << "only slot 0 starts and stops the fire sound";
    EXPECT_EQ(gEvents[0].on, 1);
    EXPECT_EQ(gEvents[0].code, kSoundEventFireStart);
    EXPECT_EQ(gEvents[1].on, 0);
    EXPECT_EQ(gEvents[1].code, kSoundEventFireStop);

    BuildingSprite* grain = Place("BAGR", 30, 10);
    grain->AddEffectSprite(0);
    EXPECT_EQ(grain->EffectSprite(0), nullptr);
}

TEST_F(BuildingSpriteTest, ACrossFadeBlendsFourteenLevelsAndEndsOnTheFifteenthDraw) {
    BuildingSprite* sprite = Place("BTST", 10, 10);
    // The fade starts at level 15, and the step given as 255 is read as the signed byte -1. The
    // first draw brings the level to 14, the fourteenth to 1, and the fifteenth reaches 0 and ends
    // the fade.
    sprite->StartCrossFade(-1, 0, kBuildingActionQuest, 0, 15, 255, 0);
    ASSERT_TRUE(sprite->IsCrossFading());
    EXPECT_EQ(sprite->crossFadeStep, -1);
    std::vector<int16_t> levels;
    for (int draw = 0; draw < 15 && sprite->IsCrossFading(); ++draw) {
        sprite->Draw(nullptr);
        // The level is recorded only while the fade still runs, so the draw that ends it adds no
        // entry.
        if (sprite->IsCrossFading()) levels.push_back(sprite->crossFadeLevel);
    }
    ASSERT_EQ(levels.size(), 14u);
    EXPECT_EQ(levels.front(), 14);
    EXPECT_EQ(levels.back(), 1);
    EXPECT_FALSE(sprite->IsCrossFading());

    // The view shows tiles 0-24 by 0-18: 11 tiles beyond its right edge is too far, 10 is not.
    const int32_t right = mMap->ViewWidthInTiles() - 1;
    BuildingSprite* far = Place("BTST", right + 11, 5);
    far->StartCrossFade(0, 0, kBuildingActionQuest, 2, 0, 1, 0);
    EXPECT_FALSE(far->IsCrossFading());
    BuildingSprite* near = Place("BTST", right + 10, 5);
    near->StartCrossFade(0, 0, kBuildingActionQuest, 2, 0, 1, 0);
    EXPECT_TRUE(near->IsCrossFading());
    gOptions.spriteEffects = 0;
    // This sprite stands at tile 10, 10, well inside the view, and its earlier fade is over, so
    // the refusal can only come from the option.
    sprite->StartCrossFade(0, 0, kBuildingActionQuest, 2, 0, 1, 0);
    EXPECT_FALSE(sprite->IsCrossFading());
}

TEST_F(BuildingSpriteTest, DeathShowsTheRuinAndAnExplosionAndARepairableBuildingCollapses) {
    BuildingSprite* sprite = Place("BTST", 10, 10);
    sprite->AddEffectSprite(0);
    sprite->StartDeath();
    EXPECT_EQ(sprite->EffectSprite(0), nullptr);
    EXPECT_EQ(sprite->action, kBuildingActionRuin);
    EXPECT_EQ(sprite->animating, 0);
    // The explosion is looked for around the footprint's centre tile, 10, 11, and not around the
    // sprite's own tile.
    MapSprite* explosion = mScene->FindNearestWithCode(MakeSpriteCode("EX01"), 10, 11, 2);
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->tileY, 11);
    EXPECT_EQ(sprite->collapsing, 0) << "without a building there is nothing to repair";

    // A collapsing sprite spawns its rubble three rows up and asks to be destroyed.
    sprite->collapsing = 1;
    // False tells the caller to destroy the sprite; Animate does not do so itself, and the sprite
    // is still in the scene here.
    EXPECT_FALSE(sprite->Animate(2000));
    MapSprite* rubble = mScene->FindNearestWithCode(MakeSpriteCode("EDB1"), 10, 7, 2);
    ASSERT_NE(rubble, nullptr);
    EXPECT_EQ(rubble->tileY, 7);
}

TEST_F(BuildingSpriteTest, HealthLevelsAndTheGrainStoresWiderBox) {
    // Level 0 holds down to 96 of 100, and the first mark comes at 95. At the other end 5 of 100
    // already has the highest level, 16. With a maximum of 0 the hit points decide: 10 gives level
    // 0, and 0 gives 16.
    const std::tuple<int32_t, int32_t, int32_t> cases[] = {
        {100, 100, 0}, {96, 100, 0}, {95, 100, 1}, {50, 100, 8}, {5, 100, 16}, {0, 100, 16}, {10, 0, 0}, {0, 0, 16}};
    for (auto [hp, max, level] : cases) EXPECT_EQ(BuildingSprite::HealthLevel(hp, max), level) << hp << "/" << max;

    BuildingSprite* plain = Place("BTST", 10, 10);
    BuildingSprite* grain = Place("BAGR", 10, 10);
    // The two records have the same picture size and the sprites share a tile, so the difference
    // comes from the code alone: 24 pixels more on each side, hence 48 in width.
    EXPECT_EQ(grain->drawBounds.x, plain->drawBounds.x - 24);
    EXPECT_EQ(grain->drawBounds.w, plain->drawBounds.w + 48);
    EXPECT_EQ(plain->AnchorX(2), 2);
    // The points were set up as (f, -f), so -4 shows that entry 4 was read.
    EXPECT_EQ(plain->AnchorY(-1), -4) << "a negative index is anchor 4";
}

// --- saved chunks ---

TEST_F(BuildingSpriteTest, TheSavedSpriteComesBackAndWritesTheSameBytes) {
    BuildingSprite* sprite = Place("BTST", 12, 9);
    sprite->StartCrossFade(0, 0, kBuildingActionQuest, 2, 3, 1, 1);
    sprite->Animate(1500);
    // A frame other than 0 is needed to show that the restore leaves the frame alone.
    sprite->frame = 2;
    sprite->AddEffectSprite(0);
    sprite->AddEffectSprite(1);
    const std::vector<uint8_t> bytes = Written(*sprite);
    ASSERT_EQ(bytes.size(), 212u + 20u + 20u);
    EXPECT_EQ(LoadU32(bytes.data() + 4), 212u);
    EXPECT_EQ(std::memcmp(bytes.data() + 212, "SBFR", 4), 0);
    // The second fire chunk starts at 212 + 20 = 232, and its slot follows the eight bytes of tag
    // and length.
    EXPECT_EQ(LoadI32(bytes.data() + 232 + 8), 1) << "the second fire's slot";

    FILE* file = std::tmpfile();
    // The reader is called with the tag and length already taken off, so the file begins at byte 8
    // and the length goes in as an argument.
    std::fwrite(bytes.data() + 8, 1, bytes.size() - 8, file);
    const uint8_t next[8] = {'S', 'D', 'A', 'B', 0, 0, 0, 0};
    // The reader finds the end of the fires by meeting a chunk that is not one of them. It has
    // consumed that head by then and hands it back in nextHead, so a file ending right behind the
    // last fire would not do.
    std::fwrite(next, 1, sizeof next, file);
    std::rewind(file);
    SavedBuildingSpriteChunks read;
    ASSERT_EQ(ReadSavedBuildingSpriteChunks(file, 212, read), SavedBuildingSpriteResult::kRead);
    std::fclose(file);
    EXPECT_EQ(read.fireCount, 2);
    EXPECT_EQ(std::memcmp(read.nextHead, "SDAB", 4), 0);
    EXPECT_EQ(read.sprite.code, sprite->code);

    // Code, serial and position come from the decoded body and are in place before the rest is
    // restored. The fires follow last, one call for each saved slot.
    auto* restored = new BuildingSprite(read.sprite.code, 0, 0, 0, read.sprite.serial);
    restored->SetPosition(read.sprite.pixelX, read.sprite.pixelY, nullptr);
    restored->RestoreSavedState(read.body);
    for (int32_t i = 0; i < read.fireCount; ++i) EXPECT_TRUE(restored->RestoreFireEffect(read.fires[i]));
    EXPECT_FALSE(restored->RestoreFireEffect(read.fires[0])) << "a slot is filled once";
    EXPECT_EQ(restored->frame, 0) << "the frame is not restored";
    // Put back by hand, or the frame field would differ in the comparison below.
    restored->frame = sprite->frame;
    // Fires get their saved serials, so everything but the sprite's message serial agrees.
    EXPECT_EQ(Written(*restored), bytes);
}

TEST_F(BuildingSpriteTest, AnEmptyFirstSlotWritesNoFireChunk) {
    BuildingSprite* sprite = Place("BTST", 12, 9);
    sprite->AddEffectSprite(1);
    sprite->AddEffectSprite(2);
    // Slots 1 and 2 are lit, yet only the sprite's own 212 bytes are written: without a fire in
    // slot 0 the others are not saved either.
    EXPECT_EQ(Written(*sprite).size(), 212u);
}

TEST_F(BuildingSpriteTest, DamagedChunksAreRefused) {
    BuildingSprite* sprite = Place("BTST", 12, 9);
    sprite->AddEffectSprite(0);
    const std::vector<uint8_t> good = Written(*sprite);
    // Takes the bytes by value because it appends the head of a next chunk, which the reader needs
    // to finish. The length is an argument of its own, as it is not read from the file here.
    auto read = [](std::vector<uint8_t> bytes, uint32_t length) {
        bytes.insert(bytes.end(), {'S', 'D', 'A', 'B', 0, 0, 0, 0});
        FILE* file = std::tmpfile();
        std::fwrite(bytes.data() + 8, 1, bytes.size() - 8, file);
        std::rewind(file);
        SavedBuildingSpriteChunks out;
        const SavedBuildingSpriteResult result = ReadSavedBuildingSpriteChunks(file, length, out);
        std::fclose(file);
        return result;
    };
    // The undamaged bytes have to pass first, so that a refusal below can be put down to the
    // change made.
    ASSERT_EQ(read(good, 212), SavedBuildingSpriteResult::kRead);
    struct Case {
        const char* what;
        size_t offset;
        int32_t value;
        uint32_t length;
    } cases[] = {
        {"length", 0, 0, 211},
        {"player", 8 + 4, 7, 212},
        {"action", 8 + 24, 9, 212},
        {"facing", 8 + 20, 8, 212},
        {"fade action", 8 + 176, -2, 212},
        {"fire slot 3", 212 + 8, 3, 212},
        {"fire slot -1", 212 + 8, -1, 212},
        {"fire code", 212 + 12, 0x41414141, 212},
        {"fire length", 212 + 4, 21, 212},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        // The length case changes the argument only and leaves the bytes alone. Most of the values
        // lie just outside what is allowed: a fade action of -1 means none and is accepted, so -2
        // is tried, and slots 0 to 2 exist, so 3 and -1 are tried.
        if (c.length == 212) StoreI32(bytes.data() + c.offset, c.value);
        EXPECT_EQ(read(bytes, c.length), SavedBuildingSpriteResult::kDamaged) << c.what;
    }
    std::vector<uint8_t> twice = good;
    // Copies the fire chunk behind itself, which gives two intact chunks that both claim slot 0.
    twice.insert(twice.end(), good.begin() + 212, good.end());
    EXPECT_EQ(read(twice, 212), SavedBuildingSpriteResult::kDamaged) << "a slot twice";
    std::vector<uint8_t> frameCount = good;
    // The frame count is a 16-bit field at offset 150 of the body, so it is patched with two
    // bytes, apart from the table's 32-bit values.
    StoreI16(frameCount.data() + 8 + 150, 0);
    EXPECT_EQ(read(frameCount, 212), SavedBuildingSpriteResult::kDamaged) << "no frames";
    std::vector<uint8_t> shortFile(good.begin(), good.begin() + 100);
    // Even with the appended head the file holds just 100 bytes behind the tag and length, fewer
    // than the 204 of the body.
    EXPECT_EQ(read(shortFile, 212), SavedBuildingSpriteResult::kDamaged) << "short";
}

}  // namespace
}  // namespace maptest
