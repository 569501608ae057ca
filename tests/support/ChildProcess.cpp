/*
 * Runs a program through fork and execve with its own environment and output files, then polls for
 * its end until a deadline. StartChild prepares strings, pointer arrays and emptied logs in the
 * parent, so the forked copy only redirects and execs. Its pid goes to WaitChild, which reaps the
 * child and turns the status into an exit code. The other helpers let a test start itself again
 * and read the logs.
 */
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The parent's environment with the launch's changes, built before the fork so the child only
// makes calls that are safe between fork and exec.
std::vector<std::string> ChildEnvironment(const ChildLaunch& launch) {
    // The '=' check keeps the name PATH from matching PATHEXT=1, and the size check keeps that
    // index inside the entry.
    auto named = [](const std::string& entry, const std::string& name) {
        return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=';
    };
    std::vector<std::string> entries;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        bool replaced = false;
        for (const std::string& name : launch.unsetVariables) replaced = replaced || named(entry, name);
        for (const auto& [name, value] : launch.setVariables) replaced = replaced || named(entry, name);
        if (!replaced) entries.push_back(entry);
    }
    // Added last, so a name in both lists ends up set; the inherited entry was dropped above and
    // does not compete with it.
    for (const auto& [name, value] : launch.setVariables) entries.push_back(name + "=" + value);
    return entries;
}

void RedirectInChild(const std::string& path, int target) {
    if (path.empty()) return;
    // Append mode matters when both streams name one file: each open has its own offset, and
    // without it they would overwrite each other.
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (file < 0) _exit(126);
    dup2(file, target);
    close(file);
}

}  // namespace

int StartChild(const ChildLaunch& launch) {
    if (launch.command.empty()) return -1;
    std::vector<std::string> environment = ChildEnvironment(launch);
    std::vector<char*> argv;
    for (const std::string& word : launch.command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    // These pointers borrow from environment, whose strings must stay unchanged until execve.
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    // Truncated here rather than in the child, so out and err may name one file.
    for (const std::string* path : {&launch.outPath, &launch.errPath}) {
        if (!path->empty()) std::ofstream(*path, std::ios::trunc);
    }
    const pid_t pid = fork();
    if (pid == 0) {
        RedirectInChild(launch.outPath, 1);
        RedirectInChild(launch.errPath, 2);
        execve(argv[0], argv.data(), envp.data());
        // Reached only when execve fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent; WaitChild then gives 127, or 126 for an output file that would not
        // open.
        _exit(127);
    }
    return pid;
}

int WaitChild(int pid, int timeoutSeconds) {
    // Covers a failed fork too: with 0 or -1, waitpid and kill would address groups of processes.
    if (pid <= 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Blocks until the killed child is collected, so no zombie stays behind.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunChild(const ChildLaunch& launch, int timeoutSeconds) { return WaitChild(StartChild(launch), timeoutSeconds); }

std::string OwnProgramPath() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

std::string CurrentTestFilter() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (info == nullptr) return "";
    return std::string(info->test_suite_name()) + "." + info->name();
}

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
