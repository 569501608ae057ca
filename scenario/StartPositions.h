#pragma once
// Start cells and the neutral creatures, sites and treasures of generated maps. Their least form
// until the placement searches exist: a side keeps the start cell its scenario gave it, and a
// generated map gets no neutral population.

#include <cstdint>

// The side's start cell packed as (y << 16) | x.
uint32_t ChooseStartPosition(int16_t side, int16_t mode);
void PlaceRandomNeutrals();
