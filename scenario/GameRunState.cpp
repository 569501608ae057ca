#include "scenario/GameRunState.h"

int16_t gGameRunState = kGameRunPaused;

void SetGameRunState(int16_t state) { gGameRunState = state; }
