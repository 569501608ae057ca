#pragma once
// A world for the building work, production and yield tests: the unit value world with a 64 x 64
// map and its path grid (trained units need a free cell), building rows the tests price and time
// (a barracks that trains, researches and upgrades, a gold mine, keeps of two levels), a soldier
// type of known cost, and real buildings whose sprites are plain test sprites (no fires, so the
// work code takes the paths of a building without a building sprite). Sides start with nothing.

#include "ai/world/SectorMap.h"
#include "map/Map.h"
#include "rules/GameDataTables.h"
#include "rules/Resources.h"
#include "rules/SideRecord.h"
#include "tests/world/UnitValuesFixture.h"
#include "world/Building.h"
#include "world/BuildingProducts.h"
#include "world/ObjectManager.h"
#include "scenario/GameRunState.h"
#include "world/PathGrid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

namespace buildingwork {

using objecttest::Code;

inline constexpr int16_t kSoldierSlot = 0;
inline constexpr int16_t kBarracksRow = 0;
inline constexpr int16_t kMineRow = 1;
inline constexpr int16_t kKeepRow = 2;
inline constexpr int16_t kUpgradeRow = 3;
inline constexpr int16_t kHighKeepRow = 4;
// The barracks: a building its sides' race (8) trains the soldier and researches at; the research
// is priced at 120 s. The upgrade is a building type of its own.
inline constexpr int16_t kRace = 8;
inline constexpr const char* kBarracks = "BPTO";
inline constexpr const char* kSoldier = "AUIX";
inline constexpr const char* kResearch = "PRE2";
inline constexpr const char* kUpgrade = "BBA2";

class BuildingWorkTest : public unitvalues::UnitValuesTest {
protected:
    void SetUp() override {
        UnitValuesTest::SetUp();
        for (BuildingType& type : gBuildingTypes) type = BuildingType{};
        UnitType& soldier = DefineType(kSoldierSlot, kSoldier);
        soldier.cost[0] = 60;
        soldier.cost[3] = 20;
        soldier.buildTime = 20;
        soldier.populationCost = 1;
        soldier.hitPoints = 30;
        BuildingType& barracks = DefineBuilding(kBarracksRow, kBarracks, 400, 30);
        for (const char* product : {kSoldier, kResearch, kUpgrade}) {
            barracks.production[barracks.productionCount++].unitCode = Code(product);
        }
        DefineBuilding(kMineRow, "BRGM", 200, 0);
        DefineBuilding(kKeepRow, "BKP3", 1000, 60);
        BuildingType& upgrade = DefineBuilding(kUpgradeRow, kUpgrade, 500, 45);
        upgrade.cost[0] = 200;
        DefineBuilding(kHighKeepRow, "BKP9", 1000, 60);
        mMap = std::make_unique<Map>(0, 0, 800, 600, 0, 0, 800, 450, 64, 64);
        mGrid = std::make_unique<PathGrid>();
        ASSERT_TRUE(mGrid->Create(mMap.get(), 64, 64));
        gPathGrid = mGrid.get();
        gMap = mMap.get();
        for (int p = 0; p < kSideCount; ++p) {
            for (int16_t& amount : gSides[p].resources) amount = 0;
            gSides[p].computerPlayerSetting = 0;
            gSides[p].race = kRace;
        }
        gArmyLimit[0] = 10;
        gArmyLimit[1] = 10;
        // Resources change only while a game runs, and refunds stay below the limits.
        gGameRunState = kGameRunRunning;
        for (ResourceAmounts& limits : gResourceLimits) {
            for (int16_t& limit : limits.amounts) limit = 30000;
        }
    }

    void TearDown() override {
        ResetResourceLimits();
        // A path search built the sector map on this grid; it goes before the grid.
        delete gSectorMap;
        gSectorMap = nullptr;
        gMap = nullptr;
        gPathGrid = nullptr;
        mGrid.reset();
        mMap.reset();
        UnitValuesTest::TearDown();
    }

    BuildingType& DefineBuilding(int16_t row, const char* code, int16_t hitPoints, int16_t seconds) {
        BuildingType& type = gBuildingTypes[row];
        type = BuildingType{};
        type.code = Code(code);
        type.hitPoints = hitPoints;
        type.buildTime = seconds;
        type.footprintWidth = 3;
        type.footprintHeight = 3;
        gBuildingTypeCount = std::max<int16_t>(gBuildingTypeCount, static_cast<int16_t>(row + 1));
        return type;
    }

    // A finished building of the code at tile (20, 20) with full hit points, in its owner's list.
    Building* Make(int16_t owner, const char* code, int16_t hitPoints = 400) {
        BuildingStats stats{};
        stats.hitPoints = hitPoints;
        stats.maxHitPoints = hitPoints;
        mSprites.push_back(std::make_unique<maptest::TestSprite>(Code(code), kSpriteKindNone));
        MapSprite* sprite = mSprites.back().get();
        sprite->tileX = 20;
        sprite->tileY = 20;
        auto* building = new Building(stats, owner, sprite, -1);
        sprite->SetOwner(building);
        EXPECT_TRUE(mManager->AddToPlayerList(building));
        return building;
    }

    static void Give(int16_t side, int16_t r0, int16_t r1, int16_t r2, int16_t r3) {
        const int16_t amounts[kResourceCount] = {r0, r1, r2, r3};
        std::memcpy(gSides[side].resources, amounts, sizeof amounts);
    }

    static std::vector<int16_t> Held(int16_t side) {
        return {gSides[side].resources, gSides[side].resources + kResourceCount};
    }

    // The listed price of a product at the building, as the owner would pay it.
    struct ListedProduct {
        uint32_t code = 0;
        ResourceAmounts costs = {};
        int32_t seconds = 0;
    };
    static ListedProduct Listed(const Building& building, const char* code) {
        ProductList list;
        (void)ListBuildingProducts(building, list);
        const int cell = FindProductCell(list, Code(code));
        if (cell < 0) {
            ADD_FAILURE() << code << " is not listed";
            return {};
        }
        ListedProduct product;
        product.code = list.codes[cell];
        for (int r = 0; r < kResourceCount; ++r) product.costs.amounts[r] = list.costs[cell][r];
        product.seconds = list.times[cell];
        return product;
    }

    static void Queue(Building& building, const char* code) {
        OrderNode order;
        order.kind = kOrderProduce;
        order.targetId = static_cast<int32_t>(Code(code));
        ASSERT_TRUE(building.Orders().PushBack(order));
    }

    std::unique_ptr<Map> mMap;
    std::unique_ptr<PathGrid> mGrid;
};

}  // namespace buildingwork
