#include "scenario/EventSystem.h"

#include "engine/core/GameState.h"

EventSystem* gEventSystem = nullptr;
GAME_STATE(gEventSystem);
