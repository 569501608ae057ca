#include "tests/rules/ResourcesTestFixture.h"

namespace {

class IncomeTest : public ResourcesTestBase {
protected:
    // Ticks the game screen's income step every stepMs from fromMs up to and including toMs.
    void Tick(int32_t fromMs, int32_t toMs, int32_t stepMs) {
        for (int32_t t = fromMs; t <= toMs; t += stepMs) DeliverPendingIncome(t);
    }

    int16_t SlotAmount(int slot, int resource) const { return gPendingIncome[slot].amounts[resource]; }
};

TEST_F(IncomeTest, FirstCallCollectsAtOnceAndSpreadsTheLocalShare) {
    gSides[2].active = 1;
    gPlayerOut[2] = 1;
    gSides[6].active = 1;
    mObjects.rates[0] = {{32, 16, 0, 48}};
    mObjects.rates[1] = {{5, 6, 7, 8}};
    mObjects.rates[2] = {{9, 9, 9, 9}};
    mObjects.rates[6] = {{9, 9, 9, 9}};
    mObjects.limits[1] = {{1500, 1000, 2000, 1000}};

    DeliverPendingIncome(10000);
    EXPECT_EQ(gNextIncomeCollectionMs, 14000);
    // Other sides get their income at once, within the limits their objects grant.
    EXPECT_EQ(gSides[1].resources[3], 8);
    EXPECT_EQ(gResourceLimits[1].amounts[0], 1500);
    EXPECT_EQ(gResourceLimits[1].amounts[2], 2000);
    // Sides out of the game, and the neutral side, collect nothing.
    EXPECT_EQ(mObjects.CallsFor(2), 0);
    EXPECT_EQ(mObjects.CallsFor(6), 0);
    EXPECT_EQ(gSides[6].resources[0], 0);
    ASSERT_EQ(mObjects.calls.size(), 2u);
    EXPECT_EQ(mObjects.calls[0].atLimitFlag, 1);
    EXPECT_EQ(mObjects.calls[0].mode, 2);

    // The local side waits for its sixteenths, one every 250 ms.
    EXPECT_EQ(gSides[0].resources[0], 0);
    ASSERT_EQ(gPendingIncomeFilled, 1);
    for (int k = 0; k < kIncomeSlotCount; ++k) {
        EXPECT_EQ(gPendingIncome[k].dueTimeMs, 10000 + 250 * (k + 1));
        EXPECT_EQ(gPendingIncome[k].paid, 0);
        EXPECT_EQ(SlotAmount(k, 0), 2);
        EXPECT_EQ(SlotAmount(k, 3), 3);
    }
    DeliverPendingIncome(10749);
    EXPECT_EQ(gSides[0].resources[0], 4);
    EXPECT_EQ(gSides[0].resources[1], 2);
    DeliverPendingIncome(14000);
    EXPECT_EQ(gSides[0].resources[0], 32);
    EXPECT_EQ(gSides[0].resources[3], 48);
    EXPECT_EQ(gSides[6].resources[0], 0);
}

TEST_F(IncomeTest, SixteenthsAddUpToTheTotalExactly) {
    struct Case {
        int16_t total;
        std::vector<int16_t> slots;   // empty: only the sum is checked
    };
    const Case cases[] = {
        {10, {0, 1, 0, 1, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 1}},
        {16, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {-7, {}},
        {1, {}},
        {999, {}},
    };
    for (const Case& c : cases) {
        ResetResourceLimits();
        SetHeld(0, 0, 0, 0, 0);
        mObjects.rates[0] = {{c.total, 0, 0, 0}};
        DeliverPendingIncome(1000);
        int32_t sum = 0;
        for (int k = 0; k < kIncomeSlotCount; ++k) {
            sum += SlotAmount(k, 0);
            if (!c.slots.empty()) {
                EXPECT_EQ(SlotAmount(k, 0), c.slots[k]) << c.total << " slot " << k;
            }
        }
        EXPECT_EQ(sum, c.total);
    }
}

TEST_F(IncomeTest, LocalIncomeIsCappedAtTheLimitBeforeItIsSpread) {
    SetHeld(0, 1200, 990, 0, 500);
    mObjects.rates[0] = {{30, 20, 0, 40}};
    DeliverPendingIncome(1000);
    Tick(1050, 5000, 50);
    EXPECT_EQ(gSides[0].resources[0], 1200);   // above the limit: no income, and payment keeps it
    EXPECT_EQ(gSides[0].resources[1], 1000);
    EXPECT_EQ(gSides[0].resources[3], 540);
}

TEST_F(IncomeTest, LateCallCollectsEveryMissedPeriodAndSpreadsOnce) {
    mObjects.rates[0] = {{400, 16, 0, 0}};
    mObjects.rates[1] = {{10, 0, 0, 0}};
    DeliverPendingIncome(1000);   // collects, next at 5000
    Tick(1050, 5000, 50);
    ASSERT_EQ(gSides[0].resources[0], 400);
    mObjects.calls.clear();

    DeliverPendingIncome(14000);   // the next collection time is 9000 ms past
    EXPECT_EQ(gNextIncomeCollectionMs, 17000);
    EXPECT_EQ(mObjects.CallsFor(0), 3);
    EXPECT_EQ(gSides[1].resources[0], 40);
    // Three incomes of 400 on top of 400 held, capped once at 1000.
    int32_t spread0 = 0;
    int32_t spread1 = 0;
    for (int k = 0; k < kIncomeSlotCount; ++k) {
        spread0 += SlotAmount(k, 0);
        spread1 += SlotAmount(k, 1);
        EXPECT_EQ(gPendingIncome[k].dueTimeMs, 14000 + 250 * (k + 1));
    }
    EXPECT_EQ(spread0, 600);
    EXPECT_EQ(spread1, 48);
}

TEST_F(IncomeTest, NoIncomeIsLostWhenACollectionComesEarlierThanThePreviousOne) {
    mObjects.rates[0] = {{16, 160, 0, 0}};
    // The collections at 1000 and 5050 come on time or late; the one at 9010 comes early
    // relative to the spread of 5050, whose last sixteenth falls due at 9050.
    DeliverPendingIncome(1000);
    Tick(1050, 9000, 50);
    DeliverPendingIncome(9010);
    EXPECT_EQ(gNextIncomeCollectionMs, 13000);
    Tick(9050, 13000, 50);
    DeliverPendingIncome(13010);   // pays the last sixteenth, then collects the fourth period
    EXPECT_EQ(gSides[0].resources[0], 48);
    EXPECT_EQ(gSides[0].resources[1], 480);
}

TEST_F(IncomeTest, IncomeFollowsGameTimeOverALongRun) {
    gSides[1].active = 1;
    const ResourceAmounts rates = {{13, 7, 3, 1}};
    mObjects.rates[0] = rates;
    mObjects.rates[1] = rates;
    // Irregular ticks, as a scaled game clock produces, for 40 periods.
    int32_t t = 1000;
    int step = 0;
    while (t < 1000 + 40 * kIncomePeriodMs) {
        DeliverPendingIncome(t);
        t += 20 + (step++ * 37) % 61;
    }
    // Once production stops and what is owed has been paid, the local side, paid in sixteenths,
    // holds exactly what the other side received at once.
    mObjects.rates[0] = {};
    mObjects.rates[1] = {};
    Tick(t, t + 2 * kIncomePeriodMs, 50);
    for (int r = 0; r < kResourceCount; ++r) {
        EXPECT_EQ(gSides[0].resources[r], gSides[1].resources[r]) << r;
        EXPECT_GE(gSides[1].resources[r], 40 * rates.amounts[r]) << r;
    }
}

TEST_F(IncomeTest, PauseHoldsBothCollectionAndPayment) {
    mObjects.rates[0] = {{16, 0, 0, 0}};
    SetGameRunState(kGameRunPaused);
    DeliverPendingIncome(1000);
    EXPECT_EQ(gNextIncomeCollectionMs, 0);
    EXPECT_TRUE(mObjects.calls.empty());

    SetGameRunState(kGameRunRunning);
    DeliverPendingIncome(1000);
    DeliverPendingIncome(1500);
    EXPECT_EQ(gSides[0].resources[0], 2);
    SetGameRunState(kGameRunScriptedSequence);
    DeliverPendingIncome(3000);
    EXPECT_EQ(gSides[0].resources[0], 2);
    // The slots wait on the game clock and are paid once play resumes.
    SetGameRunState(kGameRunRunning);
    DeliverPendingIncome(3000);
    EXPECT_EQ(gSides[0].resources[0], 8);
}

TEST_F(IncomeTest, ResetClearsTheScheduleAndTheLimits) {
    mObjects.rates[0] = {{16, 0, 0, 0}};
    mObjects.limits[0] = {{3000, 3000, 3000, 3000}};
    DeliverPendingIncome(1000);
    ASSERT_EQ(gResourceLimits[0].amounts[0], 3000);
    ResetResourceLimits();
    EXPECT_EQ(gPendingIncomeFilled, 0);
    EXPECT_EQ(gNextIncomeCollectionMs, 0);
    EXPECT_EQ(gResourceLimits[0].amounts[0], kBaseResourceLimit);
    for (const PendingIncomeSlot& slot : gPendingIncome) EXPECT_EQ(slot.amounts[0], 0);
    // With the schedule cleared, the next call collects at once again.
    DeliverPendingIncome(50000);
    EXPECT_EQ(gNextIncomeCollectionMs, 54000);
}

}  // namespace
