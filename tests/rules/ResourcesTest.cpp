/*
 * Checks how a side's holdings change and what else a change touches: the flow tables get the
 * amount that really moved, and the local player's map counters are marked for redrawing. Flow and
 * statistics add up over calls, so tests that loop over cases reset them before each one. Reading
 * the dirty counters also clears them, so a test that compares them has to read them once before
 * acting.
 */
#include "tests/rules/ResourcesTestFixture.h"

namespace {

class ResourcesTest : public ResourcesTestBase {};

TEST_F(ResourcesTest, StartingResourcesFollowTheLevelAndCountAsIncome) {
    struct Case {
        int16_t level;
        int16_t first;
        int16_t others;
    };
    // Levels 0 to 4 give all four resources the same amount. Anything else, below or above, falls
    // back to 100 of the first and 50 of the others.
    const Case cases[] = {{0, 20, 20}, {1, 100, 100}, {2, 300, 300}, {3, 600, 600},
                          {4, 1000, 1000}, {5, 100, 50}, {-1, 100, 50}, {32767, 100, 50}};
    for (const Case& c : cases) {
        // Income adds up over calls, so without the reset the second case would read 20 + 100
        // instead of 100.
        ResetResourceStatistics();
        gSides[1].startingResourceLevel = c.level;
        SetStartingResources(gSides[1], 1);
        EXPECT_EQ(gSides[1].resources[0], c.first) << c.level;
        for (int r = 1; r < kResourceCount; ++r) EXPECT_EQ(gSides[1].resources[r], c.others) << c.level;
        for (int r = 0; r < kResourceCount; ++r) {
            EXPECT_EQ(gResourceStatistics[1].income[r], gSides[1].resources[r]) << c.level;
        }
    }
    // Not a flow: nothing waits to be published.
    EXPECT_EQ(gResourceGainsChanged[1], 0);
}

TEST_F(ResourcesTest, AddingCapsAtTheLimitAndRecordsTheRealGain) {
    struct Case {
        int16_t held;
        int16_t limit;
        int16_t amount;
        int16_t after;
        int16_t gain;
    };
    // The recorded gain is the holding after minus the holding before. 995 + 10 is cut to 1000, a
    // gain of 5; 1200 + 1 is cut to 1000, a gain of -200; -32700 - 500 would be -33200, stops at
    // -32768 and gives -68.
    const Case cases[] = {
        {995, 1000, 10, 1000, 5},     // only what fits
        {1200, 1000, 1, 1000, -200},  // a fallen limit pulls the holding down
        {100, 1000, -30, 70, -30},    // only the upper limit applies
        {400, 2500, 2000, 2400, 2000},
        {-32700, 1000, -500, -32768, -68},   // saturates instead of wrapping to a fortune
    };
    for (const Case& c : cases) {
        // Clears the gains of the case before and stops the timer, so the table holds this case's
        // gain alone.
        ResetResourceFlow(false);
        SetHeld(0, c.held, 7, 7, 7);
        // Sets the limit of the first resource only. The others hold 7 and are given 0, so they
        // must come out unchanged.
        gResourceLimits[0].amounts[0] = c.limit;
        AddResources(0, {{c.amount, 0, 0, 0}});
        EXPECT_EQ(gSides[0].resources[0], c.after) << c.held << " + " << c.amount;
        EXPECT_EQ(gResourceGains[0].amounts[0], c.gain) << c.held << " + " << c.amount;
        for (int r = 1; r < kResourceCount; ++r) EXPECT_EQ(gSides[0].resources[r], 7);
        EXPECT_EQ(gResourceGainsChanged[0], 1);
        EXPECT_EQ(gResourceSpendingChanged[0], 0);
    }
}

TEST_F(ResourcesTest, SpendingNeverGoesBelowZeroAndRecordsWhatWasTaken) {
    SetHeld(0, 50, 300, 40, 10);
    // Asks for 80 where 50 is held: 50 is taken and recorded, and the shortfall blocks neither the
    // other resources nor the call. A cost of 0 leaves the third resource at 40.
    SpendResources(0, {{80, 100, 0, 10}});
    EXPECT_EQ(gSides[0].resources[0], 0);
    EXPECT_EQ(gSides[0].resources[1], 200);
    EXPECT_EQ(gSides[0].resources[2], 40);
    EXPECT_EQ(gSides[0].resources[3], 0);
    EXPECT_EQ(gResourceSpending[0].amounts[0], 50);
    EXPECT_EQ(gResourceSpending[0].amounts[1], 100);
    EXPECT_EQ(gResourceSpending[0].amounts[2], 0);
    EXPECT_EQ(gResourceSpending[0].amounts[3], 10);
    EXPECT_EQ(gResourceSpending[0].kind, kResourceFlowSpending);

    SpendFirstResource(0, 20);   // already empty: nothing more is taken
    SpendThirdResource(0, 15);
    EXPECT_EQ(gSides[0].resources[0], 0);
    EXPECT_EQ(gSides[0].resources[2], 25);
    // The first resource stays at the 50 recorded earlier, since nothing was left to take. The
    // third adds its 15 to 0, and its holding falls from 40 to 25.
    EXPECT_EQ(gResourceSpending[0].amounts[0], 50);
    EXPECT_EQ(gResourceSpending[0].amounts[2], 15);
    EXPECT_EQ(gSides[0].resources[1], 200);
}

TEST_F(ResourcesTest, CountersOfTheLocalPlayerFollowTheirResource) {
    struct Case {
        int player;
        ResourceAmounts amounts;
        uint8_t counters;
    };
    // Counter 2 shows resource 3 and counter 3 resource 2; other players touch no counter.
    const Case cases[] = {
        {0, {{1, 0, 0, 0}}, 0x1},
        {0, {{0, 1, 0, 0}}, 0x2},
        {0, {{0, 0, 1, 0}}, 0x8},
        {0, {{0, 0, 0, 1}}, 0x4},
        {0, {{0, 0, 0, 0}}, 0x0},
        {1, {{5, 5, 5, 5}}, 0x0},
    };
    for (const Case& c : cases) {
        SetHeld(c.player, 100, 100, 100, 100);
        // Throws away marks left by earlier steps, so the next read shows this call alone.
        mMap.TakeDirtyResourceCounters();
        AddResources(c.player, c.amounts);
        EXPECT_EQ(mMap.TakeDirtyResourceCounters(), c.counters) << "add, player " << c.player;
        SpendResources(c.player, c.amounts);
        EXPECT_EQ(mMap.TakeDirtyResourceCounters(), c.counters) << "spend, player " << c.player;
    }
    SpendFirstResource(0, 1);
    EXPECT_EQ(mMap.TakeDirtyResourceCounters(), 0x1);
    // Yields 0x8 without the 0x1 of the call before, because that mark was cleared when it was
    // read.
    SpendThirdResource(0, 1);
    EXPECT_EQ(mMap.TakeDirtyResourceCounters(), 0x8);
}

TEST_F(ResourcesTest, NothingChangesWhileTheGameIsNotRunning) {
    // Adding 10 and then spending 10 would cancel out for the second and fourth resources. The
    // flow marks and counters checked below therefore matter as much as the holdings of 100.
    for (int16_t state : {kGameRunPaused, kGameRunScriptedSequence}) {
        SetGameRunState(state);
        SetHeld(0, 100, 100, 100, 100);
        AddResources(0, {{10, 10, 10, 10}});
        SpendResources(0, {{10, 10, 10, 10}});
        SpendFirstResource(0, 10);
        SpendThirdResource(0, 10);
        for (int r = 0; r < kResourceCount; ++r) EXPECT_EQ(gSides[0].resources[r], 100) << state;
        EXPECT_EQ(gResourceGainsChanged[0], 0);
        EXPECT_EQ(gResourceSpendingChanged[0], 0);
        EXPECT_EQ(mMap.TakeDirtyResourceCounters(), 0);
    }
}

TEST_F(ResourcesTest, OnlyLocallyControlledPlayersRecordFlow) {
    // During play a side's flow is recorded only on the machine that runs it, so that its amounts
    // are not published by several machines.
    gInGame = 1;              // a world built for play
    gSides[2].active = 1;
    gComputerPlayer[2] = 1;   // this machine hosts the offline game, so it runs the computer
    AddResources(1, {{10, 0, 0, 0}});   // a human elsewhere
    AddResources(2, {{10, 0, 0, 0}});
    // Side 6 is neither active nor marked as a computer player, yet its flow is recorded here too.
    AddResources(6, {{10, 0, 0, 0}});
    // The holding changes whoever controls the side; being run elsewhere only keeps the gain out
    // of this machine's flow table.
    EXPECT_EQ(gSides[1].resources[0], 10);
    EXPECT_EQ(gResourceGainsChanged[1], 0);
    EXPECT_EQ(gResourceGainsChanged[2], 1);
    EXPECT_EQ(gResourceGainsChanged[6], 1);

    gInGame = 0;   // the editor's world runs every side
    AddResources(1, {{10, 0, 0, 0}});
    EXPECT_EQ(gResourceGainsChanged[1], 1);
}

TEST_F(ResourcesTest, PlayersOutsideTheSidesAreIgnored) {
    // Side 0 is compared with this copy to show that a bad player number does not end up changing
    // the first side.
    const SideRecord before = gSides[0];
    // Valid players are 0 to 6, so -1 and 7 are the nearest bad values. Limits for such a player
    // come back as null, which callers have to check.
    for (int player : {-1, 7, 1000}) {
        AddResources(player, {{10, 10, 10, 10}});
        SpendResources(player, {{10, 10, 10, 10}});
        SpendFirstResource(player, 1);
        SpendThirdResource(player, 1);
        EXPECT_EQ(GetResourceLimits(player), nullptr);
    }
    EXPECT_EQ(gSides[0].resources[0], before.resources[0]);
    // Player 6 is the last valid one. The assertion stops the test before the next line would
    // dereference a null pointer.
    ASSERT_NE(GetResourceLimits(6), nullptr);
    EXPECT_EQ(GetResourceLimits(6)->amounts[3], kBaseResourceLimit);
}

}  // namespace
