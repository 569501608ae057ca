// Tooltips in the real program, headless at 1024x768 with the options' tooltip level: into the
// kit's small scenario, the player selects the keep and rests the pointer on its production
// button; at level 2 a framed box appears below the button, at level 0 none does.

#include "tests/e2e/DumpedFrame.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/KitScenarioFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The options block's high-resolution byte and its 16-bit tooltip level.
void SetOptions(const std::string& userRoot, int16_t tooltipLevel) {
    const fs::path path = fs::path(userRoot) / "Options.dat";
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    ASSERT_GT(bytes.size(), 21u) << path;
    bytes[15] = 1;
    bytes[20] = static_cast<char>(tooltipLevel & 0xFF);
    bytes[21] = static_cast<char>(tooltipLevel >> 8);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The keep (for the view at the map's top) and the middle of the first command button.
constexpr int kKeepX = 285;
constexpr int kKeepY = 180;
constexpr int kButtonX = 762 + 22;
constexpr int kButtonY = 620 + 22;
// Where the left part of a box under the button lies: 26 below the pointer, left of the button
// grid (whose hovered button changes its look).
constexpr Box kUnderButton{400, kButtonY + 26, 360, 60};

struct Shots {
    DumpedFrame away;
    DumpedFrame resting;
};

void RunWithLevel(int16_t level, Shots& shots) {
    TempFolder user;
    std::string output;
    ASSERT_TRUE(MakeStoredHero(user.Path(), output)) << output;
    SetOptions(user.Path(), level);
    std::string script = ClickAt(1200, MenuButton(1)) + ClickAt(7000, "730 550");
    script += ClickAt(14000, std::to_string(kKeepX) + " " + std::to_string(kKeepY));
    script += "14600 move 600 300\n15200 key 120\n";
    script += "15800 move " + std::to_string(kButtonX) + " " + std::to_string(kButtonY) + "\n";
    script += "16300 move " + std::to_string(kButtonX + 1) + " " + std::to_string(kButtonY) + "\n";
    script += "17000 key 120\n18000 close\n";
    const GameRun run = RunGameProgram(KitLaunch(user.Path(), script), 120);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(user.Exists("Screen01.bmp") && shots.away.Load(user.Native("Screen01.bmp"))) << run.output;
    ASSERT_TRUE(user.Exists("Screen02.bmp") && shots.resting.Load(user.Native("Screen02.bmp"))) << run.output;
    if (level == 2) {
        const fs::path artifacts = fs::path(ProgramFolder()).parent_path() / "artifacts";
        std::error_code error;
        fs::create_directories(artifacts, error);
        fs::copy_file(user.Native("Screen02.bmp"), artifacts / "tooltip.bmp", fs::copy_options::overwrite_existing,
                      error);
    }
}

}  // namespace

TEST(TooltipE2E, TheProductionButtonShowsItsBoxOnlyWithTooltipsOn) {
    Shots on;
    RunWithLevel(2, on);
    if (HasFatalFailure()) return;
    // The box's white frame stands in the panel below the button.
    EXPECT_GT(CountNear(on.resting, kUnderButton, 0xFFFFFF, 8), CountNear(on.away, kUnderButton, 0xFFFFFF, 8) + 40)
        << "no tooltip frame";

    Shots off;
    RunWithLevel(0, off);
    if (HasFatalFailure()) return;
    EXPECT_LT(Differing(off.away, off.resting, kUnderButton), 40) << "a box at tooltip level 0";
}
