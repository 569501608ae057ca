/*
 * Launches the game as a child process and collects what it leaves behind. A GameLaunch becomes a
 * command line, a script file and environment variables; RunGameProgram joins start, wait and
 * reading the logs, while StartGameProgram and WaitGameProgram let a caller run several games at
 * once. The script and the message box log take their names from the log path, so games running
 * together need different log paths.
 */
#include "tests/e2e/GameProcess.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> CommandFor(const GameLaunch& launch, const std::string& scriptPath) {
    std::vector<std::string> command = {ProgramFolder() + "/skarnhold", "--data=" + launch.dataRoot};
    // Placed straight after the program's path; the launch's own arguments come last.
    if (launch.headless) command.insert(command.begin() + 1, "--headless");
    if (!launch.userRoot.empty()) command.push_back("--user=" + launch.userRoot);
    if (!scriptPath.empty()) command.push_back("--input-script=" + scriptPath);
    command.insert(command.end(), launch.arguments.begin(), launch.arguments.end());
    return command;
}

}  // namespace

int StartGameProgram(const GameLaunch& launch, const std::string& logPath) {
    std::string scriptPath;
    if (!launch.script.empty()) {
        scriptPath = logPath + ".script";
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the child starts.
        std::ofstream(scriptPath) << launch.script;
    }
    const std::string boxLog = logPath + ".boxes";
    // Drops a log left by an earlier run with the same path; a file that isn't there is no error.
    fs::remove(boxLog);
    ChildLaunch child;
    child.command = CommandFor(launch, scriptPath);
    child.outPath = logPath;
    child.errPath = logPath;
    child.setVariables = {{"SKARNHOLD_MESSAGEBOX_LOG", boxLog}, {"SDL_AUDIODRIVER", "dummy"}};
    if (launch.headless) {
        child.setVariables.emplace_back("SDL_VIDEODRIVER", "dummy");
    } else {
        // Keeps values set in the test's own environment from reaching a windowed game.
        child.unsetVariables = {"SKARNHOLD_HEADLESS", "SDL_VIDEODRIVER"};
    }
    return StartChild(child);
}

int WaitGameProgram(int pid, int timeoutSeconds) { return WaitChild(pid, timeoutSeconds); }

GameLaunch KitLaunch(const std::string& userRoot, const std::string& script) {
    GameLaunch launch;
    launch.dataRoot = GameDataFolder();
    launch.userRoot = userRoot;
    launch.script = script;
    return launch;
}

// The output is filled in on success too. The click is at MenuButton(1)'s place, 70 + 110 = 180.
bool MakeStoredHero(const std::string& userRoot, std::string& output) {
    // Skirmish is the menu's second button; the form takes input once its fade has ended.
    const std::string script = "1200 move 180 550\n1400 ldown 180 550\n1450 lup 180 550\n"
                               "7000 text Aldric\n7300 key 13\n12000 close\n";
    const GameRun run = RunGameProgram(KitLaunch(userRoot, script), 60);
    output = run.output + run.messageBoxes;
    return run.exitCode == 0 && run.messageBoxes.empty();
}

GameRun RunGameProgram(const GameLaunch& launch, int timeoutSeconds) {
    // The folder has to outlive both reads below, as it holds the logs.
    TempFolder logs;
    const std::string logPath = logs.Native("game.log");
    GameRun run;
    run.exitCode = WaitGameProgram(StartGameProgram(launch, logPath), timeoutSeconds);
    run.output = ReadTextFile(logPath);
    run.messageBoxes = ReadTextFile(logPath + ".boxes");
    return run;
}

// Copies everything first and then deletes the named files from the copy, so the source stays
// whole. A failed copy throws.
void CopyGameData(const std::string& dest, const std::vector<std::string>& leaveOut) {
    fs::copy(GameDataFolder(), dest, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const std::string& name : leaveOut) fs::remove(fs::path(dest) / name);
}

std::string MenuButton(int i) { return std::to_string(70 + 110 * i) + " 550"; }

// ClickAt(1200, place) moves at 1200, presses at 1400 and releases at 1450, so the next event in a
// script belongs after ms + 250.
std::string ClickAt(int ms, const std::string& place) {
    return std::to_string(ms) + " move " + place + "\n" + std::to_string(ms + 200) + " ldown " + place + "\n" +
           std::to_string(ms + 250) + " lup " + place + "\n";
}
