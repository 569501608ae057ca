#include "scenario/ScriptedSequence.h"

NisPlayer* gNisPlayer = nullptr;
GameObject* gTalkingObject = nullptr;
uint8_t gNisTickActive = 0;

uint8_t IsNisFinished() { return (!gNisPlayer || gNisPlayer->IsFinished()) ? 1 : 0; }

void SetNisTickActive(uint8_t active) { gNisTickActive = active; }

void TickScheduledGameEnd() {}
