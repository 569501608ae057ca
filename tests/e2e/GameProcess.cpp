#include "tests/e2e/GameProcess.h"

#include "tests/support/TestSupport.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> CommandFor(const GameLaunch& launch, const std::string& scriptPath) {
    std::vector<std::string> command = {ProgramFolder() + "/skarnhold", "--data=" + launch.dataRoot};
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
        std::ofstream(scriptPath) << launch.script;
    }
    const std::vector<std::string> command = CommandFor(launch, scriptPath);
    const std::string boxLog = logPath + ".boxes";
    fs::remove(boxLog);

    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        setenv("SKARNHOLD_MESSAGEBOX_LOG", boxLog.c_str(), 1);
        if (launch.headless) {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
        } else {
            unsetenv("SKARNHOLD_HEADLESS");
            unsetenv("SDL_VIDEODRIVER");
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::vector<char*> argv;
        for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

int WaitGameProgram(int pid, int timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

GameLaunch KitLaunch(const std::string& userRoot, const std::string& script) {
    GameLaunch launch;
    launch.dataRoot = GameDataFolder();
    launch.userRoot = userRoot;
    launch.script = script;
    return launch;
}

GameRun RunGameProgram(const GameLaunch& launch, int timeoutSeconds) {
    TempFolder logs;
    const std::string logPath = logs.Native("game.log");
    GameRun run;
    run.exitCode = WaitGameProgram(StartGameProgram(launch, logPath), timeoutSeconds);
    run.output = ReadAll(logPath);
    run.messageBoxes = ReadAll(logPath + ".boxes");
    return run;
}

void CopyGameData(const std::string& dest, const std::vector<std::string>& leaveOut) {
    fs::copy(GameDataFolder(), dest, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const std::string& name : leaveOut) fs::remove(fs::path(dest) / name);
}
