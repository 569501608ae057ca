#pragma once
// The nearest free map cell for a new unit, wherever units are placed.

#include <cstdint>

// Clamps (x, y) to the path grid and asks the object manager for the nearest free passable cell
// for the movement class and footprint size. Stores the cell, or -1 and -1, and returns whether
// one was found; without a game world nothing is found.
[[nodiscard]] bool FindFreeCellNear(int32_t x, int32_t y, int32_t& outX, int32_t& outY, int32_t movementClass,
                                    int32_t size);
