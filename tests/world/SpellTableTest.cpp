// The spell table's texts from "Spells.txt", the description wrap, the dialogue formats and the
// school arithmetic.

#include "world/SpellCostTable.h"
#include "world/SpellTable.h"

#include "engine/core/GameText.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Ten pixels a character in font 9; any other font is far too wide, so a wrong font shows.
int FixedWidth(int font, const char* text) {
    // "aaaa bbbb cccc" has 14 characters and so measures 140. The 10000 is beyond every width
    // limit the tests use, so with a wrong font no two words would share a line.
    return font == kSpellDescriptionFont ? static_cast<int>(std::strlen(text)) * 10 : 10000;
}

// Copies each line up to its terminator, so bytes left behind it play no part when two
// descriptions are compared.
std::vector<std::string> Lines(const SpellInfo& info) {
    return {info.description[0], info.description[1], info.description[2], info.description[3]};
}

// Keeps the global tables as they were and measures text at a fixed width.
class SpellTableTest : public ::testing::Test {
protected:
    // The tables are copied before a test can call Load, and the fixed measure is in place before
    // the first wrap.
    void SetUp() override {
        std::memcpy(&mSpells, gSpellTable, sizeof gSpellTable);
        std::memcpy(&mSchools, gSpellSchoolNames, sizeof gSpellSchoolNames);
        std::memcpy(&mDialog, gSpellDialogTexts, sizeof gSpellDialogTexts);
        SetTextWidthMeasure(FixedWidth);
    }
    void TearDown() override {
        // The measure is a global as well; left installed, it would change how later tests wrap.
        SetTextWidthMeasure(nullptr);
        mRoots.reset();
        std::memcpy(gSpellTable, &mSpells, sizeof gSpellTable);
        std::memcpy(gSpellSchoolNames, &mSchools, sizeof gSpellSchoolNames);
        std::memcpy(gSpellDialogTexts, &mDialog, sizeof gSpellDialogTexts);
    }

    // The roots stay in place after the call, so a test can run Load again or look up single keys
    // in the same file.
    void LoadFrom(const std::string& spellsText) {
        mFolder.Write("English/Spells.txt", spellsText);
        mRoots = std::make_unique<ScopedFileRoots>(mFolder.Path());
        SpellTable::Load();
    }

    TempFolder mFolder;
    std::unique_ptr<ScopedFileRoots> mRoots;
    SpellInfo mSpells[kSpellCount];
    char mSchools[2][kSpellSchoolCount][kSpellSchoolNameSize];
    char mDialog[kSpellDialogTextCount][kSpellDialogTextSize];
};

TEST_F(SpellTableTest, TextsTheFileLacksBecomeEmptyRatherThanKeepingTheBuiltInOnes) {
    // Without a built-in name here at the start, finding it empty after the load would prove
    // nothing.
    ASSERT_STREQ(gSpellTable[1].name, "Silver Arrow");
    // One line or more for each kind of key, all ending in CR LF. A carriage return kept in a
    // value would make the comparisons below fail.
    LoadFrom("SPELL_NAME_PLURAL_3 Fire Lore\r\n"
             "SPELL_NAME_SINGULAR_8 Runecraft\r\n"
             "SPELL_NAME_00 Ward\r\n"
             "SPELL_DESC_00 Guards the troops\r\n"
             "SPELL_NAME_82 Landslide\r\n"
             "SPELL_DLG_TEXT_04 Wind\r\n"
             "SPELL_HOTKEY_TEXT_0 [F%d]\r\n");
    EXPECT_STREQ(SpellSchoolPluralName(3), "Fire Lore");
    EXPECT_STREQ(SpellSchoolSingularName(8), "Runecraft");
    EXPECT_STREQ(gSpellTable[0].name, "Ward");
    EXPECT_EQ(Lines(gSpellTable[0]), (std::vector<std::string>{"Guards the troops", "", "", ""}));
    EXPECT_STREQ(gSpellTable[82].name, "Landslide");
    EXPECT_STREQ(SpellDialogText(kSpellTextElementChoice), "Wind");
    EXPECT_STREQ(SpellDialogText(kSpellTextHotkey), "[F%d]");

    // These keys are not in the file. School 3 has a plural but no singular, which shows that the
    // two names are loaded independently.
    EXPECT_STREQ(SpellSchoolPluralName(0), "");
    EXPECT_STREQ(SpellSchoolSingularName(3), "");
    EXPECT_STREQ(gSpellTable[1].name, "");
    EXPECT_EQ(Lines(gSpellTable[1]), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_STREQ(SpellDialogText(kSpellTextWeatherChoice), "");
    EXPECT_STREQ(SpellDialogText(kSpellTextManaCost), "");
}

TEST_F(SpellTableTest, AMissingFileEmptiesEveryText) {
    // Nothing has been written to the folder, so there is no "Spells.txt" to find; LoadFrom would
    // create one.
    mRoots = std::make_unique<ScopedFileRoots>(mFolder.Path());
    SpellTable::Load();
    for (int school = 0; school < kSpellSchoolCount; ++school) {
        EXPECT_STREQ(SpellSchoolPluralName(school), "");
        EXPECT_STREQ(SpellSchoolSingularName(school), "");
    }
    for (const SpellInfo& info : gSpellTable) {
        EXPECT_STREQ(info.name, "");
        EXPECT_STREQ(info.description[0], "");
    }
    for (int i = 0; i < kSpellDialogTextCount; ++i) EXPECT_STREQ(SpellDialogText(i), "");
}

TEST_F(SpellTableTest, KeysMatchExactlyAndTheFirstOccurrenceWins) {
    // Spell and dialogue keys take two digits, school and hotkey keys one. The lines with another
    // digit count, another case or a glued letter must therefore match nothing.
    LoadFrom("spell_name_00 Lower case\n"
             "SPELL_NAME_0 One digit\n"
             "SPELL_NAME_000 Three digits\n"
             "SPELL_NAME_PLURAL_00 Padded school\n"
             "SPELL_NAME_PLURAL_1 Unpadded school\n"
             "SPELL_NAME_01 First\n"
             "SPELL_NAME_01 Second\n"
             "SPELL_NAME_02x Glued\n"
             "SPELL_DLG_TEXT_0 Short key\n"
             "SPELL_DLG_TEXT_01 Rain\n"
             "SPELL_HOTKEY_TEXT_00 Padded hotkey\n");
    // Three near misses for spell 0 stand in the file, and none of them may fill its name.
    EXPECT_STREQ(gSpellTable[0].name, "");
    EXPECT_STREQ(SpellSchoolPluralName(0), "");
    EXPECT_STREQ(SpellSchoolPluralName(1), "Unpadded school");
    EXPECT_STREQ(gSpellTable[1].name, "First");
    EXPECT_STREQ(gSpellTable[2].name, "");
    EXPECT_STREQ(SpellDialogText(0), "");
    EXPECT_STREQ(SpellDialogText(1), "Rain");
    EXPECT_STREQ(SpellDialogText(kSpellTextHotkey), "");
}

TEST_F(SpellTableTest, EveryTextIsCutToItsRoom) {
    // Sixty characters exceed every limit below, the longest of which is 35.
    const std::string text(60, 'x');
    LoadFrom("SPELL_NAME_PLURAL_0 " + text + "\n" + "SPELL_NAME_SINGULAR_0 " + text + "\n" + "SPELL_NAME_05 " + text +
             "\n" + "SPELL_DLG_TEXT_00 " + text + "\n" + "SPELL_DLG_TEXT_12 " + text + "\n" +
             "SPELL_HOTKEY_TEXT_0 " + text + "\n");
    EXPECT_EQ(std::string(SpellSchoolPluralName(0)), text.substr(0, 31));
    EXPECT_EQ(std::string(SpellSchoolSingularName(0)), text.substr(0, 31));
    EXPECT_EQ(std::string(gSpellTable[5].name), text.substr(0, 35));
    EXPECT_EQ(std::string(SpellDialogText(0)), text.substr(0, 23));
    // The mana cost and hotkey texts share the array of the other dialogue texts but stop at 15
    // characters instead of 23, so the limit belongs to the key and not to the array.
    EXPECT_EQ(std::string(SpellDialogText(kSpellTextManaCost)), text.substr(0, 15));
    EXPECT_EQ(std::string(SpellDialogText(kSpellTextHotkey)), text.substr(0, 15));
}

// Load reads the file once for all its keys; every text must be what the line-by-line lookup of
// its own key gives, on a file of every key with repeats, prefixes, tabs, CR LF and long lines.
TEST_F(SpellTableTest, EveryTextIsWhatTheKeyedLookupOfItsKeyReads) {
    // Blank lines come first, then a line with a real key far behind its start. No result is fixed
    // for it here: Load and the keyed lookup only have to agree.
    std::string file = "\n  \t\n" + std::string(1500, 'z') + " SPELL_NAME_07 hidden in a long line\n";
    SpellTextKey key;
    // TextKey returns false past the last key, which ends the loop without a count kept here.
    for (int n = 0; SpellTable::TextKey(n, key); ++n) {
        const std::string name(key.key);
        // Every fifth text is one unbroken word, longer than the room of any name: n = 30 gives 70
        // times 'e'. The others are short, such as "text 7".
        const std::string text = n % 5 == 0 ? std::string(40 + n, 'a' + n % 26) : "text " + std::to_string(n);
        file += (n % 3 == 0 ? name + "\t " : name + " ") + text + (n % 2 == 0 ? "\r\n" : "\n");
        // The repeat follows the real line, so a reader that let the last occurrence win would
        // differ from the lookup.
        if (n % 7 == 0) file += name + " repeated\n";
        // Neighbours one character longer and one shorter catch a comparison that stops at a
        // common prefix.
        if (n % 4 == 0) file += name + "0 longer key\n" + name.substr(0, name.size() - 1) + " shorter key\n";
    }
    // This key already has a line further up, so the text here must not replace it, even though
    // the file ends without a line break.
    file += "SPELL_NAME_PLURAL_8 no final newline";
    LoadFrom(file);

    for (int n = 0; SpellTable::TextKey(n, key); ++n) {
        std::vector<char> expected(kTabbedValueLength + 1);
        // Passing the key's own capacity makes the lookup cut the text where Load has to cut it.
        LookupTabbedText("Spells.txt", key.key, expected.data(), key.capacity);
        // Keys run through the plural names, the singular names, a name and a description for each
        // spell, then the dialogue texts. Three places past the schools, spellKey is 3: odd, so
        // the description of spell 3 / 2 = 1. It is negative for school keys, which is why those
        // branches must come first.
        const int spellKey = n - 2 * kSpellSchoolCount;
        if (n < kSpellSchoolCount) {
            EXPECT_STREQ(SpellSchoolPluralName(n), expected.data()) << key.key;
        } else if (n < 2 * kSpellSchoolCount) {
            EXPECT_STREQ(SpellSchoolSingularName(n - kSpellSchoolCount), expected.data()) << key.key;
        } else if (spellKey < 2 * kSpellCount && spellKey % 2 == 0) {
            EXPECT_STREQ(gSpellTable[spellKey / 2].name, expected.data()) << key.key;
        } else if (spellKey < 2 * kSpellCount) {
            // Load stores descriptions already wrapped, so the looked-up text goes through the
            // same wrap before the comparison. The wrap writes all four lines, so they need no
            // initial value.
            SpellInfo wrapped;
            SpellTable::WrapDescription(expected.data(), wrapped.description[0], wrapped.description[1],
                                        wrapped.description[2], wrapped.description[3], kSpellDescriptionWidth,
                                        kSpellDescriptionFont);
            EXPECT_EQ(Lines(gSpellTable[spellKey / 2]), Lines(wrapped)) << key.key;
        } else {
            EXPECT_STREQ(SpellDialogText(spellKey - 2 * kSpellCount), expected.data()) << key.key;
        }
    }
}

TEST_F(SpellTableTest, LoadWrapsDescriptionsAt170PixelsInFont9) {
    // 10 pixels a character: "aaaa bbbb cccc dddd" would take 190.
    LoadFrom("SPELL_DESC_07 aaaa bbbb cccc dddd eeee\n");
    // The first line takes 140 pixels, and the rest fits on the second with 90.
    EXPECT_EQ(Lines(gSpellTable[7]), (std::vector<std::string>{"aaaa bbbb cccc", "dddd eeee", "", ""}));

    // Without a graphics device the measure is 8 pixels a character: 21 fit.
    SetTextWidthMeasure(nullptr);
    // Wrapping happens during Load, so a new measure has no effect on the stored lines until the
    // file is loaded again.
    SpellTable::Load();
    // Four words are 19 characters, or 152 pixels; the fifth would make it 24 characters and 192
    // pixels, over the limit of 170.
    EXPECT_EQ(Lines(gSpellTable[7]), (std::vector<std::string>{"aaaa bbbb cccc dddd", "eeee", "", ""}));
}

TEST_F(SpellTableTest, WrapDescriptionFillsUpToFourLinesOfWholeWords) {
    struct Case {
        const char* text;
        int16_t width;
        std::vector<std::string> lines;
    };
    const std::string longWord(50, 'w');
    // At ten pixels a character, a width of 50 holds five: "aa bb" fits exactly, while "one two"
    // would need 70. Words left over after the fourth line are dropped. In the last case a fourth
    // group would bring the line from 32 to 43 characters, over the limit of 35 although 1000
    // pixels would hold it.
    const Case cases[] = {
        {"", 100, {"", "", "", ""}},
        {"   ", 100, {"", "", "", ""}},
        {"Fits on one", 170, {"Fits on one", "", "", ""}},
        // A line of exactly the width still fits.
        {"abcd efghi jk", 100, {"abcd efghi", "jk", "", ""}},
        {"  runs   of  blanks  ", 170, {"runs of blanks", "", "", ""}},
        {"one two three four five six seven eight nine ten", 50,
         {"one", "two", "three", "four"}},
        {"aa bb cc dd ee ff gg hh ii jj", 50, {"aa bb", "cc dd", "ee ff", "gg hh"}},
        // An over-wide word takes a line of its own and the wrap goes on after it.
        {"a enormousword b c", 50, {"a", "enormousword", "b c", ""}},
        // Only blanks separate words.
        {"tab\tjoined word", 100, {"tab\tjoined", "word", "", ""}},
        // A line keeps at most 35 characters, however wide the limit.
        {"0123456789 0123456789 0123456789 0123456789", 1000,
         {"0123456789 0123456789 0123456789", "0123456789", "", ""}},
    };
    for (const Case& c : cases) {
        SpellInfo info;
        // The filler makes a line that the wrap fails to write or terminate show up as '#'
        // characters instead of passing as empty.
        std::memset(&info, '#', sizeof info);
        SpellTable::WrapDescription(c.text, info.description[0], info.description[1], info.description[2],
                                    info.description[3], c.width, kSpellDescriptionFont);
        EXPECT_EQ(Lines(info), c.lines) << c.text << " in " << c.width;
    }

    SpellInfo info;
    SpellTable::WrapDescription((longWord + " tail").c_str(), info.description[0], info.description[1],
                                info.description[2], info.description[3], 170, kSpellDescriptionFont);
    // The word is cut at 35 characters and its other 15 are lost, not carried over; the next line
    // starts with the next word.
    EXPECT_EQ(Lines(info), (std::vector<std::string>{longWord.substr(0, 35), "tail", "", ""}));
}

TEST(SpellDialogFormat, PutsInTheNumberAndNothingElse) {
    // This test has no fixture to restore the table, so it keeps its own copy. Its checks are all
    // EXPECT, because a failed ASSERT would return before the copy is put back.
    char saved[kSpellDialogTextCount][kSpellDialogTextSize];
    std::memcpy(saved, gSpellDialogTexts, sizeof saved);
    struct Case {
        const char* format;
        int32_t value;
        size_t outSize;
        const char* text;
    };
    // Only the first "%d" takes the number and "%%" becomes one percent sign; other percent
    // sequences stay as they are. The last case has room for five bytes, so four digits and the
    // terminator fit.
    const Case cases[] = {
        {"%d Mana", 12, 32, "12 Mana"},
        {"Success: %d%%", 55, 32, "Success: 55%"},
        {"( F%d )", 3, 32, "( F3 )"},
        {"%d%d", -7, 32, "-7%d"},
        {"%s %n %x %", 1, 32, "%s %n %x %"},
        {"no number", 1, 32, "no number"},
        {"%d Mana", 123456, 5, "1234"},
    };
    for (const Case& c : cases) {
        // Goes in through "%s", so the percent signs of the format under test are stored as they
        // stand.
        std::snprintf(gSpellDialogTexts[kSpellTextManaCost], kSpellDialogTextSize, "%s", c.format);
        char out[32];
        std::memset(out, '#', sizeof out);
        SpellTable::FormatDialogText(kSpellTextManaCost, c.value, out, c.outSize);
        EXPECT_STREQ(out, c.text) << c.format;
    }
    // Starts with a text, so the empty result must come from the call. The index is the first one
    // past the table.
    char out[8] = "x";
    SpellTable::FormatDialogText(kSpellDialogTextCount, 1, out, sizeof out);
    EXPECT_STREQ(out, "");
    std::memcpy(gSpellDialogTexts, saved, sizeof saved);
}

TEST(SpellSchools, EverySpellBelongsToExactlyTheSchoolWhosePageHoldsIt) {
    // Counts the spells of the schools passed so far, which is also the id the next school must
    // start with. If school 0 held ten spells, school 1 would have to begin at 10; a gap or an
    // overlap fails.
    int covered = 0;
    for (int school = 0; school < kSpellSchoolCount; ++school) {
        const int first = SpellSchoolFirstSpell(school);
        const int count = SpellSchoolSpellCount(school);
        EXPECT_EQ(first, covered) << school;
        for (int spell = first; spell < first + count; ++spell) EXPECT_EQ(SpellSchoolOf(spell), school) << spell;
        covered += count;
    }
    EXPECT_EQ(covered, kSpellCount);
    // One index on each side of the valid range: lookups give -1, a count of zero or an empty
    // name.
    for (int outside : {-1, kSpellSchoolCount}) {
        EXPECT_EQ(SpellSchoolFirstSpell(outside), -1);
        EXPECT_EQ(SpellSchoolSpellCount(outside), 0);
        EXPECT_STREQ(SpellSchoolPluralName(outside), "");
        EXPECT_STREQ(SpellSchoolSingularName(outside), "");
    }
    // Ids 83 and 84 are unit abilities: no school, no cost row.
    for (int outside : {-1, 83, 84}) {
        EXPECT_EQ(SpellSchoolOf(outside), -1);
        EXPECT_EQ(SpellCostRowOf(outside), nullptr);
        EXPECT_EQ(SpellLoopSound(outside), kNoSpellLoopSound);
    }
    EXPECT_STREQ(SpellDialogText(-1), "");
}

TEST(SpellCosts, RowsFollowSpellIds) {
    struct Case {
        int spell;
        int16_t manaCost;
        int16_t successModifier;
        int16_t effectSound;
    };
    // The first and last ids are included, and neighbours 0 and 1 differ in cost, so a table
    // shifted by one row fails. Modifiers occur with both signs.
    const Case cases[] = {
        {0, 4, 0, 0}, {1, 10, 0, 1}, {16, 5, 2, 0}, {32, 60, -10, -1}, {53, 8, 0, -1}, {82, 60, -6, -1},
    };
    for (const Case& c : cases) {
        const SpellCostRow* row = SpellCostRowOf(c.spell);
        // Fatal, since the lines below read through the pointer.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->manaCost, c.manaCost) << c.spell;
        EXPECT_EQ(row->successModifier, c.successModifier) << c.spell;
        EXPECT_EQ(row->effectSound, c.effectSound) << c.spell;
        // The value comes straight from the row, -1 included.
        EXPECT_EQ(SpellLoopSound(c.spell), c.effectSound);
    }
}

}  // namespace
