#pragma once
// The research price table, one entry per research code.

#include "rules/SideRecord.h"

#include <array>
#include <cstdint>

inline constexpr int kResearchCostEntryCount = 120;

struct ResearchCostEntry {
    uint32_t code;
    int16_t costs[kResourceCount];
    int32_t time;
};

extern const std::array<ResearchCostEntry, kResearchCostEntryCount> kResearchCostEntries;
