#pragma once
// A small world for the path grid, sector map and path search tests: a map drawn as rows of
// characters (one per cell), written as terrain pieces of its own so every cell has the ground
// asked for, the path grid over it, the terrain cache and sector map built from it, an object
// manager, unit types of every movement kind and footprint, and units and buildings placed on
// cells. The platform clock is fake. Registered globals are put back when a test ends.
//
// Cells: '.' grass, '~' water, '#' impassable rock, 'T' a tree (grass closed like a feature),
// '^' grass one level up, 'x' grass of terrain class 0, '=' grass of ground type 5.

#include "ai/world/SectorMap.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/core/GameClock.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "platform/win/PlatformClock.h"
#include "rules/GameDataTables.h"
#include "scenario/GameWorldState.h"
#include "tests/map/MapTestSupport.h"
#include "tests/support/ScopedGameState.h"
#include "tests/support/TestSupport.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"
#include "world/PathSearch.h"
#include "world/Unit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pathtest {

// Unit type slots of the fixture.
enum TypeSlot : int16_t {
    kWalker1 = 0,
    kWalker2 = 1,
    kWalker3 = 2,
    kFlier1 = 3,
    kBoat1 = 4,
    kAmphibian1 = 5,
    kArcher1 = 6,
    kFlier2 = 7,
};

class PathTestWorld : public ::testing::Test {
    // First of the members: made before SetUp, gone after every other member.
    ScopedGameState mGameState;

protected:
    void SetUp() override {
        ResetGameState();
        // A world built for play: the editor's world runs every player locally.
        gInGame = 1;
        SetPlatformClock(&mClock);
        SetGameTime(0);
        mRoots = std::make_unique<ScopedFileRoots>(mData.Path());
        ASSERT_TRUE(mArchives.Init());
        gArchives = &mArchives;
        gObjects = &mObjects;
        struct Row {
            TypeSlot slot;
            uint8_t movement;
            uint8_t size;
            int16_t range;
        } rows[] = {{kWalker1, 0, 1, 0}, {kWalker2, 0, 2, 0}, {kWalker3, 0, 3, 0}, {kFlier1, 1, 1, 0},
                    {kBoat1, 2, 1, 0},   {kAmphibian1, 3, 1, 0}, {kArcher1, 0, 1, 4}, {kFlier2, 1, 2, 0}};
        for (const Row& row : rows) {
            UnitType& type = gUnitTypes[row.slot];
            type = UnitType{};
            type.code = maptest::TerrainArchive::MakeCode("AHIX") + static_cast<uint32_t>(row.slot) * 0x1000000u;
            type.movementClass = row.movement;
            type.footprintWidth = row.size;
            type.footprintHeight = row.size;
            type.attack.range = row.range;
        }
        ShutDownWorld();
        PathSearch::ResetDetourThrottle();
    }

    void TearDown() override {
        ShutDownWorld();
        gObjects = nullptr;
        gArchives = nullptr;
        mRoots.reset();
        SetPlatformClock(nullptr);
    }

    void ShutDownWorld() {
        for (auto& unit : mUnits) unit->ClearFootprint();
        // The objects leave the manager's lists before they go, as the world's removal does, so a
        // world built again in the same test never walks a list of freed objects.
        if (gObjects != nullptr) {
            for (auto& unit : mUnits) gObjects->RemoveFromPlayerList(unit.get());
            for (auto& building : mBuildings) gObjects->RemoveFromPlayerList(building.get());
        }
        mUnits.clear();
        mBuildings.clear();
        mSprites.clear();
        if (gSectorMap != nullptr) {
            gSectorMap->Clear();
            delete gSectorMap;
            gSectorMap = nullptr;
        }
        gPathGrid = nullptr;
        mGrid.reset();
        gMap = nullptr;
        mMap.reset();
        PathSearch::MarkTerrainStale();
    }

    // Builds the map, the grid (as wide and high as the rows), the terrain cache and the sector
    // map. Up to 256 x 256 cells, of at most a few hundred different 10 x 10 blocks.
    void BuildWorld(const std::vector<std::string>& rows) {
        ShutDownWorld();
        mRows = rows;
        mHeight = static_cast<int32_t>(rows.size());
        mWidth = static_cast<int32_t>(rows[0].size());
        maptest::TerrainArchive terrain;
        // One base piece per distinct block of the rows, its cells taken from them.
        std::vector<int> pieces;
        for (int i = 1; i < kMapPieceCount; ++i) {
            const char second = kTerrainPieceCodes[i][1];
            if (second != 'O' && second != 'o') pieces.push_back(i);
        }
        std::map<std::string, int> pieceOfBlock;
        std::vector<std::pair<int, std::pair<int, int>>> placed;
        for (int by = 0; by * 10 < mHeight; ++by) {
            for (int bx = 0; bx * 10 < mWidth; ++bx) {
                std::string block;
                for (int cy = 0; cy < 10; ++cy) {
                    // Trees stand on grass: the terrain is the same.
                    for (int cx = 0; cx < 10; ++cx) {
                        const char c = CharAt(bx * 10 + cx, by * 10 + cy);
                        block += c == 'T' ? '.' : c;
                    }
                }
                auto known = pieceOfBlock.find(block);
                if (known == pieceOfBlock.end()) {
                    ASSERT_LT(pieceOfBlock.size(), pieces.size()) << "too many different blocks";
                    const int index = pieces[pieceOfBlock.size()];
                    TerrainPiece& piece = terrain.Piece(index);
                    for (int cy = 0; cy < 10; ++cy) {
                        for (int cx = 0; cx < 10; ++cx) {
                            const char c = block[static_cast<size_t>(cy * 10 + cx)];
                            PieceCell cell{0, 2, 1, 0};
                            if (c == '~') cell = PieceCell{0, 3, 2, 0};
                            if (c == '#') cell = PieceCell{0, 10, 1, 0};
                            if (c == '^') cell = PieceCell{1, 2, 1, 0};
                            if (c == 'x') cell = PieceCell{0, 2, 0, 0};
                            if (c == '=') cell = PieceCell{0, 5, 1, 0};
                            piece.cells[cx * kPieceCellsPerSide + cy] = cell;
                        }
                    }
                    known = pieceOfBlock.emplace(block, index).first;
                }
                placed.push_back({known->second, {bx * 10, by * 10}});
            }
        }
        ASSERT_TRUE(terrain.WriteTo("Terrain.xcr"));
        (void)mArchives.CloseArchive("Terrain.xcr");
        ASSERT_GE(mArchives.OpenArchive("Terrain.xcr", false, false), 0);
        mMap = std::make_unique<Map>(0, 0, 800, 600, 0, 0, 800, 450, 256, 256);
        ASSERT_TRUE(mMap->IsTerrainLoaded());
        gMap = mMap.get();
        for (const auto& [index, at] : placed) (void)mMap->PlacePiece(at.first, at.second, static_cast<int16_t>(index));
        mGrid = std::make_unique<PathGrid>();
        ASSERT_TRUE(mGrid->Create(mMap.get(), mWidth, mHeight));
        gPathGrid = mGrid.get();
        for (int32_t y = 0; y < mHeight; ++y) {
            for (int32_t x = 0; x < mWidth; ++x) {
                if (CharAt(x, y) == 'T') mGrid->MarkStaticBlocked(x, y);
            }
        }
        PathSearch::BuildTerrainCache();
        ASSERT_NE(gSectorMap, nullptr);
    }

    char CharAt(int32_t x, int32_t y) const {
        if (y < 0 || y >= mHeight || x < 0 || x >= mWidth) return '#';
        return mRows[static_cast<size_t>(y)][static_cast<size_t>(x)];
    }

    // A unit of the type slot standing at (x, y), on the grid.
    Unit* AddUnit(TypeSlot slot, int16_t owner, int32_t x, int32_t y) {
        UnitStats stats{};
        stats.typeIndex = slot;
        stats.hitPoints = 10;
        stats.maxHitPoints = 10;
        stats.attack = gUnitTypes[slot].attack;
        const int32_t id = mObjects.AllocateId(owner);
        auto unit = std::make_unique<Unit>(id, owner, stats);
        auto sprite = std::make_unique<maptest::TestSprite>(gUnitTypes[slot].code, kSpriteKindUnit);
        sprite->tileX = static_cast<int16_t>(x);
        sprite->tileY = static_cast<int16_t>(y);
        sprite->owner = unit.get();
        unit->SetSprite(sprite.get());
        unit->OccupyCells(0);
        mSprites.push_back(std::move(sprite));
        mUnits.push_back(std::move(unit));
        return mUnits.back().get();
    }

    // Moves a unit to another cell as its walk steps do: off its cells, then onto the new ones.
    static void MoveUnit(Unit* unit, int32_t x, int32_t y) {
        unit->ClearFootprint();
        unit->GetSprite()->tileX = static_cast<int16_t>(x);
        unit->GetSprite()->tileY = static_cast<int16_t>(y);
        unit->OccupyCells(0);
    }

    // A building of width x height cells whose top row is y, centred on x; each of its own type.
    Building* AddBuilding(int16_t owner, int32_t x, int32_t y, uint8_t width, uint8_t height) {
        const int16_t slot = static_cast<int16_t>(mBuildings.size() % kBuildingTypeSlots);
        gBuildingTypes[slot] = BuildingType{};
        gBuildingTypes[slot].footprintWidth = width;
        gBuildingTypes[slot].footprintHeight = height;
        BuildingStats stats{};
        stats.typeIndex = slot;
        stats.hitPoints = 100;
        auto building = std::make_unique<Building>(mObjects.AllocateId(owner), owner, stats);
        auto sprite = std::make_unique<maptest::TestSprite>(0, kSpriteKindBuilding);
        sprite->tileX = static_cast<int16_t>(x);
        sprite->tileY = static_cast<int16_t>(y);
        sprite->owner = building.get();
        building->SetSprite(sprite.get());
        building->OccupyCells(0);
        mSprites.push_back(std::move(sprite));
        mBuildings.push_back(std::move(building));
        return mBuildings.back().get();
    }

    FakeClock mClock{1000000};
    TempFolder mData;
    std::unique_ptr<ScopedFileRoots> mRoots;
    ArchiveManager mArchives;
    ObjectManager mObjects;
    std::unique_ptr<Map> mMap;
    std::unique_ptr<PathGrid> mGrid;
    std::vector<std::string> mRows;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    std::vector<std::unique_ptr<maptest::TestSprite>> mSprites;
    std::vector<std::unique_ptr<Unit>> mUnits;
    std::vector<std::unique_ptr<Building>> mBuildings;
};

}  // namespace pathtest
