/*
 * Fills two static tables, one of label texts and one of positions, for the 23 cells of the
 * options panel, and hands out labels by cell number. InitLayout walks the cells once, taking each
 * label from a game text line or a fixed string and each position from the row and column tables,
 * then applies a few one-pixel corrections. Until it has run, CellLabel returns empty strings,
 * because the static storage starts zeroed.
 */
#include "gameui/OptionsPanel.h"

#include "engine/core/GameText.h"

#include <cstring>

namespace {

// A cell's label is game text line gameText, or the fixed text when gameText is negative.
struct CellLabelSource {
    int32_t gameText;
    const char* text;
};

// Indexed by cell number, so entries must stay in row order, five to a row except the last.
constexpr CellLabelSource kCellLabelSources[OptionsPanel::kCellCount] = {
    // Scroll speed.
    {1150, nullptr}, {1151, nullptr}, {1152, nullptr}, {1153, nullptr}, {1154, nullptr},
    // Sound effects volume, then music volume, with the same words.
    {1155, nullptr}, {1156, nullptr}, {1152, nullptr}, {1157, nullptr}, {1158, nullptr},
    {1155, nullptr}, {1156, nullptr}, {1152, nullptr}, {1157, nullptr}, {1158, nullptr},
    // Brightness levels.
    {-1, "1"}, {-1, "2"}, {-1, "3"}, {-1, "4"}, {-1, "5"},
    // Tooltip level.
    {1114, nullptr}, {1159, nullptr}, {1160, nullptr},
};

constexpr int32_t kCellColumnX[OptionsPanel::kCellsPerRow] = {10, 71, 132, 193, 254};
constexpr int32_t kCellRowY[OptionsPanel::kRowCount] = {60, 121, 180, 241, 303};
// Label points have their own tables because their distance from the cell corner varies: 29 or 30
// across, 0 to 2 down.
constexpr int32_t kLabelColumnX[OptionsPanel::kCellsPerRow] = {40, 100, 161, 222, 283};
constexpr int32_t kLabelRowY[OptionsPanel::kRowCount] = {60, 123, 181, 243, 304};

// Labels placed a pixel off their row.
struct LabelOffset {
    int32_t cell;
    int32_t labelY;
};
constexpr LabelOffset kLabelOffsets[] = {{2, 59}, {11, 180}, {17, 242}};

}  // namespace

char OptionsPanel::sCellLabels[kCellCount][kLabelLength + 1] = {};
OptionsCellPosition OptionsPanel::sCellPositions[kCellCount] = {};

void OptionsPanel::InitLayout() {
    for (int32_t cell = 0; cell < kCellCount; ++cell) {
        const CellLabelSource& source = kCellLabelSources[cell];
        char* label = sCellLabels[cell];
        if (source.gameText >= 0) {
            GetGameText(source.gameText, label, kLabelLength);
        } else {
            std::strncpy(label, source.text, kLabelLength);
            // strncpy writes no terminator when the text fills all kLabelLength characters.
            label[kLabelLength] = '\0';
        }

        // Cell 17 gives row 3, column 2: corner (132, 241), label (161, 243).
        const int32_t row = cell / kCellsPerRow;
        const int32_t column = cell % kCellsPerRow;
        sCellPositions[cell] = {kCellColumnX[column], kCellRowY[row], kLabelColumnX[column], kLabelRowY[row]};
    }
    // Must follow the loop, which would overwrite labelY; cell 17 ends at 242 instead of 243.
    for (const LabelOffset& offset : kLabelOffsets) sCellPositions[offset.cell].labelY = offset.labelY;
}

const char* OptionsPanel::CellLabel(int32_t cell) {
    if (cell < 0 || cell >= kCellCount) return gEmptyText;
    return sCellLabels[cell];
}

bool OptionsPanel::Open() { return false; }
