// The options screen's parts that need no screen: row cycles and labels, the provider table and
// the credits file's groups.

#include "frontend/CreditsReader.h"
#include "frontend/OptionRows.h"
#include "frontend/ProviderTable.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// String lists as the labels read them: "list.line" gives its own name unless set below.
std::map<std::pair<int32_t, int32_t>, std::string> gTexts;

// Like the interface's strings, each text stays where it is while the test runs.
const char* FakeLookup(int32_t list, int32_t line) {
    auto found = gTexts.find({list, line});
    if (found == gTexts.end()) {
        found = gTexts.emplace(std::make_pair(list, line), std::to_string(list) + "." + std::to_string(line)).first;
    }
    return found->second.c_str();
}

std::string Label(int32_t row, const OptionsBlock& block, OptionRowContext context = {}) {
    char out[128];
    OptionRowLabel(row, block, context, FakeLookup, out, sizeof out);
    return out;
}

}  // namespace

TEST(OptionRows, EachClickStepsThroughItsCycleAndWraps) {
    struct Case {
        const char* what;
        int16_t (*next)(int16_t);
        std::vector<int16_t> cycle;   // from the first value back to it
        std::vector<std::pair<int16_t, int16_t>> strays;
    };
    const Case cases[] = {
        {"sound volume", NextSoundVolume, {0, 29, 59, 89, 127, 0}, {{120, 0}, {30, 0}, {-5, 0}}},
        {"music volume", NextMusicVolume, {0, 1, 2, 3, 4, 0}, {{9, 0}, {-1, 0}}},
        {"tooltips", NextTooltipLevel, {0, 1, 2, 0}, {{3, 0}}},
        {"scroll speed", NextScrollSpeed, {1, 2, 3, 4, 5, 1}, {{0, 1}, {6, 1}}},
        {"game speed", NextGameSpeed, {0, 1, 2, 3, 4, 0}, {{5, 0}}},
        {"brightness", NextBrightness, {0, 1, 2, 3, 4, 0}, {{8, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (size_t i = 0; i + 1 < c.cycle.size(); ++i) EXPECT_EQ(c.next(c.cycle[i]), c.cycle[i + 1]);
        for (const auto& [from, to] : c.strays) EXPECT_EQ(c.next(from), to) << from;
    }
    // The default volume of 120 reads as the loudest step.
    const std::pair<int16_t, int32_t> volumeItems[] = {{0, 1}, {1, 2}, {30, 2}, {31, 3}, {60, 3},
                                                       {61, 4}, {90, 4}, {91, 5}, {120, 5}, {127, 5}};
    for (const auto& [volume, item] : volumeItems) EXPECT_EQ(SoundVolumeItem(volume), item) << volume;
    for (int16_t setting = 0; setting <= 6; ++setting) {
        EXPECT_EQ(MusicVolumeItem(setting), setting >= 4 ? 5 : 1 + setting) << setting;
    }
}

TEST(OptionRows, LabelsPutTheValueIntoTheFormatAsText) {
    gTexts = {{{198, 3}, "Volume: %s!"}, {{201, 5}, "full"}, {{201, 0}, "on"}, {{201, 1}, "off"},
              {{198, 7}, "EAX %s"},      {{199, 6}, "n/a"},   {{200, 4}, "Light %s"}, {{203, 2}, "three"},
              {{225, 0}, "Clicks"},     {{225, 1}, "one"},   {{225, 2}, "two"},  {{198, 0}, "3D %n %d %s"}};
    OptionsBlock block = Options::Defaults(500);
    EXPECT_EQ(Label(kRowSoundVolume, block), "Volume: full!");
    // Only "%s" takes the value; other conversions of a damaged strings file stay as text.
    EXPECT_EQ(Label(kRowSound3d, block), "3D %n %d off");
    block.eaxAvailable = 0;
    EXPECT_EQ(Label(kRowEax, block), "EAX n/a");
    block.eaxAvailable = 1;
    block.eaxEnabled = 1;
    EXPECT_EQ(Label(kRowEax, block), "EAX on");
    OptionRowContext simple;
    simple.simpleSound = true;
    EXPECT_EQ(Label(kRowEax, block, simple), "EAX n/a");
    block.brightness = 2;
    EXPECT_EQ(Label(kRowBrightness, block), "Light three");
    OptionRowContext noGamma;
    noGamma.gammaSupported = false;
    EXPECT_EQ(Label(kRowBrightness, block, noGamma), "Light n/a");
    block.mouseCommandStyle = 1;
    EXPECT_EQ(Label(kRowMouseStyle, block), "Clicks two");
    block.mouseCommandStyle = 0;
    EXPECT_EQ(Label(kRowMouseStyle, block), "Clicks one");
    EXPECT_EQ(OptionRowControl(kRowScrollSpeed), kScrollSpeedRowButton);
    EXPECT_EQ(OptionRowControl(kRowMouseStyle), kMouseStyleRowButton);
    EXPECT_EQ(OptionRowControl(kRowBloodEffects), kOptionRowButton);
}

TEST(ProviderTable, KeepsSixteenNamesCutToTheirFieldAndFindsTheChoice) {
    std::vector<std::string> offered;
    for (int i = 0; i < 20; ++i) offered.push_back("Provider " + std::to_string(i));
    offered[2] = "None";                       // the no-provider text is never a provider
    offered[3] = std::string(300, 'L');        // longer than the field
    offered[4] = "";                           // kept in the table, not in the list
    offered[5] = "miles fast";
    offered[7] = "MILES 3D";
    ProviderTable table;
    table.Fill(offered, "None", "Provider 9");
    EXPECT_EQ(table.count, kProviderTableSlots);
    // Sixteen slots from the seventeen names that are not the no-provider text.
    EXPECT_STREQ(table.Name(15), "Provider 16");
    EXPECT_EQ(std::strlen(table.Name(2)), static_cast<size_t>(kProviderTableNameSize - 1));
    EXPECT_STREQ(table.Name(3), "");
    EXPECT_EQ(table.listed.size(), 15u);
    EXPECT_EQ(table.fallback, 6);   // the last name beginning with "Miles"
    EXPECT_EQ(table.selected, 8);
    EXPECT_EQ(table.TableIndexOfListPosition(3), 4);
    EXPECT_EQ(table.TableIndexOfListPosition(15), -1);

    table.Fill({"Software Stereo"}, "None", "Gone Provider");
    EXPECT_EQ(table.selected, -1);
    EXPECT_EQ(table.fallback, 0);
    table.Fill({}, "None", "");
    EXPECT_EQ(table.count, 0);
    EXPECT_STREQ(table.Name(table.fallback), "");
}

TEST(CreditsReader, GroupsOfEightLinesEndAtEnd) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::pair<CreditsGroupKind, std::string>> groups;   // kind, first and fifth line
    };
    const Case cases[] = {
        {"two groups then END",
         "A\r\n1\r\n2\r\n3\r\nB\r\n4\r\n5\r\n6\r\nC\r\n7\r\n8\r\n9\r\nD\r\n\r\n\r\n\r\nEND\r\n",
         {{CreditsGroupKind::kGroup, "A|B"}, {CreditsGroupKind::kGroup, "C|D"}, {CreditsGroupKind::kEnd, "|"}}},
        {"fifth line END shows half a group",
         "A\r\n1\r\n2\r\n3\r\nEND\r\nx\r\ny\r\nz\r\n",
         {{CreditsGroupKind::kLastGroup, "A|"}}},
        {"a file that stops inside a group", "A\r\n1\r\n", {{CreditsGroupKind::kGroup, "A|"}, {CreditsGroupKind::kEnd, "|"}}},
        {"an empty file", "", {{CreditsGroupKind::kEnd, "|"}}},
        {"no line end on the last line", "END", {{CreditsGroupKind::kEnd, "|"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        folder.Write("Credits.txt", c.file);
        FILE* file = std::fopen(folder.Native("Credits.txt").c_str(), "r");
        ASSERT_NE(file, nullptr);
        for (const auto& [kind, lines] : c.groups) {
            std::array<std::string, kCreditsGroupLines> group;
            EXPECT_EQ(ReadCreditsGroup(file, group), kind);
            EXPECT_EQ(group[0] + "|" + group[4], lines);
            // An empty line of the file stays empty, and line ends never stay.
            for (const std::string& line : group) EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
        }
        std::fclose(file);
    }
    char line[] = "Last words";
    StripLineEnd(line);
    EXPECT_STREQ(line, "Last words");
}
