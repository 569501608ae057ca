#pragma once
// The formation table: for each of the eight shapes and each group size 1-32, the cell offsets
// (dx, dy) of slots 0 ... n-1 round the target cell, in the frame of facing 4 (down: the front of
// the group is toward +y, slot 0 goes furthest back). Stored as 8 blocks of 32 rows of 32 pairs;
// the row of size n is row 32 - n of its shape's block, and the pairs past slot n-1 are (0, 0).
// The rows come from one rule per shape, built when the program is compiled.

#include <cstdint>

inline constexpr int32_t kFormationShapeCount = 8;
inline constexpr int32_t kFormationMaxSize = 32;

// The shapes, by their formation number.
inline constexpr int32_t kFormationBlock = 0;
inline constexpr int32_t kFormationRing = 1;
inline constexpr int32_t kFormationWedge = 2;
inline constexpr int32_t kFormationWideBlock = 3;
inline constexpr int32_t kFormationDoubleLine = 4;
inline constexpr int32_t kFormationColumn = 5;
inline constexpr int32_t kFormationLine = 6;
inline constexpr int32_t kFormationDoubleColumn = 7;

struct FormationOffset {
    int16_t dx = 0;
    int16_t dy = 0;
};

using FormationRow = FormationOffset[kFormationMaxSize];
using FormationBlock = FormationRow[kFormationMaxSize];

struct FormationTable {
    FormationBlock blocks[kFormationShapeCount];
};

// The whole table in its stored order.
extern const FormationTable gFormationTable;

// The row of group size 1-32 of the shape 0-7; null outside those ranges.
const FormationOffset* GetFormationRow(int32_t shape, int32_t size);
// The offset of one slot; (0, 0) for a shape, size or slot outside the table.
FormationOffset GetFormationOffset(int32_t shape, int32_t size, int32_t slot);
