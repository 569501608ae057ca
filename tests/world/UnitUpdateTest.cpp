// The once-a-second update (summoned life times, effects and states running out, regeneration),
// livestock's wander odds, and footprints on the path grid.

#include "engine/core/GameClock.h"
#include "tests/world/PathTestWorld.h"
#include "tests/world/UnitTestWorld.h"

#include <gtest/gtest.h>

namespace unittest {
namespace {

using UnitUpdateTest = UnitWorldTest;

TEST_F(UnitUpdateTest, ASummonedUnitDiesWhenItsTimeIsUp) {
    Unit* summoned = Make(0, "AHSW");
    // The limit is strict: at 5000 the unit keeps its 10 hit points, and one millisecond later it
    // has none and is dead.
    summoned->Special().expiryTime = 5000;
    ASSERT_TRUE(summoned->Update(5000));
    EXPECT_EQ(summoned->GetHitPoints(), 10) << "the time must be passed";
    ASSERT_TRUE(summoned->Update(5001));
    EXPECT_EQ(summoned->GetHitPoints(), 0);
    EXPECT_EQ(summoned->GetState(), kObjectStateDead);

    Unit* aboard = Make(0, "AHSW");
    aboard->Special().expiryTime = 5000;
    aboard->SetHidden(true);
    ASSERT_TRUE(aboard->Update(6000));
    EXPECT_EQ(aboard->GetState(), kObjectStateDead) << "a hidden unit is taken out of play";

    // This has to follow the two cases above, because the session stays a non-host for the rest of
    // the test and their deaths need the host.
    mSession->SetHost(false);
    Unit* remote = Make(0, "AHSW");
    remote->Special().expiryTime = 5000;
    ASSERT_TRUE(remote->Update(6000));
    EXPECT_EQ(remote->GetHitPoints(), 10) << "only the host kills";
}

TEST_F(UnitUpdateTest, EffectsAndTimedStatesRunOut) {
    Unit* unit = Make(0, "AHSW", Stats(5, 10));
    unit->TimedEffects().Add(TimedEffectData{24, 3, {}}, 2000, unit, nullptr, 1);
    unit->TimedEffects().Add(TimedEffectData{24, 2, {}}, 4000, unit, nullptr, 2);
    // The last value is the end time: 2500 lies between the two updates, so the bonus is active at
    // 2000 and gone at 3000.
    unit->Bonus() = UnitBonus{1, 2, 2, 2, 2500};
    unit->Special().invisible = 1;
    unit->Special().invisibleEnd = 1500;
    // With the last hit point counted at 1000, one more is due by 2000, taking the unit from 5 to
    // 6.
    unit->SetHitPointTime(1000);

    SetGameTime(2000);
    ASSERT_TRUE(unit->Update(2000));
    EXPECT_EQ(unit->TimedEffects().Count(), 1);
    EXPECT_EQ(unit->Bonus().active, 1);
    EXPECT_EQ(unit->Special().invisible, 0);
    EXPECT_EQ(unit->GetHitPoints(), 6) << "the due hit point";

    // The game time is still the 2000 set above; only the argument moves on, and that alone must
    // end the bonus.
    ASSERT_TRUE(unit->Update(3000));
    EXPECT_EQ(unit->Bonus().active, 0);
}

TEST_F(UnitUpdateTest, TheBoostCostsHitPointsUntilItEnds) {
    Unit* unit = Make(0, "AHSW", Stats(10, 10));
    unit->SetStance(kStanceRoam);
    // Each tick costs 2 hit points and sets the next one 500 ms on: the update at 1000 leaves 8
    // and moves the tick to 1500, so 1200 costs nothing. The saved stance differs from the current
    // one, so its return at 2000 shows.
    unit->Boost() = UnitBoost{1, 1, 2, kStanceEngage, 1000, 500, 2000, nullptr};
    ASSERT_TRUE(unit->Update(1000));
    EXPECT_EQ(unit->GetHitPoints(), 8);
    EXPECT_EQ(unit->Boost().nextTick, 1500);
    ASSERT_TRUE(unit->Update(1200));
    EXPECT_EQ(unit->GetHitPoints(), 8);
    ASSERT_TRUE(unit->Update(2000));
    EXPECT_EQ(unit->Boost().active, 0);
    EXPECT_EQ(unit->GetStance(), kStanceEngage) << "the saved stance comes back";
}

// Whether a call drew only its first roll (the animal stayed): the generator then stands one
// draw on from the seed.
double StayShare(Unit* animal) {
    int stayed = 0;
    constexpr int kCalls = 3000;
    for (int i = 0; i < kCalls; ++i) {
        SeedRandom(i);
        (void)NextRandom();
        // This is the second draw from the seed. After reseeding, the next draw equals it if the
        // call took exactly one; a call that took none would leave the first draw next and not
        // count as a stay.
        const uint16_t afterOne = NextRandom();
        SeedRandom(i);
        animal->WanderLivestock();
        if (NextRandom() == afterOne) ++stayed;
    }
    // The cast comes before the division, since dividing two ints would give 0 for any share below
    // 1.
    return static_cast<double>(stayed) / kCalls;
}

TEST_F(UnitUpdateTest, LivestockStaysPutByKind) {
    Unit* sheep = Make(kNeutralOwner, "ACSH");
    Type(5, "ACGO", 5, kStanceKeepAway);
    Type(6, "ACCO", 5, kStanceKeepAway);
    Unit* goat = Make(kNeutralOwner, "ACGO");
    Unit* cow = Make(kNeutralOwner, "ACCO");
    EXPECT_TRUE(sheep->IsLivestock() && goat->IsLivestock() && cow->IsLivestock());
    // Over 3000 seeds a share of 0.79 has a standard error of about 0.007, so a tolerance of 0.03
    // is some four times the expected scatter.
    EXPECT_NEAR(StayShare(sheep), 0.79, 0.03);
    EXPECT_NEAR(StayShare(goat), 0.09, 0.03);
    EXPECT_NEAR(StayShare(cow), 0.99, 0.01);
}

using FootprintTest = pathtest::PathTestWorld;

TEST_F(FootprintTest, AFootprintTakesFreeCellsAndLeavesOnlyItsOwn) {
    BuildWorld({"......", "......", "......", "......"});
    Unit* blocker = AddUnit(pathtest::kWalker1, 0, 1, 2);
    Unit* big = AddUnit(pathtest::kWalker2, 0, 2, 2);   // 2x2: columns 2-3, rows 1-2
    // The unit's tile is the bottom left cell of its footprint, so (2, 1) and (3, 2) are opposite
    // corners of the square.
    EXPECT_EQ(gPathGrid->CellAt(2, 1, kGroundLayer)->occupant, big);
    EXPECT_EQ(gPathGrid->CellAt(3, 2, kGroundLayer)->occupant, big);
    EXPECT_EQ(gPathGrid->CellAt(1, 2, kGroundLayer)->occupant, blocker);

    // Of its four cells, (1, 2) belongs to the blocker and (2, 2) to the big unit, so it gets only
    // (1, 3) and (2, 3). Clearing it must not free the other two.
    Unit* overlapping = AddUnit(pathtest::kWalker2, 0, 1, 3);   // columns 1-2, rows 2-3
    EXPECT_EQ(gPathGrid->CellAt(2, 2, kGroundLayer)->occupant, big) << "taken cells are left alone";
    EXPECT_EQ(gPathGrid->CellAt(1, 3, kGroundLayer)->occupant, overlapping);
    overlapping->ClearFootprint();
    EXPECT_EQ(gPathGrid->CellAt(2, 2, kGroundLayer)->occupant, big);
    EXPECT_EQ(gPathGrid->CellAt(1, 2, kGroundLayer)->occupant, blocker);
    EXPECT_EQ(gPathGrid->CellAt(1, 3, kGroundLayer)->occupant, nullptr);

    // The sprite moved without the unit leaving its cells first: the cells held are still left.
    big->GetSprite()->tileX = 5;
    // Counted from column 5, the footprint would cover columns 5-6 and miss the cells really held
    // in columns 2-3.
    big->ClearFootprint();
    EXPECT_EQ(gPathGrid->CellAt(2, 1, kGroundLayer)->occupant, nullptr);
    EXPECT_EQ(gPathGrid->CellAt(3, 2, kGroundLayer)->flags & kCellOccupied, 0);

    Unit* flier = AddUnit(pathtest::kFlier1, 0, 4, 0);
    EXPECT_EQ(gPathGrid->CellAt(4, 0, kAirLayer)->occupant, flier);
    EXPECT_EQ(gPathGrid->CellAt(4, 0, kGroundLayer)->occupant, nullptr);

    // The cell is given up first; otherwise the blocker would still hold it from being added, and
    // the last check could not show that OccupyCells took nothing.
    blocker->ClearFootprint();
    blocker->SetHidden(true);
    blocker->OccupyCells(0);
    EXPECT_EQ(gPathGrid->CellAt(1, 2, kGroundLayer)->occupant, nullptr) << "hidden units hold no cells";
}

}  // namespace
}  // namespace unittest
