// Towers and their garrisons on the object test world: the garrison bonus table as the combat,
// fire rate, damage and range the tower reports, the shot interval it gives, the hit chance near
// the tower's foot, the garrison places, and a unit going in and coming out through 522 and 523.

#include "net/UnitAtBuildingMessage.h"
#include "tests/world/TowerTestWorld.h"
#include "world/Building.h"
#include "world/ObjectManager.h"

#include <gtest/gtest.h>

namespace {

using unitvalues::Code;

// The units share this one type row. What makes one ranged or a veteran is the mask given when it
// is made, so the bonus cases differ in nothing else.
constexpr int16_t kMeleeType = 0;
constexpr uint32_t kRanged = 0x40000;
constexpr uint32_t kVeteran = 0x8000;

// Fixture whose towers have known base values, so each expected number can be read as base plus
// garrison bonus. Units get inside in three ways: through PutInside, through GarrisonUnit or
// through the enter message.
class BuildingTowerTest : public towertest::TowerTestWorld {
protected:
    void SetUp() override {
        TowerTestWorld::SetUp();
        DefineType(kMeleeType, "AHSW");
    }

    // A watch tower of player 0 at (20, 20): combat 12, fire rate 7, damage 8 of kind 0, range 6.
    objecttest::TestBuilding* Tower(const char* code = "BWTC") {
        // The armor field of a tower's statistics is what GetCombat reports. The values are
        // written after construction, so a test that reads the shot interval calls
        // UpdateShotInterval first.
        objecttest::TestBuilding* tower = AddBuilding(0, code);
        tower->Stats().armor = 12;
        tower->Stats().rateOfFire = 7;
        tower->Stats().attack = AttackValues{8, 0, 6};
        tower->GetSprite()->tileX = 20;
        tower->GetSprite()->tileY = 20;
        return tower;
    }

    // The crew number is also the index of the next free place, so the id is stored before the
    // number goes up. Capacity is not checked here, so the crew must be from 0 to 3 on entry. The
    // unit is marked as garrisoned but not hidden.
    void PutInside(Building& tower, Unit& unit) {
        tower.Garrison()[tower.Crew()] = static_cast<int16_t>(unit.GetId());
        ++tower.Crew();
        unit.SetGarrisoned(true);
    }
};

// A hero turns combat 12 into 16, rate 7 into 9, damage 8 into 18 and range 6 into 8. Ranged units
// raise damage and range, melee units combat and rate. The calls with 0 or false must still give
// the base values while the unit is inside.
TEST_F(BuildingTowerTest, EachKindOfGarrisonedUnitAddsItsRowOfTheBonusTable) {
    struct Case {
        const char* name;
        bool hero;
        uint32_t mask;
        int16_t combat, rate, damage, range;
    };
    const Case cases[] = {
        {"hero", true, 0, 4, 2, 10, 2},
        {"ranged veteran", false, kRanged | kVeteran, 0, 0, 10, 1},
        {"ranged", false, kRanged, 0, 0, 5, 1},
        {"melee veteran", false, kVeteran, 3, 2, 0, 0},
        {"melee", false, 0, 2, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tower for each case, since bonuses in a shared one would add up.
        objecttest::TestBuilding* tower = Tower();
        objecttest::TestUnit* unit = c.hero ? MakeHero(0, kMeleeType, c.mask) : MakeUnit(0, kMeleeType, c.mask);
        PutInside(*tower, *unit);
        AttackValues attack{};
        tower->GetAttackValues(attack, 1);
        EXPECT_EQ(tower->GetCombat(1), 12 + c.combat);
        EXPECT_EQ(tower->GetCombat(0), 12);
        EXPECT_EQ(tower->GetFireRate(true), 7 + c.rate);
        EXPECT_EQ(tower->GetFireRate(false), 7);
        EXPECT_EQ(attack.damage, 8 + c.damage);
        EXPECT_EQ(attack.range, 6 + c.range);
        // The hero slot is global, so it is emptied to keep the hero of one case out of the next.
        gPlayerHeroes[0] = nullptr;
    }
}

// Each melee veteran adds 2 to the rate, so 7 becomes 11, and the interval goes from 1000 to 600.
// Changing the garrison alone does not move the interval, which is why it is worked out again
// before each check.
TEST_F(BuildingTowerTest, TwoVeteranSoldiersInsideShortenTheIntervalFrom1000To600) {
    objecttest::TestBuilding* tower = Tower();
    tower->UpdateShotInterval();
    EXPECT_EQ(tower->GetShotInterval(), 1000);
    PutInside(*tower, *MakeUnit(0, kMeleeType, kVeteran));
    PutInside(*tower, *MakeUnit(0, kMeleeType, kVeteran));
    tower->UpdateShotInterval();
    EXPECT_EQ(tower->GetShotInterval(), 600);
    // A unit that no longer exists lends nothing: rate 7 + 2 = 9.
    tower->Garrison()[1] = 1999;
    tower->UpdateShotInterval();
    EXPECT_EQ(tower->GetShotInterval(), 800);
}

// The chance follows 5 * skill + 15: skill 4 gives 35, 6 gives 45 and 10 gives 65. It stays
// between 10 and 99. Speed 200 takes 33 off the 12, which would make it negative, and the result
// is 10. The halving applies one cell away, also diagonally, but no longer at two columns.
TEST_F(BuildingTowerTest, HitChanceIsHalvedAtTheFootAndLowerForFastTargets) {
    objecttest::TestBuilding* tower = Tower();
    struct Case {
        int16_t x, y, speed, chance;
    };
    // 12 / 2 = 6, 13 / -6 = -2: skill 4, 35 %; farther out 12 - 2 = 10, 65 %.
    const Case cases[] = {{21, 21, 13, 35}, {22, 20, 13, 65}, {21, 19, 0, 45}, {30, 30, 200, 10}};
    for (const Case& c : cases) {
        objecttest::TestUnit* unit = MakeUnit(1, kMeleeType, 0, c.x, c.y);
        // For the target the same armor field serves as its speed.
        unit->Stats().armor = c.speed;
        EXPECT_EQ(tower->ComputeHitChance(unit), c.chance) << c.x << "," << c.y << " speed " << c.speed;
    }
    // Without a target neither speed nor distance counts; skill 40 would give 215 and is held at
    // 99.
    tower->Stats().armor = 40;
    EXPECT_EQ(tower->ComputeHitChance(nullptr), 99);
}

TEST_F(BuildingTowerTest, OnlyTheFourWatchTowersTakeAGarrisonAndAFifthUnitIsRefused) {
    EXPECT_EQ(Tower("BBAR")->GetGarrisonCapacity(false), 0);
    objecttest::TestBuilding* tower = Tower("BWTR");
    EXPECT_EQ(tower->GetGarrisonCapacity(false), 4);
    // A tower being worked on offers no places, so the flag has to be cleared again before units
    // can enter.
    tower->SetWorkPending(true);
    EXPECT_EQ(tower->GetGarrisonCapacity(false), 0);
    tower->SetWorkPending(false);
    objecttest::TestUnit* units[5];
    // Five units try four places. The last must be left untouched, neither marked nor hidden, or
    // it would vanish from the map without being in any list.
    for (auto*& unit : units) {
        unit = MakeUnit(0, kMeleeType, 0, 30, 30);
        tower->GarrisonUnit(unit);
    }
    EXPECT_EQ(tower->GetCrew(), 4);
    EXPECT_EQ(tower->GetGarrisonCapacity(true), 0);
    EXPECT_TRUE(units[3]->IsGarrisoned());
    EXPECT_FALSE(units[4]->IsGarrisoned());
    EXPECT_FALSE(units[4]->IsHidden());
}

// The crew is checked straight after sending, so the message takes effect within the call. The
// first place is emptied on purpose: the second unit must move from index 1 to index 0, because a
// gap would end the list early for code that counts ids up to the first -1.
TEST_F(BuildingTowerTest, AUnitEntersBy522AndLeavesBy523ClosingUpTheList) {
    objecttest::TestBuilding* tower = Tower();
    objecttest::TestUnit* first = MakeUnit(0, kMeleeType, 0, 20, 20);
    objecttest::TestUnit* second = MakeUnit(0, kMeleeType, 0, 21, 20);
    for (Unit* unit : {static_cast<Unit*>(first), static_cast<Unit*>(second)}) {
        UnitAtBuildingRecord record;
        record.unitId = static_cast<int16_t>(unit->GetId());
        record.player = 0;
        record.buildingId = static_cast<int16_t>(tower->GetId());
        SendGarrisonEnter(record);
    }
    ASSERT_EQ(tower->GetCrew(), 2);
    EXPECT_TRUE(first->IsHidden());

    tower->Ungarrison(0, false);
    EXPECT_EQ(tower->GetCrew(), 1);
    EXPECT_EQ(tower->Garrison()[0], second->GetId());
    EXPECT_FALSE(first->IsGarrisoned());
    EXPECT_FALSE(first->IsHidden());
    EXPECT_EQ(first->GetState(), kObjectStateIdle);
    // It comes out near the cell three rows below the tower's anchor, not where it went in.
    EXPECT_NEAR(first->GetSprite()->GetTileRow(), 23, 1);
    EXPECT_NEAR(first->GetSprite()->GetTileColumn(), 20, 1);
    EXPECT_TRUE(second->IsHidden());
}

// A shot is due when the time reaches the stored one: 5500 is too early for 6000, while 6000
// itself fires. The late shot at 7400 sets the next to 8000 and not to 8400, so a delay is not
// carried along. The target stands three columns away, within range 6.
TEST_F(BuildingTowerTest, TheOnceASecondUpdateShootsWhenTheNextShotIsDue) {
    objecttest::TestBuilding* tower = Tower();
    objecttest::TestUnit* target = MakeUnit(1, kMeleeType, 0, 23, 20);
    tower->SetTowerTarget(target->GetId(), 1);
    // The test building records its updates; the building's own step is the one under test.
    struct Step {
        int32_t now;
        int32_t nextShot;
        int32_t missiles;
    };
    const Step steps[] = {{5000, 6000, 1}, {5500, 6000, 1}, {6000, 7000, 2}, {7400, 8000, 3}};
    for (const Step& step : steps) {
        tower->Building::Update(step.now);
        EXPECT_EQ(tower->GetNextShot(), step.nextShot) << step.now;
        EXPECT_EQ(MissileCount(), step.missiles) << step.now;
    }

    // A site does not shoot.
    objecttest::TestBuilding* site = Tower();
    // The site has a valid target in range, so the pending work is the one thing that holds back
    // the shot. Its next shot stays 0 and the missile count stays at the 3 from before.
    site->SetTowerTarget(target->GetId(), 1);
    site->SetWorkPending(true);
    site->Building::Update(9000);
    EXPECT_EQ(site->GetNextShot(), 0);
    EXPECT_EQ(MissileCount(), 3);
}

// Setting a target does not check the distance, so a unit 20 cells away in both directions is
// accepted at first. The attempt to fire finds it beyond range 6, returns false and clears both
// the target and the mark that it was ordered.
TEST_F(BuildingTowerTest, AnOrderedTargetOutOfRangeIsDroppedWithoutAShot) {
    objecttest::TestBuilding* tower = Tower();
    objecttest::TestUnit* far = MakeUnit(1, kMeleeType, 0, 40, 40);
    tower->SetTowerTarget(far->GetId(), 1);
    EXPECT_TRUE(tower->HasTowerTarget());
    EXPECT_FALSE(tower->FireAtTarget(1, far->GetId()));
    EXPECT_FALSE(tower->HasTowerTarget());
    EXPECT_FALSE(tower->IsTargetOrdered());
}

}  // namespace
