#include "gameui/TooltipLevel.h"

#include "engine/core/GameState.h"

int16_t gTooltipLevel = 2;
PROGRAM_STATE(gTooltipLevel);
