// The roster's hero in the real program, headless at 1024x768: from the menu through the roster's
// Continue into the kit skirmish, whose sides get their heroes at the start of play. The hero box
// shows the player's hero, and a press on it selects the hero beside the side's start.

#include "tests/e2e/DumpedFrame.h"
#include "tests/e2e/GameProcess.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

void SetHighResolution(const std::string& userRoot) {
    const fs::path path = fs::path(userRoot) / "Options.dat";
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    ASSERT_GT(bytes.size(), 15u) << path;
    bytes[15] = 1;
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The hero box's portrait at 1024 (104 x 120 from (293, 632)) and the selection box beside it.
constexpr int kPortraitX = 293 + 52;
constexpr int kPortraitY = 632 + 60;
constexpr Box kSelectionBox{416, 620, 342, 144};
// Side 0's start cell in the kit skirmish, and the view's tiles round it.
constexpr int kStartTileX = 8;
constexpr int kStartTileY = 12;

}  // namespace

TEST(HeroAtStartE2E, TheRostersHeroStandsAtTheStartOfTheKitSkirmish) {
    TempFolder user;
    std::string output;
    ASSERT_TRUE(MakeStoredHero(user.Path(), output)) << output;
    SetHighResolution(user.Path());
    std::string script = ClickAt(1200, MenuButton(1)) + ClickAt(7000, "730 550");
    script += "14000 move 600 300\n14600 key 120\n";   // Screen01: nothing selected
    script += ClickAt(15200, std::to_string(kPortraitX) + " " + std::to_string(kPortraitY));
    script += "15800 move 600 300\n16400 key 120\n";   // Screen02: the hero selected
    script += "17500 close\n";
    const GameRun run = RunGameProgram(KitLaunch(user.Path(), script), 120);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    DumpedFrame before;
    DumpedFrame selected;
    ASSERT_TRUE(user.Exists("Screen01.bmp") && before.Load(user.Native("Screen01.bmp"))) << run.output;
    ASSERT_TRUE(user.Exists("Screen02.bmp") && selected.Load(user.Native("Screen02.bmp"))) << run.output;
    const fs::path artifacts = fs::path(ProgramFolder()).parent_path() / "artifacts";
    std::error_code error;
    fs::create_directories(artifacts, error);
    fs::copy_file(user.Native("Screen02.bmp"), artifacts / "skirmish-hero.bmp", fs::copy_options::overwrite_existing,
                  error);
    if (kSlowGameBuild) return;

    // With no hero the press selects nothing and the selection box stays empty.
    EXPECT_GT(Differing(before, selected, kSelectionBox), 2000) << "the hero box selected no hero";
    // The hero's selection marks stand within a few tiles of the start (the view shows the map's
    // top left corner, the start in it).
    const Box aroundStart{(kStartTileX - 4) * 32, (kStartTileY - 4) * 24, 8 * 32, 8 * 24};
    EXPECT_GT(Differing(before, selected, aroundStart), 50) << "no selection near the start";
}
