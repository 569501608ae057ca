#pragma once
// The tower and building damage tests' world: the unit value world on a 64 x 64 map of open grass
// (a terrain archive of its own, so units let out of a tower find free cells), its path grid,
// terrain cache and sector map, a scene whose rows the units come out into, and a running game
// whose sides may gain resources up to the base limits; the missiles towers launch are counted
// and freed. Every global it sets is put back.

#include "ai/world/SectorMap.h"
#include "engine/archive/ArchiveManager.h"
#include "map/Map.h"
#include "map/Scene.h"
#include "rules/Resources.h"
#include "scenario/GameRunState.h"
#include "tests/map/MapTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/world/UnitValuesFixture.h"
#include "world/PathGrid.h"
#include "world/PathSearch.h"

#include <gtest/gtest.h>

#include <memory>

namespace towertest {

inline constexpr int32_t kMapSize = 64;

class TowerTestWorld : public unitvalues::UnitValuesTest {
protected:
    void SetUp() override {
        UnitValuesTest::SetUp();
        mRoots = std::make_unique<ScopedFileRoots>(mData.Path());
        ASSERT_TRUE(mArchives.Init());
        gArchives = &mArchives;
        // Every piece of the default archive is level grass.
        ASSERT_TRUE(maptest::TerrainArchive().WriteTo("Terrain.xcr"));
        ASSERT_GE(mArchives.OpenArchive("Terrain.xcr", false, false), 0);
        mMap = std::make_unique<Map>(0, 0, 800, 600, 0, 0, 800, 450, kMapSize, kMapSize);
        ASSERT_TRUE(mMap->IsTerrainLoaded());
        gMap = mMap.get();
        mGrid = std::make_unique<PathGrid>();
        ASSERT_TRUE(mGrid->Create(mMap.get(), kMapSize, kMapSize));
        gPathGrid = mGrid.get();
        PathSearch::MarkTerrainStale();
        PathSearch::BuildTerrainCache();
        mScene = std::make_unique<Scene>(kMapSize);
        gScene = mScene.get();
        gGameRunState = kGameRunRunning;
        ResetResourceLimits();
        for (int p = 0; p < kSideCount; ++p) {
            for (int16_t& amount : gSides[p].resources) amount = 0;
        }
    }

    void TearDown() override {
        // The towers' missiles belong to the scene.
        while (MapSprite* missile = FirstMissile()) delete missile;
        ResetResourceLimits();
        if (gSectorMap != nullptr) {
            gSectorMap->Clear();
            delete gSectorMap;
            gSectorMap = nullptr;
        }
        PathSearch::MarkTerrainStale();
        gPathGrid = nullptr;
        mGrid.reset();
        gMap = nullptr;
        mMap.reset();
        UnitValuesTest::TearDown();
        // The units' sprites leave the scene's rows as the base fixture frees them.
        gScene = nullptr;
        mScene.reset();
        gArchives = nullptr;
        mRoots.reset();
    }

    MapSprite* FirstMissile() const {
        for (MapSprite* s = mScene->ActiveHead(); s != nullptr; s = s->activeNext) {
            if (s->kind == kSpriteKindMissile) return s;
        }
        return nullptr;
    }
    int32_t MissileCount() const {
        int32_t count = 0;
        for (MapSprite* s = mScene->ActiveHead(); s != nullptr; s = s->activeNext) count += s->kind == kSpriteKindMissile;
        return count;
    }

    TempFolder mData;
    std::unique_ptr<ScopedFileRoots> mRoots;
    ArchiveManager mArchives;
    std::unique_ptr<Map> mMap;
    std::unique_ptr<PathGrid> mGrid;
    std::unique_ptr<Scene> mScene;
};

}  // namespace towertest
