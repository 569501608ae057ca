// The front end of the real program, headless: the main menu, the options screen and the hero
// roster as a player reaches them, each frame checked and kept in the build folder's artifacts
// for whoever reads the run; and the menu's Exit button.

#include "tests/e2e/DumpedFrame.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/MainMenuCheck.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The pointer's place on main menu button i.
std::string MenuButton(int i) { return std::to_string(70 + 110 * i) + " 550"; }

// Runs the script and returns the last frame shown, kept as build/artifacts/<artifact>.
DumpedFrame LastFrameOf(const std::string& script, const std::string& artifact) {
    TempFolder user;
    TempFolder frames;
    GameLaunch launch = KitLaunch(user.Path(), script);
    launch.arguments = {"--dump-frames=" + frames.Path()};
    const GameRun run = RunGameProgram(launch, 90);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.messageBoxes.empty()) << run.messageBoxes;
    DumpedFrame frame;
    const std::string last = LastDumpedFrame(frames.Path());
    EXPECT_FALSE(last.empty()) << "no frame was presented\n" << run.output;
    if (last.empty()) return frame;
    const fs::path artifacts = fs::path(ProgramFolder()).parent_path() / "artifacts";
    std::error_code error;
    fs::create_directories(artifacts, error);
    fs::copy_file(last, artifacts / artifact, fs::copy_options::overwrite_existing, error);
    EXPECT_FALSE(error) << error.message();
    EXPECT_TRUE(frame.Load(last)) << last;
    return frame;
}

}  // namespace

TEST(FrontEndE2E, TheMainMenuShowsItsTitleAndItsSevenButtons) {
    const DumpedFrame frame = LastFrameOf("1500 move 400 300\n3000 close\n", "main-menu.bmp");
    EXPECT_EQ(MainMenuProblems(frame), "");
}

TEST(FrontEndE2E, TheOptionsScreenShowsEveryRow) {
    const DumpedFrame frame =
        LastFrameOf("1200 move " + MenuButton(5) + "\n1400 ldown " + MenuButton(5) + "\n1450 lup " + MenuButton(5) +
                        "\n3500 move 760 60\n5000 close\n",
                    "options.bmp");
    EXPECT_EQ(OptionsScreenProblems(frame), "");
}

TEST(FrontEndE2E, TheRosterShowsAHeroMadeByTheWizard) {
    // Skirmish on a fresh machine leads to the wizard; the hero it makes is on the roster's card
    // the next time. The gaps leave room for the screens' fades on a slow build (input that
    // arrives during a fade is dropped): under ThreadSanitizer on a busy machine the wizard took
    // more than 2.5 s to open.
    const std::string skirmish = MenuButton(1);
    const std::string script = "1200 move " + skirmish + "\n1400 ldown " + skirmish + "\n1450 lup " + skirmish +
                               "\n7000 text Aldric\n7300 key 13\n"
                               "13000 move " + skirmish + "\n13200 ldown " + skirmish + "\n13250 lup " + skirmish +
                               "\n18000 move 760 60\n19500 close\n";
    const DumpedFrame frame = LastFrameOf(script, "roster.bmp");
    EXPECT_EQ(HeroRosterProblems(frame), "");
}

TEST(FrontEndE2E, TheMenusExitButtonEndsTheGame) {
    TempFolder user;
    // No close line: only the button can end this run before the timeout.
    const std::string press =
        "1200 move " + MenuButton(6) + "\n1400 ldown " + MenuButton(6) + "\n1450 lup " + MenuButton(6) + "\n";
    const GameRun run = RunGameProgram(KitLaunch(user.Path(), press), 30);
    EXPECT_EQ(run.exitCode, 0) << run.output;
}
