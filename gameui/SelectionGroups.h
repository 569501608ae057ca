#pragma once
// The player's ten numbered selection groups, the eight quick-spell slots (F1-F8), the recent
// events the space key jumps between, and the hero-circle flag: one block of interface state that
// a saved game stores as the chunk "SDIG". Groups hold objects by id and owner, so a member that
// died simply drops out when the group is recalled.

#include <cstddef>
#include <cstdint>
#include <cstdio>

inline constexpr int kSelectionGroupCount = 10;
inline constexpr int kSelectionGroupSlots = 32;
inline constexpr int kQuickSpellSlotCount = 8;
inline constexpr int kRecentEventCount = 8;
inline constexpr int16_t kNoQuickSpell = -1;
inline constexpr int32_t kSelectionGroupRecordSize = 196;
// "SDIG": the 8-byte head (its length counts the head) and the 2060-byte body.
inline constexpr size_t kSelectionGroupsBodySize = 2060;
inline constexpr uint32_t kSelectionGroupsChunkLength = static_cast<uint32_t>(kSelectionGroupsBodySize) + 8;
inline constexpr uint32_t kSelectionGroupsChunkTag = 0x47494453;   // "SDIG" as stored

struct SelectionGroupRecord {
    uint8_t used = 0;
    int32_t ids[kSelectionGroupSlots] = {};
    int16_t owners[kSelectionGroupSlots] = {};
};

struct SelectionGroupsBlock {
    uint8_t reserved0 = 0;
    uint8_t heroCircles = 0;
    uint8_t reserved2 = 0;
    SelectionGroupRecord groups[kSelectionGroupCount] = {};
    int16_t quickSpells[kQuickSpellSlotCount] = {kNoQuickSpell, kNoQuickSpell, kNoQuickSpell, kNoQuickSpell,
                                                 kNoQuickSpell, kNoQuickSpell, kNoQuickSpell, kNoQuickSpell};
    // The recent events: entry 0 the newest.
    uint8_t eventValid[kRecentEventCount] = {};
    int32_t eventX[kRecentEventCount] = {};
    int32_t eventY[kRecentEventCount] = {};
    // Platform time of the last jump, 0 none, and the entry it went to.
    uint32_t lastJumpTime = 0;
    int32_t lastJumpIndex = 0;
};

extern SelectionGroupsBlock gSelectionGroups;

class SelectionGroups {
public:
    // Stores the selection (at most its first 32 objects) when it is the local player's.
    static void Assign(int16_t group);
    // Selects the group's living members; false for an unused group or one whose members are all
    // gone (the group is then cleared).
    static bool Recall(int16_t group);
    // The selection is exactly the group's living members, so a second press may jump to it.
    static bool IsSelected(int16_t group);
    // The first used group holding the id, -1 for none.
    static int16_t FindGroupOf(int32_t id);
    // A unit changed its type and id: it keeps its place in every group.
    static void ReplaceUnit(int32_t oldId, int32_t newId);

    // A game starts: flags, groups, quick spells and recent events cleared.
    static void Reset();

    // The "SDIG" chunk: head and body.
    [[nodiscard]] static bool Save(FILE* file);
    static void EncodeBody(uint8_t (&body)[kSelectionGroupsBodySize]);
    // Reads the body after the head. A short read or a damaged body (a flag not 0 or 1, an id
    // outside the id table, an owner outside the sides, a spell number outside the spell table or
    // held by two slots, a recent event off the largest map, a jump index outside 0-7) fails the
    // load and leaves the block as it was.
    [[nodiscard]] static bool Load(FILE* file);
    [[nodiscard]] static bool LoadBody(const uint8_t* body, size_t size);
};

// Puts the spell into slot 0-7 of the block and of the current hero's copy, taking it off any
// other slot first. Slots and spells out of range change nothing.
void BindQuickSpell(int16_t slot, int16_t spell);
// 1-8 for the first slot holding the spell, 0 when none does.
int16_t FindQuickSpellSlot(int16_t spell);
// The start of play: the hero's stored quick spells bound again, slot by slot. A stored value
// that is no spell is cleared from the hero's copy rather than bound.
void BindStoredQuickSpells();

// A minimap alert at a map cell: the recent events move down by one and the cell becomes the
// newest; the jump state starts again.
void PushMinimapEvent(int32_t x, int32_t y);
