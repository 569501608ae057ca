#include "gameui/TypeDescriptions.h"

// The description texts come with the in-game interface; until then the buffers stay as given.
void DescribeUnitType(uint32_t, char*, char*, char*) {}
void DescribeBuildingType(uint32_t, char*, char*, char*) {}
void DescribePowerType(uint32_t, char*, char*, char*) {}
