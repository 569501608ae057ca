/*
 * Holds the lobby set-up flag behind its getter; the other functions have empty bodies or, for
 * SideChoosesStart, answer false for each side.
 */
#include "scenario/SessionServices.h"

#include "engine/core/GameState.h"

uint8_t gLobbySetupFlag = 0;
GAME_STATE(gLobbySetupFlag);

void CloseAndClearPlayers(NetSession&) {}
void MarkPlayerLoaded(int16_t) {}
void MarkPlayerSynchronized(int16_t) {}
void MarkPlayerFinished(int16_t) {}

void ClearItemSerials() {}
void SetDefaultSpritePalette(int32_t) {}
void ClearHeroItemSlots() {}
bool SideChoosesStart(int) { return false; }
uint8_t GetLobbySetupFlag() { return gLobbySetupFlag; }
