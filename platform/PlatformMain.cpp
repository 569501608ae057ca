// The program's real entry: reads the platform options, sets up the file roots and the window
// system, and hands the rest of the command line to the game.

#include "platform/PlatformConfig.h"
#include "platform/PlatformMain.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/win/PlatformThread.h"
#include "platform/win/PlatformWindow.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string ExecutablePath(const char* argv0) {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(argv0 ? argv0 : "") : self.string();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string gameLine = ParsePlatformOptions(args, gPlatformConfig);

    PlatformFileRoots roots;
    roots.dataRoot = gPlatformConfig.dataRoot.empty() ? DefaultDataRoot(ExecutablePath(argv[0]))
                                                      : gPlatformConfig.dataRoot;
    roots.userRoot = gPlatformConfig.userRoot;
    roots.mediaRoot = gPlatformConfig.mediaRoot;
    if (!roots.userRoot.empty()) {
        std::error_code error;
        std::filesystem::create_directories(roots.userRoot, error);
    }
    if (!gPlatformFiles->Configure(roots)) {
        std::fprintf(stderr, "skarnhold: the data folder %s cannot be used\n", roots.dataRoot.c_str());
        return 1;
    }

    MarkMainThread();
    if (!StartWindowSystem()) {
        std::fprintf(stderr, "skarnhold: no display could be opened (use --headless to run without one)\n");
        return 1;
    }
    const int exitCode = GameMain(gameLine.c_str(), 5);
    StopWindowSystem();
    return exitCode;
}
