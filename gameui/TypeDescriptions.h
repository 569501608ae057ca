#pragma once
// Title and two description lines of a unit, building or power code, for tooltips, the production
// panel and the editor, written into the caller's buffers (kDescriptionBufferSize characters each;
// any may be null). Every given buffer is emptied first; false, buffers left empty, for a code
// without an entry.

#include <cstdint>

inline constexpr int kDescriptionBufferSize = 80;

bool DescribeUnitType(uint32_t code, char* title, char* line1, char* line2);
bool DescribeBuildingType(uint32_t code, char* title, char* line1, char* line2);
bool DescribePowerType(uint32_t code, char* title, char* line1, char* line2);

// The word of the local side's race that a description's third line fills in (empty for a race
// outside 0-8), and the game text line it comes from (-1 for none).
int32_t RaceWordLine(uint8_t word, int race);
