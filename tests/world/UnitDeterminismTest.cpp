// Every machine of a network game runs the same orders and must reach the same world. Some of the
// world's counters outlive a game, so two worlds built one after the other in one process would
// not show a fault that only a fresh machine has: the test starts its own program twice, each
// child builds a world of a dozen units of two players, gives them a fixed script of orders
// (crossing walks round a rock, patrols, an appended leg, attacks on moving targets), runs a few
// hundred frames and writes every unit's state to a file; the two files must be the same, byte
// for byte.

#include "tests/support/TestSupport.h"
#include "tests/world/UnitWalkWorld.h"

#include "engine/core/GameClock.h"
#include "scenario/GameWorldState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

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

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts this test program again with only the named test, the output variable set and its
// output going to logPath; returns the child's process id.
pid_t StartSelf(const std::string& program, const std::string& filter, const std::string& outPath,
                const std::string& logPath) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log >= 0) {
            dup2(log, 1);
            dup2(log, 2);
        }
        setenv(kOutVariable, outPath.c_str(), 1);
        // The parent's report file is its own.
        unsetenv("GTEST_OUTPUT");
        const std::string filterWord = "--gtest_filter=" + filter;
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(filterWord.c_str()), nullptr};
        execv(argv[0], argv);
        _exit(127);
    }
    return pid;
}

// The child's exit code; -1 when it was killed after the timeout or died of a signal.
int WaitSelf(pid_t pid, int timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
            int16_t issue;
        } moves[] = {
            {0, 18, 10, kIssueReplace}, {1, 18, 5, kIssueReplace},  {2, 17, 2, kIssueReplace},
            {3, 16, 9, kIssueReplace},  {6, 1, 10, kIssueReplace},  {7, 1, 5, kIssueReplace},
            {8, 2, 2, kIssueReplace},   {9, 3, 9, kIssueReplace},   {11, 8, 9, kIssueReplace},
            {3, 10, 1, kIssueAppend},   {9, 10, 1, kIssueAppend},
        };
        for (const Move& m : moves) {
            EXPECT_TRUE(units[m.unit]->OrderMove(m.x, m.y, -1, 0, false, m.issue, false)) << m.unit;
        }
        const uint32_t westPatrol[] = {PackCell(3, 3), PackCell(15, 8)};
        EXPECT_TRUE(units[4]->OrderPatrol(westPatrol, 2));
        const uint32_t eastPatrol[] = {PackCell(16, 3), PackCell(4, 8), PackCell(12, 10)};
        EXPECT_TRUE(units[10]->OrderPatrol(eastPatrol, 3));
        // Attacks on units that are walking away, so the attackers keep re-aiming their paths.
        EXPECT_TRUE(units[5]->OrderAttack(units[11], -1, 0, false, kIssueReplace, false));
        EXPECT_TRUE(units[11]->OrderAttack(units[5], -1, 0, false, kIssueAppend, false));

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
    std::error_code error;
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
    ASSERT_FALSE(error) << "the test program's own path";
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string(info->test_suite_name()) + "." + info->name();

    TempFolder runs;
    const std::string out[2] = {runs.Native("first.txt"), runs.Native("second.txt")};
    const std::string log[2] = {runs.Native("first.log"), runs.Native("second.log")};
    const pid_t pids[2] = {StartSelf(program, filter, out[0], log[0]), StartSelf(program, filter, out[1], log[1])};
    for (int i = 0; i < 2; ++i) {
        ASSERT_GT(pids[i], 0) << "fork";
        EXPECT_EQ(WaitSelf(pids[i], kChildTimeoutSeconds), 0) << "child " << i << ":\n" << ReadAll(log[i]);
    }
    const std::string first = ReadAll(out[0]);
    const std::string second = ReadAll(out[1]);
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
