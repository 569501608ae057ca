#pragma once
// The nine races' upgrade code lists, in the order of their upgrade picture strips.

#include "gameui/RaceCodeIndex.h"

#include <cstdint>
#include <span>

extern const std::span<const uint32_t> kRaceCodeLists[kRaceCodeListCount];
