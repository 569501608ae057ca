#pragma once
// The fixed data of the technology tree: the code of every fixed slot and, per race, the codes of
// the race's tree with their requirements and research priorities.

#include "rules/TechTree.h"

#include <array>
#include <cstdint>

inline constexpr int kFixedTechSlotCount = 284;
inline constexpr uint8_t kDefaultResearchPriority = 50;

struct TechTreeItem {
    uint32_t code;
    uint32_t requirements[kTechRequirementSlots];   // 0 past the item's own codes
    uint8_t priority;
};

struct TechRaceItems {
    const TechTreeItem* items;
    int count;
};

// Slots 0-283; the slots after them are free.
extern const std::array<uint32_t, kFixedTechSlotCount> kTechSlotCodes;
// By race 0-8, in the order the build writes them.
extern const std::array<TechRaceItems, kRaceCount> kTechRaceItems;
