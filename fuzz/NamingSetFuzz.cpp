// Feeds arbitrary bytes to the naming-set reader as a file of the game folder, with several
// generator states so that different rules and entries are chosen.

#include "engine/core/GameClock.h"
#include "fuzz/FuzzFiles.h"
#include "rules/NamingSet.h"
#include "rules/RandomNames.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)FreshFuzzFiles();
    WriteFuzzFile("NamingSets/Standard.nam", data, size);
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
