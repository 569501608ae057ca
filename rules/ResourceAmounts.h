#pragma once
// Four signed 16-bit resource amounts in resource order 0-3: what is added, spent, earned or allowed.

#include <cstdint>

#include "rules/SideRecord.h"

// Every side may hold this much of each resource whatever its objects grant.
inline constexpr int16_t kBaseResourceLimit = 1000;

struct ResourceAmounts {
    int16_t amounts[kResourceCount];
};
