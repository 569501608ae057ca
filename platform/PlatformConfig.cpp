/*
 * Splits the command line into platform settings and the game's own words, fills gaps from the
 * environment, lists the options for --help and works out the folders the file layer starts with.
 * Parsing has to come first, since FileRootsFromConfig reads the folders it leaves in the config.
 * One table of value options drives both the parser and the help, while the flags are matched by
 * hand in the parser and their table serves the help alone.
 */
#include "platform/PlatformConfig.h"

#include "platform/fs/PlatformFileSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

PlatformConfig gPlatformConfig;

namespace {

// --help puts each option's meaning in this column, and wraps it before kHelpWidth.
constexpr size_t kHelpColumn = 30;
constexpr size_t kHelpWidth = 100;

// Options taking a value; "--name=value" or "--name value".
enum class Option { Data, User, Media, CdAudio, InputScript, DumpFrames, Scale, PixelFormat, Desktop, Audio };

struct ValueOption {
    std::string_view name;
    Option option;
    std::string_view value;  // what --help shows after the name
    std::string_view help;
};

// A new value option needs an Option entry, a row here and a case in ApplyValue; the parser and
// the help then pick it up.
constexpr ValueOption kValueOptions[] = {
    {"--data", Option::Data, "DIR", "the game data folder (SKARNHOLD_DATA; default: the program's folder when it "
                                    "holds Terrain.xcr, else the current folder)"},
    {"--user", Option::User, "DIR", "keep what the game writes (options, saved games, heroes) in DIR, over an "
                                    "untouched data folder (SKARNHOLD_USER)"},
    {"--media", Option::Media, "DIR", "the folder behind the game's media drive letter (E:)"},
    {"--cd-audio", Option::CdAudio, "DIR", "a folder of CD audio track files"},
    {"--input-script", Option::InputScript, "FILE", "scripted input, one event per line (SKARNHOLD_INPUT_SCRIPT)"},
    {"--dump-frames", Option::DumpFrames, "DIR", "write each changed screen to DIR as a BMP picture"},
    {"--scale", Option::Scale, "N", "window scale in windowed mode, 1 to 8"},
    {"--pixel-format", Option::PixelFormat, "555|565", "pixel layout of the 16-bit screen (default 565)"},
    {"--desktop", Option::Desktop, "WxH", "desktop size when headless (default 1024x768)"},
    {"--audio", Option::Audio, "null|manual|sdl", "the sound output (default: sdl, or null when headless)"},
};

struct FlagOption {
    std::string_view name;
    std::string_view help;
};

constexpr FlagOption kFlagOptions[] = {
    {"--windowed", "a window instead of the full screen"},
    {"--headless", "no window and no sound device (SKARNHOLD_HEADLESS=1)"},
    {"--keep-active", "never report losing the foreground"},
    {"--no-cpuinfo", "run as if the processor could not be identified (SKARNHOLD_CPUINFO=absent)"},
    {"--help, -h", "print this help and end"},
    {"--version", "print the version and end"},
};

void ApplyValue(Option option, const std::string& value, PlatformConfig& config) {
    switch (option) {
    case Option::Data: config.dataRoot = value; break;
    case Option::User: config.userRoot = value; break;
    case Option::Media: config.mediaRoot = value; break;
    case Option::CdAudio: config.cdAudioRoot = value; break;
    case Option::InputScript: config.inputScript = value; break;
    case Option::DumpFrames: config.dumpFrames = value; break;
    case Option::Scale: {
        // atoi gives 0 for text that is not a number, so "abc" falls back to 1; so does 12, which
        // is not clamped to 8.
        int scale = std::atoi(value.c_str());
        config.scale = scale >= 1 && scale <= 8 ? scale : 1;
        break;
    }
    case Option::PixelFormat: config.pixelFormat = value == "555" ? 555 : 565; break;
    case Option::Desktop: {
        int width = 0;
        int height = 0;
        // Both numbers must parse and be positive, or neither is stored: "1920x1080" sets the
        // pair, "800" keeps the size already in the config.
        if (std::sscanf(value.c_str(), "%dx%d", &width, &height) == 2 && width > 0 && height > 0) {
            config.desktopWidth = width;
            config.desktopHeight = height;
        }
        break;
    }
    case Option::Audio: config.audio = value; break;
    }
}

const char* Env(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset.
    return value && *value ? value : nullptr;
}

bool EnvTrue(const char* name) {
    const char* value = Env(name);
    // Only "0" switches a non-empty variable off; "false" or "no" still means true.
    return value && std::string_view(value) != "0";
}

}  // namespace

std::string ParsePlatformOptions(const std::vector<std::string>& args, PlatformConfig& config) {
    std::string gameLine;
    bool headlessGiven = false;
    bool cpuGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        bool taken = false;
        if (arg == "--headless") {
            config.headless = headlessGiven = taken = true;
        } else if (arg == "--windowed") {
            config.windowed = taken = true;
        } else if (arg == "--keep-active") {
            config.keepActive = taken = true;
        } else if (arg == "--no-cpuinfo") {
            config.noCpuInfo = cpuGiven = taken = true;
        } else if (arg == "--help" || arg == "-h") {
            config.showHelp = taken = true;
        } else if (arg == "--version") {
            config.showVersion = taken = true;
        } else {
            for (const ValueOption& option : kValueOptions) {
                // A prefix match is only a candidate: for "--database" the rest is "base", which
                // neither branch below accepts, so the word goes to the game.
                if (arg.compare(0, option.name.size(), option.name) != 0) continue;
                std::string_view rest(arg.c_str() + option.name.size());
                // The next word is the value whatever it looks like, even if it starts with "--";
                // ++i keeps the outer loop from reading it again. As the last word, a bare name
                // has no value and is passed on to the game.
                if (rest.empty() && i + 1 < args.size()) {
                    ApplyValue(option.option, args[++i], config);
                    taken = true;
                } else if (!rest.empty() && rest[0] == '=') {
                    ApplyValue(option.option, std::string(rest.substr(1)), config);
                    taken = true;
                }
                if (taken) break;
            }
        }
        if (!taken) {
            if (!gameLine.empty()) gameLine += ' ';
            gameLine += arg;
        }
    }
    if (!headlessGiven && EnvTrue("SKARNHOLD_HEADLESS")) config.headless = true;
    if (!cpuGiven && Env("SKARNHOLD_CPUINFO") && std::string_view(Env("SKARNHOLD_CPUINFO")) == "absent") {
        config.noCpuInfo = true;
    }
    // An empty string marks a folder as not given, so "--data=" also lets the environment variable
    // in.
    if (config.dataRoot.empty() && Env("SKARNHOLD_DATA")) config.dataRoot = Env("SKARNHOLD_DATA");
    if (config.userRoot.empty() && Env("SKARNHOLD_USER")) config.userRoot = Env("SKARNHOLD_USER");
    if (config.inputScript.empty() && Env("SKARNHOLD_INPUT_SCRIPT")) config.inputScript = Env("SKARNHOLD_INPUT_SCRIPT");
    if (config.messageBoxLog.empty() && Env("SKARNHOLD_MESSAGEBOX_LOG")) config.messageBoxLog = Env("SKARNHOLD_MESSAGEBOX_LOG");
    return gameLine;
}

std::string PlatformOptionsHelp() {
    std::string text;
    // The meaning starts in its column and wraps at word boundaries.
    auto add = [&text](std::string name, std::string_view help) {
        std::string line = "  " + name;
        // At least one blank follows the name, even when it reaches past the column: "
        // --data=DIR" is 12 characters and is padded to 30, while one of 35 would grow to 36.
        line.resize(std::max(line.size() + 1, kHelpColumn), ' ');
        size_t lineStart = line.size();
        while (!help.empty()) {
            size_t cut = help.size();
            // The first test keeps the unsigned subtraction below from wrapping.
            if (lineStart < kHelpWidth && lineStart + cut > kHelpWidth) {
                // From column 30 there is room for 70 characters. The search starts at index 70,
                // so a blank just past the last column can still end a full line; a first word too
                // long for the room sends the remaining text out uncut.
                const size_t blank = help.rfind(' ', kHelpWidth - lineStart);
                cut = blank == std::string_view::npos || blank == 0 ? help.size() : blank;
            }
            line += help.substr(0, cut);
            // The blank at the cut is dropped with the text; the min covers the last piece, which
            // has no blank after it and would otherwise be overrun.
            help.remove_prefix(std::min(cut + 1, help.size()));
            text += line;
            text += '\n';
            line.assign(kHelpColumn, ' ');
            lineStart = kHelpColumn;
        }
    };
    for (const ValueOption& option : kValueOptions) {
        add(std::string(option.name) + "=" + std::string(option.value), option.help);
    }
    for (const FlagOption& option : kFlagOptions) add(std::string(option.name), option.help);
    return text;
}

PlatformFileRoots FileRootsFromConfig(const PlatformConfig& config, const char* argv0) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string executable = error ? std::string(argv0 ? argv0 : "") : self.string();
    PlatformFileRoots roots;
    roots.dataRoot = config.dataRoot.empty() ? DefaultDataRoot(executable) : config.dataRoot;
    roots.userRoot = config.userRoot;
    roots.mediaRoot = config.mediaRoot;
    // Passing the error code keeps this from throwing, and the code is not looked at here; if
    // Configure then refuses the roots, main names a user folder that could not be made.
    if (!roots.userRoot.empty()) std::filesystem::create_directories(roots.userRoot, error);
    return roots;
}

std::string DefaultDataRoot(const std::string& executablePath) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path folder = fs::path(executablePath).parent_path();
    // A bare program name has no parent folder; without the first test the file would be looked
    // for in the current folder and the result could be an empty string.
    if (!folder.empty() && fs::exists(folder / "Terrain.xcr", error)) return folder.string();
    return fs::current_path(error).string();
}
