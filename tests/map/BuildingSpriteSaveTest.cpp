// A building as the saved-game reader meets it: "SDSB" with its looping effects and fires, then
// "SDAB" with the orders, read back into a new sprite and building that write the same bytes; a
// garrisoned tower keeps its crew; damaged chunks build nothing. Also the scene's clearing of a
// building on the map's last row, where its fires share its row.

#include "tests/map/MapFixture.h"

#include "engine/core/LittleEndian.h"
#include "map/BuildingSprite.h"
#include "map/TimedAnimationSprite.h"
#include "map/UnitSoundEvents.h"
#include "rules/BuildingType.h"
#include "scenario/SavedGameBuildings.h"
#include "world/Building.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace maptest {
namespace {

constexpr int32_t kMapSize = 32;
constexpr int32_t kTowerId = 2100;

// The size comes from the file position after Save, so the vector covers exactly what the sprite
// wrote. Sprite, effects, fires, building and orders all arrive through this one call.
std::vector<uint8_t> Written(MapSprite& sprite) {
    FILE* file = std::tmpfile();
    EXPECT_TRUE(sprite.Save(file));
    std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(file)));
    std::rewind(file);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    return bytes;
}

// Counts what is filed in the row lists of the 32 rows, buildings and fires alike. The tests
// compare the count before and after a read to see whether a refused file left a sprite behind.
int32_t SpritesInScene() {
    int32_t count = 0;
    for (int32_t row = 0; row < kMapSize; ++row) {
        for (MapSprite* s = gScene->RowHead(row); s != nullptr; s = s->GetNextInRow()) ++count;
    }
    return count;
}

class BuildingSpriteSaveTest : public MapFixture {
protected:
    // The type table is global, so it is cleared before the two types are entered. Both types
    // share footprint and hit points and differ only in code.
    void SetUp() override {
        MapFixture::SetUp();
        BuildMap(kMapSize, kMapSize);
        std::memset(gBuildingTypes, 0, sizeof gBuildingTypes);
        const char* codes[2] = {"BWT0", "BKP0"};
        for (int16_t i = 0; i < 2; ++i) {
            BuildingType& type = gBuildingTypes[i];
            type.code = MakeSpriteCode(codes[i]);
            type.footprintWidth = 2;
            type.footprintHeight = 2;
            type.hitPoints = 400;
            type.effectOffsets[0] = FacingPoint{-10, -20};
            type.effectOffsets[1] = FacingPoint{0, -30};
            type.effectOffsets[2] = FacingPoint{10, -5};
        }
        gBuildingTypeCount = 2;
        // Fires report their sound to this sink, so it gets a function that does nothing.
        gUnitSoundEventSink = [](MapSprite*, int32_t, int16_t) {};
        SetGameTime(5000);
    }

    // Order matters here. Buildings that were read back are freed while the map fixture still
    // stands. The placed ones go only after its teardown, because the sprites in the scene were
    // given pointers to them.
    void TearDown() override {
        for (Building* building : mRead) FreeSavedBuilding(building);
        MapFixture::TearDown();
        mBuildings.clear();
        gUnitSoundEventSink = nullptr;
        std::memset(gBuildingTypes, 0, sizeof gBuildingTypes);
        gBuildingTypeCount = 0;
    }

    // A building of the code with its sprite filed at the tile; the scene owns the sprite.
    std::pair<Building*, BuildingSprite*> Place(const char* code, int16_t owner, int32_t x, int32_t y, int32_t id) {
        // The last argument is the serial. A sprite placed with -1 still saves a serial the reader
        // accepts, although -1 itself is refused in a file, so the sprite must have taken one of
        // its own.
        auto* sprite = new BuildingSprite(MakeSpriteCode(code), 0, 0, 0, -1);
        BuildingStats stats{};
        stats.hitPoints = 150;
        stats.maxHitPoints = 400;
        // The building is given its sprite here, and the sprite is given its building in
        // PlaceAtTile, so the sprite has to exist first. The vector holds unique_ptrs, so adding a
        // second building leaves the pointer to the first one valid.
        mBuildings.push_back(std::make_unique<Building>(stats, owner, sprite, id));
        sprite->PlaceAtTile(x, y, mBuildings.back().get());
        return {mBuildings.back().get(), sprite};
    }

    // A tower of player 2 with two units inside, two fires, a looping effect and a queued product.
    std::pair<Building*, BuildingSprite*> GarrisonedTower() {
        auto [tower, sprite] = Place("BWT0", 2, 12, 9, kTowerId);
        // The ids are written straight into the slots, so the crew number has to be set by hand to
        // agree with them. A later test sets it to 0 to make the two disagree.
        tower->Garrison()[0] = 17;
        tower->Garrison()[1] = 18;
        tower->Crew() = 2;
        sprite->AddEffectSprite(0);
        sprite->AddEffectSprite(1);
        auto* glow = new TimedAnimationSprite(MakeSpriteCode("ESPK"), 0, 0, 0, false, -1);
        glow->alwaysLit = 1;
        glow->pixelX = 300;
        glow->pixelY = 200;
        sprite->AttachChild(glow);
        // Remembered so that a test can detach the effect after saving and take over its
        // ownership.
        mChildren.push_back(glow);
        OrderNode product;
        product.kind = kOrderProduce;
        // The product is named by its sprite code, stored in the order's target id.
        product.targetId = static_cast<int32_t>(MakeSpriteCode("AHBX"));
        EXPECT_TRUE(tower->Orders().PushBack(product));
        return {tower, sprite};
    }

    // Reads the bytes of one building as the saved-game reader meets them; the file must end
    // right after the building's orders.
    SavedBuildingResult Read(const std::vector<uint8_t>& bytes, Building** built) {
        FILE* file = std::tmpfile();
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::rewind(file);
        uint8_t head[8] = {};
        SavedBuildingResult result = SavedBuildingResult::kDamaged;
        if (std::fread(head, 1, 8, file) == 8) result = ReadSavedBuilding(file, LoadU32(head + 4), built);
        if (result == SavedBuildingResult::kBuilt) {
            // Stopping at the exact end shows that the reader neither left bytes of the orders nor
            // ran past them, which would upset whatever follows in a full save.
            EXPECT_EQ(std::ftell(file), static_cast<long>(bytes.size()));
            // TearDown frees what is collected here, so a test must not free a building it has
            // read.
            mRead.push_back(*built);
        }
        std::fclose(file);
        return result;
    }

    std::vector<std::unique_ptr<Building>> mBuildings;
    std::vector<Building*> mRead;
    // Looping effects attached to sprites the scene frees; the sprites do not free them.
    std::vector<std::unique_ptr<MapSprite>> mOwnedChildren;
    std::vector<MapSprite*> mChildren;
};

TEST_F(BuildingSpriteSaveTest, AGarrisonedTowerComesBackWithItsCrewFiresAndOrdersAndWritesTheSameBytes) {
    auto [tower, sprite] = GarrisonedTower();
    // Saved before the effects are detached, or the "SDIE" chunk would be absent from the bytes.
    const std::vector<uint8_t> first = Written(*sprite);
    for (MapSprite* child : mChildren) {
        ASSERT_TRUE(sprite->DetachChild(child));
        mOwnedChildren.emplace_back(child);
    }
    // The offsets add up from the chunk sizes: 8 + 204 bytes of sprite make 212, the effect's 28
    // make 240, two fires of 20 make 260 and 280, and the building's 248 make 528, where the
    // orders begin.
    const std::pair<size_t, const char*> tags[] = {{0, "SDSB"}, {212, "SDIE"}, {240, "SBFR"},
                                                   {260, "SBFR"}, {280, "SDAB"}, {528, "SDOQ"}};
    for (const auto& [at, tag] : tags) {
        ASSERT_LT(at + 4, first.size());
        EXPECT_EQ(std::string(first.begin() + static_cast<std::ptrdiff_t>(at), first.begin() + static_cast<std::ptrdiff_t>(at + 4)), tag) << at;
    }

    Building* read = nullptr;
    ASSERT_EQ(Read(first, &read), SavedBuildingResult::kBuilt);
    ASSERT_NE(read, nullptr);
    auto* readSprite = static_cast<BuildingSprite*>(read->GetSprite());
    ASSERT_NE(readSprite, nullptr);
    EXPECT_EQ(readSprite->GetOwner(), read);
    EXPECT_EQ(read->GetId(), kTowerId);
    EXPECT_EQ(read->GetOwner(), 2);
    EXPECT_EQ(read->GetHitPoints(), 150);
    EXPECT_EQ(readSprite->tileX, 12);
    EXPECT_EQ(readSprite->tileY, 9);
    EXPECT_EQ(read->GetCrew(), 2) << "a garrisoned tower keeps its crew";
    EXPECT_EQ(read->Garrison()[0], 17);
    EXPECT_EQ(read->Garrison()[1], 18);
    // A slot without a unit holds -1, not 0.
    EXPECT_EQ(read->Garrison()[2], -1);
    EXPECT_EQ(read->Orders().Count(), 1);
    for (int32_t slot = 0; slot < 2; ++slot) {
        ASSERT_NE(readSprite->EffectSprite(slot), nullptr) << slot;
        // The fire codes are compared with those of the first sprite, which is still in the scene.
        EXPECT_EQ(readSprite->EffectSprite(slot)->code, sprite->EffectSprite(slot)->code) << slot;
        EXPECT_EQ(readSprite->EffectSprite(slot)->tileY, 10) << "filed one row below the building";
    }
    EXPECT_EQ(readSprite->EffectSprite(2), nullptr);
    ASSERT_NE(readSprite->children, nullptr);
    EXPECT_EQ(readSprite->children->pixelX, 300);
    EXPECT_EQ(static_cast<TimedAnimationSprite*>(readSprite->children)->alwaysLit, 1);

    // Equal bytes need equal serials too, since the sprite's serial is part of its body. A reader
    // that handed out a fresh one would fail here even with the rest restored.
    EXPECT_EQ(Written(*readSprite), first);
}

// Every field of the "SDSB" body holds a value of its own; the body encodes to these bytes (the
// serial aside) and a restore takes back the fields it restores, so a second sprite given the
// rest writes the same body.
TEST_F(BuildingSpriteSaveTest, TheSavedBodyHasFixedBytes) {
    // Numbers are stored low byte first: the frame 0x0102 stands at offset 16 as 02 01, and
    // visionReserved, -0x0E0F, at offset 32 as F1 F1. Because the bytes differ from field to
    // field, a swapped or shifted field shows up at its own offset.
    static constexpr uint8_t kGolden[kSavedBuildingSpriteSize] = {
        0x42, 0x4B, 0x50, 0x30, 0x04, 0x00, 0x00, 0x00, 0x90, 0x01, 0x00, 0x00, 0xE4, 0x00, 0x00, 0x00,
        0x02, 0x01, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x0C, 0x0B, 0x0D, 0x00,
        0xF1, 0xF1, 0x11, 0x10, 0x13, 0x12, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x90, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x96, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF,
        0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00, 0x15, 0x14, 0x19, 0x18, 0x17, 0x16, 0x01, 0x00, 0x1B, 0x1A,
        0x1D, 0x1C, 0x1F, 0x1E, 0x01, 0x00, 0x21, 0x20, 0x25, 0x24, 0x23, 0x22, 0x29, 0x28, 0x27, 0x26,
        0xFF, 0xFF, 0xFF, 0xFF, 0x08, 0x00, 0x00, 0x00, 0x2A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x01, 0x01, 0x04, 0x03, 0x08, 0x07, 0x06, 0x05, 0x0A, 0x09, 0x00, 0x00,
    };
    // Holds the fields the test sets by hand on both sprites. The second sprite gets them after
    // its restore, so the final comparison does not depend on the restore bringing them back.
    const auto fill = [](BuildingSprite& s) {
        s.frame = 0x0102;
        s.hiddenWithParent = 1;
        s.seen = 1;
        s.flashEffect = 0x0304;
        s.flashEnd = 0x5060708;
        s.messageSerial = 0x090A;
    };
    auto [keep, sprite] = Place("BKP0", 4, 12, 9, 2101);
    fill(*sprite);
    sprite->facing = 5;
    sprite->action = 3;
    sprite->sight = 0x0B0C;
    sprite->visionFlag = 0x0D;
    sprite->visionReserved = -0x0E0F;
    sprite->visionValue = 0x1011;
    sprite->sightShape = 0x1213;
    sprite->animating = 1;
    sprite->frameCount = 0x1415;
    sprite->nextFrameTime = 0x16171819;
    sprite->collapsing = 1;
    sprite->centreTileX = 0x1A1B;
    sprite->centreTileY = 0x1C1D;
    sprite->crossFadeLevel = 0x1E1F;
    sprite->crossFadeOn = 1;
    sprite->crossFadeStep = 0x2021;
    sprite->fadeFromFrame = 0x22232425;
    sprite->fadeToFrame = 0x26272829;
    sprite->fadeFromAction = -1;
    sprite->fadeToAction = 8;
    sprite->fadeFlag = 0x2A;
    uint8_t expected[kSavedBuildingSpriteSize];
    std::memcpy(expected, kGolden, sizeof expected);
    // The serial depends on the sprites made earlier in the run, so the four bytes at offset 188
    // are patched in and cannot be fixed in the table.
    StoreI32(expected + 188, sprite->serial);
    uint8_t body[kSavedBuildingSpriteSize];
    sprite->EncodeSavedState(body);
    for (size_t i = 0; i < sizeof body; ++i) EXPECT_EQ(body[i], expected[i]) << "byte " << i;
    // The values above must also lie in the ranges the check accepts: facing 5, action 3, and fade
    // actions of -1 and 8.
    ASSERT_TRUE(IsValidSavedBuildingSprite(expected));
    const SavedBuildingSprite saved = DecodeSavedBuildingSprite(expected);
    EXPECT_EQ(saved.code, sprite->code);
    EXPECT_EQ(saved.player, 4);
    EXPECT_EQ(saved.pixelX, sprite->pixelX);
    EXPECT_EQ(saved.pixelY, sprite->pixelY);
    EXPECT_EQ(saved.stats.hitPoints, 150);
    EXPECT_EQ(saved.serial, sprite->serial);

    auto [other, restored] = Place("BKP0", 4, 20, 20, 2102);
    (void)keep;
    (void)other;
    // The second sprite stands at tile 20, 20, so its position is copied over by hand. It also
    // keeps its own serial, which the expected bytes take on before the restore.
    restored->pixelX = sprite->pixelX;
    restored->pixelY = sprite->pixelY;
    StoreI32(expected + 188, restored->serial);
    restored->RestoreSavedState(expected);
    // The saved frame was 0x0102, so a 0 here shows that the restore did not take it over.
    EXPECT_EQ(restored->frame, 0) << "the cycle starts again";
    fill(*restored);
    restored->EncodeSavedState(body);
    EXPECT_EQ(std::memcmp(body, expected, sizeof body), 0);
}

TEST_F(BuildingSpriteSaveTest, ACrewWordThatDisagreesWithTheGarrisonIsCountedFromTheIds) {
    auto [tower, sprite] = GarrisonedTower();
    // The garrison still holds units 17 and 18, so the saved word says 0 while the ids say 2. The
    // reader has to believe the ids.
    tower->Crew() = 0;
    const std::vector<uint8_t> bytes = Written(*sprite);
    for (MapSprite* child : mChildren) {
        ASSERT_TRUE(sprite->DetachChild(child));
        mOwnedChildren.emplace_back(child);
    }
    Building* read = nullptr;
    ASSERT_EQ(Read(bytes, &read), SavedBuildingResult::kBuilt);
    EXPECT_EQ(read->GetCrew(), 2);
}

TEST_F(BuildingSpriteSaveTest, DamagedChunksBuildNothing) {
    auto [keep, sprite] = Place("BKP0", 1, 6, 6, 1100);
    (void)keep;
    sprite->AddEffectSprite(0);
    const std::vector<uint8_t> good = Written(*sprite);
    // The building's fields start behind the sprite chunk (212), one fire (20) and the building's
    // own tag and length (8), at 240. The orders start at 212 + 20 + 248 = 480. These sums hold
    // only because this building has exactly one fire and no looping effect.
    const size_t record = 212 + 20 + 8;
    const size_t orders = 212 + 20 + 248;
    const struct {
        const char* what;
        size_t offset;
        std::vector<uint8_t> bytes;
    } patches[] = {
        {"sprite length", 4, {213, 0, 0, 0}},
        {"unknown code", 8, {'B', 'Z', 'Z', 'Z'}},
        {"off the map", 8 + 8, {0, 0x40, 0, 0}},
        {"player 7", 8 + 4, {7, 0, 0, 0}},
        {"fire slot 3", 212 + 8, {3, 0, 0, 0}},
        {"sprite serial -1", 8 + 188, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"fire serial -1", 212 + 16, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"building tag", 212 + 20, {'S', 'D', 'A', 'A'}},
        {"building length", 212 + 20 + 4, {249, 0, 0, 0}},
        {"owner 7", record + 4, {7, 0}},
        {"crew 9", record + 184, {9, 0}},
        {"a flag of 2", record + 16, {2}},
        {"a running repair of no span", record + 24, {1}},
        {"orders tag", orders, {'S', 'D', 'O', 'X'}},
    };
    // The first building and its fire are already filed, so the count is compared with this number
    // and not with 0. The orders tag is the telling case: sprite, fire and building fields have
    // been passed by then, and nothing of them may stay in the scene.
    const int32_t filed = SpritesInScene();
    for (const auto& patch : patches) {
        std::vector<uint8_t> bytes = good;
        // Each patch works on a fresh copy and keeps the file's length, so a refusal comes from
        // the changed value. "Off the map", for example, writes a pixel x of 0x4000, or 16384, on
        // a map of 32 tiles.
        std::copy(patch.bytes.begin(), patch.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(patch.offset));
        Building* read = nullptr;
        EXPECT_EQ(Read(bytes, &read), SavedBuildingResult::kDamaged) << patch.what;
        EXPECT_EQ(read, nullptr) << patch.what;
        EXPECT_EQ(SpritesInScene(), filed) << patch.what;
    }
    // A quest flagged without its record runs short, as does any cut.
    std::vector<uint8_t> quest = good;
    quest[record + 69] = 1;
    Building* read = nullptr;
    EXPECT_EQ(Read(quest, &read), SavedBuildingResult::kDamaged);
    // The cuts fall inside the sprite's body, right behind the sprite chunk, right behind the
    // fire, inside the building's fields at 340, and one byte before the end.
    for (size_t cut : {size_t{100}, size_t{212}, size_t{212 + 20}, record + 100, good.size() - 1}) {
        EXPECT_EQ(Read(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)), &read),
                  SavedBuildingResult::kDamaged)
            << cut;
        EXPECT_EQ(SpritesInScene(), filed) << cut;
    }
}

TEST_F(BuildingSpriteSaveTest, TheSceneFreesABuildingOnTheLastRowAndItsFiresOnce) {
    // Row 31 has no row below it, while the second building's fires go to row 5 as usual. The
    // clearing so meets both layouts: fires in the building's own row and fires in a later one.
    auto [low, lowSprite] = Place("BKP0", 1, 8, kMapSize - 1, 1100);
    auto [high, highSprite] = Place("BKP0", 1, 20, 4, 1101);
    (void)low;
    (void)high;
    for (int32_t slot = 0; slot < kBuildingFireSlots; ++slot) {
        lowSprite->AddEffectSprite(slot);
        highSprite->AddEffectSprite(slot);
    }
    // The fires of the last row's building are filed in its own row, ahead of it.
    ASSERT_EQ(lowSprite->EffectSprite(0)->tileY, kMapSize - 1);
    EXPECT_NE(gScene->RowHead(kMapSize - 1), lowSprite);
    // Two buildings with three fires each.
    EXPECT_EQ(SpritesInScene(), 8);
    gScene->DeleteAllSprites();
    EXPECT_EQ(SpritesInScene(), 0);
}

}  // namespace
}  // namespace maptest
