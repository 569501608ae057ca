#pragma once
// The quest each player holds (gQuestSlots, players 0-6). The table lies in the block of globals
// a saved game stores raw, so a slot's 2072 bytes are a file layout.

#include "rules/SideRecord.h"
#include "world/QuestRecord.h"

#include <cstddef>
#include <cstdint>

inline constexpr int kQuestSlotSize = 2072;

#pragma pack(push, 1)
struct QuestSlot {
    uint8_t used;
    uint8_t pad1[3];
    int32_t deadline;           // game time by which the quest must be completed
    int16_t progress;           // events counted for the goal
    int16_t giverOwner;
    int32_t giverId;
    QuestRecord quest;
    uint8_t pad2070[2];

    // Whether the slot holds the quest of that giver.
    bool HoldsGiver(int16_t owner, int32_t id) const { return used != 0 && giverOwner == owner && giverId == id; }
    void Clear();
};
#pragma pack(pop)

static_assert(sizeof(QuestSlot) == kQuestSlotSize);
static_assert(offsetof(QuestSlot, deadline) == 4);
static_assert(offsetof(QuestSlot, progress) == 8);
static_assert(offsetof(QuestSlot, giverOwner) == 10);
static_assert(offsetof(QuestSlot, giverId) == 12);
static_assert(offsetof(QuestSlot, quest) == 16);

extern QuestSlot gQuestSlots[kSideCount];

// Empties every slot, for a new game.
void ClearQuestSlots();
// The player's slot, or null for a player outside 0-6.
QuestSlot* QuestSlotOf(int player);
