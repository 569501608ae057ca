// A unit's saved chunks: "SDSA" and "SDAA" written, read back by the saved-game reader into a new
// sprite and unit, written again to the same bytes; the dying and walking-livestock cases, the
// scenario record, and damaged chunks that build nothing.

#include "engine/core/LittleEndian.h"
#include "engine/sprites/SpriteSet.h"
#include "map/Scene.h"
#include "map/TimedAnimationSprite.h"
#include "map/UnitSprite.h"
#include "net/PlayerState.h"
#include "scenario/SavedGameUnits.h"
#include "tests/world/PathTestWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using pathtest::kWalker1;

// Runs the writer on a temporary file and returns what it wrote. The size is the file position
// after writing, so the writer must finish at the end of its output. The rewind is also what
// allows reading from a stream that was just written. The checks are EXPECT because ASSERT can't
// be used in a function that returns a value.
std::vector<uint8_t> Written(const std::function<bool(FILE*)>& write) {
    FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    EXPECT_TRUE(write(file));
    std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(file)));
    std::rewind(file);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    return bytes;
}

class UnitSpriteSaveTest : public pathtest::PathTestWorld {
protected:
    // The map is 20 x 20 tiles, 640 x 480 pixels, and positions in the tests have to stay inside
    // it. The clock stands at 10000, which matters for the timed states below.
    void SetUp() override {
        PathTestWorld::SetUp();
        ResetPlayerState();
        gUnitTypeCount = pathtest::kFlier2 + 1;
        mScene = std::make_unique<Scene>(64);
        gScene = mScene.get();
        SetGameTime(10000);
        BuildWorld(std::vector<std::string>(20, std::string(20, '.')));
    }

    // Units built by the reader are known only to mRead and are given back first, while the world
    // still exists. The sprites in mUnitSprites go after the world, because its units point to
    // them.
    void TearDown() override {
        for (Unit* unit : mRead) FreeSavedUnit(unit);
        ShutDownWorld();
        mUnitSprites.clear();
        gScene = nullptr;
        mScene.reset();
        PathTestWorld::TearDown();
    }

    // The caller gets plain pointers; mUnitSprites owns the sprite. The unit's position is saved
    // as the middle of its tile in pixels, so tile (5, 6) becomes (176, 156).
    std::pair<Unit*, UnitSprite*> AddUnitSprite(int16_t owner, int32_t x, int32_t y) {
        Unit* unit = AddUnit(kWalker1, owner, x, y);
        auto sprite = std::make_unique<UnitSprite>(gUnitTypes[kWalker1].code, 0, 4, 0, -1);
        unit->ClearFootprint();
        unit->SetSprite(sprite.get());
        sprite->PlaceAtTile(x, y, unit);
        mUnitSprites.push_back(std::move(sprite));
        return {unit, mUnitSprites.back().get()};
    }

    // Reads the bytes of one unit as the saved-game reader meets them.
    SavedUnitResult Read(const std::vector<uint8_t>& bytes, Unit** built) {
        FILE* file = std::tmpfile();
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::rewind(file);
        uint8_t head[8] = {};
        SavedUnitResult result = SavedUnitResult::kDamaged;
        // The caller of ReadSavedUnit has already consumed the eight bytes of tag and length, so
        // the reader starts at the body and is told the length. The tag itself is not looked at
        // here. Fewer than eight bytes leave the result at kDamaged.
        if (std::fread(head, 1, 8, file) == 8) result = ReadSavedUnit(file, LoadU32(head + 4), built);
        std::fclose(file);
        // Only a built unit is kept for TearDown to free; for the other results the tests expect
        // the caller's pointer to be still null.
        if (result == SavedUnitResult::kBuilt) mRead.push_back(*built);
        return result;
    }

    std::unique_ptr<Scene> mScene;
    std::vector<std::unique_ptr<UnitSprite>> mUnitSprites;
    std::vector<Unit*> mRead;
};

// Chunk lengths include the eight bytes of tag and length: 224 is a body of 216, and the unit
// chunk's 320 is a record of 312. Offsets are counted from the body, with the statistics starting
// at 16, so hit points lie at 16 + 76.
TEST_F(UnitSpriteSaveTest, ChunksHaveTheirTagsLengthsAndFieldOffsets) {
    auto [unit, sprite] = AddUnitSprite(2, 5, 6);
    sprite->facing = 3;
    sprite->frame = 2;
    sprite->flashEffect = 12;
    sprite->flashEnd = 777;
    unit->CarriedCount() = 3;
    const std::vector<uint8_t> bytes = Written([&](FILE* f) { return sprite->Save(f); });
    // Must be an ASSERT, since the lines below read through pointers up to the end of the unit
    // chunk.
    ASSERT_GE(bytes.size(), 224u + 320u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "SDSA");
    EXPECT_EQ(LoadU32(bytes.data() + 4), 224u);
    const uint8_t* body = bytes.data() + 8;
    EXPECT_EQ(LoadU32(body), sprite->code);
    EXPECT_EQ(LoadI32(body + 4), 2);
    EXPECT_EQ(LoadI32(body + 8), 5 * 32 + 16);
    EXPECT_EQ(LoadI32(body + 12), 6 * 24 + 12);
    EXPECT_EQ(LoadI16(body + 16 + 76), unit->Stats().hitPoints);
    EXPECT_EQ(LoadI32(body + 132), 2);
    EXPECT_EQ(LoadI32(body + 136), 3);
    EXPECT_EQ(LoadI32(body + 200), sprite->serial);
    EXPECT_EQ(LoadI16(body + 206), 12);
    EXPECT_EQ(LoadI32(body + 208), 777);
    // The unit chunk follows the sprite chunk without a gap, so it begins at the length of the
    // first one.
    const uint8_t* unitChunk = bytes.data() + 224;
    EXPECT_EQ(std::string(unitChunk, unitChunk + 4), "SDAA");
    EXPECT_EQ(LoadU32(unitChunk + 4), 320u);
    EXPECT_EQ(LoadI32(unitChunk + 8), unit->GetId());
    EXPECT_EQ(LoadI16(unitChunk + 8 + 302), 3);
    // The empty order queue closes the unit.
    EXPECT_EQ(std::string(bytes.end() - 8, bytes.end() - 4), "SDOE");
}

// Sets fields away from their starting values, so that one the reader forgets shows up either in
// its own check or in the final comparison. That comparison also covers fields without a check of
// their own, such as currentStep and seen.
TEST_F(UnitSpriteSaveTest, AReadUnitComesBackWithItsFieldsAndWritesTheSameBytes) {
    auto [unit, sprite] = AddUnitSprite(1, 7, 8);
    sprite->facing = 6;
    sprite->frame = 1;
    sprite->action = kUnitActionFight;
    sprite->lastStep = 4;
    sprite->currentStep = 2;
    sprite->seen = 1;
    // A field with no meaning for the test still has to survive, or the second save would differ.
    sprite->reserved0 = 41;
    unit->SetStance(kStanceRoam);
    unit->Conditions().poisoned = 1;
    unit->CarriedCount() = 2;
    unit->Passengers()[0] = 17;
    unit->Passengers()[1] = 18;
    unit->SetMana(3, 9);
    // A child effect is saved along with its parent sprite, so the reader has to build it again
    // and attach it.
    auto* effect = new TimedAnimationSprite(MakeSpriteCode("ESPK"), 0, 0, 0, false, -1);
    effect->alwaysLit = 1;
    effect->pixelX = 240;
    effect->pixelY = 200;
    sprite->AttachChild(effect);
    const std::vector<uint8_t> first = Written([&](FILE* f) { return sprite->Save(f); });
    (void)sprite->DetachChild(effect);
    // The effect is detached before it is deleted, so the sprite is not left with a pointer to a
    // freed child.
    delete effect;

    Unit* read = nullptr;
    ASSERT_EQ(Read(first, &read), SavedUnitResult::kBuilt);
    auto* readSprite = static_cast<UnitSprite*>(read->GetSprite());
    // The original is still on the map under this id, and the reader builds the copy with the same
    // one all the same.
    EXPECT_EQ(read->GetId(), unit->GetId());
    EXPECT_EQ(read->GetOwner(), 1);
    EXPECT_EQ(readSprite->tileX, 7);
    EXPECT_EQ(readSprite->tileY, 8);
    EXPECT_EQ(readSprite->facing, 6);
    EXPECT_EQ(readSprite->action, kUnitActionFight);
    EXPECT_EQ(readSprite->lastStep, 4);
    EXPECT_EQ(readSprite->reserved0, 41);
    // Whether an animation is playing is not taken over from the save; the new sprite starts with
    // 0.
    EXPECT_EQ(readSprite->playing, 0);
    EXPECT_EQ(read->GetStance(), kStanceRoam);
    EXPECT_EQ(read->Conditions().poisoned, 1);
    EXPECT_EQ(read->GetCarriedCount(), 2);
    EXPECT_EQ(read->Passengers()[1], 18);
    EXPECT_EQ(read->GetMana(), 3);
    ASSERT_NE(readSprite->children, nullptr);
    EXPECT_EQ(readSprite->children->pixelX, 240);
    EXPECT_EQ(static_cast<TimedAnimationSprite*>(readSprite->children)->alwaysLit, 1);

    // The sprite's serial and the unit's id came back, so the next save is the same bytes.
    EXPECT_EQ(Written([&](FILE* f) { return readSprite->Save(f); }), first);
}

// Every field of the "SDSA" body holds a value of its own; the body encodes to these bytes (the
// serial aside) and a restore takes back the fields it restores, so a second sprite given the
// rest writes the same body.
TEST_F(UnitSpriteSaveTest, TheSavedBodyHasFixedBytes) {
    // The four bytes at 200 only hold a place. The test writes the sprite's serial over them,
    // because that number is given out at run time and can't be fixed in a table.
    static constexpr uint8_t kGolden[kSavedUnitSpriteSize] = {
        0x41, 0x48, 0x49, 0x58, 0x03, 0x00, 0x00, 0x00, 0x30, 0x01, 0x00, 0x00, 0x14, 0x01, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x45, 0x23, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
        0x0C, 0x0B, 0x0D, 0x00, 0xF1, 0xF1, 0x11, 0x10, 0x13, 0x12, 0x00, 0x00, 0xE9, 0xE9, 0xEA, 0xEB,
        0x1B, 0x1A, 0x19, 0x18, 0x1C, 0x05, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00,
        0x11, 0x01, 0x22, 0x01, 0x02, 0x00, 0x33, 0x01, 0x01, 0x00, 0x00, 0x00, 0x04, 0x03, 0x02, 0x01,
        0x08, 0x07, 0x06, 0x05, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x1E, 0x1D,
        0x22, 0x21, 0x20, 0x1F, 0x24, 0x23, 0x01, 0x00,
    };
    // These are the fields that RestoreSavedState does not bring back, although EncodeSavedState
    // writes them. Both sprites get them by hand; a field that becomes restorable can move out of
    // here.
    const auto fill = [](UnitSprite& s) {
        s.idleLoop = 1;
        s.idleFrames = 0x1020304;
        s.nextIdleFrameTime = 0x5060708;
        s.singleFacing = 1;
        s.targetTileX = 0x111;
        s.targetTileY = 0x122;
        s.footprintSize = 2;
        s.soundCounter = 0x133;
        s.actionOverride = 5;
        s.playing = 1;
    };
    auto [unit, sprite] = AddUnitSprite(3, 9, 11);
    fill(*sprite);
    sprite->facing = 5;
    sprite->frame = 0x2345;
    sprite->action = kUnitActionFight;
    sprite->sight = 0x0B0C;
    sprite->visionFlag = 0x0D;
    // Negative values show that the sign survives in fields of two and four bytes. The differing
    // bytes within the other numbers would reveal a wrong byte order or two swapped fields.
    sprite->visionReserved = -0x0E0F;
    sprite->visionValue = 0x1011;
    sprite->sightShape = 0x1213;
    sprite->reserved0 = -0x14151617;
    sprite->reserved1 = 0x18191A1B;
    sprite->reservedByte = 0x1C;
    sprite->lastStep = 6;
    sprite->currentStep = 7;
    sprite->hiddenWithParent = 1;
    sprite->seen = 1;
    sprite->flashEffect = 0x1D1E;
    sprite->flashEnd = 0x1F202122;
    sprite->reservedWord = 0x2324;
    uint8_t expected[kSavedUnitSpriteSize];
    std::memcpy(expected, kGolden, sizeof expected);
    StoreI32(expected + 200, sprite->serial);
    uint8_t body[kSavedUnitSpriteSize];
    sprite->EncodeSavedState(body);
    // Compared byte by byte, so a failure names the offset of the field that moved, which a single
    // memcmp would not.
    for (size_t i = 0; i < sizeof body; ++i) EXPECT_EQ(body[i], expected[i]) << "byte " << i;
    // The decoder is only given a body that passed the validity check, the same order a reader has
    // to keep.
    ASSERT_TRUE(IsValidSavedUnitSprite(expected));
    const SavedUnitSprite saved = DecodeSavedUnitSprite(expected);
    EXPECT_EQ(saved.code, sprite->code);
    EXPECT_EQ(saved.player, 3);
    EXPECT_EQ(saved.pixelX, 9 * 32 + 16);
    EXPECT_EQ(saved.pixelY, 11 * 24 + 12);
    EXPECT_EQ(saved.stats.hitPoints, unit->Stats().hitPoints);
    EXPECT_EQ(saved.action, kUnitActionFight);
    EXPECT_EQ(saved.serial, sprite->serial);

    auto [other, restored] = AddUnitSprite(3, 9, 11);
    (void)other;
    // The second sprite is new, so facing, frame, sight, flash and the like can reach its body
    // only through the restore.
    fill(*restored);
    // The second sprite has a serial of its own, so the expected body gets that one before it is
    // both restored from and compared with.
    StoreI32(expected + 200, restored->serial);
    restored->RestoreSavedState(expected);
    restored->EncodeSavedState(body);
    EXPECT_EQ(std::memcmp(body, expected, sizeof body), 0);
}

TEST_F(UnitSpriteSaveTest, TimedStatesAndEffectsComeBackAndWriteTheSameBytes) {
    auto [unit, sprite] = AddUnitSprite(0, 5, 5);
    (void)sprite;
    // The bonus ends at 9000 while the clock already stands at 10000. It still comes back with its
    // end unchanged: reading restores timed states and does not expire them.
    unit->StartTimedBonus(9000, -2, 3, 1);
    unit->SetInvisible(true, 7000);
    unit->Boost().active = 1;
    unit->Boost().level = 2;
    unit->Boost().hitPointCost = 1;
    unit->Boost().end = 180000;
    unit->Conditions().auraCountdown = 30;
    unit->Stats().conditionFlags = 4;
    // Two effects with different keys, one with a negative value, show that the list keeps its
    // order: key 12, added first, is the head again and key 40 the tail.
    ASSERT_NE(unit->TimedEffects().Add(TimedEffectData{24, 3, {}}, 20000, unit, nullptr, 12), nullptr);
    ASSERT_NE(unit->TimedEffects().Add(TimedEffectData{7, -1, {}}, 30000, unit, nullptr, 40), nullptr);
    const std::vector<uint8_t> first = Written([&](FILE* f) { return unit->GetSprite()->Save(f); });

    Unit* read = nullptr;
    ASSERT_EQ(Read(first, &read), SavedUnitResult::kBuilt);
    EXPECT_EQ(read->Bonus().defenceBonus, -2);
    EXPECT_EQ(read->Bonus().end, 9000);
    EXPECT_EQ(read->Special().invisible, 1);
    EXPECT_EQ(read->Boost().level, 2);
    EXPECT_EQ(read->Boost().end, 180000);
    EXPECT_EQ(read->Conditions().auraCountdown, 30);
    ASSERT_EQ(read->TimedEffects().Count(), 2);
    EXPECT_EQ(read->TimedEffects().Head()->key, 12);
    EXPECT_EQ(read->TimedEffects().Tail()->key, 40);
    EXPECT_EQ(Written([&](FILE* f) { return read->GetSprite()->Save(f); }), first);
}

// An idle act is not resumed: action and frame both go back to standing, frame 0, instead of
// leaving frame 3 on another action. Waiting is more than a flag, so the unit must also have the
// wait action and be on the object manager's waiting list.
TEST_F(UnitSpriteSaveTest, AnIdleActComesBackStandingAndAWaitingUnitWaitsAgain) {
    auto [unit, sprite] = AddUnitSprite(0, 3, 3);
    sprite->action = kUnitActionIdleAct;
    sprite->frame = 3;
    unit->SetWaiting(true);
    Unit* read = nullptr;
    ASSERT_EQ(Read(Written([&](FILE* f) { return sprite->Save(f); }), &read), SavedUnitResult::kBuilt);
    EXPECT_EQ(read->GetSprite()->action, kUnitActionStand);
    EXPECT_EQ(read->GetSprite()->frame, 0);
    EXPECT_TRUE(read->IsWaiting());
    EXPECT_EQ(read->Action().kind, kActionWait);
    EXPECT_TRUE(mObjects.IsUnitWaiting(read));
    // Taken off the list by hand, because TearDown frees this unit and the list would otherwise
    // still refer to it.
    mObjects.RemoveWaitingUnit(read);
}

// Saving writes a dying unit like any other; it is the reader that leaves it out. It has a result
// of its own, so that a caller can tell it from a damaged file.
TEST_F(UnitSpriteSaveTest, ADyingUnitIsReadButNotBuilt) {
    auto [unit, sprite] = AddUnitSprite(0, 3, 3);
    (void)unit;
    sprite->action = kUnitActionDie;
    Unit* read = nullptr;
    EXPECT_EQ(Read(Written([&](FILE* f) { return sprite->Save(f); }), &read), SavedUnitResult::kSkippedDying);
    EXPECT_EQ(read, nullptr);
}

TEST_F(UnitSpriteSaveTest, WalkingLivestockIsSavedStanding) {
    // Has to come before AddUnitSprite, which copies the type's code into the new sprite. The
    // ASSERT below makes sure that the code and owner 6 really give livestock, since the rest
    // would otherwise test nothing.
    gUnitTypes[kWalker1].code = MakeSpriteCode("ACSH");
    auto [unit, sprite] = AddUnitSprite(6, 4, 4);
    ASSERT_TRUE(unit->IsLivestock());
    sprite->action = kUnitActionWalk;
    sprite->frame = 5;
    const std::vector<uint8_t> bytes = Written([&](FILE* f) { return sprite->Save(f); });
    // In the sprite body the action is at 140 and the frame at 132. The frame is reset together
    // with the action, so walking frame 5 is not saved for a standing animal.
    EXPECT_EQ(LoadI32(bytes.data() + 8 + 140), kUnitActionStand);
    EXPECT_EQ(LoadI32(bytes.data() + 8 + 132), 0);
}

TEST_F(UnitSpriteSaveTest, DamagedChunksBuildNothing) {
    auto [unit, sprite] = AddUnitSprite(0, 3, 3);
    (void)unit;
    const std::vector<uint8_t> good = Written([&](FILE* f) { return sprite->Save(f); });
    // Start of the unit's record: the sprite chunk of 224 bytes, then the eight bytes of the unit
    // chunk's own head. Patches in the sprite body count from 8 instead.
    const size_t record = 224 + 8;
    const struct {
        const char* what;
        size_t offset;
        std::vector<uint8_t> bytes;
    } patches[] = {
        {"sprite length", 4, {225, 0, 0, 0}},
        {"player 7", 8 + 4, {7, 0, 0, 0}},
        {"facing 8", 8 + 136, {8, 0, 0, 0}},
        {"last step past the keyframes", 8 + 168, {45, 0, 0, 0}},
        {"unknown code", 8, {'Z', 'Z', 'Z', 'Z'}},
        {"off the map", 8 + 8, {0, 0x40, 0, 0}},
        {"unit tag", 224, {'S', 'D', 'A', 'B'}},
        {"unit length", 228, {0x41, 1, 0, 0}},
        {"carried count 9", record + 302, {9, 0}},
        {"carried count -1", record + 302, {0xFF, 0xFF}},
        {"sprite action kind", record + 196, {7}},
        {"pending cast of spell 85", record + 52, {1, 0, 85, 0}},
        {"running boost of level 3", record + 105, {1, 3}},
        {"retinue index 8", record + 101, {1, 8, 0}},
        {"queue tag", 224 + 320, {'S', 'D', 'O', 'X'}},
    };
    // Each patch goes into a fresh copy of the good bytes, so one damaged value alone has to cause
    // the refusal. Most lie just past a limit: length 225 for 224, facing 8 for 0 to 7, boost
    // level 3 where 2 is accepted. The position patch gives pixel 16384 on a map 640 wide. Where a
    // value belongs to a state, the patch sets the state's flag too, so that the value counts.
    for (const auto& patch : patches) {
        std::vector<uint8_t> bytes = good;
        std::copy(patch.bytes.begin(), patch.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(patch.offset));
        Unit* read = nullptr;
        EXPECT_EQ(Read(bytes, &read), SavedUnitResult::kDamaged) << patch.what;
        EXPECT_EQ(read, nullptr) << patch.what;
    }
    // The cuts fall inside the sprite chunk, exactly between the two chunks, inside the unit
    // chunk, and one byte before the end, in the order queue. All leave the first eight bytes
    // whole, so it is ReadSavedUnit that has to notice.
    for (size_t cut : {size_t{100}, size_t{224}, size_t{224 + 200}, good.size() - 1}) {
        Unit* read = nullptr;
        EXPECT_EQ(Read(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)), &read),
                  SavedUnitResult::kDamaged)
            << cut;
    }
}

// The unit belongs to player 3, but the record gives 6 as its player; the real side is found only
// in the statistics, at 128 of the body. That is why Stats().side is set here.
TEST_F(UnitSpriteSaveTest, TheScenarioRecordNamesTheNeutralCreatorAndTheStatistics) {
    auto [unit, sprite] = AddUnitSprite(3, 2, 9);
    unit->Stats().side = 3;
    // The result of WriteRecord is not used, so the lambda returns true to satisfy Written, and
    // the size check below takes over the job of noticing a short record.
    const std::vector<uint8_t> bytes = Written([&](FILE* f) {
        sprite->WriteRecord(f);
        return true;
    });
    ASSERT_EQ(bytes.size(), 140u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "ARMH");
    EXPECT_EQ(LoadU32(bytes.data() + 4), 140u);
    EXPECT_EQ(LoadU32(bytes.data() + 8), sprite->code);
    // The body starts like the saved sprite's: code, player, then the pixel position of the tile's
    // middle, here (80, 228) for tile (2, 9).
    EXPECT_EQ(LoadU32(bytes.data() + 12), 6u);
    EXPECT_EQ(LoadI32(bytes.data() + 16), 2 * 32 + 16);
    EXPECT_EQ(LoadI32(bytes.data() + 20), 9 * 24 + 12);
    EXPECT_EQ(LoadI16(bytes.data() + 8 + 128), 3);
}

}  // namespace
