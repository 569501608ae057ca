// Every machine of a network game runs the same orders and must reach the same world. Some of the
// world's counters outlive a game, so two worlds built one after the other in one process would
// not show a fault that only a fresh machine has: the test starts its own program twice, each
// child builds a world of a dozen units of two players, gives them a fixed script of orders
// (crossing walks round a rock, patrols, an appended leg, attacks on moving targets), runs a few
// hundred frames and writes every unit's state to a file; the two files must be the same, byte
// for byte.

#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"
#include "tests/world/UnitWalkWorld.h"

#include "engine/core/GameClock.h"
#include "scenario/GameWorldState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace walktest;

// Names the file a child writes its world to; unset in the normal run, which starts the children.
constexpr const char* kOutVariable = "SKARNHOLD_DETERMINISM_OUT";
constexpr int32_t kFrames = 320;
constexpr int32_t kSeed = 4711;
constexpr int32_t kChildTimeoutSeconds = 120;

// A rock in the middle that every crossing walk must go round, above or below. The outermost
// rows and columns are the grid's border, where no walk ends.
const std::vector<std::string> kField = {
    "....................",
    "....................",
    "....................",
    ".........##.........",
    ".........##.........",
    ".........##.........",
    ".........##.........",
    ".........##.........",
    "....................",
    "....................",
    "....................",
    "....................",
};

struct Start {
    int16_t owner;
    int32_t x, y;
};

// Six units a side, player 0 on the west edge, player 1 on the east.
const Start kStarts[] = {
    {kLocalOwner, 1, 1},   {kLocalOwner, 1, 4},   {kLocalOwner, 2, 6},   {kLocalOwner, 1, 9},
    {kLocalOwner, 3, 3},   {kLocalOwner, 2, 10},  {kRemoteOwner, 18, 1}, {kRemoteOwner, 18, 4},
    {kRemoteOwner, 17, 6}, {kRemoteOwner, 18, 9}, {kRemoteOwner, 16, 3}, {kRemoteOwner, 17, 10},
};

// Starts this test program again with only the named test, the output variable set and its
// output going to logPath; returns the child's process id.
int StartSelf(const std::string& program, const std::string& filter, const std::string& outPath,
              const std::string& logPath) {
    ChildLaunch child;
    child.command = {program, "--gtest_filter=" + filter};
    child.outPath = logPath;
    child.errPath = logPath;
    child.setVariables = {{kOutVariable, outPath}};
    // The parent's report file is its own.
    child.unsetVariables = {"GTEST_OUTPUT"};
    return StartChild(child);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class UnitDeterminismTest : public UnitWalkWorld {
protected:


    // The child's part: the scripted game, its end state written to outPath.
    void RunScriptedGame(const std::string& outPath) {
        // A game seeds the shared generator from the session; a fresh process that is not marked
        // seeded reseeds it from the time of day on the first roll (a fight's roll, here).
        SeedRandom(kSeed);
        gRandomUnseeded = 0;
        // Player 1 is a computer player on this (hosting) machine, so both sides are run here.
        gComputerPlayer[kRemoteOwner] = 1;
        gUnitTypes[kWalker1].attackTargets = 1;   // ground units
        gUnitTypes[kWalker1].attack.damage = 3;
        SetFrames(kUnitActionFight, 3);
        BuildWorld(kField);
        std::vector<Unit*> units;
        for (const Start& s : kStarts) units.push_back(AddWalker(s.owner, s.x, s.y, s.owner == kLocalOwner ? 2 : 6));
        std::vector<uint32_t> startCells;
        for (const Unit* unit : units) startCells.push_back(CellOf(unit));

        // Crossing walks: each side's unit heads for a cell beyond the rock on the other's edge.
        struct Move {
            size_t unit;
            int32_t x, y;
            QueuePlacement issue;
        } moves[] = {
            {0, 18, 10, QueuePlacement::Replace}, {1, 18, 5, QueuePlacement::Replace},
            {2, 17, 2, QueuePlacement::Replace},  {3, 16, 9, QueuePlacement::Replace},
            {6, 1, 10, QueuePlacement::Replace},  {7, 1, 5, QueuePlacement::Replace},
            {8, 2, 2, QueuePlacement::Replace},   {9, 3, 9, QueuePlacement::Replace},
            {11, 8, 9, QueuePlacement::Replace},  {3, 10, 1, QueuePlacement::Append},
            {9, 10, 1, QueuePlacement::Append},
        };
        for (const Move& m : moves) {
            EXPECT_TRUE(units[m.unit]->OrderMove(m.x, m.y, -1, 0, false, m.issue, false)) << m.unit;
        }
        const uint32_t westPatrol[] = {PackCell(3, 3), PackCell(15, 8)};
        EXPECT_TRUE(units[4]->OrderPatrol(westPatrol, 2));
        const uint32_t eastPatrol[] = {PackCell(16, 3), PackCell(4, 8), PackCell(12, 10)};
        EXPECT_TRUE(units[10]->OrderPatrol(eastPatrol, 3));
        // Attacks on units that are walking away, so the attackers keep re-aiming their paths.
        EXPECT_TRUE(units[5]->OrderAttack(units[11], -1, 0, false, QueuePlacement::Replace, false));
        EXPECT_TRUE(units[11]->OrderAttack(units[5], -1, 0, false, QueuePlacement::Append, false));

        for (int32_t frame = 0; frame < kFrames; ++frame) Frame();

        int32_t moved = 0;
        std::ostringstream out;
        out << "time " << gGameTimeMs << " random " << gRandomSeed << '\n';
        for (size_t i = 0; i < units.size(); ++i) {
            const Unit* unit = units[i];
            const uint32_t cell = CellOf(unit);
            if (cell != startCells[i]) ++moved;
            out << "unit " << unit->GetId() << " owner " << unit->GetOwner() << " cell " << CellX(cell) << ','
                << CellY(cell) << " facing " << unit->GetSprite()->facing << " hp " << unit->GetHitPoints()
                << " mana " << unit->GetMana() << " orders " << unit->Orders().Count() << " state "
                << unit->GetState() << " action " << unit->Action().kind << " waiting " << unit->IsWaiting()
                << '\n';
        }
        // An unmoved world would compare equal for any fault.
        EXPECT_GE(moved, 10) << "units that left their start cell";
        EXPECT_NE(gRandomSeed, kSeed) << "the fights rolled the shared generator";
        std::ofstream(outPath, std::ios::binary) << out.str();
    }

};

TEST_F(UnitDeterminismTest, TheSameOrdersInTwoFreshProcessesGiveTheSameWorld) {
    if (const char* outPath = std::getenv(kOutVariable); outPath != nullptr && outPath[0] != '\0') {
        RunScriptedGame(outPath);
        return;
    }
    const std::string program = OwnProgramPath();
    ASSERT_FALSE(program.empty()) << "the test program's own path";
    const std::string filter = CurrentTestFilter();

    TempFolder runs;
    const std::string out[2] = {runs.Native("first.txt"), runs.Native("second.txt")};
    const std::string log[2] = {runs.Native("first.log"), runs.Native("second.log")};
    const int pids[2] = {StartSelf(program, filter, out[0], log[0]), StartSelf(program, filter, out[1], log[1])};
    for (int i = 0; i < 2; ++i) {
        ASSERT_GT(pids[i], 0) << "fork";
        EXPECT_EQ(WaitChild(pids[i], kChildTimeoutSeconds), 0) << "child " << i << ":\n" << ReadTextFile(log[i]);
    }
    const std::string first = ReadTextFile(out[0]);
    const std::string second = ReadTextFile(out[1]);
    const std::vector<std::string> firstLines = Lines(first);
    ASSERT_EQ(firstLines.size(), std::size(kStarts) + 1) << first;
    if (first == second) return;
    const std::vector<std::string> secondLines = Lines(second);
    for (size_t i = 0; i < std::max(firstLines.size(), secondLines.size()); ++i) {
        const std::string a = i < firstLines.size() ? firstLines[i] : "(end)";
        const std::string b = i < secondLines.size() ? secondLines[i] : "(end)";
        if (a != b) {
            ADD_FAILURE() << "the runs differ first at line " << i + 1 << ":\n  first:  " << a << "\n  second: " << b;
            return;
        }
    }
    ADD_FAILURE() << "the runs differ in bytes outside their lines";
}

}  // namespace
