// Feeds arbitrary bytes to the game text loader and the keyed text lookups, as the language
// folder's "GAME.TXT", and the input's text to the word functions. The tabbed lookups of one
// read (TabbedTextFile) must answer as the line-by-line lookup does. The spell texts, which look
// up two hundred keys in one file, have a target of their own (SpellTextFuzz.cpp).

#include "engine/core/GameText.h"
#include "engine/core/ShellState.h"
#include "engine/core/TabbedTextFile.h"
#include "fuzz/FuzzFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzFileScope fileScope;
    ResetShellState();

    WriteFuzzFile("English\\GAME.TXT", data, size);
    char line[80];
    if (LoadGameText()) {
        // Every line by number; copied out where it exists and on both sides of the table, as a
        // missing line copies out the same empty text wherever it is.
        for (int32_t n = -1; n <= gGameTextCount; ++n) {
            if (GetGameText(n) != gEmptyText || n < 0 || n == gGameTextCount) (void)GetGameText(n, line, 79);
        }
    }
    FreeGameText();

    // The first line of the input doubles as the key, so matches are found as well as misses.
    const char* bytes = reinterpret_cast<const char*>(data);
    const std::string text(bytes, std::find(bytes, bytes + size, '\0'));
    const std::string key = text.substr(0, text.find_first_of("\r\n"));
    const char* keys[] = {key.c_str(), "Alpha", ""};
    std::vector<char> tabbed(kTabbedValueLength + 1);
    std::vector<char> once(kTabbedValueLength + 1);
    TabbedTextFile file;
    (void)file.Read("GAME.TXT");
    // Values are cut at the whole room or at a line's width, half of the inputs each.
    const int len = size % 2 == 0 ? -1 : 79;
    for (const char* k : keys) {
        (void)LookupBracketedText("GAME.TXT", k, line);
        (void)LookupTabbedText("GAME.TXT", k, tabbed.data(), len);
        if (std::strcmp(file.Lookup(k, once.data(), len), tabbed.data()) != 0) std::abort();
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
