#pragma once
// Whether the game world is running: rules add, spend and deliver nothing while it is not.

#include <cstdint>

inline constexpr int16_t kGameRunPaused = 0;
inline constexpr int16_t kGameRunScriptedSequence = 1;
inline constexpr int16_t kGameRunRunning = 2;

extern int16_t gGameRunState;

void SetGameRunState(int16_t state);
