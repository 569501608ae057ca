#pragma once
// The list price and duration of every research code.

#include "rules/SideRecord.h"

#include <cstdint>

// Also the result of GetCostForSide.
struct ResearchCost {
    int16_t costs[kResourceCount];   // resources 0-3
    int32_t time;                    // in the unit of the type records' build times
};

// Fills out from the research table; any other code costs 100, 100, 0, 0 with time 60. In the
// tutorial PTRA costs 100 of each resource.
void GetResearchCost(uint32_t code, ResearchCost& out);
