// The real program's picture, read back from the frames it dumps while it runs headless.

#include "tests/e2e/DumpedFrame.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/MainMenuCheck.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

TEST(DisplayE2E, TheWindowShowsTheMainMenuAtTheGamesSize) {
    TempFolder user;
    TempFolder frames;
    GameLaunch launch = KitLaunch(user.Path(), "1500 close\n");
    launch.arguments = {"--dump-frames=" + frames.Path()};
    const GameRun run = RunGameProgram(launch);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const std::string last = LastDumpedFrame(frames.Path());
    ASSERT_FALSE(last.empty()) << "no frame was presented";
    DumpedFrame frame;
    ASSERT_TRUE(frame.Load(last)) << last;
    // A picture, not a blank screen, and on it the title and the menu's buttons at 800x600.
    EXPECT_GT(frame.DistinctColours(), 8u);
    EXPECT_EQ(MainMenuProblems(frame), "");
}

TEST(DisplayE2E, TheMainMenusExitButtonEndsTheGame) {
    TempFolder user;
    // No close line: only the button can end this run before the timeout.
    const std::string press = "800 move 730 550\n900 ldown 730 550\n950 lup 730 550\n";
    const GameRun run = RunGameProgram(KitLaunch(user.Path(), press), 30);
    EXPECT_EQ(run.exitCode, 0) << run.output;
}
