#include "scenario/GameWorldState.h"

uint8_t gInGame = 0;
uint8_t gComputerPlayer[kSideCount] = {};

uint8_t IsInGame() { return gInGame == 1 ? 1 : 0; }

uint8_t gLoadingSavedGame = 0;

bool IsLoadingSavedGame() { return gLoadingSavedGame != 0; }

uint8_t gFreeSpellsCheat = 0;
uint8_t gInvulnerableCheat = 0;
uint8_t gCheatsUsed = 0;
int16_t gFogSetting = 0;
uint8_t gShroudSetting = 0;
