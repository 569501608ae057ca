#include "gameui/OptionsPanel.h"

#include "content/kit/GameTextWriter.h"
#include "engine/core/GameText.h"
#include "engine/core/ShellState.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The game text line behind each cell's label; -1 for the brightness cells, which read 1 to 5.
constexpr int32_t kCellTextLines[OptionsPanel::kCellCount] = {
    1150, 1151, 1152, 1153, 1154,  //
    1155, 1156, 1152, 1157, 1158,  //
    1155, 1156, 1152, 1157, 1158,  //
    -1,   -1,   -1,   -1,   -1,    //
    1114, 1159, 1160,
};

class OptionsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShellState();
        FreeGameText();
    }
    void TearDown() override { FreeGameText(); }
};

// Every line a cell may read holds "t<number>", so each label shows where it came from; line
// 1153 is too long and 1159 is missing.
std::string MarkedGameText() {
    std::string file = "1200\n";
    for (int32_t n : {1114, 1150, 1151, 1152, 1154, 1155, 1156, 1157, 1158, 1160}) {
        file += "[" + std::to_string(n) + "] t" + std::to_string(n) + "\n";
    }
    file += "[1153] Much faster than that\n";
    return file;
}

TEST_F(OptionsPanelTest, LabelsComeFromTheirGameTextLinesCutToNineCharacters) {
    TempFolder folder;
    folder.Write("English/GAME.TXT", MarkedGameText());
    ScopedFileRoots roots(folder.Path());
    ASSERT_TRUE(LoadGameText());

    OptionsPanel::InitLayout();
    for (int32_t cell = 0; cell < OptionsPanel::kCellCount; ++cell) {
        const int32_t line = kCellTextLines[cell];
        std::string expected;
        if (line < 0) {
            expected = std::to_string(cell - 14);
        } else if (line == 1153) {
            expected = "Much fast";
        } else if (line != 1159) {
            expected = "t" + std::to_string(line);
        }
        EXPECT_EQ(OptionsPanel::CellLabel(cell), expected) << "cell " << cell;
    }
}

TEST_F(OptionsPanelTest, WithoutGameTextOnlyTheBrightnessCellsHaveLabels) {
    OptionsPanel::InitLayout();
    for (int32_t cell = 0; cell < OptionsPanel::kCellCount; ++cell) {
        const std::string expected = kCellTextLines[cell] < 0 ? std::to_string(cell - 14) : "";
        EXPECT_EQ(OptionsPanel::CellLabel(cell), expected) << "cell " << cell;
    }
    EXPECT_STREQ(OptionsPanel::CellLabel(-1), "");
    EXPECT_STREQ(OptionsPanel::CellLabel(OptionsPanel::kCellCount), "");
}

TEST_F(OptionsPanelTest, CellsAndLabelsSitAtTheirPositions) {
    OptionsPanel::InitLayout();
    struct Case {
        int32_t cell;
        OptionsCellPosition position;
    };
    const Case cases[] = {
        {0, {10, 60, 40, 60}},      {2, {132, 60, 161, 59}},    {4, {254, 60, 283, 60}},
        {6, {71, 121, 100, 123}},   {9, {254, 121, 283, 123}},  {11, {71, 180, 100, 180}},
        {13, {193, 180, 222, 181}}, {15, {10, 241, 40, 243}},   {17, {132, 241, 161, 242}},
        {19, {254, 241, 283, 243}}, {20, {10, 303, 40, 304}},   {22, {132, 303, 161, 304}},
    };
    const auto positions = OptionsPanel::CellPositions();
    for (const Case& c : cases) {
        const OptionsCellPosition& p = positions[c.cell];
        EXPECT_EQ(p.x, c.position.x) << "cell " << c.cell;
        EXPECT_EQ(p.y, c.position.y) << "cell " << c.cell;
        EXPECT_EQ(p.labelX, c.position.labelX) << "cell " << c.cell;
        EXPECT_EQ(p.labelY, c.position.labelY) << "cell " << c.cell;
    }
    // Every cell lies inside the panel, clear of the cells beside and below it.
    for (int32_t cell = 0; cell < OptionsPanel::kCellCount; ++cell) {
        const OptionsCellPosition& p = positions[cell];
        EXPECT_LE(p.x + OptionsPanel::kCellWidth, OptionsPanel::kWidth) << "cell " << cell;
        EXPECT_LE(p.y + OptionsPanel::kCellHeight, OptionsPanel::kHeight) << "cell " << cell;
        if (cell % OptionsPanel::kCellsPerRow != 0) {
            EXPECT_GT(p.x, positions[cell - 1].x + OptionsPanel::kCellWidth) << "cell " << cell;
        }
        if (cell >= OptionsPanel::kCellsPerRow) {
            EXPECT_GT(p.y, positions[cell - OptionsPanel::kCellsPerRow].y + OptionsPanel::kCellHeight)
                << "cell " << cell;
        }
    }
}

TEST_F(OptionsPanelTest, TheKitGameTextGivesEveryLabelWhole) {
    ScopedFileRoots roots(GameDataFolder());
    ASSERT_TRUE(LoadGameText());

    OptionsPanel::InitLayout();
    for (int32_t cell = 0; cell < OptionsPanel::kCellCount; ++cell) {
        const int32_t line = kCellTextLines[cell];
        if (line < 0) continue;
        const std::string label = OptionsPanel::CellLabel(cell);
        EXPECT_FALSE(label.empty()) << "cell " << cell;
        EXPECT_NE(label, kGameTextPlaceholder) << "cell " << cell << " reads the kit's placeholder";
        EXPECT_EQ(label, GetGameText(line)) << "cell " << cell << ": line " << line << " is cut";
    }
}

}  // namespace
