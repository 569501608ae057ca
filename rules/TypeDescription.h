#pragma once
// Title and two description lines of any unit, building or power code, for tooltips and panels.

#include <cstdint>

// Empties the outputs that are given (not null), then fills them by the code's first letter: 'A'
// units, 'B' buildings, 'P' and 'R' powers; other codes leave them empty.
void DescribeByCode(uint32_t code, char* title, char* line1, char* line2);
