#include "rules/ResearchState.h"

int16_t gResearchCounts[kSideCount] = {};
uint32_t gResearchDone[kSideCount][kResearchDoneSlots] = {};
uint8_t gResearchFlags[kResearchFlagCount][kSideCount] = {};
