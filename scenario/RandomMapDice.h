#pragma once
// The random map generator's own dice and the settings of the map it makes. The dice have a state
// of their own so that every machine of a network game builds the same map and the same start
// cells from the seed the host sends, whatever the shared game dice have drawn meanwhile.

#include <cstdint>

// 16-bit state, 0 when the program starts; only SetMapRandomSeed sets it from outside.
extern uint16_t gMapRandomState;

void SetMapRandomSeed(uint16_t seed);
// state = state x 25173 + 13849 (mod 65536); returns the new state.
uint16_t NextMapRandom();
// The sum of count dice of the given sides, plus bonus; bonus alone when count <= 0. A die is
// sides x r / 65535 + 1, raised to 1 and then lowered to sides, so (1, 0, -1) gives -1. The first
// call of a run seeds the shared game dice from the calendar when the start has not seeded them.
int32_t RollMapDice(int32_t count, int32_t sides, int32_t bonus);

// The settings of the generated map, kept for the neutral placement after the generator ran.
extern int32_t gRandomMapSize;      // 64, 128, 192 or 256 cells
extern int32_t gRandomMapDensity;   // 4, 9, 16 or 24; the creature placement stores its count here
extern int32_t gRandomMapOption;    // the resource option handed to the neutral placement
extern int32_t gRandomMapTemplate;  // 0 the block method, else the template kind
extern uint8_t gRandomMapProgress;  // set while the generator's progress panel is up
// The progress panel's dialog: the generator opens it, the start placement closes it.
inline constexpr int32_t kRandomMapProgressDialog = 292;
