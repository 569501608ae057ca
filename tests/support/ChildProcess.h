#pragma once
// Runs a program as a child process for the tests that need a fresh process: the real game
// program, or the test program itself again with one test selected.

#include <string>
#include <utility>
#include <vector>

struct ChildLaunch {
    std::vector<std::string> command;  // the program's path, then its arguments
    // Standard output and standard error go to these files ("" keeps the parent's); the same
    // path for both gives one log in the order written.
    std::string outPath;
    std::string errPath;
    std::vector<std::pair<std::string, std::string>> setVariables;
    std::vector<std::string> unsetVariables;
};

// The child's process id, or -1 when it could not be started.
int StartChild(const ChildLaunch& launch);
// The child's exit code; -1 when it died of a signal, or was killed after timeoutSeconds.
int WaitChild(int pid, int timeoutSeconds);
// Starts the child and waits for it.
int RunChild(const ChildLaunch& launch, int timeoutSeconds);

// This test program's own path, for starting it again.
std::string OwnProgramPath();
// The gtest filter that selects the test now running.
std::string CurrentTestFilter();

// A whole file as text; empty when it cannot be read.
std::string ReadTextFile(const std::string& path);
