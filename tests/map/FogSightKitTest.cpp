// Line of sight over the kit's maps: the walk over the path grid's sight heights answers every ray
// as the walk that works each height out from the map's blocks and the cell's occupant, with the
// maps' own features, after features are placed, overrun and removed, and after terrain changes.

#include "engine/archive/ArchiveManager.h"
#include "engine/core/LittleEndian.h"
#include "map/FogOfWar.h"
#include "map/Map.h"
#include "map/Scene.h"
#include "rules/FeatureType.h"
#include "rules/GameDataLoader.h"
#include "rules/GameDataTables.h"
#include "scenario/GameWorldState.h"
#include "tests/support/TestSupport.h"
#include "world/GameObject.h"
#include "world/MapFeature.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The walk as it reads heights without the grid's plane: the oracle the plane must match.
class HeightWalk {
public:
    HeightWalk(const FogOfWar& fog, const Map& map, const PathGrid& grid) : mFog(fog), mMap(map), mGrid(grid) {}

    int32_t Height(int32_t x, int32_t y) const {
        int32_t height = mMap.BaseHeightAt(x, y);
        const PathCell* cell = mGrid.CellAt(x, y, kGroundLayer);
        if (cell != nullptr && cell->occupant != nullptr && cell->occupant->GetKind() == kObjectKindFeature) {
            height += static_cast<const MapFeature*>(cell->occupant)->GetSightHeight();
        }
        return height;
    }

    bool Sees(int32_t tx, int32_t ty, int32_t ox, int32_t oy, int32_t eyeBonus) const {
        if (tx == ox && ty == oy) return true;
        const SightRay& ray = mFog.Ray(tx - ox, ty - oy);
        const int32_t n = ray.count;
        const int32_t eye = std::min(Height(ox, oy) + eyeBonus + 2, 7);
        const int32_t target = Height(tx, ty);
        for (int32_t k = 0; k + 1 < n; ++k) {
            const int32_t x = ray.cells[k].x + ox - kSightRayCenter;
            const int32_t y = ray.cells[k].y + oy - kSightRayCenter;
            if (x < 0 || y < 0 || x >= mFog.MapWidth() || y >= mFog.MapHeight()) return false;
            if (Height(x, y) > eye + (target - eye) * (k + 1) / n) return false;
        }
        return true;
    }

private:
    const FogOfWar& mFog;
    const Map& mMap;
    const PathGrid& mGrid;
};

class FogSightKitTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        mRoots = std::make_unique<ScopedFileRoots>(GameDataFolder());
        ASSERT_TRUE(mArchives.Init());
        gArchives = &mArchives;
        ASSERT_GE(mArchives.OpenArchive("Terrain.xcr", false, false), 0) << GameDataFolder();
        ASSERT_TRUE(LoadGameData());
        gObjects = &mObjects;
        mSavedSetting = gFogSetting;
        gFogSetting = 2;
        ASSERT_TRUE(LoadMap(GameDataFolder() + "/SCENARIO/" + GetParam()));
        ASSERT_TRUE(mGrid.Create(mMap.get(), mMap->WidthInTiles(), mMap->HeightInTiles()));
        gPathGrid = &mGrid;
        mObjects.ReoccupyAllCells();
        mFog = std::make_unique<FogOfWar>(true, false);
    }
    void TearDown() override {
        mObjects.DeleteAll();
        if (mScene) mScene->DeleteAllSprites();
        mFog.reset();
        gPathGrid = nullptr;
        mGrid.Free();
        gObjects = nullptr;
        gScene = nullptr;
        gMap = nullptr;
        mScene.reset();
        mMap.reset();
        gArchives = nullptr;
        gFogSetting = mSavedSetting;
        mRoots.reset();
    }

    // The scenario's chunks read as the scenario reader hands them on.
    bool LoadMap(const std::string& path) {
        FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) return false;
        uint8_t head[8];
        while (std::fread(head, 1, sizeof head, file) == sizeof head) {
            const char* tag = reinterpret_cast<const char*>(head);
            const uint32_t length = LoadU32(head + 4);
            if (std::memcmp(tag, "SCNH", 4) == 0) {
                std::vector<uint8_t> header(std::max<uint32_t>(length, 8));
                std::memcpy(header.data(), head, 8);
                if (std::fread(header.data() + 8, 1, header.size() - 8, file) != header.size() - 8) break;
                mMap = std::make_unique<Map>(0, 0, 1024, 768, 0, 0, 1024, 618, 64, 64);
                if (!mMap->IsTerrainLoaded() || mMap->SetSizeFromHeader(header.data(), header.size()) != 0) break;
                gMap = mMap.get();
                mScene = std::make_unique<Scene>(mMap->HeightInTiles());
                gScene = mScene.get();
                continue;
            }
            if (!mMap) break;
            const long before = std::ftell(file);
            if (mMap->ReadScenarioChunk(tag, file, 0, false) != 0) break;
            if (std::memcmp(tag, "ENDX", 4) == 0) break;
            if (std::ftell(file) == before && length > 8) std::fseek(file, static_cast<long>(length - 8), SEEK_CUR);
        }
        std::fclose(file);
        return mMap != nullptr && mMap->IsWorldLoaded();
    }

    // Every ray from observers spread over the map (its edges and corners among them), to every
    // target within 25 each way, on the map or off it, with a plain and a raised eye.
    void ExpectEveryRayAnswersAsTheOracle(const char* stage) {
        SCOPED_TRACE(stage);
        const HeightWalk oracle(*mFog, *mMap, mGrid);
        const int32_t w = mMap->WidthInTiles();
        const int32_t h = mMap->HeightInTiles();
        std::vector<int32_t> xs;
        std::vector<int32_t> ys;
        for (int32_t x = 0; x < w; x += 9) xs.push_back(x);
        for (int32_t y = 0; y < h; y += 9) ys.push_back(y);
        xs.push_back(w - 1);
        ys.push_back(h - 1);
        int64_t blocked = 0;
        int64_t mismatches = 0;
        for (int32_t ox : xs) {
            for (int32_t oy : ys) {
                ASSERT_EQ(mFog->SightHeightAt(ox, oy), oracle.Height(ox, oy)) << ox << "," << oy;
                for (int32_t dx = -kSightRayCenter; dx <= kSightRayCenter; ++dx) {
                    for (int32_t dy = -kSightRayCenter; dy <= kSightRayCenter; ++dy) {
                        for (int16_t bonus : {0, 6}) {
                            const bool want = oracle.Sees(ox + dx, oy + dy, ox, oy, bonus);
                            const bool got = mFog->HasLineOfSight(ox + dx, oy + dy, ox, oy, bonus);
                            if (!want) ++blocked;
                            if (want != got && ++mismatches <= 5) {
                                ADD_FAILURE() << "from (" << ox << ", " << oy << ") to (" << ox + dx << ", "
                                              << oy + dy << ") bonus " << bonus << ": " << got << " not " << want;
                            }
                        }
                    }
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
        // Terrain and features must actually stand in the way, or the comparison shows nothing.
        EXPECT_GT(blocked, 0);
    }

    // The feature type with the tallest sight height among the loaded types, as a new feature.
    // (A feature without a sprite takes type 0, so each type's code is lent to it in turn.)
    std::unique_ptr<MapFeature> TallFeature() {
        const uint32_t firstCode = gFeatureTypes[0].code;
        auto feature = std::make_unique<MapFeature>(6, nullptr);
        for (int16_t i = 0; i < gFeatureTypeCount; ++i) {
            gFeatureTypes[0].code = gFeatureTypes[i].code;
            auto candidate = std::make_unique<MapFeature>(6, nullptr);
            if (candidate->GetSightHeight() > feature->GetSightHeight()) feature = std::move(candidate);
        }
        gFeatureTypes[0].code = firstCode;
        return feature;
    }

    std::unique_ptr<ScopedFileRoots> mRoots;
    ArchiveManager mArchives;
    ObjectManager mObjects;
    std::unique_ptr<Map> mMap;
    std::unique_ptr<Scene> mScene;
    PathGrid mGrid;
    std::unique_ptr<FogOfWar> mFog;
    int16_t mSavedSetting = 0;
};

TEST_P(FogSightKitTest, EveryRayAnswersAsTheHeightWalkThroughFeatureAndTerrainChanges) {
    ExpectEveryRayAnswersAsTheOracle("as loaded");

    // Tall features dropped in clumps, one of them then overrun by a unit (which does not block),
    // and the map's own features lifted off.
    std::mt19937 random(17);
    std::unique_ptr<MapFeature> tall = TallFeature();
    ASSERT_GT(tall->GetSightHeight(), 0);
    GameObject unit(0, nullptr, 1);
    std::vector<std::pair<int32_t, int32_t>> placed;
    for (int i = 0; i < 60; ++i) {
        const int32_t x = static_cast<int32_t>(random() % static_cast<uint32_t>(mGrid.Width()));
        const int32_t y = static_cast<int32_t>(random() % static_cast<uint32_t>(mGrid.Height()));
        for (int32_t k = 0; k < 4; ++k) {
            mGrid.Occupy(x + k % 2, y + k / 2, kGroundLayer, tall.get());
            placed.emplace_back(x + k % 2, y + k / 2);
        }
    }
    mGrid.Occupy(placed[0].first, placed[0].second, kGroundLayer, &unit);
    for (int32_t y = 0; y < mGrid.Height(); ++y) {
        for (int32_t x = 0; x < mGrid.Width(); x += 2) {
            const GameObject* occupant = mGrid.CellAt(x, y, kGroundLayer)->occupant;
            if (occupant != nullptr && occupant != tall.get() && occupant->GetKind() == kObjectKindFeature) {
                mGrid.Vacate(x, y, kGroundLayer);
            }
        }
    }
    ExpectEveryRayAnswersAsTheOracle("features placed and removed");

    // New terrain under blocks, then every occupant cleared and put back as a load does.
    for (int i = 0; i < 40; ++i) {
        const int32_t x = static_cast<int32_t>(random() % static_cast<uint32_t>(mMap->WidthInTiles()));
        const int32_t y = static_cast<int32_t>(random() % static_cast<uint32_t>(mMap->HeightInTiles()));
        ASSERT_TRUE(mMap->PlacePiece(x, y, static_cast<int16_t>(random() % static_cast<uint32_t>(mMap->PieceCount()))));
    }
    mGrid.RemoveOccupant(tall.get());
    ExpectEveryRayAnswersAsTheOracle("terrain placed, the new features removed");
    mObjects.ReoccupyAllCells();
    ExpectEveryRayAnswersAsTheOracle("occupants cleared and put back");
}

INSTANTIATE_TEST_SUITE_P(KitMaps, FogSightKitTest, ::testing::Values("KitMap64.SCN", "KitMap128x64.SCN", "KitMap256.SCN"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name.erase(name.find('.'));
                             return name;
                         });

}  // namespace
