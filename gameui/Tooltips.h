#pragma once
// The tooltip texts of the control panel's buttons and boxes, and the box they are laid out in.
// Every text is a game text line; the tooltip level decides how much of it is shown.

#include "gameui/ControlPanel.h"

#include <cstdint>

// Each fills the text and returns true when there is something to show.
bool GetPanelItemTooltip(int16_t icon, TooltipText& text, bool longForm);
bool GetHeroBoxTooltip(int16_t part, int16_t item, TooltipText& text);
bool GetSelectionTooltip(int16_t slot, int16_t item, TooltipText& text);
bool GetHoverBoxTooltip(TooltipText& text);
bool GetPinnedBoxTooltip(TooltipText& text);

// Sizes and places the box for the text under the pointer on the graphics device's screen;
// false when there is nothing to show or no device.
bool LayoutTooltip(TooltipText& text, int32_t pointerX, int32_t pointerY);
// The same on a screen of the given size.
bool LayoutTooltipOnScreen(TooltipText& text, int32_t pointerX, int32_t pointerY, int32_t screenWidth,
                           int32_t screenHeight);

// How a command button's tooltip is made (TooltipTables.cpp).
enum class TooltipCost : uint8_t {
    kNone,
    kFixed,       // the entry's amounts as they are
    kMorph,       // the morph's price for the side, times the selection count
};

struct IconTooltip {
    int16_t icon;
    int16_t title;      // game text line, -1 none
    int16_t line1;      // -1 none
    int16_t line2;      // shown in the long form only; -1 none
    TooltipCost cost;
    int16_t amounts[5]; // resources 0-3 and mana, for a fixed cost
    const char* newCode;   // a morph's new and old unit codes
    const char* oldCode;
};

// The entry of an icon, null for one without a tooltip.
const IconTooltip* FindIconTooltip(int16_t icon);
// All entries, ascending by icon.
const IconTooltip* IconTooltips(int32_t* count);

// The spell mastery of the side's hero, as the hero box shows it: 1 Spell Mastery, 2 Spell Grandmastery
// (the side's hero holds skill 37 or 38), else 0.
int32_t SpellMasteryLevel(int16_t side);
