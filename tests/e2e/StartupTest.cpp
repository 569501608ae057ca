// Start-up and shutdown of the real program, headless, on the content kit's data folder.

#include "tests/e2e/GameProcess.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

// These tests judge the game from outside, by its exit code, its message boxes and the files in
// its user folder. StandardLaunch is the common base, which a test may alter before the start. Its
// default script closes the game, so RunGameProgram can wait for the end and hand back a GameRun.
// Tests that need a living instance call StartGameProgram, then WaitForRunningGame before they act
// on it, and last WaitGameProgram for the exit code.
GameLaunch StandardLaunch(const TempFolder& user, const std::string& script = "300 close\n") {
    return KitLaunch(user.Path(), script);
}

// The game holds this file from the moment its window exists (after its signal handlers are
// installed), so a test can tell that an instance is up without guessing a delay.
bool WaitForRunningGame(const TempFolder& user, int timeoutSeconds = 30) {
    // The steady clock keeps the limit right even if the system time is changed during the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (user.Exists(".VSKClass-Velmoran_Skarnhold.lock")) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace

TEST(Startup, StartsOpensEverythingAndQuitsOnClose) {
    TempFolder user;
    const GameRun run = RunGameProgram(StandardLaunch(user));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.messageBoxes.empty()) << run.messageBoxes;
    // Default options are written where the game writes, and its folders exist.
    ASSERT_TRUE(user.Exists("Options.dat"));
    // The same length as the options file that ExistingOptionsAreKept writes.
    EXPECT_EQ(fs::file_size(user.Native("Options.dat")), 294u);
    EXPECT_TRUE(fs::is_directory(user.Native("SavedGames")));
    EXPECT_TRUE(fs::is_directory(user.Native("HeroData")));
}

TEST(Startup, MissingArchiveIsNamedAndFailsTheStart) {
    struct Case {
        const char* file;
        const char* shownName;
    };
    const Case cases[] = {
        {"GlobalPict.xcr", "GlobalPict.xcr"},
        {"Terrain.xcr", "Terrain.xcr"},
        {"English/GameSpeech.xcr", "English/GameSpeech.xcr"},
        {"English/CampaignSpeech.xcr", "English/CampaignSpeech.xcr"},
        {"SoundFX.xcr", "SoundFX.xcr"},
        {"English/GamePicts.xcr", "English/GamePicts.xcr"},
        {"English/Text.xcr", "English/Text.xcr"},
        {"HeroFaces.xcr", "HeroFaces.xcr"},
        {"English/Quest.xcr", "English/Quest.xcr"},
        {"Items.xcr", "Items.xcr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempFolder data;
        TempFolder user;
        CopyGameData(data.Path(), {c.file});
        GameLaunch launch = StandardLaunch(user);
        // Points the launch at this case's own folder in place of the kit's.
        launch.dataRoot = data.Path();
        const GameRun run = RunGameProgram(launch);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.messageBoxes.find(c.shownName), std::string::npos) << run.messageBoxes;
    }
}

// Tries both sides of the limit: a width of 799 is refused and 800 starts.
TEST(Startup, NarrowScreenRefusesToStart) {
    for (const char* desktop : {"799x600", "800x600"}) {
        SCOPED_TRACE(desktop);
        TempFolder user;
        GameLaunch launch = StandardLaunch(user);
        launch.arguments = {std::string("--desktop=") + desktop};
        const GameRun run = RunGameProgram(launch);
        // All three checks follow from this value: 799x600 must give a failing exit code, a box
        // and no Options.dat, and 800x600 the opposite of each.
        const bool narrow = std::string(desktop) == "799x600";
        EXPECT_EQ(run.exitCode != 0, narrow) << run.output;
        EXPECT_EQ(!run.messageBoxes.empty(), narrow) << run.messageBoxes;
        // The refusal comes before anything is written.
        EXPECT_EQ(user.Exists("Options.dat"), !narrow);
    }
}

TEST(Startup, ExistingOptionsAreKept) {
    TempFolder user;
    // Built by length, since a literal would end at its first null byte.
    std::string options(294, '\0');
    options[30] = 4;  // fastest game speed setting
    user.Write("Options.dat", options);
    const GameRun run = RunGameProgram(StandardLaunch(user));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Compares every byte, so a file that was rewritten with other settings fails even at the
    // right length.
    EXPECT_EQ(user.Read("Options.dat"), options);
}

TEST(Startup, SecondCopyWithTheSameUserFolderEndsAtOnce) {
    TempFolder user;
    TempFolder otherUser;
    TempFolder logs;
    const int first = StartGameProgram(StandardLaunch(user, "6000 close\n"), logs.Native("first.log"));
    // The first copy must be up before the second starts, or the two would race for the user
    // folder.
    ASSERT_TRUE(WaitForRunningGame(user));

    const GameRun second = RunGameProgram(StandardLaunch(user), 20);
    EXPECT_NE(second.exitCode, 0) << second.output;
    // With a user folder of its own a further copy runs normally, which ties the refusal to the
    // shared folder.
    const GameRun elsewhere = RunGameProgram(StandardLaunch(otherUser), 20);
    EXPECT_EQ(elsewhere.exitCode, 0) << elsewhere.output;

    // The first copy ends by its own script, and its 0 shows that the refused start did not
    // disturb it.
    EXPECT_EQ(WaitGameProgram(first, 30), 0);
}

TEST(Startup, TerminationSignalClosesLikeTheCloseButton) {
    TempFolder user;
    TempFolder logs;
    // The empty script holds no close, so the signal alone can end this run.
    const int pid = StartGameProgram(StandardLaunch(user, ""), logs.Native("game.log"));
    ASSERT_TRUE(WaitForRunningGame(user));
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitGameProgram(pid, 20), 0);
}
