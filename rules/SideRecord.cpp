/*
 * Defines the zero-initialised side records and hands them to GAME_STATE.
 */
#include "rules/SideRecord.h"

#include "engine/core/GameState.h"

SideRecord gSides[kSideCount] = {};
GAME_STATE(gSides);
