// The real program in a real SDL window on a virtual X server: from start to the main menu's
// Exit button. Its own test program, run only under xvfb-run, so the headless suite never lists
// a test it cannot run. The last frame it showed is kept in the build folder for whoever reads
// the CI run.

#include "tests/e2e/DumpedFrame.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/MainMenuCheck.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

TEST(XvfbE2E, RunsInARealWindowFromStartToQuit) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display: run it under xvfb-run";
    TempFolder user;
    TempFolder frames;
    GameLaunch launch =
        KitLaunch(user.Path(), "1500 move 400 300\n2500 move 730 550\n2600 ldown 730 550\n2650 lup 730 550\n");
    launch.headless = false;
    launch.arguments = {"--windowed", "--keep-active", "--dump-frames=" + frames.Path()};
    const GameRun run = RunGameProgram(launch, 60);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.messageBoxes.empty()) << run.messageBoxes;

    // Exit fades the screen before the game ends: the frame kept is the last that shows the menu.
    const std::string last = LastMainMenuFrame(frames.Path());
    ASSERT_FALSE(last.empty()) << "no frame showed the main menu\n" << run.output;
    const fs::path artifacts = fs::path(ProgramFolder()).parent_path() / "artifacts";
    std::error_code error;
    fs::create_directories(artifacts, error);
    fs::copy_file(last, artifacts / "xvfb-main-menu.bmp", fs::copy_options::overwrite_existing, error);
    EXPECT_FALSE(error) << error.message();

    // The window showed what the headless run shows.
    DumpedFrame frame;
    ASSERT_TRUE(frame.Load(last)) << last;
    EXPECT_EQ(MainMenuProblems(frame), "");
}
