// Arbitrary bytes as the language's "Credits.txt", read group by group as the options screen's
// roll reads it: every group ends, no line keeps its line end or passes the roll's line length,
// and the roll ends within the file's lines.

#include "frontend/CreditsReader.h"
#include "fuzz/FuzzFiles.h"
#include "platform/fs/PlatformFileSystem.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)FreshFuzzFiles();
    WriteFuzzFile("English\\Credits.txt", data, size);
    FILE* file = PlatformFopen("English\\Credits.txt", "r");
    if (file == nullptr) std::abort();
    std::array<std::string, kCreditsGroupLines> lines;
    // A group takes at least one byte of the file, so the roll ends before the bytes do.
    size_t groups = 0;
    for (;;) {
        const CreditsGroupKind kind = ReadCreditsGroup(file, lines);
        for (const std::string& line : lines) {
            if (line.size() > static_cast<size_t>(kCreditsLineLength)) std::abort();
            // A line feed ends a line, so none is ever inside one; a line end never stays.
            if (line.find('\n') != std::string::npos) std::abort();
            if (!line.empty() && line.back() == '\r') std::abort();
        }
        if (kind != CreditsGroupKind::kGroup) break;
        if (++groups > size + 1) std::abort();
    }
    std::fclose(file);
    return 0;
}
