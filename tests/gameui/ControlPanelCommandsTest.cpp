// The command buttons' actions on a small played world: orders, the idle-worker search, the
// payments and the messages they send (in order), shortages, and the per-action time limits.

#include "gameui/ControlPanelCommands.h"

#include "audio/SoundSystem.h"
#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "map/SceneSoundHooks.h"
#include "net/EmpowerListMessage.h"
#include "net/MessageRecord.h"
#include "net/ResourceChangeMessage.h"
#include "net/SpellEffectMessage.h"
#include "net/UnitSpawnMessage.h"
#include "rules/Costs.h"
#include "rules/ResearchCost.h"
#include "rules/ResearchState.h"
#include "scenario/GameRunState.h"
#include "tests/gameui/MouseWorld.h"
#include "world/ObjectManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using mousetest::MouseWorld;

// A global, because the sound hook is a plain function pointer and cannot carry a reference to the
// fixture.
std::vector<int16_t> gAnnouncements;

bool RecordAnnouncement(Scene&, int16_t type) {
    gAnnouncements.push_back(type);
    return true;
}

// A seed whose first 1d100 is the value wanted.
int32_t SeedRolling(int32_t value) {
    // An unseeded generator would take the clock at its first roll instead of the seed tried.
    gRandomUnseeded = 0;
    // Tries the seeds in turn until the first roll matches. The search itself uses up that roll,
    // so the caller must seed again with the result before running the command. -1 means that no
    // seed in the range fits.
    for (int32_t seed = 1; seed < 1000000; ++seed) {
        SeedRandom(seed);
        if (RollDice(1, 100, 0) == value) return seed;
    }
    return -1;
}

class ControlPanelCommandsTest : public MouseWorld {
protected:
    void SetUp() override {
        MouseWorld::SetUp();
        // The hooks are copied before one of them is replaced. They are global, and TearDown puts
        // the whole set back.
        mHooks = gSceneSoundHooks;
        gSceneSoundHooks.playAnnouncement = &RecordAnnouncement;
        gAnnouncements.clear();
        // An output-less sound layer: a one-shot sound still counts as played.
        mSound = std::make_unique<SoundSystem>(8, 1);
        gSoundSystem = mSound.get();
        // Resources change only while the game runs.
        mRunState = gGameRunState;
        SetGameRunState(kGameRunRunning);
        // The hero builds too; kept busy it leaves the idle-worker search to the workers.
        hero->SetState(kObjectStateBusy);
    }

    void TearDown() override {
        // The global goes first, so no code can reach the sound layer while it is being destroyed.
        // The base fixture is taken down last, after hooks and run state are restored.
        gSoundSystem = nullptr;
        mSound.reset();
        gSceneSoundHooks = mHooks;
        SetGameRunState(mRunState);
        MouseWorld::TearDown();
    }

    int32_t SoundsPlayed() const { return gOneShotSoundCounter; }

    // The types in the order of sending. Comparing the whole list checks the order and also that
    // nothing else was sent.
    std::vector<uint16_t> SentTypes() const {
        std::vector<uint16_t> types;
        for (const GameMessage& message : sent) types.push_back(message.header.type);
        return types;
    }

    template <typename Record>
    Record SentRecord(size_t index) const {
        // at() throws for a missing message instead of reading past the end. The record type must
        // match the message, so the tests check the type or the count first.
        return ReadRecord<Record>(&sent.at(index));
    }

    // Appends to player 0's list, which is all a command needs to find the research done.
    void Research(const char* code) { gResearchDone[0][gResearchCounts[0]++] = MakeFourCharCode(code); }

    SceneSoundHooks mHooks;
    int16_t mRunState = 0;
    std::unique_ptr<SoundSystem> mSound;
};

TEST_F(ControlPanelCommandsTest, StopEndsTheOrdersOfEverySelectedUnit) {
    // The orders are asserted, because a refused move would leave an empty queue and make the stop
    // look successful.
    ASSERT_TRUE(soldier->OrderMove(30, 30, -1, 0, false, QueuePlacement::Replace, false));
    ASSERT_TRUE(soldier2->OrderMove(30, 32, -1, 0, false, QueuePlacement::Replace, false));
    ASSERT_TRUE(worker->OrderMove(30, 34, -1, 0, false, QueuePlacement::Replace, false));
    Select({soldier, soldier2});

    CmdStop();

    EXPECT_TRUE(soldier->Orders().IsEmpty());
    EXPECT_TRUE(soldier2->Orders().IsEmpty()) << "not only the leader stops";
    EXPECT_FALSE(worker->Orders().IsEmpty()) << "an unselected unit keeps walking";
}

TEST_F(ControlPanelCommandsTest, NextIdleWorkerSearchesFromTheSelectedWorkerAndWraps) {
    // The fixture's worker comes first in player 0's list; the second is added last.
    Unit* second = Add(mousetest::kArcher1, 0, 30, 30);

    // One row of the search. The selection is what the search starts from, and secondBusy takes
    // the second worker out of it.
    struct Case {
        const char* name;
        std::vector<GameObject*> selection;
        bool secondBusy;
        Unit* expected;  // null: nothing found, the error sound plays
    };
    const Case cases[] = {
        {"nothing selected: the first idle worker", {}, false, worker},
        {"a soldier selected: from the head", {soldier}, false, worker},
        {"the first worker selected: the one after it", {worker}, false, second},
        {"the last worker selected: wraps to the head", {second}, false, worker},
        {"the only idle worker selected alone", {worker}, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written in both directions on each round, so a busy state does not leak into the next
        // case.
        second->SetState(c.secondBusy ? kObjectStateBusy : kObjectStateIdle);
        Select({});
        for (GameObject* object : c.selection) Select({object});
        // Well past the error sound's limit of one second, so a sound in an earlier case cannot
        // silence this one.
        mClock.Advance(2000);
        const int32_t before = SoundsPlayed();

        SelectNextIdleWorker();

        if (c.expected == nullptr) {
            EXPECT_EQ(SoundsPlayed(), before + 1) << "Error.wav";
            // With the second worker busy, the search comes round to the worker it started from.
            // That does not count as a find, and the selection is left alone.
            EXPECT_EQ(mObjects.GetFirstSelected(), c.selection.front()) << "the selection stays";
        } else {
            EXPECT_EQ(mObjects.GetSelectionCount(), 1);
            EXPECT_EQ(mObjects.GetFirstSelected(), c.expected);
            EXPECT_EQ(SoundsPlayed(), before);
        }
    }
}

TEST_F(ControlPanelCommandsTest, TheErrorSoundPlaysAtMostOncePerSecond) {
    // The only idle worker is already selected, so each call fails and wants the sound. At 999 ms
    // it is held back; one more millisecond completes the second and it plays again.
    Select({worker});
    const int32_t before = SoundsPlayed();
    SelectNextIdleWorker();
    mClock.Advance(999);
    SelectNextIdleWorker();
    EXPECT_EQ(SoundsPlayed(), before + 1);
    mClock.Advance(1);
    SelectNextIdleWorker();
    EXPECT_EQ(SoundsPlayed(), before + 2);
}

TEST_F(ControlPanelCommandsTest, BuyingFillsTheFreeArmyPlacesAfterOnePayment) {
    Building* hall = Place(0, 30, 30, "BPDU");
    Select({hall});
    gArmyLimit[0] = 10;
    // 10 - 6 leaves four places, so the expected list holds one payment followed by four spawn
    // messages.
    gArmyCount[0] = 6;
    gSides[0].resources[0] = 100;

    CmdBuyABBX();

    const std::vector<uint16_t> expected = {kResourceSpendMessage, kUnitSpawnMessage, kUnitSpawnMessage,
                                            kUnitSpawnMessage, kUnitSpawnMessage};
    ASSERT_EQ(SentTypes(), expected);
    // The stock of 100 is taken once for all four units. The payment leads the list, before any
    // unit is announced.
    const ResourceChangeRecord pay = ResourceChangeRecord::Decode(sent[0].payload);
    EXPECT_EQ(pay.player, 0);
    EXPECT_EQ(pay.amounts.amounts[0], 100);
    EXPECT_EQ(gSides[0].resources[0], 0);
    for (size_t i = 1; i < sent.size(); ++i) {
        const UnitSpawnRecord spawn = SentRecord<UnitSpawnRecord>(i);
        EXPECT_EQ(spawn.id, -1);
        EXPECT_EQ(spawn.player, 0);
        EXPECT_EQ(spawn.code, MakeFourCharCode("ABBX"));
        EXPECT_EQ(spawn.workX, -1);
        EXPECT_EQ(spawn.stance, -1);
    }
}

TEST_F(ControlPanelCommandsTest, BuyingWaitsThreeSecondsBetweenPurchases) {
    Building* hall = Place(0, 30, 30, "BPDU");
    Select({hall});
    gArmyLimit[0] = 10;
    // One free place, so a purchase is exactly two messages: the payment and one spawn. The count
    // stays at 9 here, which lets the later press buy again.
    gArmyCount[0] = 9;
    gSides[0].resources[0] = 1000;

    CmdBuyABBX();
    ASSERT_EQ(sent.size(), 2u);
    // 2999 ms is still too early, and the one millisecond added below reaches 3000.
    mClock.Advance(2999);
    CmdBuyABBX();
    EXPECT_EQ(sent.size(), 2u) << "a second press within 3000 ms does nothing";
    mClock.Advance(1);
    CmdBuyABBX();
    EXPECT_EQ(sent.size(), 4u);
}

TEST_F(ControlPanelCommandsTest, ShortagesPlayTheirAnnouncementAndSendNothing) {
    Building* hall = Place(0, 30, 30, "BPDU");
    gArmyLimit[0] = 10;
    gArmyCount[0] = 6;
    Research("PDRU");
    soldier->Special().canEmpower = 1;
    soldier2->Special().canEmpower = 1;
    for (Unit* unit : {soldier, soldier2, worker}) unit->SetAbilityMask(0);

    // One row per paid command. The amount is always one less than the price, and resource is the
    // index of the stock that is short: 0 brings announcement 17, and 2 brings 20.
    struct Case {
        const char* name;
        void (*action)(int16_t);
        std::vector<GameObject*> selection;
        int resource;
        int16_t amount;
        int16_t announcement;
    };
    const Case cases[] = {
        {"buy: 4 places need 100", CmdBuyABBX, {hall}, 0, 99, 17},
        {"brew: two units need 40", CmdDwarvenBrew, {soldier, soldier2}, 0, 39, 17},
        {"sacrifice: two units need 10", CmdPSAC, {soldier, soldier2}, 2, 9, 20},
        {"healing needs 400", CmdPELC, {hall}, 2, 399, 20},
        {"weather needs 40", CmdPROD, {hall}, 2, 39, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Longer than the time limits of these commands, so a silent press can only be caused by
        // the shortage.
        mClock.Advance(5000);
        sent.clear();
        gAnnouncements.clear();
        Select({});
        // Each object added goes to the front of the selection. Adding them from last to first
        // leaves them in the order of the list, so its first entry leads.
        for (auto it = c.selection.rbegin(); it != c.selection.rend(); ++it) {
            (*it)->SetSelected(true);
            mObjects.AddToSelection(*it);
        }
        gSides[0].resources[c.resource] = c.amount;

        // Called through a function pointer, where default arguments do not apply, so the value
        // must be passed.
        c.action(0);

        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(gAnnouncements, std::vector<int16_t>{c.announcement});
        EXPECT_EQ(gSides[0].resources[c.resource], c.amount);
    }
}

// Ten units give a chance of 2 * 10 = 20 in a hundred. A roll of 20 still succeeds and 21 is the
// first to fail, so the two cases stand on either side of the limit.
TEST_F(ControlPanelCommandsTest, SacrificeRollsItsChanceAgainstTwiceTheCount) {
    std::vector<GameObject*> group;
    for (int i = 0; i < 10; ++i) group.push_back(Add(mousetest::kWalker1, 0, 30 + i, 30));
    gSides[0].resources[2] = 500;

    struct Case {
        int32_t roll;
        int16_t chance;
    };
    for (const Case c : {Case{20, 1}, Case{21, 0}}) {
        SCOPED_TRACE(c.roll);
        const int32_t seed = SeedRolling(c.roll);
        ASSERT_GE(seed, 0);
        // The same command runs in both rounds, and the clock has to pass its time limit in
        // between.
        mClock.Advance(3000);
        sent.clear();
        Select({});
        for (auto it = group.rbegin(); it != group.rend(); ++it) {
            (*it)->SetSelected(true);
            mObjects.AddToSelection(*it);
        }
        const int16_t before = gSides[0].resources[2];
        // Seeded directly before the command, so that its roll is the first one after the seed,
        // the one SeedRolling looked at.
        SeedRandom(seed);

        CmdPSAC();

        ASSERT_EQ(SentTypes(), (std::vector<uint16_t>{kResourceSpendMessage, kSpellEffectMessage}));
        // 5 for each of the ten units, paid whether the roll succeeds or not.
        EXPECT_EQ(gSides[0].resources[2], before - 50);
        const SpellCastRecord record = SentRecord<SpellCastRecord>(1);
        EXPECT_EQ(record.casterId, -1);
        EXPECT_EQ(record.hostFirst, 1);
        EXPECT_EQ(record.targetCount, 10);
        EXPECT_EQ(record.targetIds[0], group[0]->GetId());
        // The units stand at 30 + i, so the tenth is at 39. Together with targetIds[0] this shows
        // that the targets keep the order of the selection.
        EXPECT_EQ(record.cellX[9], 39);
        EXPECT_EQ(record.action, 27);
        EXPECT_EQ(record.actionValues[0], 1);
        // The result of the roll travels in the message as 1 or 0, so whoever receives it does not
        // have to roll again.
        EXPECT_EQ(record.actionValues[1], c.chance);
        EXPECT_EQ(record.code, MakeFourCharCode("AADE"));
        EXPECT_EQ(record.targetSprite, SpellSpriteCode("EZ08"));
    }
}

TEST_F(ControlPanelCommandsTest, SacrificeTakesAndChargesAtMostTwentyFourTargets) {
    std::vector<GameObject*> group;
    for (int i = 0; i < 30; ++i) group.push_back(Add(mousetest::kWalker1, 0, i, 40));
    for (auto it = group.rbegin(); it != group.rend(); ++it) {
        (*it)->SetSelected(true);
        mObjects.AddToSelection(*it);
    }
    ASSERT_EQ(mObjects.GetSelectionCount(), 30);
    gSides[0].resources[2] = 500;

    CmdPSAC();

    ASSERT_EQ(sent.size(), 2u);
    // Thirty are selected, but 24 is the most a message takes. The price follows the targets
    // taken, 5 * 24 = 120, which leaves 380.
    EXPECT_EQ(gSides[0].resources[2], 500 - 5 * 24);
    const SpellCastRecord record = SentRecord<SpellCastRecord>(1);
    EXPECT_EQ(record.targetCount, 24);
    // The first 24 of the selection are taken; the last six are neither charged nor listed.
    EXPECT_EQ(record.targetIds[23], group[23]->GetId());
}

TEST_F(ControlPanelCommandsTest, PaidHealingFromAHealingBuildingHealsItsSide) {
    // As host this side carries out the effect itself, so the healing can be seen on the soldier
    // right after the command.
    mSession->SetHost(true);
    Building* temple = Place(0, 20, 20, "BPHE");
    Select({temple});
    soldier->Stats().hitPoints = 1;
    // Guards the last check: a soldier with a maximum of 1 could not gain anything.
    ASSERT_GT(soldier->GetMaxHitPoints(1), 1);
    gSides[0].resources[2] = 450;

    CmdPELC();

    // At least two, as the healing may send more messages after the payment and the effect. Only
    // the order of the first two is fixed.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0].header.type, kResourceSpendMessage);
    EXPECT_EQ(sent[1].header.type, kSpellEffectMessage);
    EXPECT_EQ(SentRecord<SpellCastRecord>(1).casterId, temple->GetId());
    EXPECT_EQ(gSides[0].resources[2], 50);
    EXPECT_GT(soldier->GetHitPoints(), 1);

    // Within the second a press does nothing.
    sent.clear();
    // The stock is filled up again, so that money cannot be the reason for the second press doing
    // nothing.
    gSides[0].resources[2] = 450;
    mClock.Advance(999);
    CmdPELC();
    EXPECT_TRUE(sent.empty());
}

TEST_F(ControlPanelCommandsTest, HolyMissilesFlyOnlyAtMarkedEnemiesInRange) {
    Building* shrine = Place(0, 20, 2, "BPCA");
    Select({shrine});
    gSides[0].resources[2] = 1000;

    struct Case {
        const char* name;
        uint32_t mask;
        int32_t x;
        bool cast;
    };
    // The shrine stands at x 20. An enemy at 34 is 14 cells away and is hit; at 35 it is 15 away
    // and is not. Bit 27 of the ability mask is the mark, and without it even an enemy two cells
    // away is ignored.
    const Case cases[] = {
        {"an enemy without the mark", 0, 18, false},
        {"a marked enemy 14 cells off", uint32_t{1} << 27, 34, true},
        {"a marked enemy 15 cells off", uint32_t{1} << 27, 35, false},
        {"a marked enemy next to it", uint32_t{1} << 27, 18, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enemy->SetAbilityMask(c.mask);
        // The other enemy loses its mark in each round, so that the one being moved decides the
        // result alone.
        enemyFlier->SetAbilityMask(0);
        // The sprite's cell is written directly, which places the enemy at the exact distance
        // without walking it there.
        enemy->GetSprite()->tileX = static_cast<int16_t>(c.x);
        mClock.Advance(1000);
        sent.clear();
        const int32_t sounds = SoundsPlayed();

        CmdPHOL();

        if (c.cast) {
            ASSERT_EQ(SentTypes(), (std::vector<uint16_t>{kResourceSpendMessage, kSpellEffectMessage}));
            EXPECT_EQ(SentRecord<SpellCastRecord>(1).action, kSpellActionMissiles);
        } else {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(SoundsPlayed(), sounds + 1) << "Error.wav";
        }
    }
}

TEST_F(ControlPanelCommandsTest, BrewEmpowersTheAbleSelectedUnitsForTwentyEach) {
    Research("PDRU");
    soldier->Special().canEmpower = 1;
    soldier2->Special().canEmpower = 1;
    worker->Special().canEmpower = 0;
    // The unit that cannot be empowered sits between the other two, to show that it is skipped and
    // leaves no gap in the list.
    Select({soldier, worker, soldier2});
    gSides[0].resources[0] = 100;

    CmdDwarvenBrew();

    // No separate payment message is sent: the list is the only one, and the 2 * 20 = 40 still
    // leaves the stock, 100 - 40 = 60.
    ASSERT_EQ(SentTypes(), std::vector<uint16_t>{kEmpowerListMessage});
    const EmpowerListRecord list = SentRecord<EmpowerListRecord>(0);
    ASSERT_EQ(list.units.count, 2);
    EXPECT_EQ(list.units.ids[0], soldier->GetId());
    EXPECT_EQ(list.units.ids[1], soldier2->GetId());
    EXPECT_EQ(gSides[0].resources[0], 60) << "20 for each listed unit, once";
    EXPECT_EQ(soldier->Special().empowered, 1);
    EXPECT_EQ(worker->Special().empowered, 0);
}

TEST_F(ControlPanelCommandsTest, BrewNeedsItsResearch) {
    // The unit is able and the money is there, so the missing research is the only thing that
    // stops the brew.
    soldier->Special().canEmpower = 1;
    Select({soldier});
    gSides[0].resources[0] = 100;
    CmdDwarvenBrew();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(gSides[0].resources[0], 100);
}

}  // namespace

namespace {

// Adds four units of the merging kind and a stock that covers one merge with 7 to spare, so the
// remainder shows whether the price was taken, and taken once.
class MergeCommandTest : public ControlPanelCommandsTest {
protected:
    void SetUp() override {
        ControlPanelCommandsTest::SetUp();
        // The parts stand at x 30, 32, 34 and 36, so the gathering point at 30 can only be the
        // cell of the first one.
        for (int i = 0; i < 4; ++i) parts.push_back(Add(mousetest::kWalker1, 0, 30 + 2 * i, 30, "AEBX"));
        // The price comes from the cost table as a change from AEBX into AEAX, the same lookup
        // that prices a morph.
        ASSERT_TRUE(GetCostForSide(MakeFourCharCode("AEAX"), MakeFourCharCode("AEBX"), 0, cost));
        gSides[0].resources[2] = static_cast<int16_t>(cost.costs[2] + 7);
    }
    void SelectParts(std::vector<GameObject*> objects) {
        Select({});
        // Added from last to first, so that parts[0] leads the selection and becomes the unit the
        // others gather on.
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
            (*it)->SetSelected(true);
            mObjects.AddToSelection(*it);
        }
    }
    std::vector<Unit*> parts;
    ResearchCost cost = {};
};

TEST_F(MergeCommandTest, FourPartsGatherOnTheFirstForItsPrice) {
    Research("PWSP");
    SelectParts({parts[0], parts[1], parts[2], parts[3]});

    CmdPWSP();

    EXPECT_EQ(gSides[0].resources[2], 7);
    // The first part gets the order too, with its own cell and its own id as target. It also keeps
    // the list of partners in selection order, itself at index 0.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const OrderNode* order = parts[i]->Orders().Head();
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->kind, kOrderMerge);
        EXPECT_EQ(order->x, 30);
        EXPECT_EQ(order->y, 30);
        EXPECT_EQ(order->targetId, parts[0]->GetId());
        EXPECT_EQ(parts[0]->GetMergePartner(i), parts[i]->GetId());
    }
}

TEST_F(MergeCommandTest, NothingWithoutTheResearchOrWithAStrangerInTheGroup) {
    SelectParts({parts[0], parts[1], parts[2], parts[3]});
    CmdPWSP();
    EXPECT_TRUE(parts[1]->Orders().IsEmpty()) << "not researched";

    Research("PWSP");
    // Still four units and now researched, so the count is right and the soldier alone bars the
    // merge.
    SelectParts({parts[0], parts[1], parts[2], soldier});
    CmdPWSP();
    EXPECT_TRUE(parts[1]->Orders().IsEmpty()) << "a soldier is no part";
    // Checked after both attempts: a refused merge must not take the price.
    EXPECT_EQ(gSides[0].resources[2], cost.costs[2] + 7);
}

}  // namespace
