#include "scenario/GameRunState.h"

#include "engine/core/GameState.h"

int16_t gGameRunState = kGameRunPaused;
GAME_STATE(gGameRunState);

void SetGameRunState(int16_t state) { gGameRunState = state; }
