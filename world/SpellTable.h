#pragma once
// The spell table: every spell's name and four-line description, the names of the schools and
// the texts of the spell book and the choice panels. The built-in texts are only the initial
// content; start-up replaces every one of them with the language folder's "Spells.txt".

#include <cstddef>
#include <cstdint>

inline constexpr int kSpellCount = 83;
// The common spells and the eight schools.
inline constexpr int kSpellSchoolCount = 9;
// Room of a spell name and of each description line, terminator included.
inline constexpr int kSpellTextSize = 36;
inline constexpr int kSpellDescriptionLineCount = 4;
inline constexpr int kSpellSchoolNameSize = 32;
// A description is read whole into this many characters before it is wrapped.
inline constexpr int kSpellDescriptionBufferSize = 1024;
inline constexpr int16_t kSpellDescriptionWidth = 170;
inline constexpr int32_t kSpellDescriptionFont = 9;

struct SpellInfo {
    char name[kSpellTextSize];
    // Display lines; a line may be empty.
    char description[kSpellDescriptionLineCount][kSpellTextSize];
};
static_assert(sizeof(SpellInfo) == 180);

// The dialogue texts by index: four choices each for Change Weather, Elementalism and Raise
// Champion, then the spell book's cost, success and quick-key lines (printf-style formats of one
// integer, read from the language file: show them through SpellTable::FormatDialogText).
inline constexpr int kSpellTextWeatherChoice = 0;
inline constexpr int kSpellTextElementChoice = 4;
inline constexpr int kSpellTextChampionChoice = 8;
inline constexpr int kSpellTextManaCost = 12;
inline constexpr int kSpellTextSuccess = 13;
inline constexpr int kSpellTextHotkey = 14;
inline constexpr int kSpellDialogTextCount = 15;
// The longest dialogue text keeps 23 characters.
inline constexpr int kSpellDialogTextSize = 24;

// Room of the longest key "Spells.txt" is read by, terminator included.
inline constexpr size_t kSpellTextKeySize = 24;
// Names of schools, spells and descriptions, then the dialogue texts.
inline constexpr int kSpellTextKeyCount = 2 * kSpellSchoolCount + 2 * kSpellCount + kSpellDialogTextCount;

extern SpellInfo gSpellTable[kSpellCount];
// [0] the plural names of schools 0-8, [1] their singular names.
extern char gSpellSchoolNames[2][kSpellSchoolCount][kSpellSchoolNameSize];
extern char gSpellDialogTexts[kSpellDialogTextCount][kSpellDialogTextSize];

// One text of "Spells.txt": its key, the number of characters the table keeps of it, and whether
// it is a format of one integer.
struct SpellTextKey {
    char key[kSpellTextKeySize];
    int capacity;
    bool numberFormat;
};

class SpellTable {
public:
    // Replaces every text of the table with the language folder's "Spells.txt"; a text whose key
    // is missing (or the whole file) becomes empty. Descriptions are wrapped with the fonts of
    // gGraphics, or at 8 pixels a character while there is no graphics device.
    static void Load();

    // Breaks text into up to four lines of at most maximumWidth pixels in font, at blanks; words
    // past the fourth line are dropped. A word wider than the width alone takes a line of its
    // own. Each line holds kSpellTextSize characters and is cut to fit.
    static void WrapDescription(const char* text, char* line1, char* line2, char* line3, char* line4,
                                int16_t maximumWidth, int32_t font);

    // The n-th text Load reads (0 to kSpellTextKeyCount - 1), in the order it reads them; false
    // past the end. Descriptions report the length read before wrapping.
    [[nodiscard]] static bool TextKey(int n, SpellTextKey& out);

    // Dialogue text index (kSpellTextManaCost, ...) with its one integer put in: "%d" the first
    // time becomes the number and "%%" a percent sign; any other '%' stays as it is, so a format
    // from the file can never read arguments that are not there. Cut to outSize - 1 characters.
    static void FormatDialogText(int index, int32_t value, char* out, size_t outSize);
};

// School 0 for the common spells 0-2, 1-8 for the schools; -1 for an id outside the table.
int SpellSchoolOf(int32_t spell);
// The first spell of a school and the number of its spells; -1 and 0 for any other number.
int SpellSchoolFirstSpell(int school);
int SpellSchoolSpellCount(int school);
// The names of a school 0-8; empty for any other number.
const char* SpellSchoolPluralName(int school);
const char* SpellSchoolSingularName(int school);
// A dialogue text by index; empty outside 0-14.
const char* SpellDialogText(int index);
