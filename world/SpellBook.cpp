#include "world/SpellBook.h"

ItemRecord SpellBook::sChosenItem{};
bool SpellBook::sHasChosenItem = false;

void SpellBook::SetChosenItem(const ItemRecord& item) {
    sChosenItem = item;
    sHasChosenItem = true;
}

void SpellBook::ClearChosenItem() { sHasChosenItem = false; }

bool SpellBook::GetChosenItem(ItemRecord& out) {
    if (!sHasChosenItem) return false;
    out = sChosenItem;
    return true;
}
