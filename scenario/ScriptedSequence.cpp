#include "scenario/ScriptedSequence.h"

NisPlayer* gNisPlayer = nullptr;
GameObject* gTalkingObject = nullptr;
