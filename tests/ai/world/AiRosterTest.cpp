// The computer players' roster: who gets a player (host only, races 0-8), the round-robin step and
// what stops it, the think step's busy flag, damage reports, the strength and distance tables, and
// the saved-game records: their bytes, two round trips, and loads refused whole.

#include "ai/world/AiRoster.h"
#include "ai/world/RaceAi.h"
#include "ai/world/SectorMap.h"
#include "engine/core/FourCharCode.h"
#include "engine/core/LittleEndian.h"
#include "net/NetSession.h"
#include "net/ObjectCreation.h"
#include "net/PlayerState.h"
#include "platform/win/PlatformClock.h"
#include "rules/GameDataTables.h"
#include "scenario/GameRunState.h"
#include "scenario/GameWorldState.h"
#include "tests/support/ScopedGameState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

class AiRosterTest : public ::testing::Test {
protected:
    // Every test starts from a running game without a net session, in which the roster makes its
    // players. Each side's race equals its slot number, so a test that cares about the race sets
    // its own. Setting 2 is a level at which the think step does its work.
    void SetUp() override {
        ResetGameState();
        gNetSession = nullptr;
        gGameRunState = kGameRunRunning;
        gSessionReady = 1;
        for (int p = 0; p < kSideCount; ++p) {
            gSides[p].active = p < kPlayerSideCount ? 1 : 0;
            gSides[p].race = static_cast<int16_t>(p);
            gSides[p].computerPlayerSetting = 2;
        }
    }

    // Computer players in the given slots.
    static void RunByComputer(std::initializer_list<int> slots) {
        for (int p = 0; p < kSideCount; ++p) gComputerPlayer[p] = 0;
        for (int p : slots) gComputerPlayer[p] = 1;
    }

    // The length is the file position after Save, so this relies on Save ending at the end of what
    // it wrote.
    static std::vector<uint8_t> Saved(const AiRoster& roster) {
        FILE* file = std::tmpfile();
        EXPECT_NE(file, nullptr);
        EXPECT_TRUE(roster.Save(file));
        std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(file)));
        std::rewind(file);
        EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
        std::fclose(file);
        return bytes;
    }

    static bool Loaded(AiRoster& roster, const std::vector<uint8_t>& bytes) {
        FILE* file = std::tmpfile();
        EXPECT_NE(file, nullptr);
        // The data pointer of an empty vector may be null, so an empty file is made by writing
        // nothing at all.
        if (!bytes.empty()) {
            EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
        }
        // Also required by the C library: a stream must be repositioned between writing and
        // reading.
        std::rewind(file);
        const bool loaded = roster.Load(file);
        std::fclose(file);
        return loaded;
    }

    // A player with a table entry, three own objects and a task for the middle one.
    static void Fill(AiPlayer& player, int16_t firstId) {
        player.SetUnitEntry(0, MakeFourCharCode("AHPX"), 30);
        player.SetBuildingEntry(3, MakeFourCharCode("BPST"), 12);
        player.SetUpgradeEntry(7, MakeFourCharCode("PRA0"));
        player.ResourcePlan().kinds[2].quota = 40;
        player.ResourcePlan().hasKeep = 1;
        for (int16_t i = 0; i < 3; ++i) {
            // For firstId 100 the ids are 100, 101 and 102 with squads -1, 0 and 1. The task goes
            // to 101, the middle node, so a link that always picked the first or last node would
            // show.
            AiOwnObject node;
            node.objectId = static_cast<int16_t>(firstId + i);
            node.code = MakeFourCharCode("AHPX");
            node.squad = static_cast<int16_t>(i - 1);
            (void)player.AddOwnObject(node);
        }
        AiTask task;
        task.type = kAiTaskProduce;
        task.actorId = static_cast<int16_t>(firstId + 1);
        task.code = MakeFourCharCode("AHPX");
        task.state = 2;
        task.targetX = 17;
        task.siteY = 9;
        (void)player.AddTask(task);
    }

    // Keeps the list's own order, which the round-trip test compares.
    static std::vector<int16_t> ObjectIds(const AiPlayer& player) {
        std::vector<int16_t> ids;
        for (const AiOwnObject& node : player.OwnObjects()) ids.push_back(node.objectId);
        return ids;
    }

    ScopedGameState mState;
};

TEST_F(AiRosterTest, TheHostMakesOnePlayerOfTheRightRaceForEachComputerSlot) {
    RunByComputer({0, 2, 5});
    gSides[2].race = 8;
    gSides[5].race = 9;   // no such race: no player
    AiRoster roster;
    EXPECT_NE(dynamic_cast<HumanAi*>(roster.Player(0)), nullptr);
    EXPECT_NE(dynamic_cast<DarkElfAi*>(roster.Player(2)), nullptr);
    // Slot 5 is run by the computer but has no valid race; the others are not run by the computer.
    for (int slot : {1, 3, 4, 5, 6}) EXPECT_EQ(roster.Player(slot), nullptr) << slot;
    EXPECT_EQ(roster.Player(2)->PlayerIndex(), 2);
    EXPECT_EQ(roster.Player(-1), nullptr);
    EXPECT_EQ(roster.Player(7), nullptr);

    // A side handed to the computer during the game joins; a slot already held or not run by
    // the computer does not.
    EXPECT_FALSE(roster.CreatePlayer(3));
    gComputerPlayer[3] = 1;
    gSides[3].race = 4;
    EXPECT_TRUE(roster.CreatePlayer(3));
    EXPECT_NE(dynamic_cast<MinotaurAi*>(roster.Player(3)), nullptr);
    // The pointer is kept to show that a refused CreatePlayer leaves the held player in place and
    // does not build a new one.
    AiPlayer* held = roster.Player(0);
    EXPECT_FALSE(roster.CreatePlayer(0));
    EXPECT_EQ(roster.Player(0), held);
    EXPECT_FALSE(roster.CreatePlayer(-1));
    EXPECT_FALSE(roster.CreatePlayer(6));
}

TEST_F(AiRosterTest, AJoiningMachineHoldsNoPlayersTicksNothingAndSavesTheEndOnly) {
    RunByComputer({1, 4});
    NetSession session(kSkarnholdApplicationGuid);
    session.SetHost(false);
    gNetSession = &session;
    AiRoster roster;
    for (int slot = 0; slot < kAiRosterSlots; ++slot) EXPECT_EQ(roster.Player(slot), nullptr);
    // With every slot empty, both calls must pass over the missing players instead of reaching
    // through a null pointer.
    roster.Tick();
    roster.ReportDamage(1, 50, 0);
    // Without players the file is only the end head: its four-letter tag and a zero length.
    EXPECT_EQ(Saved(roster), (std::vector<uint8_t>{'S', 'A', 'I', 'E', 0, 0, 0, 0}));
    // The session is a local object, so the global must let go of it before the test ends.
    gNetSession = nullptr;
}

TEST_F(AiRosterTest, SlotsOneAndFourAlternateAndAnOutPlayerIsPassedWithoutThinking) {
    RunByComputer({1, 4});
    AiRoster roster;
    std::vector<int32_t> order;
    for (int i = 0; i < 4; ++i) {
        roster.Tick();
        // After a tick gAiRoundRobin names the slot just visited. From 0 the search stops at 1,
        // then at 4, then wraps round to 1.
        order.push_back(gAiRoundRobin);
    }
    EXPECT_EQ(order, (std::vector<int32_t>{1, 4, 1, 4}));

    AiRoster fresh;
    // A player that is out still uses up its turn: the round robin stops at slot 1, but the player
    // stays on its first tick. Only the next call moves on to slot 4, so one tick never serves two
    // slots.
    gPlayerOut[1] = 1;
    gAiRoundRobin = 0;
    fresh.Tick();
    EXPECT_EQ(gAiRoundRobin, 1);
    EXPECT_TRUE(fresh.Player(1)->IsFirstTick());
    fresh.Tick();
    EXPECT_EQ(gAiRoundRobin, 4);
    EXPECT_FALSE(fresh.Player(4)->IsFirstTick());
    fresh.Tick();
    EXPECT_EQ(gAiRoundRobin, 1);
    EXPECT_TRUE(fresh.Player(1)->IsFirstTick());
}

TEST_F(AiRosterTest, ARosterWithoutPlayersComesBackRoundToWhereItStarted) {
    RunByComputer({});
    AiRoster roster;
    // Starts away from 0 to tell a full round from a reset. The search must also end after one
    // round, or a game without computer players would hang here.
    gAiRoundRobin = 3;
    roster.Tick();
    EXPECT_EQ(gAiRoundRobin, 3);
}

TEST_F(AiRosterTest, BelowTheRunningStateNothingThinksAndTheStrengthRefreshIsNotCounted) {
    RunByComputer({2});
    FakeClock clock;
    SetPlatformClock(&clock);
    SectorMap map;
    gSectorMap = &map;
    AiRoster roster;
    for (int16_t state : {kGameRunPaused, kGameRunScriptedSequence}) {
        gGameRunState = state;
        roster.Tick();
        // Neither the step count nor the round robin moves, so a pause does not shift which later
        // step refreshes the grid.
        EXPECT_EQ(gAiSectorRefreshCount, 0);
        EXPECT_EQ(gAiRoundRobin, 0);
        EXPECT_TRUE(roster.Player(2)->IsFirstTick());
    }
    // Running: the grid is asked on every fourth step, and refreshes at most every 3000 ms.
    gGameRunState = kGameRunRunning;
    std::vector<int32_t> refreshes;
    for (int i = 0; i < 9; ++i) {
        roster.Tick();
        refreshes.push_back(map.StrengthRefreshCount());
        clock.Advance(1000);
    }
    // The steps run at 0, 1000, up to 8000 ms. The grid is asked at steps 0, 4 and 8, which are
    // 4000 ms apart and so beyond the 3000 ms limit each time: the count rises to 1, 2 and 3 there
    // and stands still between.
    EXPECT_EQ(refreshes, (std::vector<int32_t>{1, 1, 1, 1, 2, 2, 2, 2, 3}));
    // The clock is now 10000 ms past the start and the last refresh was at 8000, so even a direct
    // request is turned down.
    clock.Advance(1000);
    map.UpdateStrength();
    EXPECT_EQ(map.StrengthRefreshCount(), 3);
    // The map and the clock are locals of this test; the globals must not keep pointing at them.
    gSectorMap = nullptr;
    SetPlatformClock(nullptr);
}

TEST_F(AiRosterTest, TheThinkStepClearsItsBusyFlagOnEveryWayOutAndNeverRunsInsideAnother) {
    RunByComputer({0});
    struct Case {
        const char* name;
        uint8_t busyBefore;
        uint8_t sessionReady;
        int16_t level;
        bool thinks;
    };
    const Case cases[] = {
        {"another step runs", 1, 1, 2, false},
        {"session not ready", 0, 0, 2, false},
        {"level 0", 0, 1, 0, false},
        {"raid level", 0, 1, 4, true},
        {"level 5", 0, 1, 5, true},
    };
    for (const Case& c : cases) {
        // A new roster for each case, since IsFirstTick is the sign of having thought and changes
        // only once per player.
        AiRoster fresh;
        AiPlayer& one = *fresh.Player(0);
        gAiTickBusy = c.busyBefore;
        gSessionReady = c.sessionReady;
        gSides[0].computerPlayerSetting = c.level;
        // Called on the player itself, past the roster's round robin and step count, so that only
        // the think step's own conditions decide.
        one.Tick();
        EXPECT_EQ(!one.IsFirstTick(), c.thinks) << c.name;
        // With the flag already set, it must stay set: the step that did not take it must not
        // clear it for the one that did. In the other cases it is back at 0, whether the step
        // thought or left early.
        EXPECT_EQ(gAiTickBusy, c.busyBefore) << c.name;
        EXPECT_EQ(one.Mutex().RecursionCount(), 0u) << c.name;
    }
}

TEST_F(AiRosterTest, DamageReportsReachTheDamagedPlayerAndStopGrowingAtTheCeiling) {
    RunByComputer({3});
    AiRoster roster;
    // The test is made on the total before adding, so the total can end above the ceiling: 4000,
    // 8000, 12000, and then the fourth report is dropped.
    roster.ReportDamage(3, 4000, 1);
    roster.ReportDamage(3, 4000, 1);
    roster.ReportDamage(3, 4000, 1);   // 8000 is below the ceiling: counted
    roster.ReportDamage(3, 4000, 1);   // 12000 is not
    // Each source has its own total, so the full one for side 1 does not hold back side 6.
    roster.ReportDamage(3, 7, 6);
    EXPECT_EQ(roster.Player(3)->DamageFrom(1), 12000);
    EXPECT_EQ(roster.Player(3)->DamageFrom(6), 7);
    // Reports for slots without a player, or naming no player, go nowhere.
    roster.ReportDamage(2, 50, 1);
    roster.ReportDamage(-1, 50, 1);
    roster.ReportDamage(9, 50, 1);
    roster.ReportDamage(3, 50, 7);
    roster.ReportDamage(3, 50, -1);
    // A total nobody reported to is still 0, so the reports with a bad source were not booked
    // under side 0.
    EXPECT_EQ(roster.Player(3)->DamageFrom(0), 0);
}

TEST_F(AiRosterTest, StrengthsFollowTheTypeRecordsWithArithmeticHalving) {
    RunByComputer({});
    gUnitTypeCount = 2;
    gUnitTypes[0].combat = 10;
    gUnitTypes[0].armor = 4;
    gUnitTypes[0].hitPoints = 50;      // 12
    gUnitTypes[0].attack.damage = 9;   // 4
    gUnitTypes[0].attack.range = 3;
    // Hit points count a quarter and damage a half, both by shifting, which rounds down: -5 >> 2
    // is -2 and -3 >> 1 is -2, together -4. Plain division would give -1 and -1, together -2.
    gUnitTypes[1].combat = 0;
    gUnitTypes[1].armor = 0;
    gUnitTypes[1].hitPoints = -5;      // -2, not -1
    gUnitTypes[1].attack.damage = -3;  // -2
    gUnitTypes[1].attack.range = 0;
    gBuildingTypeCount = 3;
    gBuildingTypes[0].armor = 5;
    gBuildingTypes[0].rateOfFire = 2;
    gBuildingTypes[0].hitPoints = 300;
    gBuildingTypes[0].attack.damage = 8;
    gBuildingTypes[1] = gBuildingTypes[0];
    gBuildingTypes[1].attack.damage = 0;
    gBuildingTypes[2] = gBuildingTypes[0];
    gBuildingTypes[2].attack.damage = -4;
    gUnitStrengthReady = 0;
    // Held by pointer so that it can be destroyed in the middle of the test, while the second
    // roster still lives.
    auto roster = std::make_unique<AiRoster>();
    EXPECT_EQ(gUnitStrengthReady, 1);
    EXPECT_EQ(AiRoster::GetUnitStrength(0), 10 + 4 + 12 + 4 + 3);
    EXPECT_EQ(AiRoster::GetUnitStrength(1), -4);
    EXPECT_EQ(AiRoster::GetBuildingStrength(0), 4 * (5 + 2 + 8) + 2 * 300);
    // A building whose damage is zero or negative has no strength at all, however large its armor
    // and hit points are.
    EXPECT_EQ(AiRoster::GetBuildingStrength(1), 0);
    EXPECT_EQ(AiRoster::GetBuildingStrength(2), 0);
    // Units and buildings share one table, with the buildings after the unit entries. A building
    // index of -1 would therefore land on the last unit entry, which is why negative indexes are
    // checked for both calls.
    EXPECT_EQ(gUnitStrength[kStrengthUnitEntries], 4 * (5 + 2 + 8) + 2 * 300);
    for (int index : {-1, -300}) {
        EXPECT_EQ(AiRoster::GetUnitStrength(index), kUnknownStrength);
        EXPECT_EQ(AiRoster::GetBuildingStrength(index), kUnknownStrength);
    }
    // This index is in the table, but it is the first building's entry: a unit lookup must answer
    // unknown there, not 660.
    EXPECT_EQ(AiRoster::GetUnitStrength(kStrengthUnitEntries), kUnknownStrength);
    EXPECT_EQ(AiRoster::GetBuildingStrength(kBuildingTypeSlots), kUnknownStrength);

    // A second roster of the same session keeps the table; once the roster goes it is refilled.
    gUnitTypes[0].combat = 100;
    AiRoster second;
    // Still 33 although the combat value is now 100, because the ready flag kept the second roster
    // from filling the table again.
    EXPECT_EQ(AiRoster::GetUnitStrength(0), 33);
    roster.reset();
    // The flag is cleared when the first roster goes, even with another alive. The third then
    // refills the table, and unit 0 rises by the 90 added to its combat: 123.
    EXPECT_EQ(gUnitStrengthReady, 0);
    AiRoster third;
    EXPECT_EQ(AiRoster::GetUnitStrength(0), 123);
}

TEST_F(AiRosterTest, TheDistanceTableHoldsTruncatedDistances) {
    RunByComputer({0});
    // Filled with set bits first, so an entry the roster does not write cannot pass as a distance.
    std::memset(gAiDistanceTable, 0xFF, sizeof gAiDistanceTable);
    AiRoster roster;
    struct Corner {
        int row;
        int column;
        int16_t distance;
    };
    // The corners show both indexes in use up to 99. The rest show the cut: 70, 70 is 98.99 and
    // gives 98, and 2, 3 is 3.6 and gives 3, where rounding would give 99 and 4.
    for (const Corner& c : {Corner{0, 0, 0}, Corner{0, 99, 99}, Corner{99, 0, 99}, Corner{99, 99, 140},
                            Corner{1, 1, 1}, Corner{3, 4, 5}, Corner{70, 70, 98}, Corner{2, 3, 3}}) {
        EXPECT_EQ(gAiDistanceTable[c.row * kAiDistanceSide + c.column], c.distance) << c.row << "," << c.column;
    }
}

TEST_F(AiRosterTest, TheRecordsHaveTheirHeadsWithZeroLengthsAndTheirSizes) {
    RunByComputer({4});
    AiRoster roster;
    Fill(*roster.Player(4), 100);
    const std::vector<uint8_t> bytes = Saved(roster);
    const size_t body = kAiResourcePlanSize + 20 * 24 + 20 * 24 + 50 * 20;
    // In file order: the SAIH head (8), the slot (2), the body, three nodes of a head and 20 bytes
    // each, SAUE (8), the task with its head (28), SAME (8) and SAIE (8).
    ASSERT_EQ(bytes.size(), 8 + 2 + body + 3 * 28 + 8 + 28 + 8 + 8);
    EXPECT_EQ(std::memcmp(bytes.data(), "SAIH\0\0\0\0", 8), 0);
    EXPECT_EQ(LoadI16(bytes.data() + 8), 4);
    const uint8_t* plan = bytes.data() + 10;
    // A kind takes 5 bytes with its quota at byte 2, so the quota of kind 2 is byte 12; the keep
    // flag is byte 20.
    EXPECT_EQ(plan[2 * 5 + 2], 40);
    EXPECT_EQ(plan[20], 1);
    const uint8_t* nodes = plan + body;
    EXPECT_EQ(std::memcmp(nodes, "SAUH\0\0\0\0", 8), 0);
    // The newest node comes first; its task link is written as zeros.
    EXPECT_EQ(LoadI16(nodes + 8), 102);
    EXPECT_EQ(LoadI16(nodes + 8 + 16), 1);
    // The second node is 101, the actor of the task, so its link is set in memory. A pointer means
    // nothing in a later run, so it is not saved; loading finds it again by the actor's id.
    EXPECT_EQ(LoadU32(nodes + 28 + 8 + 12), 0u);
    const uint8_t* tasks = nodes + 3 * 28;
    EXPECT_EQ(std::memcmp(tasks, "SAUE\0\0\0\0SAMH\0\0\0\0", 16), 0);
    EXPECT_EQ(tasks[16], kAiTaskProduce);
    EXPECT_EQ(LoadI16(tasks + 16 + 2), 101);
    EXPECT_EQ(LoadI16(tasks + 16 + 10), 17);
    EXPECT_EQ(std::memcmp(tasks + 36, "SAME\0\0\0\0SAIE\0\0\0\0", 16), 0);
}

TEST_F(AiRosterTest, TwoRoundTripsGiveBackTheSavedOrderAndTheSameBytes) {
    RunByComputer({1, 4});
    AiRoster roster;
    Fill(*roster.Player(1), 10);
    Fill(*roster.Player(4), 40);
    const std::vector<int16_t> first = ObjectIds(*roster.Player(1));
    const std::vector<uint8_t> saved = Saved(roster);

    AiRoster again;
    ASSERT_TRUE(Loaded(again, saved));
    // Nodes are added at the front, so reading the saved 12, 11, 10 in turn leaves 10, 11, 12. One
    // trip reverses the list and the second restores it, which is why the byte comparison waits
    // for the third roster.
    EXPECT_EQ(ObjectIds(*again.Player(1)), (std::vector<int16_t>{first.rbegin(), first.rend()}));
    // The task is linked to its actor's node again.
    const AiTask& task = again.Player(1)->Tasks().front();
    ASSERT_NE(task.actor, nullptr);
    EXPECT_EQ(task.actor->objectId, 11);
    EXPECT_EQ(task.actor->task, &task);
    EXPECT_EQ(again.Player(4)->UnitEntry(0).weight, 30);
    EXPECT_EQ(again.Player(4)->BuildingEntry(3).code, static_cast<int32_t>(MakeFourCharCode("BPST")));
    EXPECT_EQ(again.Player(4)->UpgradeEntry(7).inUse, 1);

    AiRoster third;
    ASSERT_TRUE(Loaded(third, Saved(again)));
    EXPECT_EQ(ObjectIds(*third.Player(1)), first);
    EXPECT_EQ(Saved(third), saved);
}

TEST_F(AiRosterTest, ARecordNamingAnEmptyOrOutOfRangeSlotFailsTheLoad) {
    RunByComputer({1, 4});
    AiRoster roster;
    Fill(*roster.Player(1), 10);
    const std::vector<uint8_t> saved = Saved(roster);
    // Slot 0 is a valid number without a player; the others are no slot a player is held in here.
    // The number sits right after the 8-byte head of the first record.
    for (int16_t slot : {int16_t{0}, int16_t{6}, int16_t{7}, int16_t{-1}, int16_t{300}}) {
        std::vector<uint8_t> bytes = saved;
        StoreI16(bytes.data() + 8, slot);
        AiRoster target;
        EXPECT_FALSE(Loaded(target, bytes)) << slot;
    }
}

TEST_F(AiRosterTest, ARefusedFileChangesNoPlayer) {
    RunByComputer({1, 4});
    AiRoster source;
    Fill(*source.Player(1), 10);
    Fill(*source.Player(4), 40);
    const std::vector<uint8_t> saved = Saved(source);
    // Every damage lies in the second record (slot 4), after the first was read whole. From the
    // end: "SAIE" (8), "SAME" (8), the task (20, its state at 8).
    struct Damage {
        const char* name;
        size_t cutTo;      // bytes kept, or all
        size_t patchAt;    // a byte counted from the end, 0 none
        uint8_t value;
    };
    // Offsets count back from the end. 8 is the first byte of SAIE and 16 that of SAME. 36 is the
    // task's type, 28 its state at byte 8 and 27 its done flag at byte 9. Cutting 40 bytes leaves
    // the tag SAMH without its length.
    const Damage damages[] = {
        {"empty file", 0, 0, 0},
        {"cut inside the second record", saved.size() - 40, 0, 0},
        {"no end head", saved.size() - 8, 0, 0},
        {"unknown end tag", saved.size(), 8, 'X'},
        {"unknown tag after the tasks", saved.size(), 16, 'X'},
        {"task of no known type", saved.size(), 36, 5},
        {"task state out of range", saved.size(), 28, 4},
        {"done flag out of range", saved.size(), 27, 2},
    };
    for (const Damage& d : damages) {
        std::vector<uint8_t> bytes(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(d.cutTo));
        if (d.patchAt != 0) bytes[bytes.size() - d.patchAt] = d.value;
        AiRoster target;
        // Given ids from 70 on, which differ from the file's, so that taking over even the sound
        // first record would change the bytes compared below.
        Fill(*target.Player(1), 70);
        const std::vector<uint8_t> before = Saved(target);
        EXPECT_FALSE(Loaded(target, bytes)) << d.name;
        EXPECT_EQ(Saved(target), before) << d.name;
    }
    // A second record for a slot already read is refused too.
    std::vector<uint8_t> doubled = saved;
    // The length of the first record up to its SAME head, so the second begins here. Its slot, 8
    // bytes further on, is changed from 4 to 1.
    const size_t split = 8 + 2 + kAiResourcePlanSize + 20 * 24 + 20 * 24 + 50 * 20 + 3 * 28 + 8 + 28 + 8;
    StoreI16(doubled.data() + split + 8, 1);
    AiRoster target;
    EXPECT_FALSE(Loaded(target, doubled));
}

TEST_F(AiRosterTest, AShortWriteFailsTheSave) {
    RunByComputer({1, 4});
    AiRoster roster;
    Fill(*roster.Player(4), 40);
    // Also shows that this roster saves in full when there is room, so the failures below come
    // from the lack of room alone.
    const size_t whole = Saved(roster).size();
    // The write stops at the very start, inside the first head, inside the slot number, halfway,
    // just before the end head and one byte short of the end.
    for (size_t room : {size_t{0}, size_t{4}, size_t{9}, whole / 2, whole - 8, whole - 1}) {
        struct Sink {
            size_t room;
            size_t written = 0;
        } sink{room};
        cookie_io_functions_t io{};
        // Takes what still fits and reports that count; a count below the size asked for is what
        // the stream treats as a write error. written never passes room, so the subtraction cannot
        // wrap.
        io.write = [](void* cookie, const char*, size_t size) -> ssize_t {
            auto& s = *static_cast<Sink*>(cookie);
            const size_t take = std::min(size, s.room - s.written);
            s.written += take;
            return static_cast<ssize_t>(take);
        };
        FILE* file = fopencookie(&sink, "wb", io);
        ASSERT_NE(file, nullptr);
        // Without a buffer the error shows during Save. With one, the last bytes could wait until
        // fclose, and Save would have to flush to notice.
        std::setvbuf(file, nullptr, _IONBF, 0);
        EXPECT_FALSE(roster.Save(file)) << room;
        std::fclose(file);
    }
}

}  // namespace
