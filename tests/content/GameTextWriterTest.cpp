/*
 * Follows game texts from the numbered source to the bytes of the built file. ParseGameTextSource
 * fills a table keyed by number, and BuildGameTextFile turns the table into CP1252 lines, each
 * with its number in brackets. The building tests begin with the shipped source and change single
 * entries, then pick lines out of the result by number.
 */
#include "content/kit/ContentKit.h"
#include "content/kit/GameTextSource.h"
#include "content/kit/GameTextWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads the real source from the content folder. A parse failure is recorded, but the table is
// still returned, so the calling test goes on with what was read.
GameTextTable ShippedTable() {
    const std::string path = ContentSourceFolder() + "/text/English/GameText.txt";
    std::ifstream in(path, std::ios::binary);
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    GameTextTable table;
    std::vector<std::string> errors;
    EXPECT_TRUE(ParseGameTextSource(source, path, table, errors)) << (errors.empty() ? "" : errors[0]);
    return table;
}

// The text of line n of a built GAME.TXT, without its head and line end.
std::string LineOf(const std::vector<uint8_t>& bytes, int32_t n) {
    const std::string file(bytes.begin(), bytes.end());
    char head[16];
    std::snprintf(head, sizeof head, "\r\n[%04d] ", static_cast<int>(n));
    const size_t start = file.find(head);
    if (start == std::string::npos) return "<missing>";
    const size_t text = start + std::strlen(head);
    return file.substr(text, file.find("\r\n", text) - text);
}

}  // namespace

TEST(GameTextWriterTest, ReadsNumberedLinesAndSkipsNotes) {
    // Mixes LF and CRLF endings and has a line of blanks only, which is skipped. Blanks after the
    // tab belong to the text and must survive at both ends.
    const std::string source =
        "# notes\n"
        "\n"
        "0000\tFirst\r\n"
        "   \t \n"
        "0007\t  two leading blanks and a trailing one \n"
        "1338\tLast\n";
    GameTextTable table;
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseGameTextSource(source, "GameText.txt", table, errors)) << errors[0];
    const GameTextTable expected = {{0, "First"}, {7, "  two leading blanks and a trailing one "}, {1338, "Last"}};
    EXPECT_EQ(table, expected);
}

TEST(GameTextWriterTest, RefusesBadSourceLines) {
    struct Case {
        const char* source;
        const char* errorHolds;
    };
    const Case cases[] = {
        {"0001\tA\n0001\tB\n", "GameText.txt:2: number 1 is repeated"},
        {"0002\tA\n# note\n0001\tB\n", "GameText.txt:3: number 1 is out of order"},
        {"2227\tA\n", "beyond the last game text 2226"},
        {"12\tA\n", "four digits and a tab"},
        {"0001 A\n", "four digits and a tab"},
        {"001x\tA\n", "four digits and a tab"},
        {"0001\t\n", "is empty"},
        {"0001\tA\tB\n", "tab or control character"},
    };
    for (const Case& c : cases) {
        GameTextTable table;
        std::vector<std::string> errors;
        EXPECT_FALSE(ParseGameTextSource(c.source, "GameText.txt", table, errors)) << c.source;
        ASSERT_FALSE(errors.empty()) << c.source;
        EXPECT_NE(errors[0].find(c.errorHolds), std::string::npos) << errors[0];
    }
}

TEST(GameTextWriterTest, ShippedTableBuildsWithPlaceholdersForUnwrittenNumbers) {
    GameTextTable table = ShippedTable();
    // The placeholder check below means something only while number 2 has no text.
    ASSERT_EQ(table.count(2), 0u) << "pick another unwritten number for this test";
    std::vector<uint8_t> bytes;
    std::vector<std::string> errors;
    ASSERT_TRUE(BuildGameTextFile(table, bytes, errors)) << errors[0];
    const std::string file(bytes.begin(), bytes.end());
    // The file opens with its number of lines: 0 to 2226 makes 2227.
    EXPECT_EQ(file.substr(0, 6), "2227\r\n");
    EXPECT_EQ(LineOf(bytes, 2), kGameTextPlaceholder);
    EXPECT_EQ(LineOf(bytes, 1274), table[1274]);
}

TEST(GameTextWriterTest, StoresTextsInCp1252) {
    GameTextTable table = ShippedTable();
    // Each accented letter, quote, dash and euro sign takes several bytes here but must become one
    // byte in the file.
    table[2] = "Caf\u00e9 \u201cSkarnhold\u201d \u2013 \u20ac5";
    std::vector<uint8_t> bytes;
    std::vector<std::string> errors;
    ASSERT_TRUE(BuildGameTextFile(table, bytes, errors)) << errors[0];
    EXPECT_EQ(LineOf(bytes, 2), "Caf\xe9 \x93Skarnhold\x94 \x96 \x80" "5");

    table[2] = "North \u2192 south";
    // Cleared so that errors[0] comes from the refused build.
    errors.clear();
    EXPECT_FALSE(BuildGameTextFile(table, bytes, errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("game text 2: character not in CP1252: U+2192"), std::string::npos) << errors[0];
}

TEST(GameTextWriterTest, LengthsCountCp1252Bytes) {
    // 79 accented letters are 158 bytes of UTF-8 but fit a 79-character field.
    GameTextTable table = ShippedTable();
    std::string caption;
    for (int i = 0; i < 79; ++i) caption += "\u00e9";
    table[1273] = caption;
    std::vector<uint8_t> bytes;
    std::vector<std::string> errors;
    // Passes only if the length is taken after the conversion.
    EXPECT_TRUE(BuildGameTextFile(table, bytes, errors)) << (errors.empty() ? "" : errors[0]);
}
