#pragma once
// Fixed tables of resources and income.

#include <array>
#include <cstdint>

#include "rules/SideRecord.h"

// Starting amounts by starting-resource level 0-4; other levels take the last row.
struct StartingResourceRow {
    int16_t firstResource;
    int16_t otherResources;
};
inline constexpr int kStartingResourceLevels = 5;
extern const std::array<StartingResourceRow, kStartingResourceLevels + 1> kStartingResources;

// The order in which additions and spending visit the resources, and the order in which the
// statistics are fed.
extern const std::array<int, kResourceCount> kResourceVisitOrder;
// The game screen counter that shows each resource.
extern const std::array<int, kResourceCount> kResourceCounterOf;
