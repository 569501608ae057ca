/*
 * Holds the shared pointers and tick flag of a scripted sequence; with no player set, the sequence
 * counts as finished.
 */
#include "scenario/ScriptedSequence.h"

#include "engine/core/GameState.h"

NisPlayer* gNisPlayer = nullptr;
GAME_STATE(gNisPlayer);
GameObject* gTalkingObject = nullptr;
GAME_STATE(gTalkingObject);
uint8_t gNisTickActive = 0;
GAME_STATE(gNisTickActive);

uint8_t IsNisFinished() { return (!gNisPlayer || gNisPlayer->IsFinished()) ? 1 : 0; }

void SetNisTickActive(uint8_t active) { gNisTickActive = active; }

void StopNisSound() {}
