/*
 * Copies the fixed slot corners into the class's table, which holds zeros until InitLayout has
 * run.
 */
#include "gameui/ItemExchangePanel.h"

#include <algorithm>

namespace {

// The order is the slot numbering: entry 7, the first carried slot, lies at 199, 11.
constexpr ItemSlotPosition kSlotLayout[ItemExchangePanel::kSlotCount] = {
    // Equipment.
    {33, 8}, {11, 65}, {19, 149}, {145, 163}, {10, 208}, {146, 223}, {25, 268},
    // Carried.
    {199, 11}, {256, 11}, {199, 68}, {256, 68},
    // Ground.
    {205, 192}, {262, 192}, {205, 249}, {262, 249},
};

}  // namespace

ItemSlotPosition ItemExchangePanel::sSlotPositions[kSlotCount] = {};

void ItemExchangePanel::InitLayout() { std::copy(std::begin(kSlotLayout), std::end(kSlotLayout), sSlotPositions); }

MapPopup* CreateItemExchangePanel() { return nullptr; }
