#pragma once
// Title and two description lines of a unit, building or power code, for tooltips and the
// control panel, written into the caller's buffers.

#include <cstdint>

void DescribeUnitType(uint32_t code, char* title, char* line1, char* line2);
void DescribeBuildingType(uint32_t code, char* title, char* line1, char* line2);
void DescribePowerType(uint32_t code, char* title, char* line1, char* line2);
