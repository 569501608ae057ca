// Feeds arbitrary bytes to the game text loader and the keyed text lookups, as the language
// folder's files, and the input's text to the word functions. The spell texts, which look up
// two hundred keys in one file, have a target of their own (SpellTextFuzz.cpp).

#include "engine/core/GameText.h"
#include "engine/core/ShellState.h"
#include "fuzz/FuzzFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void WriteFile(const char* name, const uint8_t* data, size_t size) {
    WriteFuzzFile(std::string("English/") + name, data, size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)FreshFuzzFiles();
    ResetShellState();

    WriteFile("GAME.TXT", data, size);
    char line[80];
    if (LoadGameText()) {
        for (int32_t n = -1; n <= gGameTextCount; ++n) {
            (void)GetGameText(n);
            (void)GetGameText(n, line, 79);
        }
    }
    FreeGameText();

    // The first line of the input doubles as the key, so matches are found as well as misses.
    const char* bytes = reinterpret_cast<const char*>(data);
    const std::string text(bytes, std::find(bytes, bytes + size, '\0'));
    const std::string key = text.substr(0, text.find_first_of("\r\n"));
    WriteFile("Keyed.txt", data, size);
    const char* keys[] = {key.c_str(), "Alpha", ""};
    std::vector<char> tabbed(kTabbedValueLength + 1);
    for (const char* k : keys) {
        (void)LookupBracketedText("Keyed.txt", k, line);
        (void)LookupTabbedText("Keyed.txt", k, tabbed.data(), -1);
        (void)LookupTabbedText("Keyed.txt", k, line, 79);
    }

    std::vector<char> work(kReplaceBufferSize);
    std::strncpy(work.data(), text.c_str(), work.size() - 1);
    char word[kWordBufferSize];
    const char* at = work.data();
    while (at) at = FitWordsToWidth(0, at, 200, word);
    (void)GetNthWord(work.data(), 3, word);
    (void)ReplaceAllInString(work.data(), "%s", "[replaced]");
    (void)ReplaceAllInString(work.data(), "a", "");
    return 0;
}
