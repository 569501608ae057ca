#include "world/QuestSlot.h"

#include <cstring>

QuestSlot gQuestSlots[kSideCount] = {};

void QuestSlot::Clear() { std::memset(this, 0, sizeof *this); }

void ClearQuestSlots() {
    for (QuestSlot& slot : gQuestSlots) slot.Clear();
}

QuestSlot* QuestSlotOf(int player) { return IsValidSide(player) ? &gQuestSlots[player] : nullptr; }
