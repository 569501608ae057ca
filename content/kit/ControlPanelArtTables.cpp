/*
 * Holds the constant data the panel pictures are drawn from, and two lookups that pick from it.
 * Materials and upgrade codes are indexed by race number 0-8, and command icons by their number
 * less one, so icon 34 sits at index 33. An icon is described by a sign, a variant and a colour,
 * not by pixels. The array lengths are fixed by kRaceCount and kCommandIconCount: an extra row
 * does not compile, while a row left out shifts the later ones and leaves a value-initialised row
 * at the end.
 */
#include "content/kit/ControlPanelArtTables.h"

#include <vector>

namespace {

// Channels are listed as red, green, blue: kRed is strongest in its first number, kBlue (80, 140,
// 240) in its third. Most of these constants serve several icons in the table below, so changing
// one recolours them together.
constexpr ArtColour kRed{210, 52, 40};
constexpr ArtColour kGreen{72, 200, 84};
constexpr ArtColour kBlue{80, 140, 240};
// The eight formation icons share this colour and one sign, so only the variant, 0 for icon 34 up
// to 7 for icon 41, tells them apart.
constexpr ArtColour kGold{236, 196, 72};
// Silver is not a mark of an unused number: icons 11, 15, 55 and 56 have it, but so do back (16)
// and the walls (33).
constexpr ArtColour kSilver{208, 212, 224};
constexpr ArtColour kViolet{176, 96, 232};
constexpr ArtColour kCyan{80, 216, 232};
constexpr ArtColour kBrown{184, 128, 72};
// Icons 11 and 49 both use ability pattern 11, so this colour against silver is what separates
// them.
constexpr ArtColour kOrange{240, 140, 48};
constexpr ArtColour kBone{230, 222, 190};

}  // namespace

// Human stone, dwarven iron, undead bone, barbarian timber, minotaur bronze, orc crude hide,
// high-elf marble, wood-elf leaves and dark-elf thorns.
const std::array<RacePanelArt, kRaceCount> kRacePanels = {{
    {"GC", "Human", {120, 124, 136}, {196, 168, 88}, {28, 32, 44}, {96, 160, 255}, PanelMotif::kStone},
    {"NC", "Dwarf", {92, 88, 84}, {200, 120, 56}, {30, 26, 22}, {255, 168, 64}, PanelMotif::kIron},
    {"EC", "Undead", {96, 104, 88}, {206, 200, 172}, {18, 24, 18}, {120, 255, 140}, PanelMotif::kBone},
    {"GP", "Barbarian", {120, 84, 52}, {176, 160, 140}, {36, 24, 16}, {255, 120, 48}, PanelMotif::kTimber},
    {"NP", "Minotaur", {136, 92, 44}, {228, 184, 96}, {40, 24, 12}, {255, 220, 120}, PanelMotif::kBronze},
    {"EP", "Orc", {100, 60, 44}, {150, 160, 96}, {30, 16, 12}, {255, 72, 40}, PanelMotif::kCrude},
    {"GM", "HighElf", {196, 200, 212}, {224, 188, 80}, {40, 48, 72}, {140, 220, 255}, PanelMotif::kMarble},
    {"NM", "WoodElf", {68, 112, 56}, {176, 148, 84}, {20, 36, 18}, {200, 255, 120}, PanelMotif::kLeaf},
    {"EM", "DarkElf", {64, 44, 84}, {168, 164, 192}, {18, 12, 28}, {232, 96, 255}, PanelMotif::kThorn},
}};

// Unused numbers (11, 15, 55, 56) keep an ability sign, so a stray icon still shows something.
const std::array<CommandIconArt, kCommandIconCount> kCommandIconArt = {{
    {Pictogram::kStop, 0, kRed},           // 1 stop, cancel work
    {Pictogram::kMove, 0, kGreen},         // 2 move
    {Pictogram::kAttack, 0, kRed},         // 3 attack
    {Pictogram::kPatrol, 0, kGold},        // 4 patrol
    {Pictogram::kFollow, 0, kGreen},       // 5 follow
    {Pictogram::kConvert, 0, kCyan},       // 6 convert, keep conversion
    {Pictogram::kProduction, 0, kGold},    // 7 production panel
    {Pictogram::kBook, 0, kViolet},        // 8 spell book
    {Pictogram::kStar, 0, kGold},          // 9 PROD power
    {Pictogram::kSkull, 0, kBone},         // 10 corpse ability
    {Pictogram::kAbility, 11, kSilver},    // 11
    {Pictogram::kAbility, 12, kCyan},      // 12 unit ability 12
    {Pictogram::kCrystal, 0, kCyan},       // 13 gathering
    {Pictogram::kRaise, 0, kBone},         // 14 raise
    {Pictogram::kAbility, 15, kSilver},    // 15
    {Pictogram::kBack, 0, kSilver},        // 16 back
    {Pictogram::kRepair, 0, kBrown},       // 17 repair
    {Pictogram::kFormationMenu, 0, kGold}, // 18 formation menu
    {Pictogram::kRally, 0, kRed},          // 19 rally point
    {Pictogram::kCoin, 0, kGold},          // 20 buy units
    {Pictogram::kShield, 0, kBlue},        // 21 stance list
    {Pictogram::kMug, 0, kOrange},         // 22 brew
    {Pictogram::kMoon, 0, kViolet},        // 23 PDKC power
    {Pictogram::kSun, 0, kGold},           // 24 PELC power
    {Pictogram::kAbility, 17, kGreen},     // 25 unit ability 17
    {Pictogram::kDrop, 0, kRed},           // 26 PSAC ability
    {Pictogram::kWorker, 0, kBrown},       // 27 select the worker inside
    {Pictogram::kNextWorker, 0, kBrown},   // 28 next idle worker
    {Pictogram::kCycle, 0, kViolet},       // 29 transmute
    {Pictogram::kAbility, 13, kBlue},      // 30 unit ability 13
    {Pictogram::kBuild, 0, kBrown},        // 31 build
    {Pictogram::kUnload, 0, kCyan},        // 32 unload, all leave
    {Pictogram::kWall, 0, kSilver},        // 33 build walls and towers
    {Pictogram::kFormation, 0, kGold},     // 34-41 formations 0-7
    {Pictogram::kFormation, 1, kGold},
    {Pictogram::kFormation, 2, kGold},
    {Pictogram::kFormation, 3, kGold},
    {Pictogram::kFormation, 4, kGold},
    {Pictogram::kFormation, 5, kGold},
    {Pictogram::kFormation, 6, kGold},
    {Pictogram::kFormation, 7, kGold},
    {Pictogram::kTurnRight, 0, kGold},     // 42 turn clockwise
    {Pictogram::kTurnLeft, 0, kGold},      // 43 turn counter-clockwise
    {Pictogram::kMorph, 0, kBone},         // 44-48 morphs
    {Pictogram::kMorph, 1, kRed},
    {Pictogram::kMorph, 2, kViolet},
    {Pictogram::kMorph, 3, kGreen},
    {Pictogram::kMorph, 4, kOrange},
    {Pictogram::kAbility, 11, kOrange},    // 49 unit ability 11
    {Pictogram::kBolt, 0, kGold},          // 50 boost
    {Pictogram::kHalo, 0, kGold},          // 51 PHOL power
    {Pictogram::kAbility, 8, kViolet},     // 52 unit ability 8
    {Pictogram::kAbility, 4, kGreen},      // 53 unit ability 4
    {Pictogram::kHorn, 0, kBone},          // 54 PTHA ability
    {Pictogram::kAbility, 55, kSilver},    // 55
    {Pictogram::kAbility, 56, kSilver},    // 56
    {Pictogram::kAbility, 0, kRed},        // 57 unit ability 0
    {Pictogram::kAbility, 18, kCyan},      // 58 unit ability 18
    {Pictogram::kAbility, 2, kBlue},       // 59 unit ability 2
    {Pictogram::kAbility, 10, kGold},      // 60 unit ability 10
    {Pictogram::kAbility, 3, kOrange},     // 61 unit ability 3
    {Pictogram::kAbility, 1, kGreen},      // 62 unit ability 1
    {Pictogram::kAbility, 14, kViolet},    // 63 unit ability 14
    {Pictogram::kAbility, 9, kRed},        // 64 unit ability 9
    {Pictogram::kAbility, 5, kCyan},       // 65 unit ability 5
    {Pictogram::kAbility, 6, kGold},       // 66 unit ability 6
    {Pictogram::kAbility, 7, kBlue},       // 67 unit ability 7
}};

// The order of each list is data, not style. A code inserted or moved in the middle changes the
// cell of each code after it, so the power-up pictures and whatever looks codes up must go on
// using this same list.
const std::vector<std::string>& RaceUpgradeCodes(int32_t race) {
    // Built once, on the first call, and kept until the program ends, so callers may hold the
    // returned reference. The same code can sit at different positions: BAE1 is at 28 for race 0,
    // at 24 for race 1 and at 4 for the others. A position found for one race must therefore not
    // be used with another. The lists also differ in length, 30 codes for race 0 and 26 for race
    // 1.
    static const std::vector<std::string> kLists[kRaceCount] = {
        {"BKP1", "BKP2", "BKP3", "BKP4", "PPGU", "PRGU", "PWE0", "PWE1", "PAR0", "PAR1", "PWAR", "PFLE", "PBOW", "PFLA", "PIB0",
         "PIB1", "PIB2", "PTRA", "PHOC", "PKNI", "PROD", "PHOL", "PPAL", "PGRA", "PSPR", "PARR", "PLI0", "PLI1", "BAE1", "BAE2"},
        {"BKP1", "BKP2", "BKP3", "BKP4", "PMSG", "PMSR", "PWE0", "PWE1", "PAR0", "PAR1", "PMIT", "PFLE", "PBOW",
         "PSIE", "PIB0", "PIB1", "PIB2", "PTRA", "PDRU", "PMO0", "PMO1", "PMO2", "PENG", "PMAS", "BAE1", "BAE2"},
        {"BKP1", "BKP2", "BKP3", "BKP4", "BAE1", "BAE2", "PWE0", "PWE1", "PANT", "PHAU", "PWAI", "PTOR", "PFAL", "PSLH",
         "PMR0", "PMR1", "PMR2", "PZOM", "PTOM", "PVAM", "PDKC", "PDKL", "PBUR", "PSPR", "PARR", "PSTA", "PLKG"},
        {"BKH1", "BKH2", "BKH3", "BKH4", "BAE1", "BAE2", "PRA0", "PRA1", "PRA2", "PMR0", "PMR1", "PMR2", "PHOM", "PHOR", "PIB0",
         "PIB1", "PIB2", "PTRA", "PREA", "PTRM", "PHUN", "PMAG", "PBAR", "PSPE", "PTRN", "PGLA", "PJIH", "PTRK", "PFAN"},
        {"BKH1", "BKH2", "BKH3", "BKH4", "BAE1", "BAE2", "PRA0", "PRA1", "PRA2", "PMR0", "PMR1", "PMR2", "PTRN", "PFAN", "PMO0",
         "PMO1", "PMO2", "PDRU", "PSH0", "PSH1", "PFAR", "PIR0", "PIR1", "PSHA", "PHAN", "PTHA", "PWIN", "PRSA", "PSPI"},
        {"BKH1", "BKH2", "BKH3", "BKH4", "BAE1", "BAE2", "PRA0", "PRA1", "PRA2", "PHAG", "POGR",
         "PGIA", "PTRN", "PTHU", "PWF0", "PWF1", "PWF2", "PRAB", "PNOP", "PCOW", "PSLH", "PSHA"},
        {"BKT1", "BKT2", "BKT3", "BKT4", "BAE1", "BAE2", "RCIE", "RANI", "RMAN", "RVIV", "PDK0",
         "PFLE", "PBOW", "PFLA", "PIB0", "PIB1", "PIB2", "PTRA", "PHOC", "PDK1", "PROD", "PHOL",
         "PDK2", "PWSP", "PDWA", "PUNI", "PME0", "PME1", "PME2", "PRG0", "PRG1", "PRG2", "PELC"},
        {"BKT1", "BKT2", "BKT3", "BKT4", "BAE1", "BAE2", "RCIE", "RANI", "RMAN", "RARB", "PBOM",
         "PFLE", "PBOW", "PFLA", "PMO0", "PMO1", "PMO2", "PTRA", "PRA0", "PRA1", "PRA2", "PFAR",
         "PTHO", "PWSP", "PIRB", "PMIG", "PME0", "PME1", "PME2", "PRG0", "PRG1", "PRG2", "PELC"},
        {"BKT1", "BKT2", "BKT3", "BKT4", "BAE1", "BAE2", "RCIE", "RANI", "RMAN", "RMOR", "PSAC",
         "PFLE", "PBOW", "PFLA", "PRE0", "PRE1", "PRE2", "PBUR", "PSLH", "PBLP", "PDAO",
         "PSO0", "PSO1", "PWSP", "PDAR", "PHAG", "PME0", "PME1", "PME2", "PMR0", "PMR1", "PMR2"},
    };
    // Both ends are tested before indexing, so -1 and 9 give race 0's list. That is the same
    // fallback RacePanel promises, which keeps materials and upgrades of one race together for a
    // bad number.
    return kLists[race >= 0 && race < kRaceCount ? race : 0];
}

// Returns a reference to static data for whatever character comes in, so a caller needs no check
// for a missing letter and may keep the result. Each of the five values describes one row from the
// top and uses only its low three bits, so it lies between 0 and 7.
const std::array<uint8_t, 5>& PanelLetterRows(char c) {
    // Ordered A to Z with no gaps, because the letter's distance from 'A' is the index.
    static constexpr std::array<uint8_t, 5> kLetters[26] = {
        {{2, 5, 7, 5, 5}}, {{6, 5, 6, 5, 6}}, {{3, 4, 4, 4, 3}}, {{6, 5, 5, 5, 6}}, {{7, 4, 6, 4, 7}},
        {{7, 4, 6, 4, 4}}, {{3, 4, 5, 5, 3}}, {{5, 5, 7, 5, 5}}, {{7, 2, 2, 2, 7}}, {{1, 1, 1, 5, 2}},
        {{5, 5, 6, 5, 5}}, {{4, 4, 4, 4, 7}}, {{5, 7, 7, 5, 5}}, {{6, 5, 5, 5, 5}}, {{2, 5, 5, 5, 2}},
        {{6, 5, 6, 4, 4}}, {{2, 5, 5, 6, 3}}, {{6, 5, 6, 5, 5}}, {{3, 4, 2, 1, 6}}, {{7, 2, 2, 2, 2}},
        {{5, 5, 5, 5, 7}}, {{5, 5, 5, 5, 2}}, {{5, 5, 7, 7, 5}}, {{5, 5, 2, 5, 5}}, {{5, 5, 2, 2, 2}},
        {{7, 1, 2, 4, 7}},
    };
    // Ordered 0 to 9, so '7' is found at index 7.
    static constexpr std::array<uint8_t, 5> kDigits[10] = {
        {{7, 5, 5, 5, 7}}, {{2, 6, 2, 2, 7}}, {{7, 1, 7, 4, 7}}, {{7, 1, 3, 1, 7}}, {{5, 5, 7, 1, 1}},
        {{7, 4, 7, 1, 7}}, {{7, 4, 7, 5, 7}}, {{7, 1, 1, 2, 2}}, {{7, 5, 7, 5, 7}}, {{7, 5, 7, 1, 7}},
    };
    // Space, punctuation other than the two signs below, and bytes outside ASCII end up here; they
    // draw nothing.
    static constexpr std::array<uint8_t, 5> kBlank = {{0, 0, 0, 0, 0}};
    static constexpr std::array<uint8_t, 5> kSlash = {{1, 1, 2, 4, 4}};
    static constexpr std::array<uint8_t, 5> kPercent = {{5, 1, 2, 4, 5}};
    // Folding case has to come before the range test, since the table holds capitals only. For 'c'
    // this gives 'C', which is then read at index 2.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // Both bounds matter: where char is signed, a byte above 0x7F is negative and would index
    // before the table without the lower one.
    if (c >= 'A' && c <= 'Z') return kLetters[c - 'A'];
    if (c >= '0' && c <= '9') return kDigits[c - '0'];
    if (c == '/') return kSlash;
    if (c == '%') return kPercent;
    return kBlank;
}
