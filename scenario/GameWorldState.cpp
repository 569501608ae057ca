/*
 * Holds how the world was built, who runs each side, and the set-up and cheat flags, all starting
 * at zero.
 */
#include "scenario/GameWorldState.h"

#include "engine/core/GameState.h"

uint8_t gInGame = 0;
GAME_STATE(gInGame);
uint8_t gComputerPlayer[kSideCount] = {};
GAME_STATE(gComputerPlayer);

// Only the exact value 1 counts as built for play; anything else reads as 0.
uint8_t IsInGame() { return gInGame == 1 ? 1 : 0; }

uint8_t gLoadingSavedGame = 0;
GAME_STATE(gLoadingSavedGame);

bool IsLoadingSavedGame() { return gLoadingSavedGame != 0; }

uint8_t gFreeSpellsCheat = 0;
GAME_STATE(gFreeSpellsCheat);
uint8_t gInvulnerableCheat = 0;
GAME_STATE(gInvulnerableCheat);
uint8_t gCheatsUsed = 0;
GAME_STATE(gCheatsUsed);
int16_t gFogSetting = 0;
GAME_STATE(gFogSetting);
uint8_t gShroudSetting = 0;
GAME_STATE(gShroudSetting);
uint8_t gQuestSetting = 0;
GAME_STATE(gQuestSetting);
