#pragma once
// The tooltip texts of the control panel's buttons and boxes, and the box they are laid out in.
// Their first form gives no text, so no box is shown.

#include "gameui/ControlPanel.h"

#include <cstdint>

// Each fills the text and returns true when there is something to show.
bool GetPanelItemTooltip(int16_t icon, TooltipText& text, bool longForm);
bool GetHeroBoxTooltip(int16_t part, int16_t item, TooltipText& text);
bool GetSelectionTooltip(int16_t slot, int16_t item, TooltipText& text);
bool GetHoverBoxTooltip(TooltipText& text);
bool GetPinnedBoxTooltip(TooltipText& text);
// Sizes and places the box for the text under the pointer; false when there is nothing to show.
bool LayoutTooltip(TooltipText& text, int32_t pointerX, int32_t pointerY);
