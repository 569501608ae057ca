/*
 * Checks the lookup from a four-character type code to a title and two lines of game text, along
 * with the tables that hold the line numbers. Most tests run in a fixture that swaps the global
 * game text for strings naming their own line, so a result shows which line was read. The local
 * player's race is the state that varies, since it can change the second line and fills a word
 * into some third lines. The last test leaves the fixture aside and holds the tables against the
 * English text source, so that no line number is missing or used twice.
 */
#include "gameui/TypeDescriptions.h"

#include "engine/core/FourCharCode.h"
#include "engine/core/GameText.h"
#include "gameui/ControlPanelHooks.h"
#include "gameui/TypeDescriptionTables.h"
#include "net/PlayerState.h"
#include "rules/SideRecord.h"
#include "rules/TypeDescription.h"
#include "tests/support/ScopedGameState.h"
#include "tests/support/TestSupport.h"
#include "world/BuildingProductTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Turns a code as written in the tables into the number that the describe functions take.
uint32_t C(const char* code) { return MakeFourCharCode(code); }

// Picks the table by the first letter of a code. Power codes begin with P or R, so the default
// covers both, and an unknown letter ends up there too.
std::span<const TypeDescriptionEntry> TableOf(char letter) {
    switch (letter) {
        case 'A': return kUnitDescriptions;
        case 'B': return kBuildingDescriptions;
        default: return kPowerDescriptions;
    }
}

// Finds an entry by comparing the code text, independently of the lookup under test. A missing
// code is recorded as a failure, but the caller still gets an entry to read.
const TypeDescriptionEntry& EntryOf(const char* code) {
    for (const TypeDescriptionEntry& entry : TableOf(code[0])) {
        if (std::string(entry.code) == code) return entry;
    }
    ADD_FAILURE() << code << " has no entry";
    // Static because the function returns a reference, which has to stay valid after the return.
    static const TypeDescriptionEntry kNone{"", {0, 0, 0}, kNoRaceWord};
    return kNone;
}

// Every line of the description tables, with what it is for.
std::vector<std::pair<int32_t, std::string>> DescriptionLines() {
    // Each entry gives its three lines, and a fourth when it has a line for certain races; a
    // raceLine of 0 means it has none. With 71, 58 and 120 entries that makes 747 numbers before
    // the race lines.
    std::vector<std::pair<int32_t, std::string>> lines;
    for (auto table : {kUnitDescriptions, kBuildingDescriptions, kPowerDescriptions}) {
        for (const TypeDescriptionEntry& entry : table) {
            for (int i = 0; i < 3; ++i) lines.emplace_back(entry.lines[i], std::string(entry.code) + " line " + std::to_string(i));
            if (entry.raceLine != 0) lines.emplace_back(entry.raceLine, std::string(entry.code) + " race line");
        }
    }
    return lines;
}

// Game text with a recognisable stand-in for every line: "L<n>" for plain lines, "F<n> [%s]" for
// the third lines that take a race word and "W<n>" for the race words.
class TypeDescriptionsTest : public ::testing::Test {
protected:
    // Saves the globals first, then builds the text in layers: plain "L" lines everywhere, "F"
    // lines over the third lines that take a word, "W" lines over the race words. Install comes
    // after the last change, because it hands out pointers into the strings.
    void SetUp() override {
        mSavedText = gGameText;
        mSavedCount = gGameTextCount;
        mSavedHooks = gInterfaceHooks;
        // The table has to reach past the highest line number used, as the loops below write to it
        // by that number without a check.
        mLines.assign(2400, std::string());
        for (size_t n = 0; n < mLines.size(); ++n) mLines[n] = "L" + std::to_string(n);
        for (auto table : {kUnitDescriptions, kBuildingDescriptions, kPowerDescriptions}) {
            for (const TypeDescriptionEntry& entry : table) {
                if (entry.word != kNoRaceWord) mLines[entry.lines[2]] = "F" + std::to_string(entry.lines[2]) + " [%s]";
            }
        }
        for (const int16_t* words : {kRaceGroupLines, kRaceNameLines, kAlignmentLines}) {
            for (int race = 0; race < kRaceCount; ++race) mLines[words[race]] = "W" + std::to_string(words[race]);
        }
        Install();
        gLocalPlayer = 0;
        gSides[0].race = 0;
        SetInterfaceHooks(&mHooks);
    }
    // Puts the saved text and hooks back while mLines and mHooks still exist, so the globals do
    // not point into a fixture that is gone.
    void TearDown() override {
        gGameText = mSavedText;
        gGameTextCount = mSavedCount;
        SetInterfaceHooks(mSavedHooks);
    }

    // Rebuilds the pointer table and publishes it with its length. A test that assigns a new text
    // to a line has to call it again, since the assignment may move the string's characters to
    // other memory.
    void Install() {
        mPointers.resize(mLines.size());
        for (size_t i = 0; i < mLines.size(); ++i) mPointers[i] = mLines[i].data();
        gGameText = mPointers.data();
        gGameTextCount = static_cast<int32_t>(mPointers.size());
    }

    static std::string L(int n) { return "L" + std::to_string(n); }

    ScopedGameState mState;
    // Installed as the interface hooks for the length of a test, so it has to live until TearDown
    // has put the old ones back.
    ControlPanelHooks mHooks;
    std::vector<std::string> mLines;
    std::vector<char*> mPointers;
    char** mSavedText = nullptr;
    int32_t mSavedCount = 0;
    InterfaceHooks* mSavedHooks = nullptr;
};

}  // namespace

// Fixes the table sizes and the form of the codes, then follows a few known codes from the table
// entry through to the text returned. Adding or removing an entry means changing the counts here.
TEST_F(TypeDescriptionsTest, TablesHoldTheirCodesAndTheFixedLines) {
    EXPECT_EQ(kUnitDescriptions.size(), 71u);
    EXPECT_EQ(kBuildingDescriptions.size(), 58u);
    EXPECT_EQ(kPowerDescriptions.size(), 120u);
    const std::tuple<std::span<const TypeDescriptionEntry>, const char*> tables[] = {
        {kUnitDescriptions, "A"}, {kBuildingDescriptions, "B"}, {kPowerDescriptions, "PR"}};
    // The letters are those a code may begin with. DescribeByCode gets nothing but the code, so an
    // entry standing in the wrong table might not be found.
    for (const auto& [table, letters] : tables) {
        std::set<std::string> codes;
        for (const TypeDescriptionEntry& entry : table) {
            EXPECT_EQ(std::string(entry.code).size(), 4u) << entry.code;
            EXPECT_NE(std::string(letters).find(entry.code[0]), std::string::npos) << entry.code;
            // A code may appear once in a table; a search that stops at the first match would hide
            // the second entry.
            EXPECT_TRUE(codes.insert(entry.code).second) << entry.code << " twice";
        }
    }
    const std::tuple<const char*, int16_t, int16_t, int16_t> fixed[] = {
        {"AENX", 872, 873, 874}, {"AKNX", 248, 249, 250}, {"AONX", 569, 570, 571},
        {"AHGB", 501, 502, 503}, {"AABA", 266, 267, 268},
    };
    // Checks the numbers in the table and the texts separately. If the first checks pass and the
    // later ones fail, the lookup is wrong and not the table.
    for (const auto& [code, title, line1, line2] : fixed) {
        const TypeDescriptionEntry& entry = EntryOf(code);
        EXPECT_EQ(entry.lines[0], title) << code;
        EXPECT_EQ(entry.lines[1], line1) << code;
        EXPECT_EQ(entry.lines[2], line2) << code;
        char texts[3][kDescriptionBufferSize];
        ASSERT_TRUE(DescribeByCode(C(code), texts[0], texts[1], texts[2])) << code;
        EXPECT_EQ(texts[0], L(title)) << code;
        EXPECT_EQ(texts[1], L(line1)) << code;
        EXPECT_EQ(texts[2], L(line2)) << code;
    }
    // These are the ordinary second lines of the two codes whose line depends on the race.
    // SomeRacesSeeAnotherSecondLine tests when they give way to 523 and 522.
    EXPECT_EQ(EntryOf("ASBA").lines[1], 349);
    EXPECT_EQ(EntryOf("ASCA").lines[1], 346);
}

// Walks through what the buildings can produce and asks for each code, so a product added without
// a description fails here and the message names its building and race.
TEST_F(TypeDescriptionsTest, EveryProductHasADescription) {
    for (int r = 0; r < kBuildingProductRowCount; ++r) {
        const BuildingProductRow& row = kBuildingProductRows[r];
        for (const ProductEntry& product : row.entries) {
            // A null code marks an unused place in a row. It is skipped and does not end the row,
            // so products after a gap are still checked.
            if (product.code == nullptr) continue;
            // The old content shows whether the call wrote at all: a lookup that returned true
            // without touching the buffer would leave "old" behind.
            char title[kDescriptionBufferSize] = "old";
            char line1[kDescriptionBufferSize] = "old";
            EXPECT_TRUE(DescribeByCode(C(product.code), title, line1, nullptr))
                << product.code << " of " << row.building << " (race " << row.race << ")";
            EXPECT_NE(std::string(title), "old") << product.code;
            EXPECT_FALSE(std::string(title).empty()) << product.code;
        }
    }
}

TEST_F(TypeDescriptionsTest, SomeRacesSeeAnotherSecondLine) {
    const std::tuple<const char*, int, int> cases[] = {
        {"ASBA", 0, 349}, {"ASBA", 3, 349}, {"ASBA", 4, 523}, {"ASBA", 5, 523}, {"ASBA", 6, 349}, {"ASBA", 9, 349},
        {"ASBA", -1, 349}, {"ASCA", 2, 346}, {"ASCA", 3, 522}, {"ASCA", 4, 522}, {"ASCA", 5, 346}, {"ASCA", 8, 346},
    };
    for (const auto& [code, race, line] : cases) {
        gSides[0].race = static_cast<int16_t>(race);
        char line1[kDescriptionBufferSize];
        ASSERT_TRUE(DescribeUnitType(C(code), nullptr, line1, nullptr));
        EXPECT_EQ(line1, L(line)) << code << " race " << race;
    }
    // Without a local side no race applies.
    gSides[0].race = 4;
    gLocalPlayer = -1;
    char line1[kDescriptionBufferSize];
    ASSERT_TRUE(DescribeUnitType(C("ASBA"), nullptr, line1, nullptr));
    EXPECT_EQ(line1, L(349));
}

// Tests the choice of the word's line and the filled text together. The group word goes by blocks
// of three races: 0 to 2 read 116, 3 to 5 read 115, 6 to 8 read 117. The alignment word repeats
// every three races, so 1, 4 and 7 read 362. The name word has a line for each race.
TEST_F(TypeDescriptionsTest, ThirdLinesTakeTheLocalRacesWord) {
    // One entry of each word kind; the word lines are the race group, name and alignment lines.
    const char* const byWord[] = {"", "BKP4", "ABBX", "BPCA"};
    // The array above is indexed by word kind, with an unused first place, so these checks stop
    // the test if an entry no longer has the kind its place stands for.
    ASSERT_EQ(EntryOf("BKP4").word, kRaceGroupWord);
    ASSERT_EQ(EntryOf("ABBX").word, kRaceNameWord);
    ASSERT_EQ(EntryOf("BPCA").word, kAlignmentWord);
    const std::tuple<uint8_t, int, int> cases[] = {
        {kRaceGroupWord, 0, 116},  {kRaceGroupWord, 2, 116},  {kRaceGroupWord, 3, 115},  {kRaceGroupWord, 5, 115},
        {kRaceGroupWord, 6, 117},  {kRaceGroupWord, 8, 117},  {kRaceNameWord, 0, 296},   {kRaceNameWord, 1, 293},
        {kRaceNameWord, 2, 290},   {kRaceNameWord, 3, 1500},  {kRaceNameWord, 4, 356},   {kRaceNameWord, 5, 299},
        {kRaceNameWord, 6, 504},   {kRaceNameWord, 7, 353},   {kRaceNameWord, 8, 302},   {kAlignmentWord, 0, 536},
        {kAlignmentWord, 3, 536},  {kAlignmentWord, 6, 536},  {kAlignmentWord, 1, 362},  {kAlignmentWord, 4, 362},
        {kAlignmentWord, 7, 362},  {kAlignmentWord, 2, 305},  {kAlignmentWord, 5, 305},  {kAlignmentWord, 8, 305},
        {kRaceNameWord, 9, -1},    {kRaceNameWord, -1, -1},   {kRaceGroupWord, 9, -1},   {kAlignmentWord, 99, -1},
    };
    for (const auto& [word, race, wordLine] : cases) {
        EXPECT_EQ(RaceWordLine(word, race), wordLine) << int{word} << " race " << race;
        gSides[0].race = static_cast<int16_t>(race);
        const TypeDescriptionEntry& entry = EntryOf(byWord[word]);
        char line2[kDescriptionBufferSize];
        ASSERT_TRUE(DescribeByCode(C(entry.code), nullptr, nullptr, line2));
        // A race outside the range has no word line and gives -1. The sentence is still produced
        // with an empty word, so race 9 ends in "[]"; for race 3 the ABBX line ends in "[W1500]".
        const std::string filled = wordLine < 0 ? "" : "W" + std::to_string(wordLine);
        EXPECT_EQ(line2, "F" + std::to_string(entry.lines[2]) + " [" + filled + "]") << entry.code << " race " << race;
    }
    // Races 2 and 3 are named apart.
    EXPECT_NE(kRaceNameLines[2], kRaceNameLines[3]);
}

// The third line comes from a text file, so it is used as a format only when "%s" is its single
// conversion; "%%" may stand beside it. Anything else is copied unchanged: "%d of %s" or "%s%n"
// would make printf look for arguments that are not there.
TEST_F(TypeDescriptionsTest, AThirdLineWithOtherConversionsIsCopiedAsItIs) {
    const TypeDescriptionEntry& entry = EntryOf("ABBX");
    for (const char* format : {"%d of %s", "%s and %s", "no word", "%s%n", "100%% of the %s"}) {
        mLines[entry.lines[2]] = format;
        // The new text has to be published again before the call, because the old pointer may no
        // longer lead to the line's characters.
        Install();
        char line2[kDescriptionBufferSize];
        ASSERT_TRUE(DescribeUnitType(C("ABBX"), nullptr, nullptr, line2));
        const std::string wanted = std::string(format) == "100%% of the %s" ? "100% of the W296" : format;
        EXPECT_EQ(line2, wanted) << format;
    }
    // A long line is cut to the buffer.
    mLines[entry.lines[2]] = std::string(200, 'x') + "%s";
    mLines[entry.lines[0]] = std::string(200, 'y');
    Install();
    char title[kDescriptionBufferSize];
    char line2[kDescriptionBufferSize];
    ASSERT_TRUE(DescribeUnitType(C("ABBX"), title, nullptr, line2));
    EXPECT_EQ(std::string(title), std::string(kDescriptionBufferSize - 1, 'y'));
    EXPECT_EQ(std::string(line2), std::string(kDescriptionBufferSize - 1, 'x'));
}

// Each function searches its own table, so a code beginning with another table's letter has to
// fail as an unknown one does. On failure the buffers are emptied, so a caller that ignores the
// result shows nothing instead of the previous description.
TEST_F(TypeDescriptionsTest, ACodeWithoutAnEntryLeavesTheBuffersEmpty) {
    const std::tuple<bool (*)(uint32_t, char*, char*, char*), const char*> cases[] = {
        {DescribeUnitType, "AXXX"},     {DescribeUnitType, "BKP0"},     {DescribeBuildingType, "BASH"},
        {DescribeBuildingType, "AHIX"}, {DescribePowerType, "PXYZ"},    {DescribePowerType, "RZZZ"},
        {DescribePowerType, "BKP0"},
    };
    for (const auto& [describe, code] : cases) {
        char texts[3][kDescriptionBufferSize] = {"old", "old", "old"};
        EXPECT_FALSE(describe(C(code), texts[0], texts[1], texts[2])) << code;
        for (const char* text : texts) EXPECT_STREQ(text, "") << code;
        // Null buffers have to be accepted on the failing path too, where the function would
        // otherwise clear them.
        EXPECT_FALSE(describe(C(code), nullptr, nullptr, nullptr)) << code;
    }
    char title[kDescriptionBufferSize] = "old";
    EXPECT_FALSE(DescribeByCode(C("AXXX"), title, nullptr, nullptr));
    EXPECT_STREQ(title, "");
    // Null buffers are skipped for a code with an entry too.
    EXPECT_TRUE(DescribeByCode(C("PENG"), nullptr, nullptr, nullptr));
}

namespace {

// Keeps the heading with the text, so the last test can tell whether a line stands in a block
// meant for descriptions and not just whether it exists.
struct SourceLine {
    std::string text;
    std::string heading;  // the first comment line of the block the line stands in
};

// The kit's English game text source: number -> text and the heading of its block.
std::map<int32_t, SourceLine> ReadKitGameText() {
    // If the file cannot be opened, the loop does not run and the map comes back empty, which the
    // caller checks before anything else.
    std::ifstream file(SourceFolder() + "/content/text/English/GameText.txt");
    std::map<int32_t, SourceLine> lines;
    std::string line;
    std::string heading;
    bool inComment = false;
    while (std::getline(file, line)) {
        if (!line.empty() && line[0] == '#') {
            // Only the first of several comment lines in a row becomes the heading. Any other
            // line, even a blank one, ends the run, so the next comment starts a new block.
            if (!inComment) heading = line;
            inComment = true;
            continue;
        }
        inComment = false;
        // A text line is four digits, a tab and at least one character: "0349", a tab and the
        // words become entry 349. Shorter lines are left out, so a number without words later
        // counts as not written. If a number appears twice, the later line wins.
        if (line.size() > 5 && line[4] == '\t') lines[std::stoi(line.substr(0, 4))] = {line.substr(5), heading};
    }
    return lines;
}

bool StartsWithAny(const std::string& text, std::initializer_list<const char*> prefixes) {
    for (const char* prefix : prefixes) {
        // Searching backwards from position 0 can match only at the start, so a prefix that occurs
        // further on in the text does not count.
        if (text.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

}  // namespace

// Holds the numbers in the tables against the written text. A description line must have one
// owner, keep clear of numbers other texts use, stand in a description block, fit its length and
// carry a "%s" exactly when a word is filled in.
TEST(TypeDescriptionsGameTextTest, KitTextHoldsEveryDescriptionLineAndNoOtherTextsNumbers) {
    const std::map<int32_t, SourceLine> source = ReadKitGameText();
    ASSERT_FALSE(source.empty());
    // Lines the panel's tooltips and hero box fix for their own texts.
    std::set<int32_t> fixedElsewhere = {1, 11, 15, 16, 63, 64, 96, 97, 98, 99, 157, 158, 213, 214, 215, 229, 230,
                                        240, 241, 393, 673, 674, 960, 961};
    // The ranges are kept by hand and include both ends. A text that takes a new fixed number has
    // to be added here, or a description could use the same line unnoticed.
    for (int32_t n = 21; n <= 60; ++n) fixedElsewhere.insert(n);
    for (int32_t n = 71; n <= 87; ++n) fixedElsewhere.insert(n);
    for (int32_t n = 473; n <= 479; ++n) fixedElsewhere.insert(n);
    for (int32_t n = 1281; n <= 1288; ++n) fixedElsewhere.insert(n);
    for (int32_t n = 1300; n <= 1311; ++n) fixedElsewhere.insert(n);
    std::set<int32_t> raceWords;
    for (const int16_t* words : {kRaceGroupLines, kRaceNameLines, kAlignmentLines}) raceWords.insert(words, words + kRaceCount);

    std::set<int32_t> formats;
    for (auto table : {kUnitDescriptions, kBuildingDescriptions, kPowerDescriptions}) {
        for (const TypeDescriptionEntry& entry : table) {
            // Only third lines of entries with a word kind may hold a conversion; the percent
            // check below depends on this set.
            if (entry.word != kNoRaceWord) formats.insert(entry.lines[2]);
        }
    }
    std::map<int32_t, std::string> used;
    for (const auto& [n, what] : DescriptionLines()) {
        // emplace refuses a number that is already there, and used[n] then still names the first
        // owner for the message. Race lines are in the list too, so they cannot share a number
        // with an ordinary line.
        EXPECT_TRUE(used.emplace(n, what).second) << what << " takes line " << n << " of " << used[n];
        EXPECT_EQ(fixedElsewhere.count(n), 0u) << what << " takes line " << n << " another text fixes";
        EXPECT_EQ(raceWords.count(n), 0u) << what << " takes race word line " << n;
        const auto line = source.find(n);
        // Stops the test instead of going on, because the checks below read through the iterator.
        ASSERT_NE(line, source.end()) << what << ": line " << n << " is not written";
        EXPECT_TRUE(StartsWithAny(line->second.heading, {"# Description", "# Unit descriptions", "# Building descriptions",
                                                         "# Power and research descriptions", "# Second lines"}))
            << what << ": line " << n << " stands under \"" << line->second.heading << "\"";
        EXPECT_LE(line->second.text.size(), 79u) << what << ": line " << n;
        const size_t percents = std::count(line->second.text.begin(), line->second.text.end(), '%');
        if (formats.count(n) != 0) {
            // One percent sign together with a "%s" somewhere means that the sign belongs to it.
            // This is stricter than the lookup, which would also accept "%%".
            EXPECT_EQ(percents, 1u) << what << ": line " << n;
            EXPECT_NE(line->second.text.find("%s"), std::string::npos) << what << ": line " << n;
        } else {
            EXPECT_EQ(percents, 0u) << what << ": line " << n;
        }
    }
    // The words are checked apart, since several entries share them and they are not in the list
    // of description lines. With 20 characters at most, a 79-character line grows to no more than
    // 79 - 2 + 20 = 97 once its word is in.
    for (int32_t n : raceWords) {
        const auto line = source.find(n);
        ASSERT_NE(line, source.end()) << "race word line " << n << " is not written";
        EXPECT_TRUE(StartsWithAny(line->second.heading, {"# Race", "# The alignment"})) << n << ": " << line->second.heading;
        EXPECT_EQ(fixedElsewhere.count(n), 0u) << n;
        EXPECT_LE(line->second.text.size(), 20u) << n;
    }
}
