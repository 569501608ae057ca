/*
 * Defines the name table, zero-filled and marked with GAME_STATE.
 */
#include "net/PlayerNames.h"

#include "engine/core/GameState.h"

char gPlayerNames[kPlayerCount][kPlayerNameSize] = {};
GAME_STATE(gPlayerNames);
