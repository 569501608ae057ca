// What the real program says on its standard streams: --help and --version, the line a failed
// start without a message box gives, the second copy's line, and the frames --dump-frames writes.

#include "tests/e2e/GameProcess.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test launches a built program as a child process and judges it by exit code, captured text
// and the files it leaves or does not leave. RunProgram serves the runs that go from start to end
// in one call, reading the logs back into a StreamsRun once the child has ended. Tests that must
// act on a living game use StartGameProgram instead, poll the user folder for the lock file, then
// signal or wait and collect the exit code with WaitGameProgram. LinkGameData prepares data
// folders with a file damaged or absent.
struct StreamsRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    std::string boxes;  // the message boxes shown, one line each
};

// A final newline adds no entry: "a\n" gives one line and an empty text gives none, while a blank
// line in the middle counts as an empty entry. The checks for exactly one line of output depend on
// this.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Runs the program with exactly these arguments, standard output and error kept apart.
StreamsRun RunProgram(const std::vector<std::string>& arguments, int timeoutSeconds = 60,
                      const std::vector<std::pair<std::string, std::string>>& variables = {},
                      const std::vector<std::string>& unset = {}) {
    // The folder is local to the call, so the result carries the contents of the logs and not
    // their paths.
    TempFolder logs;
    const std::string outPath = logs.Native("out.txt");
    const std::string errPath = logs.Native("err.txt");
    const std::string boxLog = logs.Native("boxes.txt");
    std::vector<std::string> command = {ProgramFolder() + "/skarnhold"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    ChildLaunch child;
    child.command = command;
    child.outPath = outPath;
    child.errPath = errPath;
    child.setVariables = {
        {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"SKARNHOLD_MESSAGEBOX_LOG", boxLog}};
    for (const auto& variable : variables) {
        // Dropping the default first keeps each name in the list once. With SDL_AUDIODRIVER=alsa
        // the dummy entry goes and alsa is appended; AUDIODEV then matches nothing and is simply
        // added, which makes four entries.
        std::erase_if(child.setVariables, [&](const auto& set) { return set.first == variable.first; });
        child.setVariables.push_back(variable);
    }
    child.unsetVariables = unset;
    StreamsRun run;
    // This waits for the child, so the three logs must be read after it and not before.
    run.exitCode = RunChild(child, timeoutSeconds);
    run.out = ReadTextFile(outPath);
    run.err = ReadTextFile(errPath);
    run.boxes = ReadTextFile(boxLog);
    return run;
}

// A data folder of links to the kit's files, with the files named replaced (or, for a null
// content, left out).
struct DataFile {
    std::string name;
    // Not owned: the string must outlive the LinkGameData call. Null and a pointer to an empty
    // string differ, the first leaving the file out and the second writing one of no bytes.
    const std::string* bytes;
};

// Returns void because a failing ASSERT_TRUE leaves the function with a plain return.
void LinkGameData(const TempFolder& data, const std::vector<DataFile>& replaced) {
    ASSERT_TRUE(LinkGameDataInto(data)) << GameDataFolder() << " is missing; build the gamedata target";
    for (const DataFile& file : replaced) {
        // The link has to go before the write, or the new bytes could pass through it into the
        // kit's own file. For null bytes this removal is the whole job.
        fs::remove(data.Native(file.name));
        if (file.bytes) data.Write(file.name, *file.bytes);
    }
}

// Takes the expected version from the build's own project() line, so the tests hold no second copy
// to keep in step. A line reading "project(Skarnhold VERSION 1.2.3" gives "1.2.3", and no match
// gives an empty string.
std::string ProjectVersion() {
    // Needs a name of its own: the match holds iterators into this string, which must live until
    // the captured group is copied out.
    const std::string lists = ReadTextFile(SourceFolder() + "/CMakeLists.txt");
    std::smatch match;
    if (!std::regex_search(lists, match, std::regex(R"(project\(Skarnhold VERSION ([0-9.]+))"))) return "";
    return match[1];
}

}  // namespace

TEST(StartupMessagesE2E, HelpListsTheOptionsAndWordsAndOpensNothing) {
    TempFolder scratch;
    // Only a path; nothing creates it here. If it exists after a run, the program made its user
    // folder before answering the flag.
    const std::string user = scratch.Native("never-made");
    for (const char* flag : {"--help", "-h"}) {
        SCOPED_TRACE(flag);
        // Even with a data folder that does not exist and a display that cannot open.
        const StreamsRun run = RunProgram({"--data=" + scratch.Native("no-data"), "--user=" + user, flag, "NOSOUND"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        for (const char* option : {"--data=DIR", "--user=DIR", "--windowed", "--headless", "--input-script=FILE",
                                   "--dump-frames=DIR", "--keep-active", "--desktop=WxH", "--version"}) {
            EXPECT_NE(run.out.find(option), std::string::npos) << option << "\n" << run.out;
        }
        for (const char* word : {"NOSOUND", "NOMUSIC", "NODIRECTMUSIC", "SIMPLESOUND", "ENGLISH", "FRENCH", "GERMAN"}) {
            EXPECT_NE(run.out.find(word), std::string::npos) << word << "\n" << run.out;
        }
        EXPECT_FALSE(fs::exists(user));
    }
}

// Both programs name the project's version and the commit built; the game also names the label
// its main menu shows, which stays the game's own.
TEST(StartupMessagesE2E, VersionSaysWhichBuildItIs) {
    const std::string version = ProjectVersion();
    ASSERT_FALSE(version.empty()) << "no VERSION in the project() line";
    // The dots are escaped so that 1.2.3 does not also match 1x2x3. A fitting line ends like "
    // 1.2.3 (build 0123456789ab-modified, Release)"; the commit may also be "unknown", and the
    // word after the comma may be empty.
    const std::regex build(" " + std::regex_replace(version, std::regex(R"(\.)"), R"(\.)") +
                           R"( \(build ([0-9a-f]{12}(-modified)?|unknown), [A-Za-z]*\)$)");
    const StreamsRun run = RunProgram({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Lines(run.out);
    // Has to stop the test here, as both lines are indexed below.
    ASSERT_EQ(lines.size(), 2u) << run.out;
    // With a start position of 0, rfind can match only at the very beginning, so this is a test
    // for the prefix.
    EXPECT_EQ(lines[0].rfind("skarnhold ", 0), 0u) << lines[0];
    EXPECT_TRUE(std::regex_search(lines[0], build)) << lines[0];
    EXPECT_NE(lines[1].find("V 1.04"), std::string::npos) << lines[1];
}

// themesmith answers --help and --version as the game does: without a display, a data folder or
// a user folder.
TEST(StartupMessagesE2E, ThemesmithAnswersHelpAndVersionWithoutADisplay) {
    TempFolder scratch;
    const std::string user = scratch.Native("never-made");
    struct Case {
        const char* flag;
        std::vector<std::string> mentions;
    };
    // The --version text stops after "(build " because what follows changes with the commit. An
    // empty ProjectVersion would leave two spaces in a row and so fail the search.
    const Case cases[] = {
        {"--help", {"Usage: themesmith", "--data=DIR", "--user=DIR", "--version"}},
        {"-h", {"Usage: themesmith"}},
        {"--version", {"themesmith " + ProjectVersion() + " (build "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        ChildLaunch child;
        child.command = {ProgramFolder() + "/themesmith", "--data=" + scratch.Native("no-data"), "--user=" + user,
                         c.flag};
        child.outPath = scratch.Native("out.txt");
        child.errPath = scratch.Native("err.txt");
        // Without this, a desktop session on the test machine could hide an attempt to open a
        // window.
        child.unsetVariables = {"DISPLAY", "WAYLAND_DISPLAY"};
        EXPECT_EQ(RunChild(child, 30), 0);
        const std::string out = ReadTextFile(child.outPath);
        EXPECT_EQ(ReadTextFile(child.errPath), "");
        for (const std::string& mention : c.mentions) {
            EXPECT_NE(out.find(mention), std::string::npos) << mention << "\n" << out;
        }
        EXPECT_FALSE(fs::exists(user));
    }
}

// Five kinds of damage to one file must all end the same way: exit code 1 and a single line of
// advice.
TEST(StartupMessagesE2E, DamagedGraphicsDefinitionSaysSoOnStandardError) {
    const std::string kit = ReadTextFile(GameDataFolder() + "/Vel4Gfx.xcg");
    // Guarantees that the 40-byte piece is a real cut of the file, and stops the test if the kit's
    // file was read as empty.
    ASSERT_GT(kit.size(), 64u);
    const std::string empty;
    const std::string shortFile = kit.substr(0, 40);
    const std::string cut = kit.substr(0, kit.size() / 2);
    // Keeps the full length, so the size of the file alone cannot give the damage away.
    const std::string zeros(kit.size(), '\0');
    struct Case {
        const char* what;
        const std::string* bytes;  // null: the file is missing
    };
    // The pointers refer to the strings above, which live until the loop is done.
    const Case cases[] = {
        {"missing", nullptr}, {"empty", &empty}, {"shorter than its header", &shortFile},
        {"cut in half", &cut}, {"zeros", &zeros},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New folders for each case, so a file replaced in one round cannot affect the next.
        TempFolder data;
        TempFolder user;
        TempFolder logs;
        LinkGameData(data, {{"Vel4Gfx.xcg", c.bytes}});
        const std::string script = logs.Native("script.txt");
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the script before the game reads it. Its close line ends a run that starts after all, so
        // that shows as a wrong exit code and not as a wait for the time limit.
        std::ofstream(script) << "300 close\n";
        const StreamsRun run = RunProgram({"--headless", "--data=" + data.Path(), "--user=" + user.Path(),
                                           "--input-script=" + script});
        EXPECT_EQ(run.exitCode, 1) << run.err;
        // One line, naming the file and what to do about it.
        const std::vector<std::string> lines = Lines(run.err);
        ASSERT_EQ(lines.size(), 1u) << run.err;
        EXPECT_EQ(lines[0].rfind("skarnhold: ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find("Vel4Gfx.xcg"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("--data=DIR"), std::string::npos) << lines[0];
    }
}

// Covers starts that fail on their arguments, where only the exit code and standard error are
// looked at.
TEST(StartupMessagesE2E, StartsThatEndBeforeTheGameSayWhy) {
    TempFolder scratch;
    // The script is there and can be opened; "fly" is what the program must refuse.
    scratch.Write("bad-script.txt", "100 fly 3 4\n");
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::vector<const char*> mentions;
    };
    // The second case names the kit's real data folder, so the script is the one thing wrong with
    // it. The first finds "nowhere" in the message because that is the last part of the path it
    // passes.
    const Case cases[] = {
        {"no data folder", {"--headless", "--data=" + scratch.Native("nowhere")}, {"nowhere", "--data=DIR"}},
        {"unreadable input script",
         {"--headless", "--data=" + GameDataFolder(), "--user=" + scratch.Native("user"),
          "--input-script=" + scratch.Native("bad-script.txt")},
         {"input script"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StreamsRun run = RunProgram(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        ASSERT_FALSE(run.err.empty());
        for (const char* mention : c.mentions) EXPECT_NE(run.err.find(mention), std::string::npos) << run.err;
    }
}

// A start-up archive that cannot be opened, or a sound device that cannot: the box and standard
// error say the same, name the file and the folders searched, and give the advice that fits.
TEST(StartupMessagesE2E, FailedStartsSayTheSameInTheBoxAndOnStandardError) {
    TempFolder scratch;
    scratch.Write("script.txt", "300 close\n");
    const std::string script = "--input-script=" + scratch.Native("script.txt");
    const std::string user = scratch.Native("user");
    const std::string empty = scratch.Native("empty");
    // This folder must exist: the case is about a folder without game data, not about a path that
    // leads nowhere.
    fs::create_directories(empty);
    const std::string kit = GameDataFolder();
    // The mentions are looked for in the message box, the never words in standard error. The
    // variables and unset lists go straight to RunProgram, where a variable given here replaces
    // the default of the same name.
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::vector<std::pair<std::string, std::string>> variables;
        std::vector<std::string> unset;
        std::vector<std::string> mentions;
        std::vector<std::string> never;
    };
    const Case cases[] = {
        {"a language the kit lacks",
         {"--headless", "--data=" + kit, "--user=" + user, script, "GERMAN"},
         {},
         {},
         {"German/GameSpeech.xcr", user, kit, "no German files", "only ENGLISH"},
         {"German\\", "GAME.TXT", "tools/play"}},
        {"an empty data folder",
         {"--headless", "--data=" + empty, "--user=" + user, script},
         {},
         {},
         {"GlobalPict.xcr", empty, "holds no game data", "tools/play", "--data=DIR"},
         {"GAME.TXT"}},
        {"no sound device",
         {"--windowed", "--data=" + kit, "--user=" + user, script},
         {{"SDL_AUDIODRIVER", "alsa"}, {"AUDIODEV", "skarnhold-no-such-device"}},
         // A headless run plays silently without a device; this one has a (dummy) display.
         {"SKARNHOLD_HEADLESS"},
         {"No sound output", "NOSOUND", "--audio=null", "The sound library said: "},
         {"ALSA lib "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StreamsRun run = RunProgram(c.arguments, 60, c.variables, c.unset);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        const std::vector<std::string> boxes = Lines(run.boxes);
        // The log has one line for each box, so this also proves that a failed start shows a
        // single box.
        ASSERT_EQ(boxes.size(), 1u) << run.boxes;
        // Standard error holds the box as it is, its line breaks being the box's own.
        std::string err = run.err;
        // The log keeps a box on one line, so the line breaks of standard error become spaces
        // before the search: "A\nB" has to be found as "A B".
        std::replace(err.begin(), err.end(), '\n', ' ');
        EXPECT_NE(err.find(boxes[0]), std::string::npos) << "box: " << boxes[0] << "\nstderr: " << run.err;
        // Searching the box is enough, since the check above has already looked for the whole box
        // text within standard error.
        for (const std::string& mention : c.mentions) {
            EXPECT_NE(boxes[0].find(mention), std::string::npos) << mention << "\n" << boxes[0];
        }
        for (const std::string& word : c.never) {
            EXPECT_EQ(run.err.find(word), std::string::npos) << word << "\n" << run.err;
        }
        // A failed start is still a clean exit: the lock file goes with it.
        EXPECT_FALSE(fs::exists(fs::path(user) / ".VSKClass-Velmoran_Skarnhold.lock"));
    }
}

// Without its game text the game still starts, on built-in English messages, and says once which
// file it missed and where it looked.
TEST(StartupMessagesE2E, MissingGameTextIsNamedWithTheFoldersSearched) {
    TempFolder data;
    TempFolder user;
    TempFolder logs;
    // The null content takes the link to this file away and leaves the rest of the data folder as
    // the kit has it.
    LinkGameData(data, {{"English/GAME.TXT", nullptr}});
    const std::string script = logs.Native("script.txt");
    std::ofstream(script) << "300 close\n";
    const StreamsRun run = RunProgram({"--headless", "--data=" + data.Path(), "--user=" + user.Path(),
                                       "--input-script=" + script});
    // Unlike a missing archive, this must not fail the start: the run lasts until the script
    // closes it, and no box appears.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.boxes, "");
    const std::vector<std::string> lines = Lines(run.err);
    // A second line would mean that the file was reported again or that something else went wrong.
    ASSERT_EQ(lines.size(), 1u) << run.err;
    for (const std::string& mention : {std::string("English/GAME.TXT"), user.Path(), data.Path()}) {
        EXPECT_NE(lines[0].find(mention), std::string::npos) << mention << "\n" << lines[0];
    }
}

// One round ends through the script's close, the other through SIGTERM; both must exit with 0 and
// take the lock file along.
TEST(StartupMessagesE2E, LockFileGoesOnAClosedOrSignalledExit) {
    for (const bool signalled : {false, true}) {
        SCOPED_TRACE(signalled ? "SIGTERM" : "window closed");
        TempFolder user;
        TempFolder logs;
        // The signalled round has no close line, so only the signal can end it. The other closes
        // later than the 300 used elsewhere, because the poll below has to catch the lock file
        // while it is still there.
        const std::string script = signalled ? "" : "1500 close\n";
        const int pid = StartGameProgram(KitLaunch(user.Path(), script), logs.Native("game.log"));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Looks every 20 milliseconds for up to 30 seconds. Sending the signal without this wait
        // could hit a process that does not handle it yet, which would simply be killed.
        while (!user.Exists(".VSKClass-Velmoran_Skarnhold.lock") && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_TRUE(user.Exists(".VSKClass-Velmoran_Skarnhold.lock"));
        if (signalled) kill(pid, SIGTERM);
        // An exit code of 0 after SIGTERM shows that the game handled the signal and shut down in
        // its own way.
        EXPECT_EQ(WaitGameProgram(pid, 30), 0);
        EXPECT_FALSE(user.Exists(".VSKClass-Velmoran_Skarnhold.lock"));
    }
}

TEST(StartupMessagesE2E, SecondCopyOnTheSameUserFolderSaysWhyItEnds) {
    TempFolder user;
    TempFolder logs;
    // The late close keeps the first copy up while the second one tries to start; normally the
    // signal below ends it sooner.
    GameLaunch launch = KitLaunch(user.Path(), "30000 close\n");
    const int first = StartGameProgram(launch, logs.Native("first.log"));
    // The lock file exists once the first copy's window does.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!user.Exists(".VSKClass-Velmoran_Skarnhold.lock") && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(user.Exists(".VSKClass-Velmoran_Skarnhold.lock"));

    const std::string script = logs.Native("second.txt");
    std::ofstream(script) << "300 close\n";
    const StreamsRun second = RunProgram({"--headless", "--data=" + GameDataFolder(), "--user=" + user.Path(),
                                          "--input-script=" + script}, 20);
    // The first copy is stopped before the second one's output is judged, because a failing ASSERT
    // would leave the test and the process running.
    kill(first, SIGTERM);
    EXPECT_EQ(WaitGameProgram(first, 30), 0);

    EXPECT_EQ(second.exitCode, 1) << second.err;
    const std::vector<std::string> lines = Lines(second.err);
    ASSERT_EQ(lines.size(), 1u) << second.err;
    EXPECT_NE(lines[0].find("another copy of the game"), std::string::npos) << lines[0];
    // StartGameProgram's result is the process id, so for a first copy with id 4321 the line must
    // contain "(process 4321)".
    EXPECT_NE(lines[0].find("(process " + std::to_string(first) + ")"), std::string::npos) << lines[0];
}

TEST(StartupMessagesE2E, DumpedFramesAllDifferFromTheFrameBefore) {
    TempFolder user;
    TempFolder frames;
    // The pointer moves over the main menu above its buttons and then rests: the rest makes no new frames.
    GameLaunch launch = KitLaunch(user.Path(), "600 move 100 100\n900 move 400 446\n1200 move 700 500\n2500 close\n");
    launch.arguments = {"--dump-frames=" + frames.Path()};
    const GameRun run = RunGameProgram(launch);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::vector<std::string> dumped;
    for (const auto& entry : fs::directory_iterator(frames.Path())) dumped.push_back(entry.path().string());
    // A directory is listed in no particular order. Comparing neighbours relies on file names that
    // sort in the order the frames were written.
    std::sort(dumped.begin(), dumped.end());
    ASSERT_FALSE(dumped.empty());
    // Only neighbours are compared, so a picture may come back later, as in A, B, A. With a single
    // frame there is nothing to compare and the loop does not run.
    for (size_t i = 1; i < dumped.size(); ++i) {
        EXPECT_NE(ReadTextFile(dumped[i]), ReadTextFile(dumped[i - 1])) << dumped[i] << " repeats the frame before";
    }
}
