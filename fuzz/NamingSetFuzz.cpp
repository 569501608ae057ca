// Feeds arbitrary bytes to the naming-set reader as a file of the game folder, with several
// generator states so that different rules and entries are chosen.

#include "engine/shell/GameClock.h"
#include "platform/fs/PlatformFileSystem.h"
#include "rules/NamingSet.h"
#include "rules/RandomNames.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

std::filesystem::path gFuzzRoot;

void RemoveFuzzRoot() {
    std::error_code error;
    std::filesystem::remove_all(gFuzzRoot, error);
}

bool PrepareRoot() {
    std::random_device device;
    gFuzzRoot = std::filesystem::temp_directory_path() / ("skarnhold-fuzz-names-" + std::to_string(device()));
    std::filesystem::create_directories(gFuzzRoot / "NamingSets");
    std::atexit(RemoveFuzzRoot);
    PlatformFileRoots roots;
    roots.dataRoot = gFuzzRoot.string();
    return gPlatformFiles->Configure(roots);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = PrepareRoot();
    if (!ready) std::abort();
    {
        std::ofstream out(gFuzzRoot / "NamingSets" / "Standard.nam", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    gRandomUnseeded = 0;
    for (int32_t seed : {0, 12345, 65535}) {
        SeedRandom(seed);
        const char* name = GetRandomName(0);
        if (std::strlen(name) > static_cast<size_t>(kRandomNameLength)) std::abort();
    }

    // Each line of the input as a rule line.
    const char* bytes = reinterpret_cast<const char*>(data);
    const std::string text(bytes, std::find(bytes, bytes + size, '\0'));
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        NamingRule rule;
        (void)ParseNamingRule(text.substr(start, std::min<size_t>(end - start, kNamingRuleLineLength)).c_str(), rule);
        start = end + 1;
    }
    return 0;
}
