/*
 * Clamps the tooltip level on reading as well as on setting, since the global can be written
 * directly.
 */
#include "gameui/TooltipLevel.h"

#include "engine/core/GameState.h"

int16_t gTooltipLevel = 2;
PROGRAM_STATE(gTooltipLevel);

void SetTooltipLevel(int16_t level) { gTooltipLevel = level >= 0 && level <= 2 ? level : int16_t{0}; }

int16_t GetTooltipLevel() { return gTooltipLevel >= 0 && gTooltipLevel <= 2 ? gTooltipLevel : int16_t{0}; }
