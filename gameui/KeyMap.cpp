/*
 * Keeps the live key tables of the commands, buildings and abilities and answers lookups in them.
 * SetDefaultKeyBindings has to come before LoadKeyMap, which overwrites entries by line number, so
 * a short or missing file leaves the remaining defaults standing. A line passes through ReadLine,
 * ParseKeyMapLine and BindLine in turn.
 */
#include "gameui/KeyMap.h"

#include "engine/core/FourCharCode.h"
#include "engine/core/GameState.h"
#include "engine/core/ShellState.h"
#include "gameui/KeyMapTables.h"
#include "platform/fs/PlatformFileSystem.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

int16_t gCommandKeys[kCommandKeyCount] = {};
int16_t gCommandKeyContext[kCommandKeyCount] = {};
int16_t gBuildingKeys[kBuildingKeyCount] = {};
int16_t gAbilityKeys[kAbilityKeyCount] = {};
GAME_STATE(gCommandKeys);
GAME_STATE(gCommandKeyContext);
GAME_STATE(gBuildingKeys);
GAME_STATE(gAbilityKeys);

namespace {

constexpr const char* kKeyMapFile = "KeyMap.txt";

// Ignores case in the line only, so the word must be given in upper case. A line shorter than the
// word fails at its terminator and is not read past it.
bool StartsWith(const char* line, const char* word) {
    for (; *word != '\0'; ++line, ++word) {
        if (std::toupper(static_cast<unsigned char>(*line)) != *word) return false;
    }
    return true;
}

// One line into the buffer without its line end (LF, or CR LF); the characters past the
// limit are skipped so that a long line still counts as one. False at the end of the stream.
bool ReadLine(FILE* file, char (&line)[kKeyMapLineLength + 1]) {
    int length = 0;
    int c = std::fgetc(file);
    if (c == EOF) return false;
    for (; c != EOF && c != '\n'; c = std::fgetc(file)) {
        if (length < kKeyMapLineLength) line[length++] = static_cast<char>(c);
    }
    // LoadKeyMap opens the file in binary mode, so the CR of a CR LF end can still be here.
    if (length > 0 && line[length - 1] == '\r') --length;
    line[length] = '\0';
    return true;
}

void BindLine(int index, int16_t key) {
    if (index < kCommandKeyCount) {
        gCommandKeys[index] = key;
    } else if (index < kCommandKeyCount + kBuildingKeyCount) {
        gBuildingKeys[index - kCommandKeyCount] = key;
    } else if (index < kKeyMapLineCount) {
        gAbilityKeys[index - kCommandKeyCount - kBuildingKeyCount] = key;
    }
}

}  // namespace

void SetDefaultKeyBindings() {
    std::copy(std::begin(kDefaultCommandKeys), std::end(kDefaultCommandKeys), gCommandKeys);
    // The key map file does not set contexts, so they must come from here.
    std::copy(std::begin(kDefaultCommandContexts), std::end(kDefaultCommandContexts), gCommandKeyContext);
    std::copy(std::begin(kDefaultBuildingKeys), std::end(kDefaultBuildingKeys), gBuildingKeys);
    std::copy(std::begin(kDefaultAbilityKeys), std::end(kDefaultAbilityKeys), gAbilityKeys);
}

int16_t ParseKeyMapLine(const char* line) {
    if (line == nullptr) return '\n';
    const auto upper = [](char c) { return std::toupper(static_cast<unsigned char>(c)); };
    if (StartsWith(line, "CTRL ") && std::isalpha(static_cast<unsigned char>(line[5]))) {
        // "CTRL H" gives 72 - 64 = 8, the code Ctrl('H') has in the default table.
        return static_cast<int16_t>(upper(line[5]) - 64);
    }
    if (StartsWith(line, "ALT ") && std::isalnum(static_cast<unsigned char>(line[4]))) {
        // "alt s" gives 83 + 400 = 483; digits work as well, so "ALT 1" is 449.
        return static_cast<int16_t>(upper(line[4]) + 400);
    }
    if (StartsWith(line, "F12")) return kKeyF12;
    if (StartsWith(line, "F11")) return kKeyF11;
    if (StartsWith(line, "SPACE")) return ' ';
    // An empty line leaves its line feed as the key.
    if (line[0] == '\0') return '\n';
    // The case stays, so 'C' and 'c' are different keys. Further characters on the line are
    // ignored.
    return static_cast<int16_t>(static_cast<unsigned char>(line[0]));
}

int LoadKeyMapFrom(FILE* file) {
    if (file == nullptr) return 0;
    char line[kKeyMapLineLength + 1];
    int count = 0;
    while (count < kKeyMapLineCount && ReadLine(file, line)) BindLine(count++, ParseKeyMapLine(line));
    return count;
}

void LoadKeyMap() {
    const std::string path = std::string(gLanguageFolder) + kKeyMapFile;
    FILE* file = PlatformFopen(path.c_str(), "rb");
    if (file == nullptr) return;
    (void)LoadKeyMapFrom(file);
    std::fclose(file);
}

int32_t GetCommandKey(int16_t command) {
    return command >= 0 && command < kCommandKeyCount ? gCommandKeys[command] : 0;
}

int16_t BuildingKeyEntry(uint32_t code) {
    for (int16_t entry = 0; entry < kBuildingKeyCount; ++entry) {
        if (MakeFourCharCode(kBuildingKeyCodes[entry]) == code) return entry;
    }
    // The table holds "BWTC" alone; the other two tower codes are sent to its entry.
    if (code == MakeFourCharCode("BWTM") || code == MakeFourCharCode("BWTR")) return kTowerBuildingEntry;
    return -1;
}

bool IsBuildingHotkey(uint32_t code, int32_t key) {
    const int16_t entry = BuildingKeyEntry(code);
    // The sign is tested first, since -1 would index before the table.
    return entry >= 0 && gBuildingKeys[entry] == key;
}
