#include "gameui/Tooltips.h"

bool GetPanelItemTooltip(int16_t, TooltipText&, bool) { return false; }
bool GetHeroBoxTooltip(int16_t, int16_t, TooltipText&) { return false; }
bool GetSelectionTooltip(int16_t, int16_t, TooltipText&) { return false; }
bool GetHoverBoxTooltip(TooltipText&) { return false; }
bool GetPinnedBoxTooltip(TooltipText&) { return false; }
bool LayoutTooltip(TooltipText&, int32_t, int32_t) { return false; }
