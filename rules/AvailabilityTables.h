#pragma once
// The buildings and units the advisor tracks for each race, and the building that makes each
// unit or research code.

#include "rules/SideRecord.h"

#include <array>
#include <cstdint>

inline constexpr int kTrackedBuildingSlots = 21;
inline constexpr int kTrackedUnitSlots = 12;
// Ends a tracked list shorter than its slots.
inline constexpr uint32_t kEndOfTrackedList = 0xFFFFFFFFu;
inline constexpr int kProducedCodeCount = 172;

struct TrackedLists {
    std::array<uint32_t, kTrackedBuildingSlots> buildings;
    std::array<uint32_t, kTrackedUnitSlots> units;
};

struct ProducerEntry {
    uint32_t code;
    uint32_t building;
};

extern const std::array<TrackedLists, kRaceCount> kTrackedLists;
extern const std::array<ProducerEntry, kProducedCodeCount> kProducerEntries;
