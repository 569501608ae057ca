// The default key bindings and the building codes of the building entries.

#include "gameui/KeyMapTables.h"

namespace {

// Takes an upper-case letter: 'A' to 'Z' give 1 to 26, the same codes ParseKeyMapLine makes from
// "CTRL A" to "CTRL Z".
constexpr int16_t Ctrl(char letter) { return static_cast<int16_t>(letter - 64); }
constexpr int16_t Alt(char upper) { return static_cast<int16_t>(upper + 400); }

}  // namespace

// The place in the table is the command number, and a key may stand twice: 'h' is command 3, which
// needs panel kind 2, and command 18, which needs none.
const int16_t kDefaultCommandKeys[kCommandKeyCount] = {
    'f', 's',                                               // 0-1 repair panel
    'c', 'h', 'n', 'p', 'd', 'a', 's', 'i', 'r',            // 2-10 spell book
    'b', 'o', 'w', 'k', 'e', 'a', 'f',                      // 11-17 command buttons
    'h', 'H', Ctrl('H'), 's', 'i', 'q', '`',                // 18-24
    Alt('S'), Alt('L'), Alt('Q'), Alt('R'), 'c', 'r',       // 25-30
    '=', '-', Alt('G'), 'p', Ctrl('C'), 'm', 'x', Alt('H'), kKeyF12,  // 31-39
    'C', 'G', 'D', 'A', 'R',                                // 40-44 stances
    'g', Ctrl('D'), Alt('O'), Ctrl('V'), Ctrl('A'), Ctrl('Z'), Ctrl('S'), Ctrl('T'),  // 45-52
    Ctrl('F'), Alt('F'), Alt('D'), '+', Alt('V'), '.', ' ', Ctrl('N'),                // 53-60
};

// The entries left out are zero, so commands 11-60 need no particular panel.
const int16_t kDefaultCommandContexts[kCommandKeyCount] = {
    3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2,
};

const int16_t kDefaultBuildingKeys[kBuildingKeyCount] = {
    'p', 'm', 'z', 'w', 'b', 'o', 't', 'e', 'p', 'l', 'a', 'c', 'i', 'x', 'h', 'a',
    'g', 'w', 'v', 'k', 'y', 'd', 's', 's', 'r', 't', 'g', 'n', 'c', 't', 'w',
};

// Runs in step with kDefaultBuildingKeys: entry 29 is "BWTC" here and 't' there, so both tables
// must change together.
const char* const kBuildingKeyCodes[kBuildingKeyCount] = {
    "BKP0", "BKT0", "BKH0", "BWT0", "BABA", "BPOH", "BATL", "BAE0", "BPMP", "BPLI", "BPAR",
    "BPCA", "BPIN", "BPTO", "BPHE", "BPAC", "BPHG", "BPBA", "BPCV", "BPMA", "BPSM", "BPDU",
    "BPSB", "BPST", "BPDA", "BWTP", "BAGR", "BPDS", "BPCO", "BWTC", "BPWT",
};

// C, G, D, A and R are absent: those capitals are the stance keys.
const int16_t kDefaultAbilityKeys[kAbilityKeyCount] = {
    'H', 'L', 'F', 'I', 'M', 'P', 'Z', 'N', 'W', 'Y', 'X', 'U', 'E', 'V', 'B', 'K', 'S', 'T', 'J', 'O', 'Q',
};
