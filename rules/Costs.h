#pragma once
// The price and time of a unit, building or research code for one side: list prices scaled by a
// percentage from the side's hero (or its computer-player setting), fixed prices for six
// summoned types, and the reductions of hero skills, research and effects.

#include "rules/ResearchCost.h"

#include <cstdint>

// The builder code of a building that no unit builds.
inline constexpr uint32_t kNoBuilder = 0xFFFFFFFFu;

// The attribute that scales a computer side's prices, by its computer-player setting 0-5;
// settings outside that range take the nearest one.
int16_t ComputerCostAttribute(int16_t setting);

// Fills out for a unit ('A'), building ('B') or research ('P', 'R') code. False, out untouched,
// for a unit or building code without a type; true without touching out for any other letter.
[[nodiscard]] bool GetCostForSide(uint32_t code, uint32_t builderCode, int16_t side, ResearchCost& out);
