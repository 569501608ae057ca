#pragma once
// Title and two description lines of any unit, building or power code, for tooltips and panels.

#include <cstdint>

// Empties the outputs that are given (not null), then fills them by the code's first letter: 'A'
// units, 'B' buildings, 'P' and 'R' powers. False, outputs empty, for other codes and for codes
// the table of their letter has no entry for.
bool DescribeByCode(uint32_t code, char* title, char* line1, char* line2);
