#pragma once
#include <cstdint>

// 0 no tooltips; 1 and 2 show more text. Set at start-up from the options.
extern int16_t gTooltipLevel;
