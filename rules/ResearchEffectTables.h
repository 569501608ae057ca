#pragma once
// The immediate effects of research codes on the unit upgrades and the rule flags.

#include "rules/ResearchState.h"

#include <array>
#include <cstdint>

struct ResearchUpgradeRow {
    const char* research;    // the research codes the row belongs to
    int16_t kind;            // UnitUpgradeKind
    uint8_t amount;
    const char* unitTypes;   // the unit codes raised; null: every type without mask bits 18 and 21
};

struct ResearchFlagRow {
    uint32_t research;
    int flag;                // ResearchFlag
};

inline constexpr int kResearchUpgradeRowCount = 38;

// A research with several rows applies them in this order.
extern const std::array<ResearchUpgradeRow, kResearchUpgradeRowCount> kResearchUpgradeRows;
extern const std::array<ResearchFlagRow, kResearchFlagCount> kResearchFlagRows;
