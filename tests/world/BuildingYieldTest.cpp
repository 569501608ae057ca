// Resource yield through the object manager's income sum: a site's rate with its crew and the
// stock it wears down to exhaustion, the at-limit flags, what yields nothing, the keep caps by
// level digit, and the order in which kind and stock are looked up.

#include "rules/Resources.h"
#include "tests/world/BuildingWorkFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using buildingwork::BuildingWorkTest;

// Adds one-step income and crewed-mine helpers to the building world. That world sets each limit
// to 30000 and empties the sides' resources, so a side is at its limit only where a test arranges
// it.
class BuildingYieldTest : public BuildingWorkTest {
protected:
    // The owner's summed rates and caps, applied with multiplier 2 as the income step does.
    ResourceAmounts Step(int16_t owner, ResourceAmounts* caps = nullptr) {
        // Summing is not a plain read: the same call wears down the stocks of the owner's sites,
        // so each Step counts as one income step and must not be repeated just to look at the
        // rates.
        ResourceAmounts rates{};
        ResourceAmounts ownCaps{};
        (void)mManager->SumResourceRates(owner, rates, ownCaps, 1, 2);
        if (caps != nullptr) *caps = ownCaps;
        return rates;
    }

    // Sets up resource 0 alone for side 0. The other stocks and rates are left as the new building
    // has them, and tests that need a second resource add it themselves.
    Building* Mine(int16_t stock, int16_t rate, int16_t crew) {
        Building* mine = Make(0, "BRGM", 200);
        mine->SetStock(0, stock);
        mine->SetRate(0, rate);
        mine->Crew() = crew;
        return mine;
    }
};

TEST_F(BuildingYieldTest, ACrewedSiteYieldsEightUntilSpentThenTricklesTwoWithoutTheCrew) {
    // Rate 3, crew 2, multiplier 2: 3 x 2 + 2 = 8 a step, and the stock loses the same.
    Building* mine = Mine(20, 3, 2);
    struct Expect {
        int16_t yield, stock, rate;
        bool exhausted;
    };
    // The third step still pays the full 8 although only 4 are left: the stock stops at 0 and the
    // rate falls to 1. From then on the yield is 1 x 2 = 2, the crew's 2 no longer being added.
    const Expect steps[] = {{8, 12, 3, false}, {8, 4, 3, false}, {8, 0, 1, true}, {2, 0, 1, true}, {2, 0, 1, true}};
    for (const Expect& e : steps) {
        const ResourceAmounts rates = Step(0);
        EXPECT_EQ(rates.amounts[0], e.yield);
        EXPECT_EQ(rates.amounts[1] + rates.amounts[2] + rates.amounts[3], 0);
        EXPECT_EQ(mine->GetStock(0), e.stock);
        EXPECT_EQ(mine->GetRate(0), e.rate);
        EXPECT_EQ(mine->IsExhausted(), e.exhausted);
    }
    EXPECT_EQ(mine->GetSprite()->action, 4);
}

TEST_F(BuildingYieldTest, ASiteWithAnotherStockLeftTricklesTheSpentOneAndIsNotExhausted) {
    Building* mine = Mine(8, 3, 2);
    mine->SetStock(2, 100);
    mine->SetRate(2, 1);
    // The crew counts once for each resource: 3 x 2 + 2 = 8 for resource 0 and 1 x 2 + 2 = 4 for
    // resource 2. Resource 2 still has 96, which keeps the site from being exhausted.
    ResourceAmounts rates = Step(0);
    EXPECT_EQ(rates.amounts[0], 8);
    EXPECT_EQ(rates.amounts[2], 4);
    EXPECT_EQ(mine->GetStock(0), 0);
    EXPECT_EQ(mine->GetRate(0), 1);
    EXPECT_EQ(mine->GetStock(2), 96);
    EXPECT_FALSE(mine->IsExhausted());
    // The spent stock trickles with the crew while the site is not exhausted.
    rates = Step(0);
    // The spent stock's rate is now 1, so it gives 1 x 2 + 2 = 4.
    EXPECT_EQ(rates.amounts[0], 4);
    EXPECT_EQ(mine->GetStock(2), 92);
}

TEST_F(BuildingYieldTest, AStockAtItsOwnersLimitIsNotWornDown) {
    Building* mine = Mine(100, 3, 0);
    ResourceAmounts* limits = GetResourceLimits(0);
    ASSERT_NE(limits, nullptr);
    const ResourceAmounts saved = *limits;
    limits->amounts[0] = 50;
    gSides[0].resources[0] = 50;
    // At 50 of 50 the rate is still reported as 3 x 2 = 6, but the mine keeps its 100.
    EXPECT_EQ(Step(0).amounts[0], 6);
    EXPECT_EQ(mine->GetStock(0), 100);
    // One below the limit is enough to wear the stock by the whole 6, to 94, although 49 + 6 would
    // pass 50.
    gSides[0].resources[0] = 49;
    (void)Step(0);
    EXPECT_EQ(mine->GetStock(0), 94);
    *limits = saved;
}

TEST_F(BuildingYieldTest, DeadRegrowingAndOrdinaryBuildingsYieldNothing) {
    struct Case {
        const char* name;
        const char* code;
        bool dead, regrowing;
    };
    // The barracks gets the same stock and rate as the sites, so its zero yield comes from its
    // code and not from missing numbers.
    const Case cases[] = {{"dead site", "BRGM", true, false},
                          {"regrowing site", "BRGM", false, true},
                          {"barracks with a rate", "BBAR", false, false}};
    for (const Case& c : cases) {
        Building* building = Make(1, c.code, 200);
        building->SetStock(0, 100);
        building->SetRate(0, 3);
        if (c.dead) building->SetState(kObjectStateDead);
        building->SetRegrowing(c.regrowing, 1000000);
        EXPECT_EQ(Step(1).amounts[0], 0) << c.name;
        EXPECT_EQ(building->GetStock(0), 100) << c.name;
        mManager->RemoveFromPlayerList(building);
        building->Destroy(kDestroyFree);
    }
}

TEST_F(BuildingYieldTest, KeepsRaiseEveryCapByTheirLevelDigit) {
    // The caps of a side without buildings, taken before the first keep is made, serve as the
    // expected value for a digit that raises nothing.
    ResourceAmounts base{};
    (void)Step(1, &base);
    struct Case {
        const char* code;
        int16_t cap;
    };
    // Digits 0 to 4 give 1000 + 500 x digit, so BKP4 gives 1000 + 4 x 500 = 3000, and BKT4 gives
    // the same. Digit 9 leaves the base cap.
    const Case cases[] = {{"BKP0", 1000}, {"BKP1", 1500}, {"BKP2", 2000}, {"BKP3", 2500},
                          {"BKP4", 3000}, {"BKP9", base.amounts[0]}, {"BKT4", 3000}};
    for (const Case& c : cases) {
        Building* keep = Make(1, c.code, 1000);
        ResourceAmounts caps{};
        const ResourceAmounts rates = Step(1, &caps);
        for (int r = 0; r < kResourceCount; ++r) {
            EXPECT_EQ(caps.amounts[r], c.cap) << c.code << " resource " << r;
            EXPECT_EQ(rates.amounts[r], 0) << c.code;
        }
        // A keep left in the list would still count towards the caps of the next case.
        mManager->RemoveFromPlayerList(keep);
        keep->Destroy(kDestroyFree);
    }
}

TEST_F(BuildingYieldTest, KindAndStockAreLookedUpInTheOrderZeroTwoThreeOne) {
    Building* site = Make(0, "BRGM", 200);
    EXPECT_EQ(site->GetResourceKind(), -1);
    EXPECT_EQ(site->GetResourceStock(), 0);
    // Resources are added from the last place in the lookup order to the first, 1, then 3, then 2,
    // so each new one must take over from the one before.
    site->SetRate(1, 2);
    site->SetStock(1, 70);
    EXPECT_EQ(site->GetResourceKind(), 1);
    EXPECT_EQ(site->GetResourceStock(), 70);
    site->SetRate(3, 2);
    site->SetStock(3, 30);
    EXPECT_EQ(site->GetResourceKind(), 3);
    EXPECT_EQ(site->GetResourceStock(), 30);
    site->SetRate(2, 2);
    site->SetStock(2, 20);
    EXPECT_EQ(site->GetResourceKind(), 2);
    EXPECT_EQ(site->GetResourceStock(), 20);
    // The write goes to the kind the lookup finds, here 2, and leaves the other stocks alone.
    site->SetResourceStock(15);
    EXPECT_EQ(site->GetStock(2), 15);
    EXPECT_EQ(site->GetStock(3), 30);
    EXPECT_EQ(site->GetStock(1), 70);
}

}  // namespace
