#pragma once
// The arc offsets of the text effects: for a text of length L (1 to 32) and a character position
// i, how many pixels the letter is lifted. Rows are stored one after another, the row for length
// L starting at entry (L - 1) x L / 2; every row starts and ends with 0 and rises to a flat top.

#include <cstdint>

inline constexpr int32_t kTextArcMaxLength = 32;
inline constexpr int32_t kTextArcEntries = kTextArcMaxLength * (kTextArcMaxLength + 1) / 2;

extern const int8_t kTextArcOffsets[kTextArcEntries];

// The offset of position i in a text of length L; 0 outside the table.
int32_t TextArcOffset(int32_t length, int32_t position);
// The same values doubled, for the deeper effect.
int32_t TextArcOffsetDoubled(int32_t length, int32_t position);
