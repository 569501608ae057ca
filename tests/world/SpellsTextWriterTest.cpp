// The kit's writer of "Spells.txt": a source giving every key once makes the file the table
// reads; anything that would leave the game with a wrong or missing text is refused.

#include "content/kit/SpellsTextWriter.h"

#include "world/SpellTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A source with every key, each text a short word, and the given extra lines at the end.
std::string FullSource(const std::string& extra = "", const std::string& skipKey = "") {
    // The note and the blank line stand in each source, so the tests also cover that neither of
    // them reaches the file or counts as an error.
    std::string source = "# a note\n\n";
    SpellTextKey key;
    // TextKey fills the key for index n and returns false past the last one, so the source follows
    // the table without a count kept here.
    for (int n = 0; SpellTable::TextKey(n, key); ++n) {
        // Leaving a key out lets a case append its own line for it without the key being given
        // twice.
        if (key.key == skipKey) continue;
        source += std::string(key.key) + (key.numberFormat ? " %d" : " Text") + "\n";
    }
    return source + extra;
}

// Returns the bytes as a string so that the tests can search them; the file is filled even when
// the build fails.
bool Build(const std::string& source, std::string& file, std::vector<std::string>& errors) {
    std::vector<uint8_t> bytes;
    const bool built = BuildSpellsTextFile(source, "Spells.txt", bytes, errors);
    file.assign(bytes.begin(), bytes.end());
    return built;
}

}  // namespace

TEST(SpellsTextWriterTest, WritesEveryKeyInCp1252WithoutTheNotes) {
    std::string source = FullSource();
    const std::string name = "SPELL_NAME_00 Text\n";
    // The replacement line has a tab and two blanks after the key, a CRLF end, and UTF-8 for an en
    // dash and two accented letters.
    source.replace(source.find(name), name.size(),
                   "SPELL_NAME_00\t  Bouclier de glace \xe2\x80\x93 \xc3\xa9t\xc3\xa9\r\n");
    std::string file;
    std::vector<std::string> errors;
    ASSERT_TRUE(Build(source, file, errors)) << errors[0];
    EXPECT_EQ(file.find('#'), std::string::npos);
    // rfind from position 0 can match only at the start, so this checks that the first key's line
    // opens the file with no note or blank line before it.
    EXPECT_EQ(file.rfind("SPELL_NAME_PLURAL_0 Text\r\n", 0), 0u);
    // In CP1252 the dash is the single byte 96 and the accented e is E9. The leading line break
    // ties the match to a whole line, with one blank left after the key.
    EXPECT_NE(file.find("\r\nSPELL_NAME_00 Bouclier de glace \x96 \xe9t\xe9\r\n"), std::string::npos);
    EXPECT_NE(file.find("\r\nSPELL_HOTKEY_TEXT_0 %d\r\n"), std::string::npos);
    // An empty line would show up as this pair, the end of one line followed directly by the next
    // CR.
    EXPECT_EQ(file.find("\n\r"), std::string::npos);
}

TEST(SpellsTextWriterTest, RefusesWhatWouldLoadWrong) {
    struct Case {
        std::string source;
        const char* errorHolds;
    };
    // The length cases sit one character above the limit, such as 36 against 35. A case that
    // rewrites a key skips it in the full source first, so its own line holds the only fault.
    const Case cases[] = {
        {FullSource("", "SPELL_DESC_41"), "SPELL_DESC_41 is missing"},
        {FullSource("SPELL_NAME_07 Again\n"), "SPELL_NAME_07 is given twice"},
        {FullSource("spell_name_07 Lower\n"), "\"spell_name_07\" is not a key"},
        {FullSource("SPELL_NAME_7 Short\n"), "\"SPELL_NAME_7\" is not a key"},
        {FullSource("", "SPELL_NAME_10") + "SPELL_NAME_10 " + std::string(36, 'n') + "\n", "longer than 35"},
        {FullSource("", "SPELL_NAME_PLURAL_2") + "SPELL_NAME_PLURAL_2 " + std::string(32, 's') + "\n",
         "longer than 31"},
        {FullSource("", "SPELL_DLG_TEXT_03") + "SPELL_DLG_TEXT_03 " + std::string(24, 'd') + "\n", "longer than 23"},
        {FullSource("", "SPELL_DLG_TEXT_13") + "SPELL_DLG_TEXT_13 Success: %d%\n", "must hold one \"%d\""},
        {FullSource("", "SPELL_DLG_TEXT_12") + "SPELL_DLG_TEXT_12 %s Mana\n", "must hold one \"%d\""},
        {FullSource("", "SPELL_HOTKEY_TEXT_0") + "SPELL_HOTKEY_TEXT_0 F%d %d\n", "must hold one \"%d\""},
        {FullSource("", "SPELL_DESC_00") + "SPELL_DESC_00 Adds 10% armor\n", "may not hold '%'"},
        {FullSource("", "SPELL_NAME_11") + "SPELL_NAME_11 Trailing \n", "ends in blanks"},
        {FullSource("", "SPELL_NAME_11") + "SPELL_NAME_11\n", "has no text"},
        {FullSource("", "SPELL_NAME_11") + "SPELL_NAME_11 Tab\tinside\n", "tabs and control characters"},
        {FullSource("", "SPELL_NAME_11") + "SPELL_NAME_11 Arrow \xe2\x86\x92\n", "U+2192"},
        {FullSource("", "SPELL_DESC_11") + "SPELL_DESC_11 " + std::string(1010, 'w') + "\n",
         "longer than the game reads"},
    };
    for (const Case& c : cases) {
        std::string file;
        std::vector<std::string> errors;
        EXPECT_FALSE(Build(c.source, file, errors)) << c.errorHolds;
        // Exactly one error is expected: a key whose line is refused must not be reported as
        // missing too. The message checks for an empty list because it is also built when no error
        // came back.
        ASSERT_EQ(errors.size(), 1u) << c.errorHolds << ": " << (errors.empty() ? "" : errors[0]);
        EXPECT_NE(errors[0].find(c.errorHolds), std::string::npos) << errors[0];
    }
}
