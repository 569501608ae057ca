#pragma once
// The placement behind area 3 of the control panel, kept apart from the pixels: which cells of
// the group grid (8 x 4) or of a transport's cargo grid (4 x 2) each unit's icon takes, the
// health frame a unit icon shows, and how much of a progress circle stays covered.

#include <cstddef>
#include <cstdint>
#include <span>

class Unit;

inline constexpr int32_t kGroupGridColumns = 8;
inline constexpr int32_t kGroupGridRows = 4;
inline constexpr int32_t kGroupGridCells = kGroupGridColumns * kGroupGridRows;
inline constexpr int32_t kCargoGridColumns = 4;
inline constexpr int32_t kCargoGridRows = 2;
inline constexpr int32_t kCargoGridCells = kCargoGridColumns * kCargoGridRows;
// Both grids, and the garrison's 2 x 2 block, step 29 pixels a cell.
inline constexpr int32_t kIconCellPitch = 29;

// One unit's icon in a grid: its top-left cell and how many cells it spans.
struct IconPlacement {
    const Unit* unit = nullptr;
    int16_t cell = -1;
    int16_t columns = 1;
    int16_t rows = 1;
};

// The first position at or after from where a block of columns x rows cells lies wholly inside
// the grid and on free cells (taken holds gridColumns x gridRows flags); -1 when none does.
int32_t FindIconBlock(const bool* taken, int32_t gridColumns, int32_t gridRows, int32_t from, int32_t columns,
                      int32_t rows);

// The group grid in three passes over the units: size class 4 as a 2 x 2 block, size 2 as a
// vertical pair, below 2 one cell; other sizes are not shown. Each unit goes to the first place
// that fits from where the last one went. Returns how many were placed (at most out's size).
int32_t PlaceGroupIcons(std::span<const Unit* const> units, std::span<IconPlacement> out);
// The cargo grid: size 4 or more as two neighbouring cells of one row, then size 2, then below 2
// one cell each; size 3 is not shown.
int32_t PlaceCargoIcons(std::span<const Unit* const> units, std::span<IconPlacement> out);

// The unit's size class: the word that is also its share of a transport.
int16_t IconSizeClass(const Unit& unit);

// The source rectangle in image 102 of a unit icon's frame, by size class, health and rank.
struct IconFrame {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};
IconFrame UnitIconFrame(int16_t sizeClass, int32_t hitPoints, int32_t maxHitPoints, bool ranked);

// Rows of a progress circle's 32-row middle still covered at percent (0-32).
int32_t CoveredRows(int32_t percent);

// A game text line with its one number filled in: the first "%d" (or "%ld", "%i") takes the
// value, "%%" stands for '%', and every other '%' is copied as it is, so a line read from the
// text file never acts as a format. out is always terminated (size above 0).
void FormatTextWithNumber(const char* pattern, int64_t value, char* out, size_t size);
