/*
 * Keeps one quest slot per side, empties slots by zeroing their bytes, and range-checks a player
 * before indexing.
 */
#include "world/QuestSlot.h"

#include "engine/core/GameState.h"

#include <cstring>

QuestSlot gQuestSlots[kSideCount] = {};
GAME_STATE(gQuestSlots);

void QuestSlot::Clear() { std::memset(this, 0, sizeof *this); }

void ClearQuestSlots() {
    for (QuestSlot& slot : gQuestSlots) slot.Clear();
}

QuestSlot* QuestSlotOf(int player) { return IsValidSide(player) ? &gQuestSlots[player] : nullptr; }
