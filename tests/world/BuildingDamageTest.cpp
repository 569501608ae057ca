// Building damage and destruction on the object test world, through the host's SetHitPoints and
// every machine's kHitPointsMessage: raze and plunder numbers, the spoils of a destroyed building by
// the attacker's race, the fall of a garrisoned tower, and hits that must change nothing.

#include "rules/SideRecord.h"
#include "tests/world/TowerTestWorld.h"
#include "world/Building.h"
#include "world/ObjectManager.h"

#include <gtest/gtest.h>

namespace {

constexpr int16_t kSoldierType = 0;

class BuildingDamageTest : public towertest::TowerTestWorld {
protected:
    void SetUp() override {
        TowerTestWorld::SetUp();
        DefineType(kSoldierType, "AHSW");
    }

    objecttest::TestBuilding* Placed(int16_t owner, const char* code, int16_t hitPoints) {
        objecttest::TestBuilding* building = AddBuilding(owner, code);
        building->Stats().hitPoints = hitPoints;
        building->Stats().maxHitPoints = hitPoints;
        building->GetSprite()->tileX = 20;
        building->GetSprite()->tileY = 20;
        return building;
    }
};

TEST_F(BuildingDamageTest, ARaidedResourceSiteLosesTwiceItsLootAndRegrowsAsNeutral) {
    objecttest::TestBuilding* site = Placed(0, "BRGM", 50);
    site->SetStock(0, 1000);
    site->SetRate(0, 4);
    site->SetStock(2, 10);
    site->SetRate(2, 1);
    site->Crew() = 5;
    Unit* raider = MakeUnit(1, kSoldierType, 0, 21, 22);
    site->SetHitPoints(0, raider, 1);

    EXPECT_EQ(site->GetStock(0), 400);   // loot min(1000, 300), stock 1000 - 600
    EXPECT_EQ(site->GetStock(2), 0);     // loot 10, nothing left of it
    EXPECT_EQ(gSides[1].resources[0], 300);
    EXPECT_EQ(gSides[1].resources[2], 10);
    EXPECT_EQ(site->GetOwner(), 6);
    EXPECT_EQ(site->GetCrew(), 0);
    EXPECT_TRUE(site->IsRegrowing());
    EXPECT_EQ(site->GetRegrowEnd(), 240000);
    EXPECT_NE(site->GetState(), kObjectStateDead);
    EXPECT_EQ(gObjects->FindById(site->GetId(), 6), site);
}

TEST_F(BuildingDamageTest, ASiteWithNothingLeftAfterTheRaidIsGone) {
    objecttest::TestBuilding* site = Placed(0, "BRGM", 50);
    site->SetStock(1, 100);
    site->SetRate(1, 2);   // loot 100: the stock is spent
    site->SetHitPoints(0, MakeUnit(1, kSoldierType), 1);
    EXPECT_EQ(site->GetState(), kObjectStateDead);
    EXPECT_EQ(gSides[1].resources[1], 0);
}

TEST_F(BuildingDamageTest, ADestroyedBuildingPaysItsDestroyerByRaceAndIsReleased) {
    struct Case {
        int16_t race;
        int resource;   // -1 none
    };
    const Case cases[] = {{3, 0}, {4, 1}, {5, 3}, {0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.race);
        for (int16_t& amount : gSides[1].resources) amount = 0;
        gSides[1].race = c.race;
        objecttest::TestBuilding* keep = Placed(0, "BKT2", 40);
        Unit* attacker = MakeUnit(1, kSoldierType);
        const int32_t id = keep->GetId();
        keep->SetHitPoints(-5, attacker, 1);
        EXPECT_EQ(keep->GetState(), kObjectStateDead);
        EXPECT_EQ(keep->GetHitPoints(), 0);
        EXPECT_EQ(gObjects->FindById(id), nullptr);
        EXPECT_NE(gObjects->GetIdTombstone(id), -1);
        EXPECT_EQ(attacker->Stats().experience, 3);
        for (int r = 0; r < kResourceCount; ++r) EXPECT_EQ(gSides[1].resources[r], r == c.resource ? 100 : 0);
    }
}

TEST_F(BuildingDamageTest, AFallingTowerThrowsItsGarrisonOutThirtyHitPointsLower) {
    objecttest::TestBuilding* tower = Placed(0, "BWTC", 60);
    const int16_t before[3] = {45, 29, 30};
    Unit* inside[3];
    for (int i = 0; i < 3; ++i) {
        inside[i] = MakeUnit(0, kSoldierType, 0, 20, 20);
        inside[i]->Stats().hitPoints = before[i];
        tower->GarrisonUnit(inside[i]);
    }
    ASSERT_EQ(tower->GetCrew(), 3);
    tower->SetHitPoints(0, MakeUnit(1, kSoldierType), 1);

    EXPECT_EQ(tower->GetState(), kObjectStateDead);
    EXPECT_EQ(tower->GetCrew(), 0);
    const int16_t after[3] = {15, 0, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(inside[i]->IsGarrisoned()) << i;
        EXPECT_FALSE(inside[i]->IsHidden()) << i;
        // Out near the cell three rows below the tower's anchor, each on a cell of its own.
        EXPECT_NEAR(inside[i]->GetSprite()->GetTileRow(), 23, 2) << i;
        EXPECT_NEAR(inside[i]->GetSprite()->GetTileColumn(), 20, 2) << i;
        EXPECT_EQ(inside[i]->GetHitPoints(), after[i]) << i;
    }
}

TEST_F(BuildingDamageTest, HitsThatChangeNothing) {
    objecttest::TestBuilding* banner = Placed(0, "BMFL", 30);
    banner->SetHitPoints(10, MakeUnit(1, kSoldierType), 1);
    EXPECT_EQ(banner->GetHitPoints(), 30);

    // A hit on a building already at 0 is taken only by the host of a game with others, so that a
    // late blow still reaches every machine; everywhere else it is ignored.
    struct Case {
        const char* name;
        int16_t mode;
        bool host;
        int16_t hitPointsAfter;
    };
    const Case cases[] = {
        {"skirmish", kGameModeSkirmish, true, 0},
        {"multiplayer client", kGameModeMultiplayer, false, 0},
        {"multiplayer host", kGameModeMultiplayer, true, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gGameMode = c.mode;
        mSession->SetHost(c.host);
        objecttest::TestBuilding* ruin = Placed(0, "BBAR", 30);
        ruin->Stats().hitPoints = 0;
        const int16_t state = ruin->GetState();
        ruin->SetHitPoints(10, nullptr, 1);
        EXPECT_EQ(ruin->GetHitPoints(), c.hitPointsAfter);
        if (c.hitPointsAfter == 0) {
            EXPECT_EQ(ruin->GetState(), state);
        }
    }
    mSession->SetHost(true);
    EXPECT_EQ(DroppedMessageCount(), 0);
}

TEST_F(BuildingDamageTest, ARazedBashPassesToTheNeutralSideAndRegrowsInTwoMinutes) {
    objecttest::TestBuilding* bash = Placed(2, "BASH", 20);
    bash->SetHitPoints(0, MakeUnit(1, kSoldierType), 1);
    EXPECT_EQ(bash->GetOwner(), 6);
    EXPECT_EQ(bash->Stats().side, 6);
    EXPECT_TRUE(bash->IsRegrowing());
    EXPECT_EQ(bash->GetRegrowEnd(), 120000);
    EXPECT_NE(bash->GetState(), kObjectStateDead);
}

}  // namespace
