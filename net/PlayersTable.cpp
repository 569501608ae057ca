/*
 * Defines the option bytes and net slots, marked with GAME_STATE.
 */
#include "net/PlayersTable.h"

#include "engine/core/GameState.h"

uint8_t gGameOptions[kGameOptionBytes] = {};
GAME_STATE(gGameOptions);
int32_t gPlayerNetSlot[kPlayerNetSlotCount] = {};
GAME_STATE(gPlayerNetSlot);
