#pragma once
// The in-game options panel: five rows of cells for scroll speed, sound effects volume, music
// volume, brightness and the tooltip level. Holds the cell labels and positions that start-up
// fills; the panel's opening, input and drawing build on them.

#include <cstdint>
#include <span>

// Positions relative to the panel's corner: the cell's top-left corner and the point its label
// is centred on.
struct OptionsCellPosition {
    int32_t x;
    int32_t y;
    int32_t labelX;
    int32_t labelY;
};

class OptionsPanel {
public:
    static constexpr uint8_t kPanelKind = 8;
    static constexpr int32_t kWidth = 330;
    static constexpr int32_t kHeight = 370;

    // Cell i sits in row i / 5, column i % 5; the last row has three cells.
    static constexpr int32_t kCellCount = 23;
    static constexpr int32_t kCellsPerRow = 5;
    static constexpr int32_t kRowCount = 5;
    static constexpr int32_t kCellWidth = 58;
    static constexpr int32_t kCellHeight = 15;
    static constexpr int32_t kBrightnessRow = 3;
    // Labels are cut to this many characters.
    static constexpr int kLabelLength = 9;
    // Shown in every brightness cell when the display has no gamma control.
    static constexpr const char* kNoGammaLabel = "-";

    // Copies the cell labels from the game text (load it first) and the cell positions.
    static void InitLayout();

    // The label of a cell, empty for a cell number outside 0-22.
    static const char* CellLabel(int32_t cell);

    // Opens the panel over the map; its first form opens nothing and answers false.
    static bool Open();
    static std::span<const OptionsCellPosition, kCellCount> CellPositions() { return sCellPositions; }

private:
    // Shared by every instance: filled once, read by each opening of the panel.
    static char sCellLabels[kCellCount][kLabelLength + 1];
    static OptionsCellPosition sCellPositions[kCellCount];
};
