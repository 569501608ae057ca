// The key bindings: the lines of the key map file as key codes, a file shorter than the tables,
// a missing file, the kit's file, and the building keys the production panel asks about.
#include "gameui/KeyMap.h"

#include "engine/core/FourCharCode.h"
#include "engine/core/ShellState.h"
#include "platform/fs/MemoryFileSet.h"
#include "platform/fs/PlatformFileSystem.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ScopedGameState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Serves the key map from memory, so a test decides whether the file exists and what it says. The
// bindings are global tables, so each test starts by putting the defaults back.
class KeyMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::strcpy(gLanguageFolder, "English\\");
        MemoryFileSet::Serve(&mFiles);
        SetDefaultKeyBindings();
    }
    // Serving has to stop before mFiles is destroyed, or later file access would go through a dead
    // object.
    void TearDown() override { MemoryFileSet::Serve(nullptr); }

    ScopedGameState mGameState;
    MemoryFileSet mFiles;
};

TEST_F(KeyMapTest, LinesGiveKeyCodes) {
    struct Case {
        const char* line;
        int16_t key;
    };
    // Ctrl with a letter gives its place in the alphabet, so z is 26. Alt gives the upper-case
    // character plus 400, so 3 is 51 + 400 = 451. A line that fits no such form counts as its
    // first character, which is why "CTRL 5" and "CTRLa" both give 'C'. An empty line gives 10,
    // the line feed.
    const Case cases[] = {
        {"CTRL a", 1},   {"ctrl A", 1},   {"Ctrl z", 26},  {"ALT 3", 451},   {"alt s", 'S' + 400},
        {"SPACE", 32},   {"space", 32},   {"", 10},        {"F11", 276},     {"f12", 277},
        {"x", 'x'},      {"X", 'X'},      {"=", '='},      {"CTRL 5", 'C'},  {"CTRLa", 'C'},
        {"ALT", 'A'},    {"F1", 'F'},     {"F12 and more", 277},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseKeyMapLine(c.line), c.key) << '"' << c.line << '"';
}

TEST_F(KeyMapTest, DefaultsHoldTheirKeysAndContexts) {
    EXPECT_EQ(GetCommandKey(0), 'f');
    EXPECT_EQ(GetCommandKey(20), 8) << "Ctrl+H";
    EXPECT_EQ(GetCommandKey(25), 'S' + 400);
    EXPECT_EQ(GetCommandKey(39), 277);
    EXPECT_EQ(GetCommandKey(59), ' ');
    EXPECT_EQ(GetCommandKey(60), 14) << "Ctrl+N";
    // The commands are numbered 0 to 60, so 61 and -1 lie just outside the table; both give 0
    // instead of reading past it.
    EXPECT_EQ(GetCommandKey(61), 0);
    EXPECT_EQ(GetCommandKey(-1), 0);
    for (int16_t i = 0; i < kCommandKeyCount; ++i) {
        EXPECT_EQ(gCommandKeyContext[i], i < 2 ? 3 : i < 11 ? 2 : 0) << i;
    }
    EXPECT_EQ(gBuildingKeys[30], 'w');
    EXPECT_EQ(gAbilityKeys[0], 'H');
    EXPECT_EQ(gAbilityKeys[20], 'Q');
}

TEST_F(KeyMapTest, AShortFileSetsTheKeysUpToItsEnd) {
    // 70 lines with CR LF ends: the 61 commands and the first 9 building keys.
    std::string text;
    for (int i = 0; i < 70; ++i) text += i == 5 ? "ALT 7\r\n" : i == 66 ? "\r\n" : "q\r\n";
    mFiles.Put("English\\KeyMap.txt", text);
    LoadKeyMap();
    EXPECT_EQ(gCommandKeys[0], 'q');
    EXPECT_EQ(gCommandKeys[5], '7' + 400);
    EXPECT_EQ(gCommandKeys[60], 'q');
    EXPECT_EQ(gBuildingKeys[0], 'q');
    EXPECT_EQ(gBuildingKeys[5], '\n') << "an empty line, its CR LF one line end";
    EXPECT_EQ(gBuildingKeys[8], 'q');
    EXPECT_EQ(gBuildingKeys[9], 'l') << "past the file: the default";
    EXPECT_EQ(gAbilityKeys[0], 'H');
}

TEST_F(KeyMapTest, ALongLineCountsOnceAndExtraLinesAreIgnored) {
    // The long first line has to be read to its end and counted once. If its tail were taken as
    // another line, command 1 would become 'z' and the lines after it would move down.
    std::string text = std::string(200, 'z') + "\n";
    for (int i = 1; i < 130; ++i) text += "k\n";
    mFiles.Put("English\\KeyMap.txt", text);
    LoadKeyMap();
    EXPECT_EQ(gCommandKeys[0], 'z');
    EXPECT_EQ(gCommandKeys[1], 'k') << "the rest of the long line is not a line of its own";
    EXPECT_EQ(gAbilityKeys[20], 'k');
}

TEST_F(KeyMapTest, WithoutAFileTheDefaultsStay) {
    LoadKeyMap();
    EXPECT_EQ(gCommandKeys[0], 'f');
    EXPECT_EQ(gBuildingKeys[0], 'p');
    EXPECT_EQ(gAbilityKeys[0], 'H');
}

TEST_F(KeyMapTest, BuildingKeysByCodeWithTheTowersSharingOne) {
    EXPECT_TRUE(IsBuildingHotkey(MakeFourCharCode("BKP0"), 'p'));
    EXPECT_FALSE(IsBuildingHotkey(MakeFourCharCode("BKP0"), 'm'));
    for (const char* tower : {"BWTC", "BWTM", "BWTR"}) {
        EXPECT_TRUE(IsBuildingHotkey(MakeFourCharCode(tower), 't')) << tower;
    }
    // Changes one entry of the table to show that the lookup reads the current bindings, not the
    // defaults, and that BWTP has an entry apart from BWTM.
    gBuildingKeys[29] = 'u';
    EXPECT_TRUE(IsBuildingHotkey(MakeFourCharCode("BWTM"), 'u'));
    EXPECT_FALSE(IsBuildingHotkey(MakeFourCharCode("BWTP"), 'u')) << "the other tower entry keeps its key";
    EXPECT_FALSE(IsBuildingHotkey(MakeFourCharCode("AHSW"), 0));
    EXPECT_EQ(BuildingKeyEntry(MakeFourCharCode("BPWT")), 30);
}

}  // namespace

namespace {

// The kit's key map says exactly the defaults, line for line.
TEST(KeyMapKitTest, TheKitsFileHoldsTheDefaults) {
    ScopedGameState state;
    ScopedFileRoots roots(GameDataFolder());
    std::strcpy(gLanguageFolder, "English\\");
    SetDefaultKeyBindings();
    const std::vector<int16_t> commands(std::begin(gCommandKeys), std::end(gCommandKeys));
    const std::vector<int16_t> buildings(std::begin(gBuildingKeys), std::end(gBuildingKeys));
    const std::vector<int16_t> abilities(std::begin(gAbilityKeys), std::end(gAbilityKeys));
    // The defaults are copied and the tables then zeroed, so the comparison at the end can succeed
    // only with keys that came from the file.
    std::fill(std::begin(gCommandKeys), std::end(gCommandKeys), int16_t{0});
    std::fill(std::begin(gBuildingKeys), std::end(gBuildingKeys), int16_t{0});
    std::fill(std::begin(gAbilityKeys), std::end(gAbilityKeys), int16_t{0});
    FILE* file = PlatformFopen("English\\KeyMap.txt", "rb");
    // Has to stop the test here, because a null file must not go on to the loader and fclose.
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(LoadKeyMapFrom(file), kKeyMapLineCount);
    // LoadKeyMapFrom reads from a file its caller opened, and closing it remains the caller's job.
    std::fclose(file);
    EXPECT_EQ(std::vector<int16_t>(std::begin(gCommandKeys), std::end(gCommandKeys)), commands);
    EXPECT_EQ(std::vector<int16_t>(std::begin(gBuildingKeys), std::end(gBuildingKeys)), buildings);
    EXPECT_EQ(std::vector<int16_t>(std::begin(gAbilityKeys), std::end(gAbilityKeys)), abilities);
}

}  // namespace
