/*
 * Checks the loading of the numbered text table, the lookups in the bracketed and tabbed text
 * files, and the helpers that split, wrap and replace text. The file tests write small files into
 * a temporary folder that stands in for the game's file roots, then load or look up through the
 * normal calls. The table and the width measure are globals, so the fixtures release or reset them
 * after their tests. Most cases sit at a limit: a full buffer, a cut line, a missing key or an
 * absent file. Word wrapping is also compared with a slower reference on generated texts.
 */
#include "engine/core/GameText.h"

#include "engine/core/ShellState.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

class GameTextTest : public ::testing::Test {
protected:
    // The reset has to bring the language folder back to English, where WriteLanguageFile puts its
    // files, because one test changes gLanguageFolder.
    void SetUp() override { ResetShellState(); }
    void TearDown() override {
        FreeGameText();
        SetTextWidthMeasure(nullptr);
    }

    void WriteLanguageFile(const std::string& name, const std::string& bytes) {
        mFolder.Write("English/" + name, bytes);
    }

    // Declared before mRoots, which is built from its path; members are destroyed in reverse
    // order, so the roots are put back before the folder goes.
    TempFolder mFolder;
    ScopedFileRoots mRoots{mFolder.Path()};
};

// Checks every entry of the loaded table: the listed lines hold their texts, all others are null.
void ExpectTable(int32_t count, const std::map<int32_t, std::string>& lines, const std::string& name) {
    // A failed ASSERT leaves only this helper, so the caller's loop still goes on to its next
    // case.
    ASSERT_NE(gGameText, nullptr) << name;
    ASSERT_EQ(gGameTextCount, count) << name;
    for (int32_t n = 0; n < count; ++n) {
        const auto found = lines.find(n);
        if (found == lines.end()) {
            EXPECT_EQ(gGameText[n], nullptr) << name << ": line " << n;
            // Compares addresses, not characters: a line without text must give gEmptyText itself.
            EXPECT_EQ(GetGameText(n), gEmptyText) << name << ": line " << n;
        } else {
            ASSERT_NE(gGameText[n], nullptr) << name << ": line " << n;
            EXPECT_EQ(std::string(gGameText[n]), found->second) << name << ": line " << n;
        }
    }
}

TEST_F(GameTextTest, LoadsNumberedLines) {
    // With the 7 characters of "[0002] " in front, the line is 100 characters long.
    const std::string hundred(93, 'h');
    const std::string longLine(300, 'x');
    struct Case {
        std::string name;
        std::string file;
        // The number on the file's first line. It sets the size of the table and also how many
        // lines are read after it, so with a count of 2, a blank line and "[01]" use up both reads
        // and "[0000] late" is not reached.
        int32_t count;
        std::map<int32_t, std::string> lines;
    };
    // The last character of each line read is dropped as its line end, whatever it is. That is why
    // "abc" without a line end becomes "ab", and why the overlong line keeps 254 - 7 - 1 = 246 of
    // its x characters. The 53 left over take up the second of the three reads, and "[0001] next"
    // the third.
    const std::vector<Case> cases = {
        {"out of order", "3\n[0001] one\n[0002] two\n[0000] zero\n", 3, {{0, "zero"}, {1, "one"}, {2, "two"}}},
        {"CR LF line ends", "2\r\n[0000] zero\r\n[0001] one\r\n", 2, {{0, "zero"}, {1, "one"}}},
        // Two blank lines cost the old sizing 14 bytes of buffer while using 2 bytes of file.
        {"blank lines before a long one", "3\n\n\n[0002] " + hundred + "\n", 3, {{2, hundred}}},
        {"fewer lines than announced", "50\n[0007] seven\n[0040] forty\n", 50, {{7, "seven"}, {40, "forty"}}},
        {"blank and short lines count as read", "2\n\n[01]\n[0000] late\n", 2, {}},
        {"later duplicate wins", "3\n[0001] first\n[0001] second\n", 3, {{1, "second"}}},
        {"unparsable numbers skipped", "4\n[0001] one\n[abcd] bad\nxxxxxxxx\n[+002] two\n", 4, {{1, "one"}, {2, "two"}}},
        {"numbers outside the table", "3\n[0003] three\n[-001] minus\n[9999] big\n", 3, {}},
        {"blanks before the number", "2\n[   1] one\n", 2, {{1, "one"}}},
        {"line of just the number", "2\n[0001]\n[0000] \n", 2, {{0, ""}, {1, ""}}},
        {"text keeps inner blanks and brackets", "1\n[0000]  two  [b] %s\n", 1, {{0, " two  [b] %s"}}},
        {"last line without line end loses a character", "1\n[0000] abc", 1, {{0, "ab"}}},
        // The first 254 characters are one line; the rest reads as a line of its own that
        // carries no number and must not overwrite line 0.
        {"overlong line", "3\n[0000] " + longLine + "\n[0001] next\n", 3, {{0, std::string(246, 'x')}, {1, "next"}}},
    };
    for (const Case& c : cases) {
        WriteLanguageFile("GAME.TXT", c.file);
        ASSERT_TRUE(LoadGameText()) << c.name;
        ExpectTable(c.count, c.lines, c.name);
        // The next case has to start without a table, or a failed load could pass on the old one.
        FreeGameText();
    }
}

TEST_F(GameTextTest, RefusesFilesWithoutAUsableCount) {
    // Covers no count at all, zero, a negative number, a word, a count that is too large, and one
    // that does not fit in 32 bits.
    const std::vector<std::string> files = {"", "0\n[0000] a\n", "-3\n[0000] a\n", "lines\n[0000] a\n",
                                            "2000000\n[0000] a\n", "99999999999\n[0000] a\n"};
    for (const std::string& file : files) {
        WriteLanguageFile("GAME.TXT", file);
        EXPECT_FALSE(LoadGameText()) << file;
        EXPECT_EQ(gGameText, nullptr) << file;
        EXPECT_EQ(gGameTextBuffer, nullptr) << file;
        char out[80];
        // The copying form must still write an empty string when no table is loaded; 79 characters
        // and the terminator fill out exactly.
        EXPECT_STREQ(GetGameText(0, out, 79), "") << file;
    }
}

TEST_F(GameTextTest, MissingFileAndFreedTableGiveTheEmptyText) {
    EXPECT_FALSE(LoadGameText());
    EXPECT_EQ(GetGameText(0), gEmptyText);

    WriteLanguageFile("GAME.TXT", "1\n[0000] zero\n");
    ASSERT_TRUE(LoadGameText());
    EXPECT_STREQ(GetGameText(0), "zero");
    FreeGameText();
    EXPECT_EQ(gGameText, nullptr);
    EXPECT_EQ(gGameTextBuffer, nullptr);
    // After the release, lookups must fall back to gEmptyText and not follow a pointer into the
    // freed buffer.
    EXPECT_EQ(GetGameText(0), gEmptyText);
}

TEST_F(GameTextTest, LooksInTheLanguageFolder) {
    // A decoy: if the loader ignored the language folder, it would find this file and return
    // "root".
    mFolder.Write("GAME.TXT", "1\n[0000] root\n");
    mFolder.Write("German/GAME.TXT", "1\n[0000] deutsch\n");
    // The folder name carries its own trailing backslash, while the file was written with a
    // forward slash, so the loader has to cope with both separators.
    std::strcpy(gLanguageFolder, "German\\");
    ASSERT_TRUE(LoadGameText());
    EXPECT_STREQ(GetGameText(0), "deutsch");
}

TEST_F(GameTextTest, CopiesAreCutAndZeroFilled) {
    const std::string hundred(100, 'c');
    WriteLanguageFile("GAME.TXT", "3\n[0000] " + hundred + "\n[0001] ab\n");
    ASSERT_TRUE(LoadGameText());

    char out[120];
    // The Z filling shows which characters the call wrote and which it left alone.
    std::memset(out, 'Z', sizeof out);
    EXPECT_EQ(GetGameText(0, out, 79), out);
    EXPECT_EQ(std::string(out), hundred.substr(0, 79));

    std::memset(out, 'Z', sizeof out);
    GetGameText(1, out, 10);
    EXPECT_STREQ(out, "ab");
    // A length of 10 covers 11 characters: the 2 of "ab" and 9 zeros.
    for (int i = 2; i <= 10; ++i) EXPECT_EQ(out[i], '\0') << i;
    EXPECT_EQ(out[11], 'Z') << "only len + 1 characters are written";

    const int32_t missing[] = {2, 3, 5, -1, INT32_MAX, INT32_MIN};
    for (int32_t n : missing) {
        std::memset(out, 'Z', sizeof out);
        EXPECT_STREQ(GetGameText(n, out, 79), "") << n;
        EXPECT_EQ(out[79], '\0') << n;
        EXPECT_EQ(GetGameText(n), gEmptyText) << n;
    }

    std::memset(out, 'Z', sizeof out);
    // A length of 0 still writes the terminator, and nothing after it.
    GetGameText(0, out, 0);
    EXPECT_EQ(out[0], '\0');
    EXPECT_EQ(out[1], 'Z');
}

TEST_F(GameTextTest, BracketedLookup) {
    WriteLanguageFile("Events.txt",
                      "broken line\n"
                      "<Key only>\n"
                      "<> <empty key>\n"
                      "<Alpha> <First value>\n"
                      "<alpha> <Second value>\n"
                      "<Beta><Touching>\n"
                      "<Gamma>\t <Tabbed>\n"
                      "<Open> <no closing bracket\n"
                      "<Long> <" + std::string(100, 'v') + ">\n"
                      "<" + std::string(80, 'k') + "> <too long key>\n"
                      "<" + std::string(79, 'k') + "> <longest key>\n");
    struct Case {
        std::string key;
        bool found;
        std::string value;
    };
    // Keys match whole and without regard to case, and the first match wins, so "alpha" gives the
    // first value although a later line spells it exactly. A value without its closing bracket
    // runs on through the line end. Keys match up to 79 characters, and a longer value is cut to
    // 79.
    const std::vector<Case> cases = {
        {"ALPHA", true, "First value"},
        {"alpha", true, "First value"},
        {"Beta", true, "Touching"},
        {"gamma", true, "Tabbed"},
        {"Open", true, "no closing bracket\n"},
        {"Long", true, std::string(79, 'v')},
        {std::string(79, 'K'), true, "longest key"},
        {std::string(80, 'k'), false, ""},
        {"Key only", false, ""},
        {"", false, ""},
        {"Alph", false, ""},
        {"Missing", false, ""},
    };
    for (const Case& c : cases) {
        // Filled beforehand because a failed lookup must leave the caller's text as it was;
        // LookupTabbedText differs here and writes an empty string.
        char out[kBracketedValueLength + 1] = "unchanged";
        EXPECT_EQ(LookupBracketedText("Events.txt", c.key.c_str(), out), c.found) << c.key;
        EXPECT_EQ(std::string(out), c.found ? c.value : "unchanged") << c.key;
    }
}

TEST_F(GameTextTest, BracketedLookupOfMissingFileGivesTheKey) {
    char out[kBracketedValueLength + 2];
    // The guard sits one past the terminator of the longest value, so a copy that runs over by one
    // character changes it.
    out[kBracketedValueLength + 1] = '#';
    // An absent file counts as found and gives the key as its own value, cut to
    // kBracketedValueLength; a key absent from an existing file gives false.
    EXPECT_TRUE(LookupBracketedText("Nowhere.txt", "Rolling Hills", out));
    EXPECT_STREQ(out, "Rolling Hills");

    const std::string longKey(120, 'q');
    EXPECT_TRUE(LookupBracketedText("Nowhere.txt", longKey.c_str(), out));
    EXPECT_EQ(std::string(out), longKey.substr(0, kBracketedValueLength));
    EXPECT_EQ(out[kBracketedValueLength + 1], '#');
}

TEST_F(GameTextTest, TabbedLookup) {
    WriteLanguageFile("Spells.txt",
                      "\n"
                      "SPELL_NAME_00 Fire ball\r\n"
                      "SPELL_NAME_01\tIce\t bolt \n"
                      "spell_name_02 lower case\n"
                      "EMPTY\n"
                      "SPELL_NAME_00 Second\n"
                      "   INDENTED  value\n"
                      "LONG " + std::string(1100, 'v') + "\n");
    struct Case {
        std::string key;
        // The most characters to copy, with -1 for no limit from the caller: 4 keeps "Fire" of
        // "Fire ball", and 0 keeps nothing.
        int len;
        std::string value;
    };
    // The key ends at the first blank or tab, further blanks are skipped, and the rest of the line
    // is the value, inner tabs and trailing blanks included. Unlike the bracketed lookup, case
    // matters here. The key "LONG" and its blank use 5 of the 1022 characters read, which leaves
    // 1017 for the value.
    const std::vector<Case> cases = {
        {"SPELL_NAME_00", -1, "Fire ball"},
        {"SPELL_NAME_00", 4, "Fire"},
        {"SPELL_NAME_00", 0, ""},
        {"SPELL_NAME_01", -1, "Ice\t bolt "},
        {"SPELL_NAME_02", -1, ""},
        {"spell_name_02", -1, "lower case"},
        {"SPELL_NAME_0", -1, ""},
        {"EMPTY", -1, ""},
        {"INDENTED", -1, "value"},
        // Lines are read 1022 characters at a time.
        {"LONG", -1, std::string(1022 - 5, 'v')},
        {"", -1, ""},
        {"Missing", -1, ""},
    };
    for (const Case& c : cases) {
        char out[kTabbedValueLength + 1] = "unchanged";
        EXPECT_EQ(LookupTabbedText("Spells.txt", c.key.c_str(), out, c.len), out);
        EXPECT_EQ(std::string(out), c.value) << c.key << " len " << c.len;
    }
    char out[16] = "unchanged";
    // An absent file gives an empty string here, not the key.
    EXPECT_STREQ(LookupTabbedText("Nowhere.txt", "SPELL_NAME_00", out, 15), "");
}

TEST(GetNthWord, SplitsOnBlanksOnly) {
    struct Case {
        const char* text;
        int n;
        const char* word;  // null: no such word
        // Offset just past the word in the source text: "hello" starts at 2 and has 5 characters,
        // so 7. It is not checked when there is no such word.
        int end;
    };
    // A tab belongs to the word, so "a\tb" is one word, and a run of blanks separates just once.
    const Case cases[] = {
        {"  hello abcd ", 0, "hello", 7},
        {"  hello abcd ", 1, "abcd", 12},
        {"  hello abcd ", 2, nullptr, 0},
        {"one", 0, "one", 3},
        {"a\tb c", 0, "a\tb", 3},
        {"a    b", 1, "b", 6},
        {"", 0, nullptr, 0},
        {"    ", 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        char out[32] = "unchanged";
        const char* end = GetNthWord(c.text, c.n, out);
        if (c.word) {
            ASSERT_NE(end, nullptr) << c.text << " " << c.n;
            EXPECT_EQ(end - c.text, c.end) << c.text << " " << c.n;
            EXPECT_STREQ(out, c.word) << c.text << " " << c.n;
        } else {
            EXPECT_EQ(end, nullptr) << c.text << " " << c.n;
            EXPECT_STREQ(out, "unchanged") << c.text << " " << c.n;
        }
    }
}

TEST(GetNthWord, CutsAWordToTheBufferButStepsOverAllOfIt) {
    const std::string text = std::string(40, 'w') + " next";
    char out[12];
    out[11] = '#';
    const char* end = GetNthWord(text.c_str(), 0, out, 11);
    // The result points past all 40 characters although only 10 fit beside the terminator;
    // otherwise a caller going on from there would read the rest of the word as a new one.
    EXPECT_EQ(end - text.c_str(), 40);
    EXPECT_EQ(std::string(out), std::string(10, 'w'));
    EXPECT_EQ(out[11], '#');
}

// The measuring lambda captures nothing and hands the font out through this global; -1 differs
// from the font the test passes.
int gLastMeasuredFont = -1;

// Ten pixels per character, so that widths read as character counts.
class FitWordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gLastMeasuredFont = -1;
        SetTextWidthMeasure([](int font, const char* text) {
            gLastMeasuredFont = font;
            return static_cast<int>(std::strlen(text)) * 10;
        });
    }
    void TearDown() override { SetTextWidthMeasure(nullptr); }
};

TEST_F(FitWordsTest, TakesTheWordsThatFit) {
    struct Case {
        const char* text;
        int width;
        const char* line;
        int end;  // -1: null result
    };
    // The limit is inclusive: "alpha beta" measures 100 and fits into 100 but not into 99. Runs of
    // blanks shrink to one in the line, while the result counts them in the source, so "  alpha
    // beta" gives 10 characters and an end of 14.
    const Case cases[] = {
        {"alpha beta gamma", 1000, "alpha beta gamma", 16},
        {"alpha beta gamma", 100, "alpha beta", 10},
        {"alpha beta gamma", 99, "alpha", 5},
        {"alpha beta gamma", 10, "alpha", 5},  // the first word goes in even when too wide
        {"  alpha   beta", 100, "alpha beta", 14},
        {"", 100, "", -1},
        {"   ", 100, "", -1},
    };
    for (const Case& c : cases) {
        char out[64] = "unchanged";
        const char* end = FitWordsToWidth(3, c.text, c.width, out);
        // Without any word the line is emptied, where GetNthWord leaves the buffer unchanged.
        EXPECT_STREQ(out, c.line) << c.text << " width " << c.width;
        if (c.end < 0) {
            EXPECT_EQ(end, nullptr) << c.text;
        } else {
            ASSERT_NE(end, nullptr) << c.text;
            EXPECT_EQ(end - c.text, c.end) << c.text << " width " << c.width;
        }
    }
    EXPECT_EQ(gLastMeasuredFont, 3);
}

TEST_F(FitWordsTest, RepeatedCallsWrapAWholeText) {
    const char* text = "the quick brown fox jumps over the lazy dog";
    std::vector<std::string> lines;
    char out[64];
    // Each result is the start of the next line, and null after the last word ends the loop. At
    // 150 pixels a line holds 15 characters, just enough for "the quick brown".
    for (const char* at = text; (at = FitWordsToWidth(0, at, 150, out));) lines.push_back(out);
    const std::vector<std::string> expected = {"the quick brown", "fox jumps over", "the lazy dog"};
    EXPECT_EQ(lines, expected);
}

TEST_F(FitWordsTest, StopsWhenTheBufferIsFull) {
    char out[9];
    const char* text = "alpha beta";
    // The width leaves room for everything, so only the buffer stops it: "alpha beta" needs 11
    // characters with its terminator and there are 9.
    const char* end = FitWordsToWidth(0, text, 1000, out, sizeof out);
    EXPECT_STREQ(out, "alpha");
    EXPECT_EQ(end - text, 5);
}

// The line as first written: word k found by counting k words from the start of the text.
std::string FitByCountingWords(const char* text, int width, size_t outSize, const char** end) {
    std::vector<char> out(outSize, '\0');
    std::vector<char> word(outSize);
    *end = text && *text ? GetNthWord(text, 0, out.data(), outSize) : nullptr;
    if (!*end) return "";
    size_t keptLength = std::strlen(out.data());
    for (int k = 1;; ++k) {
        const char* after = GetNthWord(text, k, word.data(), outSize);
        if (!after) break;
        const size_t wordLength = std::strlen(word.data());
        // Counts the kept text, one blank, the new word and the terminator. A word that was cut to
        // the buffer is outSize - 1 long and so can never pass.
        if (keptLength + 1 + wordLength + 1 > outSize) break;
        out[keptLength] = ' ';
        std::memcpy(out.data() + keptLength + 1, word.data(), wordLength + 1);
        // The word is already in the buffer when it is measured. If it is too wide, the end and
        // keptLength stay at the previous word, and the terminator written after the loop removes
        // it again. The 8 is the width per character used when no measure is installed.
        if (static_cast<int>(std::strlen(out.data())) * 8 > width) break;
        *end = after;
        keptLength = std::strlen(out.data());
    }
    out[keptLength] = '\0';
    return out.data();
}

TEST(FitWordsToWidth, FitsAsCountingWordsFromTheStartDoes) {
    SetTextWidthMeasure(nullptr);
    const std::vector<std::string> pieces = {"a", "bb", "word", " ", "  ", "\t", std::string(40, 'w')};
    const std::string longWord(300, 'L');
    // A fixed nonzero start repeats the same texts in every run, so a failure can be reproduced;
    // from zero, the shifts would yield zero forever.
    uint32_t state = 0xC0FFEEu;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    for (int round = 0; round < 300; ++round) {
        std::string text;
        // Pieces are joined without a separator, so neighbours such as "a" and "bb" grow into one
        // word. In every fiftieth round that has at least three pieces, the third from the end is
        // the 300-character word.
        for (uint32_t i = next() % 30; i > 0; --i) text += round % 50 == 0 && i == 3 ? longWord : pieces[next() % pieces.size()];
        const int width = static_cast<int>(next() % 400);
        // A room of 1 holds the terminator alone: the line is empty, yet the end still moves past
        // the first word.
        for (size_t outSize : {size_t{1}, size_t{6}, size_t{40}, kWordBufferSize, size_t{600}}) {
            const char* expectedEnd = nullptr;
            const std::string expected = FitByCountingWords(text.c_str(), width, outSize, &expectedEnd);
            std::vector<char> out(outSize, '#');
            const char* end = FitWordsToWidth(0, text.c_str(), width, out.data(), outSize);
            ASSERT_EQ(end, expectedEnd) << "\"" << text << "\" width " << width << " room " << outSize;
            ASSERT_EQ(std::string(out.data()), expected) << "\"" << text << "\" width " << width << " room " << outSize;
        }
    }
}

TEST(FitWordsToWidth, MeasuresEightPixelsPerCharacterUntilInstalled) {
    SetTextWidthMeasure(nullptr);
    char out[16];
    // Five characters at 8 pixels make 40, which just fits; one pixel less drops the second word.
    FitWordsToWidth(0, "ab cd", 40, out);
    EXPECT_STREQ(out, "ab cd");
    FitWordsToWidth(0, "ab cd", 39, out);
    EXPECT_STREQ(out, "ab");
}

TEST(ReplaceAllInString, ReplacesEveryOccurrence) {
    struct Case {
        std::string text;
        const char* find;
        const char* replacement;
        std::string result;
        int16_t count;
    };
    // The search goes on after each replacement, so "aaa" becomes "ba" with one match. An empty
    // search text matches nothing. The limit of 495 characters applies even when nothing is
    // replaced, as the last case shows.
    const std::vector<Case> cases = {
        {"x%1y%1z", "%1", "ab", "xabyabz", 2},
        {"x%1y%1z", "%1", "", "xyz", 2},
        {"%1%1", "%1", "[name]", "[name][name]", 2},
        {"aaa", "aa", "b", "ba", 1},
        {"none here", "%1", "ab", "none here", 0},
        {"trailing %", "%1", "ab", "trailing %", 0},
        {"unchanged", "", "ab", "unchanged", 0},
        {"", "%1", "ab", "", 0},
        {std::string(600, 'n'), "%1", "ab", std::string(495, 'n'), 0},
    };
    for (const Case& c : cases) {
        std::vector<char> buffer(c.text.begin(), c.text.end());
        buffer.resize(700, '\0');
        EXPECT_EQ(ReplaceAllInString(buffer.data(), c.find, c.replacement), c.count) << c.text;
        EXPECT_EQ(std::string(buffer.data()), c.result) << c.text;
    }
}

TEST(ReplaceAllInString, GrowthStopsAt495Characters) {
    std::vector<char> buffer(1000, '#');
    std::string text;
    for (int i = 0; i < 200; ++i) text += "ab";
    std::memcpy(buffer.data(), text.c_str(), text.size() + 1);

    std::string full;
    for (int i = 0; i < 200; ++i) full += "xyzb";
    // The growing text pushes its tail over the limit: 123 whole groups of "xyzb" take 492
    // characters and one more "xyz" reaches 495, which makes 124 replacements.
    EXPECT_EQ(ReplaceAllInString(buffer.data(), "a", "xyz"), 124);
    EXPECT_EQ(std::string(buffer.data()), full.substr(0, 495));
    // Index 495 holds the terminator, so everything from 496 on must be untouched.
    for (size_t i = 496; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '#') << i;
}

TEST(ReplaceAllInString, KeepsWithinASmallerBuffer) {
    char buffer[17];
    buffer[16] = '#';
    std::strcpy(buffer, "a-a-a");
    EXPECT_EQ(ReplaceAllInString(buffer, "a", "long", 16), 3);
    EXPECT_STREQ(buffer, "long-long-long");
    std::strcpy(buffer, "aaaaaa");
    // Five replacements fill the 15 characters that fit beside the terminator; the sixth "a" has
    // no room and is lost.
    EXPECT_EQ(ReplaceAllInString(buffer, "a", "xyz", 16), 5);
    EXPECT_STREQ(buffer, "xyzxyzxyzxyzxyz");
    EXPECT_EQ(buffer[16], '#');
}

}  // namespace
