// The object chunks of a scenario: every record read back into objects and written again byte for
// byte, the checks that fail a damaged record before anything is made, the side and type rows, the
// template's neutral buildings, and quarter turns that keep terrain and objects together.

#include "tests/map/MapFixture.h"

#include "ai/world/SectorMap.h"
#include "engine/core/LittleEndian.h"
#include "map/BuildingSprite.h"
#include "map/FeatureSprite.h"
#include "map/UnitSprite.h"
#include "net/GameMessageDispatch.h"
#include "net/NetSession.h"
#include "net/ObjectCreation.h"
#include "rules/BuildingStats.h"
#include "rules/SideRecord.h"
#include "rules/UnitStats.h"
#include "scenario/GameMode.h"
#include "scenario/GameWorldState.h"
#include "world/Building.h"
#include "world/MapItem.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"
#include "world/Unit.h"

#include <cstring>
#include <vector>

namespace maptest {
namespace {

// Feeds hand-built chunk bodies through ApplyScenarioChunk and looks for the result in the object
// manager, the scene, the path grid and the global side and type tables. The fixture owns the
// manager and the grid behind gObjects and gPathGrid, so BuildWorld has to run before a test
// applies its first chunk. Unit and building records only queue a creation, and their objects
// appear after FlushPendingCreations; an item pile read in the editor is there at once.
// WrittenBody goes the other way, from a sprite back to bytes that can be compared with the body
// that was read.
constexpr uint32_t kWalker = MakeSpriteCode("AWKR");
constexpr uint32_t kKeep = MakeSpriteCode("BKP1");

class MapObjectChunksTest : public MapFixture {
protected:
    // The type tables are globals shared with other tests, so slot 0 of each is blanked before its
    // few fields are set. The records built below name these two codes, and the case with AZZZ
    // relies on no row carrying that code.
    void SetUp() override {
        MapFixture::SetUp();
        gUnitTypes[0] = UnitType{};
        gUnitTypes[0].code = kWalker;
        gUnitTypes[0].footprintWidth = 1;
        gUnitTypes[0].footprintHeight = 1;
        gUnitTypes[0].hitPoints = 10;
        gUnitTypeCount = 1;
        gBuildingTypes[0] = BuildingType{};
        gBuildingTypes[0].code = kKeep;
        gBuildingTypes[0].footprintWidth = 2;
        gBuildingTypes[0].footprintHeight = 2;
        gBuildingTypes[0].hitPoints = 50;
        gBuildingTypeCount = 1;
        for (SideRecord& side : gSides) side.active = 1;
        // The editor's world: every player is run here and records are used as stored.
        gInGame = 0;
        gGameMode = kGameModeEditor;
        // The round-trip test expects a count of zero at its end, so messages dropped by earlier
        // tests must not be included.
        ResetDroppedMessageCount();
    }
    // The order matters. Objects go first, while the manager and the scene can still take them off
    // their lists; each global is cleared before its owner is reset; and the grid, which was
    // created on the map, goes before the base fixture is torn down.
    void TearDown() override {
        FreeObjects();
        // A creation's free-cell search built the sector map on this grid; it goes before the grid.
        delete gSectorMap;
        gSectorMap = nullptr;
        gPathGrid = nullptr;
        mGrid.reset();
        gObjects = nullptr;
        mObjects.reset();
        MapFixture::TearDown();
    }

    // The map comes first because the grid is created on it with the same size in tiles. A failed
    // ASSERT leaves only this helper: the failure is recorded, but the calling test carries on
    // with gPathGrid not set.
    void BuildWorld(int32_t width, int32_t height) {
        BuildMap(width, height);
        mObjects = std::make_unique<ObjectManager>();
        gObjects = mObjects.get();
        mGrid = std::make_unique<PathGrid>();
        ASSERT_TRUE(mGrid->Create(mMap.get(), width, height));
        gPathGrid = mGrid.get();
    }

    // Takes the head of each player's list until the list is empty, so RemoveFromPlayerList is
    // what lets the loop end. The sprite pointer is fetched before Destroy because the object
    // can't be asked for it afterwards, and the sprite is deleted last. Without a BuildWorld there
    // is nothing to free.
    void FreeObjects() {
        if (!mObjects) return;
        for (int p = 0; p < kSideCount; ++p) {
            while (GameObject* object = mObjects->FirstObjectOf(p)) {
                MapSprite* sprite = object->GetSprite();
                // The scene must drop its pointer before the sprite is deleted below, or it would
                // keep one to freed memory.
                if (sprite != nullptr && mScene) mScene->ForgetSprite(sprite);
                mObjects->RemoveFromPlayerList(object);
                mObjects->UnregisterId(object->GetId());
                object->Destroy(kDestroyFree);
                delete sprite;
            }
        }
    }

    int32_t ObjectCount(int player) const {
        int32_t count = 0;
        for (GameObject* o = mObjects->FirstObjectOf(player); o != nullptr; o = o->GetNextOfPlayer()) ++count;
        return count;
    }

    // Builds a 132-byte body: type code at 0, controller at 4, pixel position at 8 and 12, encoded
    // stats from 16. A tile is 32 x 24 pixels and the added half tile gives its centre, so tile
    // (10, 12) is stored as (336, 300).
    static std::vector<uint8_t> UnitRecord(int32_t tileX, int32_t tileY, int16_t owner, int32_t controller = 6) {
        std::vector<uint8_t> body(132, 0);
        UnitStats stats{};
        EXPECT_TRUE(InitUnitStats(owner, kWalker, stats));
        stats.side = owner;
        StoreU32(body.data(), kWalker);
        StoreI32(body.data() + 4, controller);
        StoreI32(body.data() + 8, tileX * 32 + 16);
        StoreI32(body.data() + 12, tileY * 24 + 12);
        EncodeUnitStats(stats, body.data() + 16);
        return body;
    }
    // As long as a unit's body but laid out differently: the position is at 16 and 20 and the
    // stats start at 24. Bytes 4 to 15 stay zero.
    static std::vector<uint8_t> BuildingRecord(int32_t tileX, int32_t tileY, int16_t owner) {
        std::vector<uint8_t> body(132, 0);
        BuildingStats stats{};
        EXPECT_TRUE(InitBuildingStats(owner, kKeep, stats));
        stats.side = owner;
        StoreU32(body.data(), kKeep);
        StoreI32(body.data() + 16, tileX * 32 + 16);
        StoreI32(body.data() + 20, tileY * 24 + 12);
        EncodeBuildingStats(stats, body.data() + 24);
        return body;
    }
    // The position is stored twice, as pixels at 16 and 20 and as tiles at 684 and 688, with the
    // entry count at 680. The type code stays zero, so a test that needs one stores it itself.
    static std::vector<uint8_t> ItemRecord(int32_t tileX, int32_t tileY, int16_t count) {
        std::vector<uint8_t> body(696, 0);
        StoreI32(body.data() + 16, tileX * 32 + 16);
        StoreI32(body.data() + 20, tileY * 24 + 12);
        StoreI16(body.data() + 24 + 656, count);
        StoreI32(body.data() + 24 + 660, tileX);
        StoreI32(body.data() + 24 + 664, tileY);
        return body;
    }
    // The temporary file starts empty, so the position after writing is the record's length. The
    // first 8 bytes stand before the body and are cut off; for a record shorter than that, min
    // keeps the range valid and the result is empty.
    static std::vector<uint8_t> WrittenBody(MapSprite& sprite) {
        FILE* file = std::tmpfile();
        sprite.WriteRecord(file);
        std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(file)));
        std::rewind(file);
        EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
        std::fclose(file);
        return std::vector<uint8_t>(bytes.begin() + std::min<size_t>(8, bytes.size()), bytes.end());
    }
    // Returns 0 when the chunk was taken and -1 when it was refused. The defaults mean no quarter
    // turns and an ordinary scenario, not a template.
    int32_t Apply(const char* tag, const std::vector<uint8_t>& body, int16_t turns = 0, bool templ = false) {
        return mMap->ApplyScenarioChunk(tag, body.data(), body.size(), turns, templ);
    }

    std::unique_ptr<ObjectManager> mObjects;
    std::unique_ptr<PathGrid> mGrid;
};

TEST_F(MapObjectChunksTest, UnitAndBuildingRecordsComeBackAsObjectsAndWriteTheSameBytes) {
    BuildWorld(64, 64);
    const std::vector<uint8_t> unit = UnitRecord(10, 12, 2);
    const std::vector<uint8_t> building = BuildingRecord(30, 20, 4);
    ASSERT_EQ(Apply("ARMH", unit), 0);
    ASSERT_EQ(Apply("BLDH", building), 0);
    // Creations wait for the next flush, like every machine's.
    EXPECT_EQ(ObjectCount(2), 0);
    FlushPendingCreations();
    ASSERT_EQ(ObjectCount(2), 1);
    ASSERT_EQ(ObjectCount(4), 1);
    GameObject* madeUnit = mObjects->FirstObjectOf(2);
    GameObject* madeBuilding = mObjects->FirstObjectOf(4);
    // Ids are handed out in one block per player, so dividing by the block size gives the owner
    // back.
    EXPECT_EQ(madeUnit->GetId() / kIdsPerPlayer, 2);
    EXPECT_EQ(madeBuilding->GetId() / kIdsPerPlayer, 4);
    EXPECT_EQ(madeUnit->GetSprite()->pixelX, 10 * 32 + 16);
    EXPECT_EQ(madeBuilding->GetSprite()->pixelY, 20 * 24 + 12);
    EXPECT_EQ(WrittenBody(*madeUnit->GetSprite()), unit);
    // The building rebuilds its rally cell (stats bytes 102-105, none yet); the rest is as read,
    // and a second trip through the reader writes the same bytes again.
    std::vector<uint8_t> written = WrittenBody(*madeBuilding->GetSprite());
    // The loop below indexes both vectors with one counter, so unequal lengths have to stop the
    // test here.
    ASSERT_EQ(written.size(), building.size());
    for (size_t i = 0; i < written.size(); ++i) {
        // The stats start at record byte 24, so their bytes 102 to 105 are record bytes 126 to
        // 129, the only ones left out.
        if (i < 24 + 102 || i >= 24 + 106) {
            EXPECT_EQ(written[i], building[i]) << "byte " << i;
        }
    }
    // Starting from the written bytes, the rally cell is already in its rebuilt form and the
    // second comparison can cover the whole body. Moving x from tile 30 to tile 40 keeps the new
    // building off the first one's ground.
    std::vector<uint8_t> moved = written;
    StoreI32(moved.data() + 16, 40 * 32 + 16);
    ASSERT_EQ(Apply("BLDH", moved), 0);
    FlushPendingCreations();
    ASSERT_EQ(ObjectCount(4), 2);
    GameObject* second = mObjects->FirstObjectOf(4);
    // Makes no assumption about the list's order: whichever of the two isn't the first building is
    // the new one.
    if (second == madeBuilding) second = second->GetNextOfPlayer();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(WrittenBody(*second->GetSprite()), moved);
    EXPECT_EQ(DroppedMessageCount(), 0);
}

// Each of the field cases changes a single value in a copy of a good record, so a refusal can come
// only from that value. The map's sides differ on purpose: row 64 is off the map, but would pass
// if height were checked against the width of 128.
TEST_F(MapObjectChunksTest, ADamagedRecordFailsWholeAndMakesNothing) {
    BuildWorld(128, 64);
    struct Case {
        const char* tag;
        std::vector<uint8_t> body;
        const char* what;
    };
    std::vector<Case> cases;
    // The body is taken by value, so the good record stays undamaged for the next case and for the
    // checks at the end.
    auto withI16 = [](std::vector<uint8_t> body, size_t at, int16_t value) {
        StoreI16(body.data() + at, value);
        return body;
    };
    auto withI32 = [](std::vector<uint8_t> body, size_t at, int32_t value) {
        StoreI32(body.data() + at, value);
        return body;
    };
    const std::vector<uint8_t> unit = UnitRecord(5, 5, 1);
    const std::vector<uint8_t> building = BuildingRecord(5, 5, 1);
    const std::vector<uint8_t> item = ItemRecord(5, 5, 2);
    // The owner is part of the stats: byte 128 here is 16 + 112, and byte 80 of a building is 24 +
    // 56.
    cases.push_back({"ARMH", withI16(unit, 128, 7), "owner 7"});
    cases.push_back({"ARMH", withI16(unit, 128, -1), "owner -1"});
    cases.push_back({"ARMH", withI32(unit, 4, 9), "controller 9"});
    // The limit is exclusive: column 127 ends at pixel 4095, so 128 * 32 = 4096 is the first x
    // that must fail.
    cases.push_back({"ARMH", withI32(unit, 8, 128 * 32), "x past a 128-wide map"});
    cases.push_back({"ARMH", withI32(unit, 12, 64 * 24), "y past a 64-high map"});
    cases.push_back({"ARMH", withI32(unit, 0, MakeSpriteCode("AZZZ")), "no such unit type"});
    cases.push_back({"BLDH", withI16(building, 80, 12), "owner 12"});
    cases.push_back({"BLDH", withI32(building, 20, -5), "negative y"});
    cases.push_back({"ITMH", withI16(item, 24 + 656, 5), "five entries"});
    cases.push_back({"ITMH", withI16(item, 24 + 656, -1), "negative count"});
    cases.push_back({"ITMH", withI32(item, 24 + 660, 128), "item tile x off the map"});
    cases.push_back({"ITMH", withI32(item, 24 + 664, -1), "item tile y off the map"});
    std::vector<uint8_t> feature(24, 0);
    cases.push_back({"FTRH", withI32(feature, 16, 200 * 32), "feature off the map"});
    cases.push_back({"ARMH", std::vector<uint8_t>(unit.begin(), unit.end() - 1), "short unit"});
    cases.push_back({"BLDH", std::vector<uint8_t>(131, 0), "short building"});
    cases.push_back({"SIDH", std::vector<uint8_t>(223, 0), "short sides"});
    cases.push_back({"GAMH", std::vector<uint8_t>(300, 0), "short unit type"});
    // Two layers of 12-byte blocks, 13 x 7 in each, make 2184 bytes; this body is one byte short.
    cases.push_back({"MAPH", std::vector<uint8_t>(2 * 12 * 13 * 7 - 1, 0), "short blocks"});
    for (const Case& c : cases) {
        EXPECT_FALSE(mMap->IsValidScenarioChunk(c.tag, c.body.data(), c.body.size())) << c.what;
        EXPECT_EQ(Apply(c.tag, c.body), -1) << c.what;
    }
    // Without the flush, the counts below would be zero even if a damaged unit or building had
    // been accepted and queued.
    FlushPendingCreations();
    for (int p = 0; p < kSideCount; ++p) EXPECT_EQ(ObjectCount(p), 0) << p;
    // The good records all stand on tile (5, 5), so a sprite left behind in the scene would show
    // here even if no player's list held it.
    EXPECT_EQ(mScene->SpriteAtTile(5, 5), nullptr);
    // The same records undamaged pass, and the block chunk of a 128 x 64 map holds 13 x 7 blocks.
    EXPECT_TRUE(mMap->IsValidScenarioChunk("ARMH", unit.data(), unit.size()));
    EXPECT_TRUE(mMap->IsValidScenarioChunk("ITMH", item.data(), item.size()));
    EXPECT_EQ(mMap->ScenarioChunkBodySize("MAPH"), 2 * 12 * 91);
    EXPECT_EQ(mMap->ScenarioChunkBodySize("QQQQ"), -1);
}

// One buffer of side records is changed step by step and applied again, so each step depends on
// the bytes and on the side table left by the one before.
TEST_F(MapObjectChunksTest, SideRecordsAndCustomTypeRows) {
    BuildWorld(64, 64);
    std::vector<uint8_t> sides(224, 0);
    for (int i = 0; i < kSideCount; ++i) {
        // A side takes 32 bytes, 224 for all seven. The checks below read back the active flag
        // from 0, race from 2, computer level from 10, start cell from 12 and 16, and the first
        // resource from 24.
        uint8_t* record = sides.data() + 32 * i;
        record[0] = i < 3 ? 1 : 0;
        StoreI16(record + 2, static_cast<int16_t>(i));
        StoreI16(record + 4, static_cast<int16_t>(i));
        StoreI16(record + 10, i == 1 ? 9 : 3);
        StoreI32(record + 12, 10 + i);
        StoreI32(record + 16, 20 + i);
        StoreI16(record + 24, 500);
    }
    ASSERT_EQ(Apply("SIDH", sides), 0);
    // In the editor the whole record is taken; a computer level above 5 becomes 2, and the neutral
    // side always has colour 6.
    EXPECT_EQ(gSides[2].race, 2);
    EXPECT_EQ(gSides[4].active, 0);
    EXPECT_EQ(gSides[1].computerPlayerSetting, 2);
    EXPECT_EQ(gSides[0].computerPlayerSetting, 3);
    EXPECT_EQ(gSides[5].startX, 15);
    EXPECT_EQ(gSides[5].startY, 25);
    EXPECT_EQ(gSides[0].resources[0], 500);
    EXPECT_EQ(gSides[6].colour, 6);
    // In play only the start cells are taken.
    gInGame = 1;
    // Side 0 now holds race 8 and start x 40. The chunk is accepted, but only the 40 arrives; the
    // race stays 0 from the first pass.
    StoreI16(sides.data() + 2, 8);
    StoreI32(sides.data() + 12, 40);
    ASSERT_EQ(Apply("SIDH", sides), 0);
    EXPECT_EQ(gSides[0].race, 0);
    EXPECT_EQ(gSides[0].startX, 40);
    gInGame = 0;
    // An active side of race 9 or a start cell off the map is damage.
    StoreI16(sides.data() + 2, 9);
    EXPECT_EQ(Apply("SIDH", sides), -1);
    // The race is made valid again first, so the second refusal can come only from start y 64, one
    // row below the last row of this map.
    StoreI16(sides.data() + 2, 1);
    StoreI32(sides.data() + 16, 64);
    EXPECT_EQ(Apply("SIDH", sides), -1);

    // A custom unit row replaces the row of its code; a row of another code changes nothing.
    UnitType custom = gUnitTypes[0];
    custom.hitPoints = 77;
    std::vector<uint8_t> row(kUnitTypeRecordSize);
    EncodeUnitType(custom, row.data());
    ASSERT_EQ(Apply("GAMH", row), 0);
    EXPECT_EQ(gUnitTypes[0].hitPoints, 77);
    custom.code = MakeSpriteCode("AOTH");
    // A value other than 77, so that a row written into slot 0 despite its foreign code would be
    // noticed.
    custom.hitPoints = 5;
    EncodeUnitType(custom, row.data());
    ASSERT_EQ(Apply("GAMH", row), 0);
    EXPECT_EQ(gUnitTypes[0].hitPoints, 77);
    BuildingType building = gBuildingTypes[0];
    building.hitPoints = 900;
    std::vector<uint8_t> buildingRow(kBuildingTypeRecordSize);
    EncodeBuildingType(building, buildingRow.data());
    ASSERT_EQ(Apply("GBDH", buildingRow), 0);
    EXPECT_EQ(gBuildingTypes[0].hitPoints, 900);
    // The row's length and code are still right; the production count of 21 alone gets it refused.
    building.productionCount = 21;
    EncodeBuildingType(building, buildingRow.data());
    EXPECT_EQ(Apply("GBDH", buildingRow), -1);
}

TEST_F(MapObjectChunksTest, TemplateBuildingsBecomeNeutralTurnedAndBlockTheirGround) {
    BuildWorld(64, 64);
    // Owner 4 always survives as a neutral building; the tile turns about the 70-tile block grid.
    ASSERT_EQ(Apply("BLDH", BuildingRecord(20, 10, 4), 1, true), 0);
    FlushPendingCreations();
    EXPECT_EQ(ObjectCount(4), 0);
    ASSERT_EQ(ObjectCount(6), 1);
    int32_t tx = 0;
    int32_t ty = 0;
    const MapSprite* sprite = mObjects->FirstObjectOf(6)->GetSprite();
    Map::PixelToTile(sprite->pixelX, sprite->pixelY, &tx, &ty);
    // One turn sends (x, y) to (n - 1 - y, x), where n is the map's size rounded up to whole
    // ten-tile blocks. For 64 tiles n is 70, so (20, 10) lands on (59, 20).
    EXPECT_EQ(tx, 70 - 1 - 10);
    EXPECT_EQ(ty, 20);
    // Probes the corner of the blocked area. With the building on (59, 20), column 53 is the
    // leftmost one blocked and row 27 the last of the eight; column 52 in the same row must be
    // free.
    EXPECT_TRUE(mGrid->IsCellOccupied(tx - 6, ty + 7, 0, true, true, nullptr, nullptr))
        << "the 12 x 8 cells from (tx - 6, ty) are blocked";
    EXPECT_FALSE(mGrid->IsCellOccupied(tx - 7, ty + 7, 0, true, true, nullptr, nullptr));
    // Owner 2 keeps about half of its buildings over many rolls.
    SeedRandom(7);
    int kept = 0;
    // Forty buildings in eight columns 7 tiles apart and five rows 6 apart, from (2, 30) to (51,
    // 54), so all are on the map and none shares its tile with another.
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(Apply("BLDH", BuildingRecord(2 + (i % 8) * 7, 30 + (i / 8) * 6, 2), 0, true), 0);
    }
    FlushPendingCreations();
    // Leaves out the neutral building made in the first part of the test.
    kept = ObjectCount(6) - 1;
    EXPECT_EQ(ObjectCount(2), 0);
    // The bounds lie wide around the expected 20, so the test doesn't hang on one exact random
    // sequence but still fails if nearly all or nearly none are kept.
    EXPECT_GT(kept, 8);
    EXPECT_LT(kept, 32);
    // A building turned off the map is dropped: tile (5, 2) goes to (67, 5).
    const int32_t before = ObjectCount(6);
    // The answer is still 0: a building lost to a turn isn't damage, while a stored position off
    // the map is.
    ASSERT_EQ(Apply("BLDH", BuildingRecord(5, 2, 0), 1, true), 0);
    FlushPendingCreations();
    EXPECT_EQ(ObjectCount(6), before);
}

TEST_F(MapObjectChunksTest, AQuarterTurnKeepsTerrainAndObjectsTogether) {
    mTerrain.Piece(7).cells[0] = PieceCell{0, 2, 1, 0};
    AddSprite("FTRA", 1, 16, 16, 20);
    BuildWorld(256, 256);
    BuildSpriteSet({"FTRA"}, {});
    // Four turns of a tile come back to it wherever the turns stay on the map.
    for (const auto& start : {std::pair<int32_t, int32_t>{15, 35}, {200, 4}, {100, 100}}) {
        int32_t x = start.first;
        int32_t y = start.second;
        bool onMap = true;
        // TurnTile stands left of && so that it runs in every round; the other way round, a first
        // false would skip the remaining turns. On this 260-tile block grid (200, 4) goes to (255,
        // 200), (59, 255), (4, 59) and back.
        for (int t = 0; t < 4; ++t) onMap = mMap->TurnTile(&x, &y) && onMap;
        EXPECT_EQ(x, start.first);
        EXPECT_EQ(y, start.second);
        (void)onMap;
    }
    // A block of piece 7 under a feature: after one turn the feature still stands on piece 7.
    const int32_t columns = mMap->BlockColumns();
    const int32_t rows = mMap->BlockRows();
    std::vector<uint8_t> blocks(static_cast<size_t>(2 * 12 * columns * rows));
    for (int32_t layer = 0; layer < 2; ++layer) {
        for (int32_t by = 0; by < rows; ++by) {
            for (int32_t bx = 0; bx < columns; ++bx) {
                MapBlock block{};
                // Block (1, 3) covers tiles 10 to 19 across and 30 to 39 down, so it lies under
                // the feature's tile (15, 35). The overlay is -1 throughout, which means empty.
                block.piece = layer == 1 ? -1 : (bx == 1 && by == 3 ? 7 : 0);
                block.frameCount = 1;
                uint8_t stored[kMapBlockSize];
                EncodeMapBlock(block, stored);
                // The base layer comes first, then the overlay, each stored row by row. With 26
                // columns, base block (1, 3) has index 3 * 26 + 1 = 79 and starts at byte 948.
                std::memcpy(blocks.data() + 12 * ((layer * rows + by) * columns + bx), stored, sizeof stored);
            }
        }
    }
    ASSERT_EQ(Apply("MAPH", blocks, 1), 0);
    std::vector<uint8_t> feature(24, 0);
    StoreU32(feature.data(), MakeSpriteCode("FTRA"));
    StoreI32(feature.data() + 16, 15 * 32 + 16);
    StoreI32(feature.data() + 20, 35 * 24 + 12);
    // The blocks were applied first and with the same turn, because the feature looks for its
    // ground at the turned tile.
    ASSERT_EQ(Apply("FTRH", feature, 1, true), 0);
    int32_t x = 15;
    int32_t y = 35;
    // (15, 35) becomes (224, 15), which lies in block (22, 1).
    ASSERT_TRUE(mMap->TurnTile(&x, &y));
    EXPECT_EQ(mMap->BasePieceAt(x, y), 7);
    EXPECT_EQ(mMap->TerrainTypeAt(x, y), 2);
    ASSERT_NE(mScene->SpriteAtTile(x, y), nullptr) << "the template feature found its grass after the turn";
    EXPECT_EQ(mScene->SpriteAtTile(x, y)->kind, kSpriteKindFeature);
    // Three more turns take the blocks back where they were.
    std::vector<uint8_t> turned(blocks.size());
    FILE* file = std::tmpfile();
    ASSERT_EQ(mMap->WriteBlockChunk(file), 0);
    // Skips the 8 bytes in front of the body. The map is square, so the turned layers have the
    // size of the original ones.
    std::fseek(file, 8, SEEK_SET);
    ASSERT_EQ(std::fread(turned.data(), 1, turned.size(), file), turned.size());
    std::fclose(file);
    ASSERT_EQ(Apply("MAPH", turned, 3), 0);
    EXPECT_EQ(mMap->BasePieceAt(15, 35), 7);
    // The block has moved back and left no copy on the turned tile.
    EXPECT_EQ(mMap->BasePieceAt(x, y), 0);
}

TEST_F(MapObjectChunksTest, TheEditorLaysAPileOnItsCellAndWritesItBack) {
    BuildWorld(64, 64);
    std::vector<uint8_t> item = ItemRecord(8, 9, 2);
    StoreU32(item.data(), MakeSpriteCode("IPIL"));
    ASSERT_EQ(Apply("ITMH", item), 0);
    // No flush is needed here: in the editor the pile is made while the chunk is read, and it
    // belongs to the neutral side 6.
    ASSERT_EQ(ObjectCount(6), 1);
    GameObject* pile = mObjects->FirstObjectOf(6);
    EXPECT_EQ(static_cast<GameObject*>(mGrid->CellAt(8, 9, kGroundLayer)->itemPile), pile);
    EXPECT_EQ(pile->GetSprite()->kind, kSpriteKindItem);
    EXPECT_EQ(WrittenBody(*pile->GetSprite()), item);
    // A second pile on the same cell is dropped.
    ASSERT_EQ(Apply("ITMH", item), 0);
    EXPECT_EQ(ObjectCount(6), 1);
}

TEST_F(MapObjectChunksTest, OnlyTheHostSendsTheItemsOfAPile) {
    BuildWorld(64, 64);
    NetSession session(kSkarnholdApplicationGuid);
    gNetSession = &session;
    gInGame = 1;
    const std::vector<uint8_t> item = ItemRecord(8, 9, 2);
    // A client reading the scenario makes nothing and takes no id: the host's messages bring the pile.
    session.SetHost(false);
    const int32_t first = mObjects->AllocateId(6);
    ASSERT_EQ(Apply("ITMH", item), 0);
    session.SetHost(true);
    ASSERT_EQ(Apply("ITMH", item), 0);
    // The call above took id first. Had the client's pass used one as well, this would be first +
    // 3.
    EXPECT_EQ(mObjects->AllocateId(6), first + 2) << "only the host took an id of the neutral block for the pile";
    gInGame = 0;
    // The session is a local of this test, so the global must let go of it before it is destroyed.
    gNetSession = nullptr;
}

}  // namespace
}  // namespace maptest
