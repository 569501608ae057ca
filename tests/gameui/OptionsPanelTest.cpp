#include "gameui/OptionsPanel.h"

#include "engine/core/GameText.h"
#include "engine/core/ShellState.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// The brightness row, whose cells read 1 to 5 without any game text.
constexpr int32_t kFirstBrightnessCell = 15;

bool IsBrightnessCell(int32_t cell) {
    return cell >= kFirstBrightnessCell && cell < kFirstBrightnessCell + OptionsPanel::kCellsPerRow;
}

std::string BrightnessLabel(int32_t cell) { return std::to_string(cell - kFirstBrightnessCell + 1); }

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
    // Which line each cell reads is checked against the kit's texts below; here, what becomes of
    // the line: the first and last cells, the one whose line is too long and the one whose line
    // is missing.
    const std::pair<int32_t, const char*> edges[] = {{0, "t1150"}, {22, "t1160"}, {3, "Much fast"}, {21, ""}};
    for (const auto& [cell, expected] : edges) EXPECT_STREQ(OptionsPanel::CellLabel(cell), expected) << "cell " << cell;
    for (int32_t cell = 0; cell < OptionsPanel::kCellCount; ++cell) {
        const std::string label = OptionsPanel::CellLabel(cell);
        if (IsBrightnessCell(cell)) {
            EXPECT_EQ(label, BrightnessLabel(cell)) << "cell " << cell;
        } else if (cell != 3 && cell != 21) {
            EXPECT_EQ(label.rfind('t', 0), 0u) << "cell " << cell << " reads " << label;
        }
    }
}

TEST_F(OptionsPanelTest, WithoutGameTextOnlyTheBrightnessCellsHaveLabels) {
    OptionsPanel::InitLayout();
    for (int32_t cell = 0; cell < OptionsPanel::kCellCount; ++cell) {
        const std::string expected = IsBrightnessCell(cell) ? BrightnessLabel(cell) : "";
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
    // The words each row shows, as the kit's game text gives them: scroll speed, the effects and
    // the music volume, brightness, tooltips.
    const std::vector<std::vector<std::string>> rows = {
        {"Slowest", "Slow", "Medium", "Fast", "Fastest"},
        {"Off", "Quiet", "Medium", "Loud", "Loudest"},
        {"Off", "Quiet", "Medium", "Loud", "Loudest"},
        {"1", "2", "3", "4", "5"},
        {"None", "Short", "Full"},
    };
    int32_t cell = 0;
    for (const std::vector<std::string>& row : rows) {
        for (const std::string& words : row) {
            EXPECT_EQ(OptionsPanel::CellLabel(cell), words) << "cell " << cell;
            ++cell;
        }
    }
    EXPECT_EQ(cell, OptionsPanel::kCellCount);
}

}  // namespace
