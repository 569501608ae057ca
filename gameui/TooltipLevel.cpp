#include "gameui/TooltipLevel.h"

int16_t gTooltipLevel = 2;
