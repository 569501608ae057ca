// The front end of the real program, headless: the main menu, the options screen and the hero
// roster as a player reaches them, each frame checked and kept in the build folder's artifacts
// for whoever reads the run; every way back to the menu (the roster's Continue leads into a game
// instead: GameSessionE2ETest); and the menu's Exit button.

#include "tests/e2e/DumpedFrame.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/MainMenuCheck.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs the script and returns the last frame shown, kept as build/artifacts/<artifact>.
DumpedFrame LastFrameOf(const std::string& script, const std::string& artifact, const TempFolder& user = TempFolder()) {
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
    // Skirmish on a fresh machine leads to the wizard, and the hero it makes on into a game; the
    // hero is on the roster's card the next time. The gaps leave room for the screens' fades on a
    // slow build (input that arrives during a fade is dropped).
    TempFolder user;
    std::string output;
    ASSERT_TRUE(MakeStoredHero(user.Path(), output)) << output;
    const std::string skirmish = MenuButton(1);
    const std::string script = ClickAt(1200, skirmish) + "6000 move 760 60\n7500 close\n";
    const DumpedFrame frame = LastFrameOf(script, "roster.bmp", user);
    EXPECT_EQ(HeroRosterProblems(frame), "");
}

TEST(FrontEndE2E, EveryWayBackShowsTheMenuWithItsTitleAndThePointerWhereTheMouseIs) {
    // Each run leaves a screen for the menu; most then put the pointer in the title's sky, away
    // from the centre where the menu parks it, and the others leave the mouse alone, so the
    // pointer must be drawn where the menu put the mouse, not where a screen or fade left it.
    // The last frame must be the idle menu, not the hold picture.
    struct Case {
        const char* screen;
        std::string script;  // back at the menu by its last second
        int endMs;
        bool movesAfter;  // the mouse moves into the title's sky once back
        bool storedHero;  // the user folder holds a hero, so Skirmish shows the roster
    };
    const Case cases[] = {
        {"the hero form, by Escape", ClickAt(1200, MenuButton(1)) + "7000 key 27\n", 11000, true, false},
        {"the roster's Back", ClickAt(1200, MenuButton(1)) + ClickAt(7000, "70 550"), 14000, true, true},
        {"the options' Cancel", ClickAt(1200, MenuButton(5)) + ClickAt(5000, "640 480"), 10000, true, false},
        {"the options' Cancel, the mouse left still", ClickAt(1200, MenuButton(5)) + ClickAt(5000, "640 480"), 10000,
         false, false},
        {"the options, by Escape", ClickAt(1200, MenuButton(5)) + "5000 key 27\n", 10000, true, false},
        {"the tutorial list, by Escape", ClickAt(1200, MenuButton(3)) + "4000 key 27\n", 7000, true, false},
    };
    constexpr int kPointerX = 120;
    constexpr int kPointerY = 200;
    // Where the menu puts the mouse when it opens (the tutorial list stands over the menu and
    // leaves it where it was).
    constexpr int kMenuMouseX = 400;
    constexpr int kMenuMouseY = 300;
    struct Running {
        TempFolder user;
        TempFolder frames;
        std::string log;
        int pid = -1;
    };
    // The runs are independent: all at once, so the test takes as long as the longest.
    std::vector<Running> runs(std::size(cases));
    for (size_t i = 0; i < runs.size(); ++i) {
        if (!cases[i].storedHero) continue;
        std::string output;
        ASSERT_TRUE(MakeStoredHero(runs[i].user.Path(), output)) << output;
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        const Case& c = cases[i];
        std::string script = c.script;
        if (c.movesAfter) {
            script += std::to_string(c.endMs) + " move " + std::to_string(kPointerX) + " " + std::to_string(kPointerY) +
                      "\n";
        }
        script += std::to_string(c.endMs + 2500) + " close\n";
        GameLaunch launch = KitLaunch(runs[i].user.Path(), script);
        launch.arguments = {"--dump-frames=" + runs[i].frames.Path()};
        runs[i].log = runs[i].user.Native("run.log");
        runs[i].pid = StartGameProgram(launch, runs[i].log);
        ASSERT_GT(runs[i].pid, 0);
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].screen);
        EXPECT_EQ(WaitGameProgram(runs[i].pid, 120), 0) << runs[i].user.Read("run.log");
        EXPECT_EQ(runs[i].user.Read("run.log.boxes"), "");
        const std::string last = LastDumpedFrame(runs[i].frames.Path());
        ASSERT_FALSE(last.empty()) << "no frame was presented";
        DumpedFrame frame;
        ASSERT_TRUE(frame.Load(last)) << last;
        EXPECT_FALSE(ShowsHoldPicture(frame));
        EXPECT_EQ(MainMenuProblems(frame), "");
        if (cases[i].movesAfter) {
            EXPECT_EQ(PointerProblems(frame, kPointerX, kPointerY), "");
        } else {
            EXPECT_EQ(PointerProblems(frame, kMenuMouseX, kMenuMouseY), "");
        }
    }
}

TEST(FrontEndE2E, TheMenusExitButtonEndsTheGame) {
    TempFolder user;
    // No close line: only the button can end this run before the timeout.
    const std::string press =
        "1200 move " + MenuButton(6) + "\n1400 ldown " + MenuButton(6) + "\n1450 lup " + MenuButton(6) + "\n";
    const GameRun run = RunGameProgram(KitLaunch(user.Path(), press), 30);
    EXPECT_EQ(run.exitCode, 0) << run.output;
}
