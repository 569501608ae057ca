#pragma once
// Where an upgrade code stands in the local side's race list: the picture of the code in the
// race's upgrade picture strip.

#include <cstdint>
#include <span>

inline constexpr int kRaceCodeListCount = 9;

// The position of the code in the list of the local side's race; 0 when the code is not in it or
// the race is outside 0-8.
int16_t GetRaceCodeIndex(uint32_t code);
// The list of race 0-8 (empty for any other race).
std::span<const uint32_t> RaceCodeList(int race);
