// The program's real entry: reads the platform options, sets up the file roots and the window
// system, and hands the rest of the command line to the game.

#include "platform/BuildInfo.h"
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

void PrintHelp() {
    std::printf("Usage: skarnhold [OPTION]... [WORD]...\n"
                "Starts the game. Options with a value may also be given as \"--name value\".\n\n"
                "Options:\n%s\n"
                "Game words (in any letter case):\n%s",
                PlatformOptionsHelp().c_str(), GameCommandWordsHelp());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string gameLine = ParsePlatformOptions(args, gPlatformConfig);
    // Answered before anything is opened or created.
    if (gPlatformConfig.showHelp) {
        PrintHelp();
        return 0;
    }
    if (gPlatformConfig.showVersion) {
        std::printf("skarnhold %s\nThe main menu shows the game's own version label, %s.\n", BuildDescription(),
                    GameVersionLabel());
        return 0;
    }

    const PlatformFileRoots roots = FileRootsFromConfig(gPlatformConfig, argv[0]);
    if (!gPlatformFiles->Configure(roots)) {
        std::error_code error;
        if (!std::filesystem::is_directory(roots.dataRoot, error)) {
            std::fprintf(stderr,
                         "skarnhold: the data folder %s does not exist: build it (tools/play builds build/gamedata) "
                         "or point the game at one with --data=DIR\n",
                         roots.dataRoot.c_str());
        } else if (!roots.userRoot.empty() && !std::filesystem::is_directory(roots.userRoot, error)) {
            std::fprintf(stderr, "skarnhold: the user folder %s cannot be made\n", roots.userRoot.c_str());
        } else {
            std::fprintf(stderr, "skarnhold: the data folder %s cannot be used\n", roots.dataRoot.c_str());
        }
        return 1;
    }

    MarkMainThread();
    // The window system has named its cause (the input script, or the display) already.
    if (!StartWindowSystem()) {
        std::fprintf(stderr, "skarnhold: the window system could not start%s\n",
                     gPlatformConfig.headless ? "" : " (--headless runs without a display)");
        return 1;
    }
    const int exitCode = GameMain(gameLine.c_str(), 5);
    StopWindowSystem();
    return exitCode;
}
