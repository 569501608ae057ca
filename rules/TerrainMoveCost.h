#pragma once
// Movement cost per movement class (the row) and terrain class 0-12 of the map (the column). A
// cost above kMaxEnterableMoveCost means a unit of that class cannot enter the terrain.

#include <array>
#include <cstdint>

inline constexpr int kMovementClassCount = 4;
inline constexpr int kTerrainClassCount = 13;
inline constexpr int16_t kMaxEnterableMoveCost = 100;
inline constexpr int16_t kBlockedMoveCost = 1000;

extern const std::array<std::array<int16_t, kTerrainClassCount>, kMovementClassCount> gTerrainMoveCost;

// The table's cost; a movement or terrain class from outside the table (the movement class comes
// from a type record) cannot enter.
int16_t GetTerrainMoveCost(int movementClass, int terrainClass);
