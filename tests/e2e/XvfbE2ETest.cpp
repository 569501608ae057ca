// The real program in a real SDL window on a virtual X server: from start to the title screen's
// Quit button. The last frame it showed is kept in the build folder for whoever reads the CI run.

#include "tests/e2e/GameProcess.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

TEST(XvfbE2E, RunsInARealWindowFromStartToQuit) {
    if (!std::getenv("SKARNHOLD_XVFB_SMOKE")) GTEST_SKIP() << "needs a display server (run under xvfb-run)";
    TempFolder user;
    TempFolder frames;
    GameLaunch launch;
    launch.headless = false;
    launch.dataRoot = GameDataFolder();
    launch.userRoot = user.Path();
    launch.arguments = {"--windowed", "--keep-active", "--dump-frames=" + frames.Path()};
    launch.script = "1500 move 400 446\n1600 ldown 400 446\n1650 lup 400 446\n";
    const GameRun run = RunGameProgram(launch, 60);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.messageBoxes.empty()) << run.messageBoxes;

    std::vector<std::string> dumped;
    for (const auto& entry : fs::directory_iterator(frames.Path())) dumped.push_back(entry.path().string());
    ASSERT_FALSE(dumped.empty()) << "no frame was presented\n" << run.output;
    std::sort(dumped.begin(), dumped.end());
    const fs::path artifacts = fs::path(ProgramFolder()).parent_path() / "artifacts";
    std::error_code error;
    fs::create_directories(artifacts, error);
    fs::copy_file(dumped.back(), artifacts / "xvfb-title-screen.bmp", fs::copy_options::overwrite_existing, error);
    EXPECT_FALSE(error) << error.message();
    EXPECT_GT(fs::file_size(artifacts / "xvfb-title-screen.bmp"), 800u * 600u);
}
