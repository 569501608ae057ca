/*
 * Holds the chosen game mode, which starts as the main menu.
 */
#include "scenario/GameMode.h"

#include "engine/core/GameState.h"

int16_t gGameMode = kGameModeMainMenu;
PROGRAM_STATE(gGameMode);
