#include "ai/world/AiRoster.h"

#include "engine/core/GameState.h"

AiRoster* gAiRoster = nullptr;
GAME_STATE(gAiRoster);
