#pragma once
// What the world reads of the spell book panel: the item a player chose for an item-making spell.
// The panel itself lives with the screens; it leaves its choice here for the cast to take.

#include "heroes/data/ItemRecord.h"

class SpellBook {
public:
    // The panel's choice, kept until the next choice or ClearChosenItem.
    static void SetChosenItem(const ItemRecord& item);
    static void ClearChosenItem();
    // False while nothing is chosen.
    [[nodiscard]] static bool GetChosenItem(ItemRecord& out);

private:
    static ItemRecord sChosenItem;
    static bool sHasChosenItem;
};
