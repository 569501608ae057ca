/*
 * Fills the global spell texts from one tab-separated text file and gives bounds-checked access to
 * them. Load looks up each text by key and wraps each description into four display lines, while
 * TextKey reproduces the same keys and order from a running number. The key builders and capacity
 * constants are shared by both, so the two must change together. The free functions at the end do
 * the school arithmetic and read the tables that Load overwrites.
 */
#include "world/SpellTable.h"

#include "engine/core/GameText.h"
#include "engine/core/TabbedTextFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

constexpr const char* kSpellsFile = "Spells.txt";

// Indexed by the kSpellText... constants, so the order matters. The last key breaks the numbering
// pattern, which is why the keys are listed and not formatted from the index.
constexpr const char* kDialogTextKeys[kSpellDialogTextCount] = {
    "SPELL_DLG_TEXT_00", "SPELL_DLG_TEXT_01", "SPELL_DLG_TEXT_02", "SPELL_DLG_TEXT_03", "SPELL_DLG_TEXT_04",
    "SPELL_DLG_TEXT_05", "SPELL_DLG_TEXT_06", "SPELL_DLG_TEXT_07", "SPELL_DLG_TEXT_08", "SPELL_DLG_TEXT_09",
    "SPELL_DLG_TEXT_10", "SPELL_DLG_TEXT_11", "SPELL_DLG_TEXT_12", "SPELL_DLG_TEXT_13", "SPELL_HOTKEY_TEXT_0",
};

// The choice names take up to 23 characters, the spell book's formats 15.
constexpr int kDialogTextCapacity[kSpellDialogTextCount] = {23, 23, 23, 23, 23, 23, 23, 23,
                                                            23, 23, 23, 23, 15, 15, 15};
// Strictly less, because the terminator needs one more byte than the capacity.
static_assert(*std::max_element(std::begin(kDialogTextCapacity), std::end(kDialogTextCapacity)) <
              kSpellDialogTextSize);

// Capacities count characters without the terminator, hence one less than each buffer.
constexpr int kNameCapacity = kSpellTextSize - 1;
constexpr int kSchoolNameCapacity = kSpellSchoolNameSize - 1;
constexpr int kDescriptionCapacity = kSpellDescriptionBufferSize - 1;

// The longest key, such as SPELL_NAME_SINGULAR_8, takes 21 characters plus the terminator and so
// fits kSpellTextKeySize; a longer pattern would be cut silently.
void SchoolNameKey(bool singular, int school, char (&key)[kSpellTextKeySize]) {
    std::snprintf(key, sizeof key, singular ? "SPELL_NAME_SINGULAR_%d" : "SPELL_NAME_PLURAL_%d", school);
}

void SpellNameKey(int spell, char (&key)[kSpellTextKeySize]) {
    std::snprintf(key, sizeof key, "SPELL_NAME_%02d", spell);
}

void SpellDescriptionKey(int spell, char (&key)[kSpellTextKeySize]) {
    std::snprintf(key, sizeof key, "SPELL_DESC_%02d", spell);
}

// The numbered keys Load reads, made once however often the table is loaded.
struct NumberedKeys {
    // First index 0 is plural and 1 singular, matching gSpellSchoolNames.
    char schools[2][kSpellSchoolCount][kSpellTextKeySize];
    char names[kSpellCount][kSpellTextKeySize];
    char descriptions[kSpellCount][kSpellTextKeySize];
};

const NumberedKeys& LoadKeys() {
    static const NumberedKeys keys = [] {
        NumberedKeys made{};
        for (int set = 0; set < 2; ++set) {
            for (int school = 0; school < kSpellSchoolCount; ++school) {
                SchoolNameKey(set == 1, school, made.schools[set][school]);
            }
        }
        for (int spell = 0; spell < kSpellCount; ++spell) {
            SpellNameKey(spell, made.names[spell]);
            SpellDescriptionKey(spell, made.descriptions[spell]);
        }
        return made;
    }();
    return keys;
}

// Copies as much as fits and advances length, without writing a terminator. Needs outSize of at
// least 1 and length at most outSize - 1; otherwise the unsigned subtraction wraps and the copy
// overruns.
void Append(char* out, size_t outSize, size_t& length, const char* text, size_t count) {
    const size_t room = outSize - 1 - length;
    const size_t taken = std::min(count, room);
    std::memcpy(out + length, text, taken);
    length += taken;
}

}  // namespace

void SpellTable::Load() {
    // One read answers all two hundred keys; a missing file leaves every text empty.
    TabbedTextFile file;
    (void)file.Read(kSpellsFile);
    const NumberedKeys& keys = LoadKeys();
    for (int set = 0; set < 2; ++set) {
        for (int school = 0; school < kSpellSchoolCount; ++school) {
            file.Lookup(keys.schools[set][school], gSpellSchoolNames[set][school], kSchoolNameCapacity);
        }
    }
    // Reused for every spell; only the wrapped lines are kept.
    char description[kSpellDescriptionBufferSize];
    for (int spell = 0; spell < kSpellCount; ++spell) {
        SpellInfo& info = gSpellTable[spell];
        file.Lookup(keys.names[spell], info.name, kNameCapacity);
        file.Lookup(keys.descriptions[spell], description, kDescriptionCapacity);
        WrapDescription(description, info.description[0], info.description[1], info.description[2],
                        info.description[3], kSpellDescriptionWidth, kSpellDescriptionFont);
    }
    for (int i = 0; i < kSpellDialogTextCount; ++i) {
        file.Lookup(kDialogTextKeys[i], gSpellDialogTexts[i], kDialogTextCapacity[i]);
    }
}

void SpellTable::WrapDescription(const char* text, char* line1, char* line2, char* line3, char* line4,
                                 int16_t maximumWidth, int32_t font) {
    char* const lines[kSpellDescriptionLineCount] = {line1, line2, line3, line4};
    // Cleared up front, so lines the text doesn't reach end up empty and not holding their
    // previous content.
    for (char* line : lines) line[0] = '\0';
    // The word fitting measures with the graphics device's fonts once it has them, and always
    // keeps the first word, so an over-wide word fills a line alone instead of stalling the wrap.
    const char* rest = text;
    for (char* line : lines) {
        // A null rest means no words are left; a null text therefore gives four empty lines.
        if (!rest) break;
        rest = FitWordsToWidth(font, rest, maximumWidth, line, kSpellTextSize);
    }
}

// Peels the number off block by block: 0-17 school names, 18-183 spells, 184-198 dialogue texts.
// For example, 12 is the singular name of school 3, and 21 becomes 3, the description of spell 1.
// When it returns false, out holds an empty key and zero capacity.
bool SpellTable::TextKey(int n, SpellTextKey& out) {
    out.key[0] = '\0';
    out.capacity = 0;
    out.numberFormat = false;
    if (n < 0 || n >= kSpellTextKeyCount) return false;
    if (n < 2 * kSpellSchoolCount) {
        SchoolNameKey(n >= kSpellSchoolCount, n % kSpellSchoolCount, out.key);
        out.capacity = kSchoolNameCapacity;
        return true;
    }
    n -= 2 * kSpellSchoolCount;
    if (n < 2 * kSpellCount) {
        // Each spell's name comes before its description, as Load reads them.
        if (n % 2 == 0) {
            SpellNameKey(n / 2, out.key);
            out.capacity = kNameCapacity;
        } else {
            SpellDescriptionKey(n / 2, out.key);
            out.capacity = kDescriptionCapacity;
        }
        return true;
    }
    n -= 2 * kSpellCount;
    std::snprintf(out.key, sizeof out.key, "%s", kDialogTextKeys[n]);
    out.capacity = kDialogTextCapacity[n];
    // n is now a dialogue index, so this holds for 12 to 14.
    out.numberFormat = n >= kSpellTextManaCost;
    return true;
}

// The text is scanned by hand and never passed to printf as a format. With 75, "Success: %d%%"
// gives "Success: 75%".
void SpellTable::FormatDialogText(int index, int32_t value, char* out, size_t outSize) {
    if (!out || outSize == 0) return;
    // Enough for the longest value, -2147483648, with its terminator.
    char number[16];
    const int numberLength = std::snprintf(number, sizeof number, "%d", static_cast<int>(value));
    bool numberPut = false;
    size_t length = 0;
    for (const char* at = SpellDialogText(index); *at;) {
        // Looking one character ahead stays inside the string: after a final '%' it finds the
        // terminator.
        if (at[0] == '%' && at[1] == '%') {
            Append(out, outSize, length, "%", 1);
            at += 2;
        } else if (at[0] == '%' && at[1] == 'd' && !numberPut) {
            Append(out, outSize, length, number, static_cast<size_t>(numberLength));
            numberPut = true;
            at += 2;
        } else {
            Append(out, outSize, length, at, 1);
            ++at;
        }
    }
    // Append keeps length at most outSize - 1, so this byte is always in range.
    out[length] = '\0';
}

int SpellSchoolOf(int32_t spell) {
    if (spell < 0 || spell >= kSpellCount) return -1;
    // School 0 has three spells and the others ten, so adding 7 aligns the tens: 2 gives 9 / 10 =
    // 0, 3 gives 1, 82 gives 8.
    return (spell + 7) / 10;
}

int SpellSchoolFirstSpell(int school) {
    if (school < 0 || school >= kSpellSchoolCount) return -1;
    // Inverse of SpellSchoolOf: school 1 starts at 3, school 8 at 73.
    return school == 0 ? 0 : school * 10 - 7;
}

int SpellSchoolSpellCount(int school) {
    if (school < 0 || school >= kSpellSchoolCount) return 0;
    return school == 0 ? 3 : 10;
}

// Returns a pointer into the global table, so a later Load changes the text behind it.
const char* SpellSchoolPluralName(int school) {
    if (school < 0 || school >= kSpellSchoolCount) return "";
    return gSpellSchoolNames[0][school];
}

const char* SpellSchoolSingularName(int school) {
    if (school < 0 || school >= kSpellSchoolCount) return "";
    return gSpellSchoolNames[1][school];
}

const char* SpellDialogText(int index) {
    if (index < 0 || index >= kSpellDialogTextCount) return "";
    return gSpellDialogTexts[index];
}
