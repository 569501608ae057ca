/*
 * Constant tables indexed by starting level or by resource number.
 */
#include "rules/ResourcesTables.h"

constexpr std::array<StartingResourceRow, kStartingResourceLevels + 1> kStartingResources = {{
    {20, 20},
    {100, 100},
    {300, 300},
    {600, 600},
    {1000, 1000},
    {100, 50},
}};

// Resource 3 is visited before resource 2.
constexpr std::array<int, kResourceCount> kResourceVisitOrder = {0, 1, 3, 2};

constexpr std::array<int, kResourceCount> kResourceCounterOf = {0, 1, 3, 2};
