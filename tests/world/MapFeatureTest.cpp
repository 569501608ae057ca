// Map features on the path grid: the footprint hanging down from the anchor row with its masked
// cells, cells another object holds, the map's edges, features that take no cells; their sight
// heights, their ids and their selection.

#include "map/FeatureSprite.h"
#include "engine/core/LittleEndian.h"
#include "map/Map.h"
#include "map/Scene.h"
#include "rules/GameDataTables.h"
#include "tests/world/ObjectWorldFixture.h"
#include "world/MapFeature.h"
#include "world/PathGrid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>

namespace {

using objecttest::Code;
using objecttest::ObjectWorldTest;

using Cell = std::pair<int32_t, int32_t>;

// Each test starts with three feature types and an empty 64x64 grid. Features made by Place belong
// to the fixture, which destroys them in TearDown; a test that hands one to the manager has to
// take it out of mFeatures first.
class MapFeatureTest : public ObjectWorldTest {
protected:
    void SetUp() override {
        ObjectWorldTest::SetUp();
        std::memset(gFeatureTypes, 0, sizeof gFeatureTypes);
        // A tree of one cell, a 3x2 rock whose top row lacks its middle cell, a ford that takes
        // no cells.
        AddType("FTRE", 1, 1, {});
        // Bit 1 of the first mask is the middle of three columns. The second row gets no mask and
        // stays zero from the memset, so it is complete.
        AddType("FRBK", 3, 2, {0x2});
        AddType("FFRD", 2, 2, {}).passable = 1;
        UseGrid(64, 64);
    }
    void TearDown() override {
        // The order matters: features are destroyed while the grid and their sprites still exist,
        // then the global pointer is cleared before the grid it points to is freed, and the map
        // goes after the grid created on it.
        for (MapFeature* f : mFeatures) f->Destroy(kDestroyFree);
        gPathGrid = nullptr;
        mGrid.reset();
        mMap.reset();
        std::memset(gFeatureTypes, 0, sizeof gFeatureTypes);
        // AddType appends at this count, so the next test's types must start from index 0 again.
        gFeatureTypeCount = 0;
        ObjectWorldTest::TearDown();
    }

    // Appends a type to the global table. Masks fill the footprint rows from the anchor row down,
    // and a set bit removes that column, counted from the left. The result refers to the table
    // entry itself, so a caller can set further fields on it.
    FeatureType& AddType(const char* code, uint8_t w, uint8_t h, std::initializer_list<uint16_t> masks) {
        FeatureType& type = gFeatureTypes[gFeatureTypeCount++];
        type.code = Code(code);
        type.footprintWidth = w;
        type.footprintHeight = h;
        int row = 0;
        for (uint16_t mask : masks) type.footprintRows.rows[row++] = mask;
        return type;
    }

    // Replaces the map and grid and points gPathGrid at the new one. The grid's size comes from
    // the arguments; the map is built with the same values each time.
    void UseGrid(int32_t width, int32_t height) {
        mMap = std::make_unique<Map>(0, 0, 800, 600, 0, 0, 800, 450, 64, 64);
        mGrid = std::make_unique<PathGrid>();
        ASSERT_TRUE(mGrid->Create(mMap.get(), width, height));
        gPathGrid = mGrid.get();
    }

    // Builds a feature as the game would see it on the map: the position is given to the sprite
    // alone, so it has to be set before OccupyCells runs. Sprite and feature point at each other,
    // but the fixture owns them separately.
    MapFeature* Place(const char* code, int16_t x, int16_t y) {
        auto* sprite = new FeatureSprite(Code(code), 0, 0, 0, -1);
        mFeatureSprites.emplace_back(sprite);
        sprite->tileX = x;
        sprite->tileY = y;
        auto* feature = new MapFeature(kNeutralOwner, sprite);
        sprite->SetOwner(feature);
        mFeatures.push_back(feature);
        feature->OccupyCells(0);
        return feature;
    }

    // Every ground cell whose occupant is the object.
    std::set<Cell> CellsOf(const GameObject* object) const {
        // The whole grid is scanned, so a cell taken in the wrong place shows up as well as a
        // missing one. Each cell found is also checked to carry the occupied flag and to block
        // walkers and ships.
        std::set<Cell> cells;
        for (int32_t y = 0; y < mGrid->Height(); ++y) {
            for (int32_t x = 0; x < mGrid->Width(); ++x) {
                const PathCell* cell = mGrid->CellAt(x, y, kGroundLayer);
                if (cell->occupant != object) continue;
                EXPECT_NE(cell->flags & kCellOccupied, 0) << x << "," << y;
                EXPECT_FALSE(mGrid->IsCellPassable(x, y, 1, kMoveWalk)) << x << "," << y;
                EXPECT_FALSE(mGrid->IsCellPassable(x, y, 1, kMoveWater)) << "blocks like impassable terrain";
                cells.insert({x, y});
            }
        }
        return cells;
    }

    std::unique_ptr<Map> mMap;
    std::unique_ptr<PathGrid> mGrid;
    // These are freed with the fixture object, after TearDown has destroyed the features that use
    // them.
    std::vector<std::unique_ptr<FeatureSprite>> mFeatureSprites;
    std::vector<MapFeature*> mFeatures;
};

TEST_F(MapFeatureTest, TheFootprintHangsDownFromTheAnchorWithoutMaskedCells) {
    MapFeature* rock = Place("FRBK", 10, 5);
    // Three columns centre on x 10, giving 9 to 11, and two rows run down from y 5. The mask takes
    // out (10, 5), leaving five of the six cells.
    EXPECT_EQ(CellsOf(rock), (std::set<Cell>{{9, 5}, {11, 5}, {9, 6}, {10, 6}, {11, 6}}));
    EXPECT_TRUE(mGrid->IsCellPassable(10, 5, 1, kMoveWalk)) << "the masked cell stays free";
    EXPECT_TRUE(mGrid->IsCellPassable(10, 5, 1, kMoveFly)) << "fliers pass over features";
}

TEST_F(MapFeatureTest, ACellAnotherObjectHoldsKeepsItsOccupant) {
    objecttest::TestUnit* unit = AddUnit(0);
    // Only the occupant pointer is written, not kCellOccupied; the pointer alone is enough to make
    // the rock leave this cell out.
    mGrid->CellAt(9, 6, kGroundLayer)->occupant = unit;
    MapFeature* rock = Place("FRBK", 10, 5);
    EXPECT_EQ(CellsOf(rock), (std::set<Cell>{{9, 5}, {11, 5}, {10, 6}, {11, 6}}));
    EXPECT_EQ(mGrid->CellAt(9, 6, kGroundLayer)->occupant, unit);

    MapFeature* tree = Place("FTRE", 11, 6);
    EXPECT_TRUE(CellsOf(tree).empty()) << "features do not overwrite each other";
}

TEST_F(MapFeatureTest, EdgesOfTheMapCutTheFootprint) {
    // Columns 62 to 64 lose 64 to the map's edge, and (63, 62) is the masked cell.
    EXPECT_EQ(CellsOf(Place("FRBK", 63, 62)), (std::set<Cell>{{62, 62}, {62, 63}, {63, 63}}));
    // Columns -1 to 1 and rows 63 to 64 leave only (0, 63) and (1, 63) on the map. The cut does
    // not shift the mask, which still counts from column -1.
    EXPECT_EQ(CellsOf(Place("FRBK", 0, 63)), (std::set<Cell>{{1, 63}})) << "column 0 is the masked one";
}

TEST_F(MapFeatureTest, ANonSquareGridUsesItsWidthForColumnsAndHeightForRows) {
    // Without this, UseGrid would build the second map while the first still exists, since an
    // assignment frees the old object last.
    mMap.reset();
    UseGrid(128, 64);
    // Column 127 is valid only against the width of 128. Were the two limits swapped, both rocks
    // here would lose their cells, as their columns lie past 63.
    EXPECT_EQ(CellsOf(Place("FRBK", 127, 62)), (std::set<Cell>{{126, 62}, {126, 63}, {127, 63}}));
    EXPECT_EQ(CellsOf(Place("FRBK", 100, 10)),
              (std::set<Cell>{{99, 10}, {101, 10}, {99, 11}, {100, 11}, {101, 11}}));
}

TEST_F(MapFeatureTest, AFeatureThatTakesNoCellsLeavesTheGridAlone) {
    MapFeature* ford = Place("FFRD", 20, 20);
    EXPECT_TRUE(CellsOf(ford).empty());
    EXPECT_TRUE(mGrid->IsCellFree(20, 20, 3, kMoveWalk));
}

TEST_F(MapFeatureTest, AnUnknownCodeTakesTheFirstTypesFootprint) {
    // No type has this code, so the lookup falls back to index 0, the one-cell tree.
    MapFeature* odd = Place("FZZZ", 30, 30);
    EXPECT_EQ(odd->GetTypeIndex(), 0);
    EXPECT_EQ(CellsOf(odd), (std::set<Cell>{{30, 30}}));
}

TEST_F(MapFeatureTest, ReoccupyingRebuildsTheCellsFromTheObjects) {
    MapFeature* tree = Place("FTRE", 5, 5);
    // The manager's list takes over the tree on the next line, so TearDown must not destroy it a
    // second time.
    mFeatures.pop_back();
    ASSERT_TRUE(mManager->AddToPlayerList(tree));
    objecttest::TestUnit* stray = AddUnit(0);
    // This mark is made by hand, pointer and flag together. The rebuild has to drop both, while
    // the listed tree gets its cell back.
    mGrid->CellAt(40, 40, kGroundLayer)->occupant = stray;
    mGrid->CellAt(40, 40, kGroundLayer)->flags |= kCellOccupied;
    mManager->ReoccupyAllCells();
    EXPECT_EQ(mGrid->CellAt(40, 40, kGroundLayer)->occupant, nullptr);
    EXPECT_EQ(mGrid->CellAt(40, 40, kGroundLayer)->flags & kCellOccupied, 0);
    EXPECT_EQ(CellsOf(tree), (std::set<Cell>{{5, 5}}));
}

TEST_F(MapFeatureTest, AScenarioFeatureRecordStandsOnTheGridAsAFeature) {
    Scene scene(64);
    gMap = mMap.get();
    gScene = &scene;
    uint8_t record[24] = {};
    // The record holds the code at offset 0 and a pixel position at 16 and 20. With cells of 32 by
    // 24 pixels, 336 falls in column 10 and 132 in row 5, each at the middle of the cell.
    StoreU32(record, Code("FRBK"));
    StoreI32(record + 16, 10 * 32 + 16);
    StoreI32(record + 20, 5 * 24 + 12);
    FILE* file = std::tmpfile();
    std::fwrite(record, 1, sizeof record, file);
    std::rewind(file);
    EXPECT_EQ(mMap->ReadScenarioChunk("FTRH", file, 0, false), 0);
    std::fclose(file);

    GameObject* feature = mManager->FirstObjectOf(kNeutralSide);
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(feature->GetKind(), kObjectKindFeature);
    ASSERT_NE(feature->GetSprite(), nullptr);
    EXPECT_EQ(feature->GetSprite()->GetOwner(), feature);
    EXPECT_EQ(CellsOf(feature), (std::set<Cell>{{9, 5}, {11, 5}, {9, 6}, {10, 6}, {11, 6}}));

    // The scene deletes the sprites, the manager the objects.
    scene.DeleteAllSprites();
    // The scene is local to this test and the map is freed in TearDown, so neither global may keep
    // its pointer.
    gScene = nullptr;
    gMap = nullptr;
}

TEST_F(MapFeatureTest, SightHeightComesFromTheTypeCodesMiddleLetters) {
    // The two middle letters count as a pair: B gives 6 after P but 4 after R, and A gives 5 after
    // S but 0 after R. The last letter varies without effect.
    const std::pair<const char*, int16_t> cases[] = {
        {"FPBA", 6}, {"FPWB", 6}, {"FPMA", 5}, {"FPPX", 5}, {"FSHA", 5},
        {"FSAB", 5}, {"FRBA", 4}, {"FRAA", 0}, {"FBPA", 0}, {"FPXA", 0},
    };
    for (const auto& [code, height] : cases) {
        // The type is added first, or Place would fall back to index 0. All features share one
        // cell, which does not matter because the height does not depend on holding it.
        AddType(code, 1, 1, {});
        EXPECT_EQ(Place(code, 1, 1)->GetSightHeight(), height) << code;
    }
}

TEST_F(MapFeatureTest, FeaturesTakeSerialIdsOutsideTheIdTable) {
    gObjectSerial = 42;
    MapFeature* tree = Place("FTRE", 3, 3);
    EXPECT_EQ(tree->GetId(), 42);
    EXPECT_EQ(gObjectSerial, 43);
    EXPECT_EQ(tree->GetKind(), kObjectKindFeature);
    EXPECT_EQ(mManager->FindById(42), nullptr);
}

TEST_F(MapFeatureTest, AFeatureIsAlwaysSelectedAlone) {
    objecttest::TestUnit* unit = AddUnit(0);
    ASSERT_TRUE(unit->Select(false));
    MapFeature* tree = Place("FTRE", 3, 3);
    // The unit was selected beforehand, so this shows the tree replacing the selection rather than
    // joining it.
    EXPECT_TRUE(tree->Select(true));
    EXPECT_EQ(Selection(), (std::vector<GameObject*>{tree}));
    EXPECT_FALSE(unit->IsSelected());
    EXPECT_EQ(mManager->GetSelectionLeader(), tree);

    EXPECT_FALSE(tree->Deselect()) << "deselecting always answers false";
    // As the return value says nothing about success, the flag and the count are what show that
    // the tree was deselected.
    EXPECT_FALSE(tree->IsSelected());
    EXPECT_EQ(mManager->GetSelectionCount(), 0);

    // With no manager, Select has to refuse and leave the flag clear. The pointer is put back
    // before TearDown destroys the tree.
    gObjects = nullptr;
    EXPECT_FALSE(tree->Select(true));
    EXPECT_FALSE(tree->IsSelected());
    gObjects = mManager.get();
}

}  // namespace
