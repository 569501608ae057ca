#pragma once
#include <cstdint>

// 0 no tooltips; 1 titles and costs only; 2 everything. Set at start-up from the options and
// stepped by the tooltip key.
extern int16_t gTooltipLevel;

// A level outside 0-2 (an options file from elsewhere) turns tooltips off.
void SetTooltipLevel(int16_t level);
int16_t GetTooltipLevel();
