#pragma once
// How the current game world was built and who runs each side. Only what the rules read so far;
// the session code sets them when it builds a world.

#include "rules/SideRecord.h"

#include <cstdint>

// 1 while the world has been built for play, 0 when it was built for the scenario editor.
extern uint8_t gInGame;
// Per side, 1 when the computer runs it.
extern uint8_t gComputerPlayer[kSideCount];

uint8_t IsInGame();

// 1 while a saved game is being read: objects built then are registered by the loader once all
// exist, not by their constructors.
extern uint8_t gLoadingSavedGame;
bool IsLoadingSavedGame();

// Set from the chat line: spells cost nothing and every school counts 20 points of skill more.
extern uint8_t gFreeSpellsCheat;
// Set from the chat line: the local player's units keep their hit points whatever hits them.
extern uint8_t gInvulnerableCheat;
// --- chat words (map/WorldEffects.cpp) ---
// Set when a chat word took effect in this game.
extern uint8_t gCheatsUsed;

// The game set-up's fog and shroud, copied from the set-up screen's settings when a game starts:
// fog 0 none, 1 fog of war, 2 fog of war with line of sight; shroud 0 off, 1 on.
extern int16_t gFogSetting;
extern uint8_t gShroudSetting;
// Byte 6 of the same settings: special sites and quests are on.
extern uint8_t gQuestSetting;
