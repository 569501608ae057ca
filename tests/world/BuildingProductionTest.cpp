// A building's work over time: a site growing through its frames with its worker and decaying
// without one, the near-completion sound's window, products with their queue, prices and refunds,
// research times of computer players, the army limit, keep conversion radii and durations, the
// paid repair, and the handlers of 252, 273, 274 and 541 refusing what they must not trust.

#include "engine/core/GameClock.h"
#include "engine/core/LittleEndian.h"
#include "map/Scene.h"
#include "net/BuildingRetypeMessage.h"
#include "net/BuildingTimerMessage.h"
#include "net/ConversionNoticeMessage.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/PaidRepairMessage.h"
#include "rules/TypeLookup.h"
#include "tests/world/BuildingWorkFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using buildingwork::BuildingWorkTest;
using objecttest::Code;

class BuildingProductionTest : public BuildingWorkTest {
protected:
    // A site of the barracks with `most` hit points, its builder inside, started at 0 and done
    // after 100 s, so the percent is the second count.
    Building* Site(int16_t most) {
        Building* site = Make(0, buildingwork::kBarracks, most);
        mBuilder = MakeUnit(0, buildingwork::kSoldierSlot, 0, 18, 18);
        site->StartSite(mBuilder, 0, 100000);
        return site;
    }

    static void UpdateAt(Building& building, int32_t now) {
        SetGameTime(now);
        (void)building.Update(now);
    }

    Unit* mBuilder = nullptr;
};

TEST_F(BuildingProductionTest, ASiteGainsEachShareTruncatedOnItsOwnAndChangesFrameAt34And67Percent) {
    // 333 hit points: 333 x 40 / 100 - 333 x 33 / 100 = 24, where 333 x 7 / 100 would give 23.
    Building* site = Site(333);
    struct Step {
        int32_t now;
        int16_t percent, hitPoints, frame;
    };
    const Step steps[] = {{33000, 33, 110, 0}, {40000, 40, 134, 1}, {66000, 66, 220, 1},
                          {67000, 67, 224, 2}, {99000, 99, 330, 2}, {100000, 100, 333, 2}};
    for (const Step& s : steps) {
        UpdateAt(*site, s.now);
        EXPECT_EQ(site->GetWorkPercent(), s.percent) << s.now;
        EXPECT_EQ(site->GetHitPoints(), s.hitPoints) << s.now;
        EXPECT_EQ(site->GetSprite()->frame, s.frame) << s.now;
    }
    // The next update sees 100 %: the host's 273 finishes the work and lets the builder out.
    UpdateAt(*site, 101000);
    EXPECT_FALSE(site->IsWorkPending());
    EXPECT_EQ(site->GetWorker(), nullptr);
    EXPECT_EQ(site->GetHitPoints(), 333);
    EXPECT_EQ(site->GetSprite()->frame, 0);
    EXPECT_FALSE(mBuilder->IsHidden());
}

TEST_F(BuildingProductionTest, TheNearCompletionSoundNeedsAnUpdateThatSeesNinetyToNinetyFour) {
    struct Case {
        std::vector<int32_t> seconds;
        bool played;
    };
    const Case cases[] = {
        {{88, 96, 99}, false},     // 90-94 is jumped over: no update sees it
        {{88, 92, 97, 99}, true},  // the update after 92 % plays it
        {{94, 95}, true},
        {{89, 95, 100}, false},
    };
    for (const Case& c : cases) {
        Building* site = Site(400);
        std::string trace;
        for (int32_t s : c.seconds) {
            UpdateAt(*site, s * 1000);
            trace += std::to_string(s) + " ";
        }
        EXPECT_EQ(site->IsFinishSoundPlayed(), c.played) << trace;
    }
}

TEST_F(BuildingProductionTest, ASiteWithoutItsWorkerLosesOneHitPointPerUpdateUntilAWorkerReturns) {
    Building* site = Site(400);
    UpdateAt(*site, 50000);
    // The site began with 1 hit point.
    ASSERT_EQ(site->GetHitPoints(), 201);
    site->StopWork(50000);
    EXPECT_EQ(site->GetWorker(), nullptr);
    // The first decay step waits 250 ms after the worker left.
    UpdateAt(*site, 50200);
    EXPECT_EQ(site->GetHitPoints(), 201);
    for (int32_t second = 1; second <= 3; ++second) {
        UpdateAt(*site, 50000 + second * 1000);
        EXPECT_EQ(site->GetHitPoints(), 201 - second);
    }
    // A worker going in again carries the progress on from where it stood, and decay stops.
    site->ResumeWork(mBuilder, 53000, 50000, 100000);
    UpdateAt(*site, 54000);
    EXPECT_EQ(site->GetWorkPercent(), 51);
    EXPECT_EQ(site->GetHitPoints(), 198 + 400 * 51 / 100 - 400 * 50 / 100);
}

TEST_F(BuildingProductionTest, AnAffordableProductStartsPaidAndTimedAndAnUnaffordableOneWaitsUnpaid) {
    Building* barracks = Make(0, buildingwork::kBarracks);
    const ListedProduct soldier = Listed(*barracks, buildingwork::kSoldier);
    ASSERT_GT(soldier.costs.amounts[0], 0);
    ASSERT_EQ(soldier.seconds, 20);

    // Short of resource 3 (tested first): the product waits and nothing is taken.
    Give(0, 500, 0, 0, 0);
    SetGameTime(1000);
    EXPECT_FALSE(barracks->QueueProduction(Code(buildingwork::kSoldier)));
    EXPECT_EQ(barracks->GetProductCode(), kProductWaiting);
    EXPECT_EQ(Held(0), (std::vector<int16_t>{500, 0, 0, 0}));
    // Cancelling a waiting product gives nothing back, in either form.
    barracks->CancelProduction(0);
    barracks->CancelAllProduction();
    EXPECT_EQ(Held(0), (std::vector<int16_t>{500, 0, 0, 0}));

    Give(0, 500, 0, 0, 100);
    EXPECT_TRUE(barracks->QueueProduction(Code(buildingwork::kSoldier)));
    EXPECT_EQ(barracks->GetProductCode(), Code(buildingwork::kSoldier));
    EXPECT_EQ(barracks->GetProductStart(), 1000);
    EXPECT_EQ(barracks->GetProductEnd(), 21000);
    EXPECT_EQ(Held(0), (std::vector<int16_t>{static_cast<int16_t>(500 - soldier.costs.amounts[0]), 0, 0,
                                             static_cast<int16_t>(100 - soldier.costs.amounts[3])}));
    UpdateAt(*barracks, 11000);
    EXPECT_EQ(barracks->GetProductPercent(), 50);
    EXPECT_EQ(barracks->GetState(), kObjectStateBusy);

    // A code the building does not list is refused without waiting; other letters are ignored.
    Building* other = Make(0, buildingwork::kBarracks);
    EXPECT_FALSE(other->QueueProduction(Code("AXXX")));
    EXPECT_EQ(other->GetProductCode(), 0u);
    EXPECT_TRUE(other->QueueProduction(Code("QXXX")));
    EXPECT_EQ(other->GetProductCode(), 0u);
}

TEST_F(BuildingProductionTest, CancellingRefundsTheRunningProductAndStartsOrDropsTheQueue) {
    Building* barracks = Make(0, buildingwork::kBarracks);
    const ListedProduct soldier = Listed(*barracks, buildingwork::kSoldier);
    const ListedProduct research = Listed(*barracks, buildingwork::kResearch);
    Give(0, 1000, 1000, 1000, 1000);

    // Cancel one: the second queued order goes, the others stay in their order.
    ASSERT_TRUE(barracks->QueueProduction(Code(buildingwork::kSoldier)));
    Queue(*barracks, buildingwork::kResearch);
    Queue(*barracks, buildingwork::kSoldier);
    Queue(*barracks, buildingwork::kResearch);
    barracks->CancelProduction(2);
    ASSERT_EQ(barracks->Orders().Count(), 2);
    EXPECT_EQ(static_cast<uint32_t>(barracks->Orders().Head()->targetId), Code(buildingwork::kResearch));
    EXPECT_EQ(static_cast<uint32_t>(barracks->Orders().Tail()->targetId), Code(buildingwork::kResearch));

    // Cancel the running one: its price comes back and the head of the queue starts, paid.
    const std::vector<int16_t> before = Held(0);
    barracks->CancelProduction(0);
    EXPECT_EQ(barracks->GetProductCode(), Code(buildingwork::kResearch));
    EXPECT_EQ(barracks->Orders().Count(), 1);
    for (int r = 0; r < kResourceCount; ++r) {
        EXPECT_EQ(Held(0)[r], before[r] + soldier.costs.amounts[r] - research.costs.amounts[r]) << r;
    }

    // Cancel all: the running product's price back, every queued product dropped unpaid.
    const std::vector<int16_t> running = Held(0);
    barracks->CancelAllProduction();
    EXPECT_EQ(barracks->GetProductCode(), 0u);
    EXPECT_TRUE(barracks->Orders().IsEmpty());
    for (int r = 0; r < kResourceCount; ++r) EXPECT_EQ(Held(0)[r], running[r] + research.costs.amounts[r]) << r;

    // Cancelling the running product starts the queue but drops what cannot be paid.
    Give(0, 1000, 1000, 1000, 1000);
    ASSERT_TRUE(barracks->QueueProduction(Code(buildingwork::kResearch)));
    Queue(*barracks, buildingwork::kSoldier);
    Give(0, 0, 0, 0, 0);
    barracks->CancelProduction(0);
    EXPECT_EQ(barracks->GetProductCode(), 0u);
    EXPECT_TRUE(barracks->Orders().IsEmpty());
    for (int r = 0; r < kResourceCount; ++r) EXPECT_EQ(Held(0)[r], research.costs.amounts[r]) << r;
}

TEST_F(BuildingProductionTest, AComputerPlayerResearchesFasterAtLevelsThreeAndFiveAndDoesNotPay) {
    struct Case {
        bool computer;
        int16_t level;
        int32_t seconds;
    };
    // The research is listed at 120 s.
    const Case cases[] = {{false, 5, 120}, {true, 0, 120}, {true, 3, 108}, {true, 4, 120}, {true, 5, 90}};
    for (const Case& c : cases) {
        gComputerPlayer[1] = c.computer ? 1 : 0;
        gSides[1].computerPlayerSetting = c.level;
        Give(1, c.computer ? 0 : 1000, c.computer ? 0 : 1000, c.computer ? 0 : 1000, c.computer ? 0 : 1000);
        Building* barracks = Make(1, buildingwork::kBarracks);
        ASSERT_EQ(Listed(*barracks, buildingwork::kResearch).seconds, 120);
        SetGameTime(5000);
        EXPECT_TRUE(barracks->QueueProduction(Code(buildingwork::kResearch))) << c.computer << " " << c.level;
        EXPECT_EQ(barracks->GetProductEnd() - barracks->GetProductStart(), c.seconds * 1000)
            << c.computer << " " << c.level;
        // Units keep their time.
        Building* trainer = Make(1, buildingwork::kBarracks);
        EXPECT_TRUE(trainer->QueueProduction(Code(buildingwork::kSoldier)));
        EXPECT_EQ(trainer->GetProductEnd() - trainer->GetProductStart(), 20000);
    }
}

TEST_F(BuildingProductionTest, AFinishedUnitWaitsForArmyRoomAndThenLeavesByTheExitAndTheQueueMovesOn) {
    Building* barracks = Make(0, buildingwork::kBarracks);
    Give(0, 1000, 1000, 1000, 1000);
    gArmyCount[0] = 10;
    ASSERT_TRUE(barracks->QueueProduction(Code(buildingwork::kSoldier)));
    Queue(*barracks, buildingwork::kResearch);
    UpdateAt(*barracks, 20000);
    EXPECT_EQ(barracks->GetProductCode(), Code(buildingwork::kSoldier));
    EXPECT_TRUE(barracks->IsLimitWarned());

    gArmyCount[0] = 9;
    UpdateAt(*barracks, 21000);
    EXPECT_EQ(DroppedMessageCount(), 0);
    // Delivered: kUnitSpawnMessage went to the host (this bare map has no ground to stand the unit on;
    // the end-to-end test sees it appear) and the queue moved on.
    EXPECT_FALSE(barracks->IsLimitWarned());
    EXPECT_EQ(barracks->GetProductCode(), Code(buildingwork::kResearch));
    EXPECT_TRUE(barracks->Orders().IsEmpty());
    int32_t x = 0;
    int32_t y = 0;
    barracks->GetExitCell(&x, &y);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 23);
}

TEST_F(BuildingProductionTest, AProductPausesWhileTheBuildingIsWorkedOnAndKeepsItsPercent) {
    Building* barracks = Make(0, buildingwork::kBarracks);
    Give(0, 1000, 1000, 1000, 1000);
    ASSERT_TRUE(barracks->QueueProduction(Code(buildingwork::kSoldier)));
    UpdateAt(*barracks, 5000);
    ASSERT_EQ(barracks->GetProductPercent(), 25);
    // A repair crew goes in: the product holds its percent however long the work lasts.
    mBuilder = MakeUnit(0, buildingwork::kSoldierSlot, 0, 18, 18);
    barracks->StartSite(mBuilder, 5000, 60000);
    barracks->Stats().hitPoints = 390;
    UpdateAt(*barracks, 6000);
    UpdateAt(*barracks, 30000);
    EXPECT_TRUE(barracks->IsProductPaused());
    EXPECT_EQ(barracks->GetProductPercent(), 25);
    SetGameTime(40000);
    barracks->FinishWork();
    EXPECT_FALSE(barracks->IsProductPaused());
    EXPECT_EQ(barracks->GetProductStart(), 35000);
    EXPECT_EQ(barracks->GetProductEnd(), 55000);
}

TEST_F(BuildingProductionTest, KeepsConvertWithinTheirRadiusForTheirDurationByWhoPlaysThem) {
    Scene scene(64);
    gScene = &scene;
    struct Case {
        bool computer;
        int16_t enemyColumn;  // in row 20, the keep at (10, 20): distance column - 11
        bool found;
        int32_t durationMs;
    };
    const Case cases[] = {{false, 39, true, 150000}, {false, 40, false, 0}, {true, 40, true, 120000},
                          {true, 43, true, 120000},  {true, 44, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.computer) + " " + std::to_string(c.enemyColumn));
        gComputerPlayer[0] = c.computer ? 1 : 0;
        Building* keep = Make(0, "BKP3", 1000);
        keep->GetSprite()->tileX = 10;
        // Conversion takes producers, keeps and resource sites: a mine here.
        Building* enemy = Make(1, "BRGM");
        mSprites.push_back(std::make_unique<maptest::TestSprite>(Code("BRGM"), kSpriteKindBuilding));
        MapSprite* sprite = mSprites.back().get();
        sprite->tileX = c.enemyColumn;
        sprite->tileY = 20;
        sprite->SetOwner(enemy);
        enemy->SetSprite(sprite);
        scene.InsertInRow(sprite);
        SetGameTime(10000);
        keep->StartConversion();
        EXPECT_EQ(keep->IsConverting(), c.found);
        EXPECT_EQ(enemy->IsHeld(), c.found);
        if (c.found) {
            SetGameTime(10000 + c.durationMs / 2);
            EXPECT_EQ(keep->GetConversionPercent(), 50);
            SetGameTime(10000 + c.durationMs - 1);
            EXPECT_EQ(keep->GetConversionPercent(), 99);
            keep->ClearConversion();
        }
        EXPECT_EQ(keep->GetConversionPercent(), 0);
        scene.RemoveFromRow(sprite);
    }
    gComputerPlayer[0] = 0;
    gScene = nullptr;
}

TEST_F(BuildingProductionTest, APaidRepairRestoresItsAmountInProportionAndNeverMore) {
    Building* barracks = Make(0, buildingwork::kBarracks, 400);
    barracks->Stats().hitPoints = 100;
    SetGameTime(0);
    barracks->StartTimedRepair(0, 200, 10);
    ASSERT_TRUE(barracks->IsRepairActive());
    struct Step {
        int32_t now;
        int16_t hitPoints;
        bool active;
    };
    // Updates fall once a second but not on the repair's own seconds: the last one is late.
    const Step steps[] = {{2500, 150, true}, {7500, 250, true}, {10500, 300, false}};
    for (const Step& s : steps) {
        barracks->UpdateRepair(s.now);
        EXPECT_EQ(barracks->GetHitPoints(), s.hitPoints) << s.now;
        EXPECT_EQ(barracks->IsRepairActive(), s.active) << s.now;
    }
    // At full hit points nothing starts; without seconds nothing starts either.
    barracks->Stats().hitPoints = 400;
    barracks->StartTimedRepair(0, 50, 10);
    EXPECT_FALSE(barracks->IsRepairActive());
    barracks->Stats().hitPoints = 10;
    barracks->StartTimedRepair(0, 50, 0);
    EXPECT_FALSE(barracks->IsRepairActive());
}

// The messages' handlers: a good record acts, each bad one is dropped, counted, and changes
// nothing of the building.
class BuildingWorkMessagesTest : public BuildingProductionTest {
protected:
    static void Execute(uint16_t type, const std::function<void(uint8_t*)>& fill) {
        GameMessage message = {};
        message.header.type = type;
        fill(message.payload);
        ExecuteGameMessage(&message);
    }
};

TEST_F(BuildingWorkMessagesTest, GoodRecordsActOnTheBuilding) {
    Building* barracks = Make(0, buildingwork::kBarracks, 400);
    const int32_t id = barracks->GetId();
    Execute(kBuildingRetypeMessage, [&](uint8_t* p) { BuildingRetypeRecord{id, 0, Code(buildingwork::kUpgrade)}.Encode(p); });
    // The fixture's plain sprites have no pictures to change: the type row tells the upgrade.
    EXPECT_EQ(barracks->Stats().typeIndex, FindBuildingTypeIndex(Code(buildingwork::kUpgrade)));
    EXPECT_EQ(barracks->Stats().maxHitPoints, 500);

    barracks->Stats().hitPoints = 100;
    Give(0, 100, 100, 100, 100);
    PaidRepairRecord repair;
    repair.buildingId = id;
    repair.owner = 0;
    repair.option = 1;
    repair.amount = 300;
    repair.seconds = 45;
    repair.costs[0] = 40;
    repair.costs[2] = 10;
    Execute(kPaidRepairMessage, [&](uint8_t* p) { repair.Encode(p); });
    EXPECT_TRUE(barracks->IsRepairActive());
    EXPECT_EQ(Held(0), (std::vector<int16_t>{60, 100, 90, 100}));

    Building* site = Site(300);
    BuildingTimerRecord timer;
    timer.buildingId = site->GetId();
    timer.owner = 0;
    timer.hitPoints = 280;
    Execute(kBuildingTimerMessage, [&](uint8_t* p) { timer.Encode(p); });
    EXPECT_FALSE(site->IsWorkPending());
    EXPECT_EQ(site->GetHitPoints(), 280);
    EXPECT_EQ(DroppedMessageCount(), 0);
}

TEST_F(BuildingWorkMessagesTest, BadRecordsAreDroppedAndCountedAndChangeNothing) {
    Building* barracks = Make(0, buildingwork::kBarracks, 400);
    barracks->Stats().hitPoints = 100;
    Building* site = Site(300);
    Unit* unit = MakeUnit(0, buildingwork::kSoldierSlot, 0, 30, 30);
    const int32_t id = barracks->GetId();
    const int32_t siteId = site->GetId();
    Give(0, 100, 100, 100, 100);
    const auto retype = [](int32_t building, int32_t owner, const char* code) {
        return [=](uint8_t* p) { BuildingRetypeRecord{building, owner, Code(code)}.Encode(p); };
    };
    const auto timer = [](int32_t building, int32_t owner, int16_t hitPoints) {
        return [=](uint8_t* p) { BuildingTimerRecord{building, owner, hitPoints, 0}.Encode(p); };
    };
    const auto repair = [](int32_t building, int16_t owner, int16_t option, int16_t amount, int16_t seconds,
                           int16_t cost) {
        return [=](uint8_t* p) {
            PaidRepairRecord record;
            record.buildingId = building;
            record.owner = owner;
            record.option = option;
            record.amount = amount;
            record.seconds = seconds;
            record.costs[1] = cost;
            record.Encode(p);
        };
    };
    const auto notice = [](int16_t keep) { return [=](uint8_t* p) { StoreI16(p, keep); }; };
    struct Case {
        const char* name;
        uint16_t type;
        std::function<void(uint8_t*)> fill;
    };
    const Case cases[] = {
        {"252 owner 7", kBuildingRetypeMessage, retype(id, 7, buildingwork::kUpgrade)},
        {"252 owner -1", kBuildingRetypeMessage, retype(id, -1, buildingwork::kUpgrade)},
        {"252 no building type", kBuildingRetypeMessage, retype(id, 0, "BZZZ")},
        {"252 a unit's code", kBuildingRetypeMessage, retype(id, 0, buildingwork::kSoldier)},
        {"252 another owner's id", kBuildingRetypeMessage, retype(id, 1, buildingwork::kUpgrade)},
        {"252 a unit's id", kBuildingRetypeMessage, retype(unit->GetId(), 0, buildingwork::kUpgrade)},
        {"273 owner 9", kBuildingTimerMessage, timer(siteId, 9, 10)},
        {"273 negative hit points", kBuildingTimerMessage, timer(siteId, 0, -5)},
        {"273 no such id", kBuildingTimerMessage, timer(1999, 0, 10)},
        {"273 a unit", kBuildingTimerMessage, timer(unit->GetId(), 0, 10)},
        {"274 no seconds", kPaidRepairMessage, repair(id, 0, 0, 50, 0, 10)},
        {"274 negative seconds", kPaidRepairMessage, repair(id, 0, 0, 50, -3, 10)},
        {"274 option 2", kPaidRepairMessage, repair(id, 0, 2, 50, 10, 10)},
        {"274 negative amount", kPaidRepairMessage, repair(id, 0, 0, -50, 10, 10)},
        {"274 negative cost", kPaidRepairMessage, repair(id, 0, 0, 50, 10, -10)},
        {"274 owner 7", kPaidRepairMessage, repair(id, 7, 0, 50, 10, 10)},
        {"274 another owner's id", kPaidRepairMessage, repair(id, 1, 0, 50, 10, 10)},
        {"274 a unit", kPaidRepairMessage, repair(unit->GetId(), 0, 0, 50, 10, 10)},
        {"541 negative id", kConversionNoticeMessage, notice(-4)},
        {"541 no such id", kConversionNoticeMessage, notice(1999)},
        {"541 a unit", kConversionNoticeMessage, notice(static_cast<int16_t>(unit->GetId()))},
    };
    for (const Case& c : cases) {
        ResetDroppedMessageCount();
        Execute(c.type, c.fill);
        EXPECT_EQ(DroppedMessageCount(), 1) << c.name;
        EXPECT_EQ(barracks->GetCode(), Code(buildingwork::kBarracks)) << c.name;
        EXPECT_EQ(barracks->Stats().maxHitPoints, 400) << c.name;
        EXPECT_FALSE(barracks->IsRepairActive()) << c.name;
        EXPECT_TRUE(site->IsWorkPending()) << c.name;
        EXPECT_EQ(Held(0), (std::vector<int16_t>{100, 100, 100, 100})) << c.name;
    }
    // Not dropped, and nothing either: the building's own code, a 273 for a finished building.
    ResetDroppedMessageCount();
    Execute(kBuildingRetypeMessage, retype(id, 0, buildingwork::kBarracks));
    Execute(kBuildingTimerMessage, timer(id, 0, 10));
    EXPECT_EQ(DroppedMessageCount(), 0);
    EXPECT_EQ(barracks->GetHitPoints(), 100);
    EXPECT_EQ(barracks->Stats().maxHitPoints, 400);
}

}  // namespace
