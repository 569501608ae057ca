#pragma once
// The random map generator, with dice of its own so every machine builds the same map. Its least
// form until the generator exists leaves the freshly built map as it is.

#include <cstdint>

void GenerateRandomMap(int32_t playerCount, int32_t terrain, int32_t size, int32_t templateChoice, int32_t density,
                       int32_t option, int32_t editor);
