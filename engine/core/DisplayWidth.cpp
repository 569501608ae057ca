/*
 * Defines the display width as program state, which ResetGameState leaves alone.
 */
#include "engine/core/DisplayWidth.h"

#include "engine/core/GameState.h"

int32_t gDisplayWidth = 800;
PROGRAM_STATE(gDisplayWidth);
