#include "platform/PlatformConfig.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

PlatformConfig gPlatformConfig;

namespace {

// Options taking a value; "--name=value" or "--name value".
enum class Option { Data, User, Media, CdAudio, InputScript, DumpFrames, Scale, PixelFormat, Desktop, Audio };

struct ValueOption {
    std::string_view name;
    Option option;
};

constexpr ValueOption kValueOptions[] = {
    {"--data", Option::Data},           {"--user", Option::User},
    {"--media", Option::Media},         {"--cd-audio", Option::CdAudio},
    {"--input-script", Option::InputScript}, {"--dump-frames", Option::DumpFrames},
    {"--scale", Option::Scale},         {"--pixel-format", Option::PixelFormat},
    {"--desktop", Option::Desktop},     {"--audio", Option::Audio},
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
        int scale = std::atoi(value.c_str());
        config.scale = scale >= 1 && scale <= 8 ? scale : 1;
        break;
    }
    case Option::PixelFormat: config.pixelFormat = value == "555" ? 555 : 565; break;
    case Option::Desktop: {
        int width = 0;
        int height = 0;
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
    return value && *value ? value : nullptr;
}

bool EnvTrue(const char* name) {
    const char* value = Env(name);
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
        } else {
            for (const ValueOption& option : kValueOptions) {
                if (arg.compare(0, option.name.size(), option.name) != 0) continue;
                std::string_view rest(arg.c_str() + option.name.size());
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
    if (config.dataRoot.empty() && Env("SKARNHOLD_DATA")) config.dataRoot = Env("SKARNHOLD_DATA");
    if (config.userRoot.empty() && Env("SKARNHOLD_USER")) config.userRoot = Env("SKARNHOLD_USER");
    if (config.inputScript.empty() && Env("SKARNHOLD_INPUT_SCRIPT")) config.inputScript = Env("SKARNHOLD_INPUT_SCRIPT");
    if (config.messageBoxLog.empty() && Env("SKARNHOLD_MESSAGEBOX_LOG")) config.messageBoxLog = Env("SKARNHOLD_MESSAGEBOX_LOG");
    return gameLine;
}

std::string DefaultDataRoot(const std::string& executablePath) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path folder = fs::path(executablePath).parent_path();
    if (!folder.empty() && fs::exists(folder / "Terrain.xcr", error)) return folder.string();
    return fs::current_path(error).string();
}
