// CanPlaceObject by the code's first letter (height, ground types, terrain class, occupants, fog
// and the excluded object; the border anchor that keeps the last flag), and FindBuildingSiteInArea
// against a brute-force search of every window, up to the edge of its 70-cell working grids.

#include "engine/core/FourCharCode.h"
#include "map/FogOfWar.h"
#include "rules/GameDataTables.h"
#include "tests/world/PathTestWorld.h"
#include "world/PlacementChecks.h"

#include <cstdlib>
#include <optional>

namespace pathtest {
namespace {

constexpr int16_t kPlainSlot = 70;
constexpr int16_t kTowerSlot = 71;
constexpr int16_t kFeatureSlot = 0;
constexpr int16_t kEffectSlot = 1;
constexpr uint32_t kPlain = MakeFourCharCode("BQAA");
constexpr uint32_t kTower = MakeFourCharCode("BWT0");
constexpr uint32_t kFeature = MakeFourCharCode("FQAA");
constexpr uint32_t kEffect = MakeFourCharCode("EQAA");

std::vector<std::string> Field(int32_t width, int32_t height, char fill = '.') {
    return std::vector<std::string>(static_cast<size_t>(height), std::string(static_cast<size_t>(width), fill));
}

// Fog that shows and reveals only the tiles asked for.
class SpotFog : public FogOfWar {
public:
    SpotFog(bool fog, bool shroud) : FogOfWar(fog, shroud) {}
    bool IsTileVisible(int32_t x, int32_t y) const override { return Has(visible, x, y); }
    bool IsTileExplored(int32_t x, int32_t y) const override { return Has(explored, x, y); }
    static bool Has(const std::vector<std::pair<int32_t, int32_t>>& tiles, int32_t x, int32_t y) {
        return std::find(tiles.begin(), tiles.end(), std::make_pair(x, y)) != tiles.end();
    }
    std::vector<std::pair<int32_t, int32_t>> visible;
    std::vector<std::pair<int32_t, int32_t>> explored;
};

class PlacementChecksTest : public PathTestWorld {
protected:
    void SetUp() override {
        PathTestWorld::SetUp();
        gBuildingTypeCount = kBuildingTypeSlots;
        SetBuilding(kPlainSlot, kPlain, 2, 2);
        SetBuilding(kTowerSlot, kTower, 2, 2);
        gFeatureTypeCount = 2;
        gFeatureTypes[kFeatureSlot] = FeatureType{};
        gFeatureTypes[kFeatureSlot].code = kFeature;
        gFeatureTypes[kFeatureSlot].footprintWidth = 3;
        gFeatureTypes[kFeatureSlot].footprintHeight = 3;
        gFeatureTypes[kFeatureSlot].footprintRows.rows[0] = 0b001;  // top-left corner left out
        gFeatureTypes[kEffectSlot] = gFeatureTypes[kFeatureSlot];
        gFeatureTypes[kEffectSlot].code = kEffect;
    }

    void TearDown() override {
        gFogOfWar = nullptr;
        PathTestWorld::TearDown();
    }

    static void SetBuilding(int16_t slot, uint32_t code, uint8_t width, uint8_t height) {
        gBuildingTypes[slot] = BuildingType{};
        gBuildingTypes[slot].code = code;
        gBuildingTypes[slot].footprintWidth = width;
        gBuildingTypes[slot].footprintHeight = height;
    }

    bool Place(uint32_t code, int32_t x, int32_t y, const GameObject* excluded = nullptr, bool visibility = false) {
        int32_t vx = 0;
        int32_t vy = 0;
        mMap->TileToViewPixel(x, y, &vx, &vy);
        return CanPlaceObject(code, vx + 16, vy + 12, excluded, visibility);
    }

    void SetCell(std::vector<std::string>& rows, int32_t x, int32_t y, char c) {
        rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = c;
    }

};

// A 2 x 2 building at (10, 10) covers columns 10-11 and rows 10-11; each row spoils one of its
// cells (or one just outside it) and says whether it still fits.
TEST_F(PlacementChecksTest, BuildingRefusalsByCell) {
    struct Case {
        const char* what;
        char ground;
        int32_t x, y;
        bool fits;
    } cases[] = {
        {"a plain field", '.', 10, 10, true},
        {"one cell a level higher", '^', 11, 11, false},
        {"water (ground type 3)", '~', 10, 11, false},
        {"ground type 5", '=', 11, 10, false},
        {"terrain class 0", 'x', 11, 11, false},
        {"higher ground beside the footprint", '^', 12, 10, true},
        {"water above the anchor row", '~', 10, 9, true},
    };
    for (const Case& c : cases) {
        auto rows = Field(24, 24);
        SetCell(rows, c.x, c.y, c.ground);
        BuildWorld(rows);
        gLastPlacementOk = c.fits ? 0 : 1;
        EXPECT_EQ(Place(kPlain, 10, 10), c.fits) << c.what;
        EXPECT_EQ(GetLastPlacementFlag(), c.fits ? 1 : 0) << c.what;
    }
}

TEST_F(PlacementChecksTest, BuildingMaskedCellsAreNotTested) {
    auto rows = Field(24, 24);
    SetCell(rows, 11, 11, '~');
    BuildWorld(rows);
    EXPECT_FALSE(Place(kPlain, 10, 10));
    gBuildingTypes[kPlainSlot].footprintRows.rows[1] = 0b10;  // (column 1, row 1) left out
    EXPECT_TRUE(Place(kPlain, 10, 10));
    gBuildingTypes[kPlainSlot].footprintRows.rows[1] = 0b01;
    EXPECT_FALSE(Place(kPlain, 10, 10));
}

TEST_F(PlacementChecksTest, BuildingOccupantsAndTheExcludedObject) {
    BuildWorld(Field(24, 24));
    Unit* walker = AddUnit(kWalker1, 0, 11, 11);
    EXPECT_FALSE(Place(kPlain, 10, 10));
    EXPECT_TRUE(Place(kPlain, 10, 10, walker)) << "the builder standing on its own site";
    Unit* flier = AddUnit(kFlier1, 0, 14, 10);
    EXPECT_TRUE(Place(kPlain, 14, 10)) << "fliers leave the ground free";
    Building* building = AddBuilding(1, 18, 10, 2, 2);
    EXPECT_FALSE(Place(kPlain, 18, 11));
    EXPECT_TRUE(Place(kPlain, 18, 11, building));
    (void)flier;
    gPathGrid->MarkBlocked(5, 5, 1, 1);
    EXPECT_FALSE(Place(kPlain, 4, 4)) << "a cell taken without an occupant (a feature)";
    EXPECT_FALSE(Place(kPlain, 4, 4, walker));
}

// The anchor must keep one cell off the map's edge; refusing it leaves the editor's flag alone,
// while the footprint running off the far edge clears it.
TEST_F(PlacementChecksTest, BorderAnchorKeepsTheLastFlag) {
    BuildWorld(Field(24, 24));
    // The map is wider than the grid: its own size makes the border.
    const int32_t right = mMap->WidthInTiles() - 1;
    const int32_t bottom = mMap->HeightInTiles() - 1;
    for (uint8_t before : {uint8_t{0}, uint8_t{1}}) {
        for (auto [x, y] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{right, 10}, std::pair{10, bottom}}) {
            gLastPlacementOk = before;
            EXPECT_FALSE(Place(kPlain, x, y)) << x << "," << y;
            EXPECT_EQ(gLastPlacementOk, before) << x << "," << y;
        }
    }
    gBuildingTypes[kPlainSlot].footprintHeight = 3;
    gLastPlacementOk = 1;
    EXPECT_FALSE(Place(kPlain, 10, bottom - 1)) << "the third row lies below the map";
    EXPECT_EQ(gLastPlacementOk, 0);
    gLastPlacementOk = 1;
    EXPECT_FALSE(Place(MakeFourCharCode("BZZZ"), 10, 10)) << "no type record";
    EXPECT_EQ(gLastPlacementOk, 0);
}

// With check visibility, every footprint cell must be explored under the shroud and visible
// under the fog; without it the fog does not matter.
TEST_F(PlacementChecksTest, BuildingUnderFogAndShroud) {
    BuildWorld(Field(24, 24));
    const std::vector<std::pair<int32_t, int32_t>> site = {{10, 10}, {11, 10}, {10, 11}, {11, 11}};
    const std::vector<std::pair<int32_t, int32_t>> part = {{10, 10}, {11, 10}, {10, 11}};
    struct Case {
        bool fog, shroud;
        const std::vector<std::pair<int32_t, int32_t>>* visible;
        const std::vector<std::pair<int32_t, int32_t>>* explored;
        bool fits;
    } cases[] = {
        {true, false, &site, &part, true},   {true, false, &part, &site, false},
        {false, true, &part, &site, true},   {false, true, &site, &part, false},
        {true, true, &site, &site, true},    {true, true, &part, &part, false},
        {false, false, &part, &part, true},
    };
    for (const Case& c : cases) {
        SpotFog fog(c.fog, c.shroud);
        fog.visible = *c.visible;
        fog.explored = *c.explored;
        gFogOfWar = &fog;
        EXPECT_EQ(Place(kPlain, 10, 10, nullptr, true), c.fits) << c.fog << c.shroud;
        EXPECT_TRUE(Place(kPlain, 10, 10, nullptr, false)) << "without check visibility";
        gFogOfWar = nullptr;
    }
}

// Units: the footprint is centred both ways, its rows must lie on the map, its cells on the map
// must be enterable for the movement kind and free on the unit's layer.
TEST_F(PlacementChecksTest, UnitRefusals) {
    auto rows = Field(24, 24);
    for (int32_t x = 14; x < 20; ++x) SetCell(rows, x, 14, '~');
    BuildWorld(rows);
    const uint32_t walker1 = gUnitTypes[kWalker1].code;
    const uint32_t walker3 = gUnitTypes[kWalker3].code;
    const uint32_t flier1 = gUnitTypes[kFlier1].code;
    const uint32_t boat1 = gUnitTypes[kBoat1].code;
    struct Case {
        const char* what;
        uint32_t code;
        int32_t x, y;
        bool fits;
    } cases[] = {
        {"3 x 3 in the open", walker3, 10, 10, true},
        {"3 x 3 whose top row is above row 0", walker3, 10, 0, false},
        {"3 x 3 whose bottom row is below the map", walker3, 10, 23, false},
        {"3 x 3 with a row on water", walker3, 16, 13, false},
        {"walker on water", walker1, 16, 14, false},
        {"boat on water", boat1, 16, 14, true},
        {"boat on grass", boat1, 10, 10, false},
        {"flier over water", flier1, 16, 14, true},
        {"walker beside the water", walker1, 16, 13, true},
    };
    for (const Case& c : cases) {
        gLastPlacementOk = c.fits ? 0 : 1;
        EXPECT_EQ(Place(c.code, c.x, c.y), c.fits) << c.what;
        EXPECT_EQ(gLastPlacementOk, c.fits ? 1 : 0) << c.what;
    }
    Unit* standing = AddUnit(kWalker1, 0, 5, 5);
    EXPECT_FALSE(Place(walker1, 5, 5));
    EXPECT_FALSE(Place(walker3, 6, 6)) << "a corner of the 3 x 3 is taken";
    EXPECT_TRUE(Place(walker1, 5, 5, standing));
    EXPECT_TRUE(Place(flier1, 5, 5)) << "the air above a walker is free";
    AddUnit(kFlier1, 0, 7, 7);
    EXPECT_FALSE(Place(flier1, 7, 7));
    EXPECT_TRUE(Place(walker1, 7, 7));
    EXPECT_FALSE(Place(MakeFourCharCode("AZZZ"), 10, 10)) << "no type record";
}

// Features are centred both ways and skip their masked cells; 'E' codes read the same table
// without the masks; any other code tests its own cell.
TEST_F(PlacementChecksTest, FeaturesEffectsAndOtherCodes) {
    BuildWorld(Field(24, 24));
    AddUnit(kWalker1, 0, 9, 9);  // the top-left cell of a 3 x 3 centred on (10, 10)
    EXPECT_TRUE(Place(kFeature, 10, 10)) << "the masked corner";
    EXPECT_FALSE(Place(kEffect, 10, 10)) << "no masks for 'E'";
    EXPECT_FALSE(Place(kFeature, 10, 9));
    EXPECT_TRUE(Place(kFeature, 0, 0)) << "cells off the map are skipped";
    EXPECT_FALSE(Place(MakeFourCharCode("FZZZ"), 15, 15));
    EXPECT_FALSE(Place(MakeFourCharCode("EZZZ"), 15, 15));
    const uint32_t item = MakeFourCharCode("IQAA");
    EXPECT_FALSE(Place(item, 9, 9));
    EXPECT_TRUE(Place(item, 10, 10));
}

// The oracle: every window of (footprint + margin) cells each way inside the searched part of
// the area, level, dry and free, in column-major order of its bottom-right cell; the first best
// score wins.
std::optional<std::pair<int32_t, int32_t>> BruteSite(const PathTestWorld& world, const Map& map, int32_t left,
                                                     int32_t top, int32_t width, int32_t height, int32_t rx,
                                                     int32_t ry, int32_t ox, int32_t oy) {
    const int32_t columns = std::min(width, 70);
    const int32_t rows = std::min(height, 70);
    std::optional<std::pair<int32_t, int32_t>> best;
    int32_t bestScore = 0;
    const auto open = [&](int32_t x, int32_t y) {
        if (x < 0 || y < 0 || x >= map.WidthInTiles() || y >= map.HeightInTiles()) return false;
        const int32_t ground = map.TerrainTypeAt(x, y);
        return ground != 3 && ground != 5 && map.TerrainClassAt(x, y) != 0 &&
               !gPathGrid->IsCellOccupied(x, y, kGroundLayer, true, true, nullptr, nullptr);
    };
    (void)world;
    for (int32_t j = rx - 1; j < columns; ++j) {
        for (int32_t k = ry - 1; k < rows; ++k) {
            const int32_t x1 = left + j;
            const int32_t y1 = top + k;
            const int32_t h = map.TerrainHeightAt(x1, y1);
            bool ok = true;
            for (int32_t y = y1 - ry + 1; ok && y <= y1; ++y) {
                for (int32_t x = x1 - rx + 1; ok && x <= x1; ++x) ok = open(x, y) && map.TerrainHeightAt(x, y) == h;
            }
            if (!ok) continue;
            const int32_t cx = x1 - rx + 1 + (rx - 1) / 2;
            const int32_t cy = y1 - ry + 1 + (ry - 1) / 2;
            const int32_t score = std::max(std::abs(cx - ox), std::abs(cy - oy)) +
                                  std::max(std::abs(cx - (left + width / 2)), std::abs(cy - (top + height / 2)));
            if (!best || score < bestScore) {
                best = std::pair{cx, cy};
                bestScore = score;
            }
        }
    }
    return best;
}

std::pair<int32_t, int32_t> Unpack(int32_t cell) { return {CellX(static_cast<uint32_t>(cell)), CellY(static_cast<uint32_t>(cell))}; }

TEST_F(PlacementChecksTest, SiteSearchAgreesWithEveryWindow) {
    // Scattered water, heights, rock, closed cells and a unit on a 40 x 40 map; areas inside,
    // across the edge and off the map.
    auto rows = Field(40, 40);
    uint32_t state = 12345;
    const char marks[] = {'~', '^', '#', 'T', 'x', '='};
    for (int i = 0; i < 40; ++i) {
        state = state * 1103515245u + 12345u;
        const int32_t x = static_cast<int32_t>((state >> 8) % 40);
        const int32_t y = static_cast<int32_t>((state >> 18) % 40);
        SetCell(rows, x, y, marks[(state >> 28) % 6]);
    }
    for (int32_t x = 20; x < 30; ++x) {
        for (int32_t y = 25; y < 32; ++y) SetCell(rows, x, y, '^');
    }
    BuildWorld(rows);
    AddUnit(kWalker1, 1, 8, 30);
    struct Area {
        int32_t left, top, width, height, ox, oy;
    } areas[] = {{0, 0, 40, 40, 20, 20}, {0, 0, 40, 40, 2, 37}, {10, 10, 24, 24, 22, 22},
                 {-6, -6, 24, 24, 6, 6},  {28, 28, 24, 24, 39, 39}, {5, 20, 30, 20, 25, 28}};
    int sites = 0;
    for (const Area& a : areas) {
        for (auto [code, margin] : {std::pair{kPlain, 5}, std::pair{kTower, 3}}) {
            const auto expected = BruteSite(*this, *mMap, a.left, a.top, a.width, a.height, 2 + margin, 2 + margin,
                                            a.ox, a.oy);
            const int32_t found = FindBuildingSiteInArea(code, a.left, a.top, a.width, a.height,
                                                         PackCell(a.ox, a.oy), nullptr);
            if (expected) {
                ++sites;
                EXPECT_EQ(Unpack(found), *expected) << a.left << "," << a.top << " margin " << margin;
            } else {
                EXPECT_EQ(found, -1) << a.left << "," << a.top << " margin " << margin;
            }
        }
    }
    EXPECT_GE(sites, 6) << "the map must leave room for sites, or the test shows nothing";
}

// A clearing of 5 x 5 cells takes a 2 x 2 tower (+3) but not a 2 x 2 building (+5); a reserved
// cell closes it; the excluded object does not.
TEST_F(PlacementChecksTest, SiteSearchMarginsReservationsAndExclusion) {
    auto rows = Field(30, 30, '~');
    for (int32_t y = 10; y < 15; ++y) {
        for (int32_t x = 10; x < 15; ++x) SetCell(rows, x, y, '.');
    }
    BuildWorld(rows);
    EXPECT_EQ(FindBuildingSiteInArea(kPlain, 0, 0, 30, 30, PackCell(12, 12), nullptr), -1);
    EXPECT_EQ(Unpack(FindBuildingSiteInArea(kTower, 0, 0, 30, 30, PackCell(12, 12), nullptr)),
              std::pair(12, 12));
    EXPECT_EQ(FindBuildingSiteInArea(MakeFourCharCode("BZZZ"), 0, 0, 30, 30, 0, nullptr), -1);
    Unit* unit = AddUnit(kWalker1, 0, 14, 14);
    gLastPlacementOk = 1;
    EXPECT_EQ(FindBuildingSiteInArea(kTower, 0, 0, 30, 30, PackCell(12, 12), nullptr), -1);
    EXPECT_EQ(gLastPlacementOk, 0) << "a closed cell clears the flag";
    EXPECT_EQ(Unpack(FindBuildingSiteInArea(kTower, 0, 0, 30, 30, PackCell(12, 12), unit)), std::pair(12, 12));
    gPathGrid->SetSiteReserved(10, 10, true);
    EXPECT_EQ(FindBuildingSiteInArea(kTower, 0, 0, 30, 30, PackCell(12, 12), unit), -1);
}

// The working grids hold 70 x 70 cells: a larger area is searched in its first 70 columns and
// rows, so a clearing that ends at column 69 is found and one that needs column 70 is not.
TEST_F(PlacementChecksTest, SiteSearchStopsAtTheSeventyCellGrid) {
    for (auto [first, found] : {std::pair{63, true}, std::pair{64, false}}) {
        auto rows = Field(90, 90, '~');
        for (int32_t y = 63; y < 70; ++y) {
            for (int32_t x = first; x < first + 7; ++x) SetCell(rows, x, y, '.');
        }
        BuildWorld(rows);
        const int32_t site = FindBuildingSiteInArea(kPlain, 0, 0, 90, 90, PackCell(0, 0), nullptr);
        if (found) {
            EXPECT_EQ(Unpack(site), std::pair(first + 3, 66));
        } else {
            EXPECT_EQ(site, -1);
        }
        const auto expected = BruteSite(*this, *mMap, 0, 0, 90, 90, 7, 7, 0, 0);
        EXPECT_EQ(expected.has_value(), found);
    }
}

}  // namespace
}  // namespace pathtest
