#pragma once
// Options of the platform layer, read from the command line and the environment before the
// game sees its own command line. The game's words (NOSOUND, ENGLISH, ...) are left in place.

#include <string>
#include <vector>

struct PlatformConfig {
    bool headless = false;          // --headless or SKARNHOLD_HEADLESS=1: no window, no sound device
    bool windowed = false;          // --windowed
    int scale = 1;                  // --scale=N, window scale in windowed mode
    int pixelFormat = 565;          // --pixel-format=555 or 565
    bool keepActive = false;        // --keep-active: never report losing the foreground
    bool noCpuInfo = false;         // --no-cpuinfo or SKARNHOLD_CPUINFO=absent
    int desktopWidth = 1024;        // headless desktop size (--desktop=WxH)
    int desktopHeight = 768;
    std::string dataRoot;           // --data=DIR, SKARNHOLD_DATA
    std::string userRoot;           // --user=DIR, SKARNHOLD_USER (overlay mode)
    std::string mediaRoot;          // --media=DIR
    std::string cdAudioRoot;        // --cd-audio=DIR
    std::string inputScript;        // --input-script=FILE, SKARNHOLD_INPUT_SCRIPT
    std::string dumpFrames;         // --dump-frames=DIR
    std::string messageBoxLog;      // SKARNHOLD_MESSAGEBOX_LOG: headless message boxes are appended here
    std::string audio;              // --audio=null|manual|sdl
    bool showHelp = false;          // --help or -h: list the options and the game's words, then end
    bool showVersion = false;       // --version: print the version, then end
};

extern PlatformConfig gPlatformConfig;

// Removes the platform options from args (each "--name=value" or "--name value") into config,
// then applies environment variables for options not given. Returns the remaining words joined
// by single blanks: the game's own command line. Unknown "--" options are left for the game.
std::string ParsePlatformOptions(const std::vector<std::string>& args, PlatformConfig& config);

// The platform options as --help lists them: one line each, name and meaning.
std::string PlatformOptionsHelp();

// Chooses the data folder when none was given: the executable's folder when it holds
// "Terrain.xcr", else the current folder.
std::string DefaultDataRoot(const std::string& executablePath);

struct PlatformFileRoots;
// The file layer's folders from the options, as the game and the theme editor both find them:
// the data folder given or found next to the program (argv0 when /proc cannot tell), the user and
// media folders given; the user folder is made when it does not exist yet.
PlatformFileRoots FileRootsFromConfig(const PlatformConfig& config, const char* argv0);
