#include "ai/world/AiRoster.h"

AiRoster* gAiRoster = nullptr;
