/*
 * Keeps the numbered selection groups, the quick spell slots and the recent map events in one
 * global block, gSelectionGroups, and saves and loads that block as a fixed-size body. A group
 * stores id and owner pairs instead of pointers, so members are looked up again in gObjects at
 * each use and may have vanished since. Quick spells are held twice, here and in gCurrentHero, and
 * BindQuickSpell writes both copies together. A loaded body is decoded and checked as a whole
 * before it replaces the live block.
 */
#include "gameui/SelectionGroups.h"

#include "engine/core/GameState.h"
#include "engine/core/LittleEndian.h"
#include "engine/core/RecordLayout.h"
#include "heroes/data/HeroRecord.h"
#include "net/PlayerState.h"
#include "rules/SideRecord.h"
#include "world/GameObject.h"
#include "world/ObjectManager.h"
#include "world/SpellTable.h"

#include <algorithm>
#include <iterator>

SelectionGroupsBlock gSelectionGroups;
GAME_STATE(gSelectionGroups);

namespace {

using GroupLayout = RecordLayout<SelectionGroupRecord, kSelectionGroupRecordSize, Field<&SelectionGroupRecord::used, 0>,
                                 Reserved<1, 3>, Field<&SelectionGroupRecord::ids, 4>,
                                 Field<&SelectionGroupRecord::owners, 132>>;

using BodyLayout = RecordLayout<
    SelectionGroupsBlock, static_cast<int>(kSelectionGroupsBodySize), Field<&SelectionGroupsBlock::reserved0, 0>,
    Field<&SelectionGroupsBlock::heroCircles, 1>, Field<&SelectionGroupsBlock::reserved2, 2>, Reserved<3, 1>,
    NestedField<&SelectionGroupsBlock::groups, 4, GroupLayout>, Field<&SelectionGroupsBlock::quickSpells, 1964>,
    Field<&SelectionGroupsBlock::eventValid, 1980>, Field<&SelectionGroupsBlock::eventX, 1988>,
    Field<&SelectionGroupsBlock::eventY, 2020>, Field<&SelectionGroupsBlock::lastJumpTime, 2052>,
    Field<&SelectionGroupsBlock::lastJumpIndex, 2056>>;

// Stored event cells run from 0 to 255 on both axes, whatever the size of the current map.
constexpr int32_t kLargestMapTiles = 256;
constexpr int32_t kNoMember = -1;

bool IsGroup(int16_t group) { return group >= 0 && group < kSelectionGroupCount; }
bool IsFlag(uint8_t value) { return value <= 1; }
bool IsSpell(int16_t spell) { return spell >= 0 && spell < kSpellCount; }
bool IsStoredCell(int32_t value) { return value >= 0 && value < kLargestMapTiles; }

bool IsLocalObject(const GameObject* object) { return object != nullptr && object->GetOwner() == gLocalPlayer; }

// Id and owner must match in the same slot, so a unit that has changed sides since Assign no
// longer counts as a member.
bool IsMember(const SelectionGroupRecord& record, const GameObject& object) {
    for (int i = 0; i < kSelectionGroupSlots; ++i) {
        if (record.ids[i] == object.GetId() && record.owners[i] == object.GetOwner()) return true;
    }
    return false;
}

// Ids and owners are checked even when the group is unused, so stale slots in a cleared group must
// still hold values in range.
bool IsValidGroup(const SelectionGroupRecord& record) {
    if (!IsFlag(record.used)) return false;
    for (int i = 0; i < kSelectionGroupSlots; ++i) {
        if (record.ids[i] == kNoMember) {
            // An empty slot keeps whatever owner its member had, but still a side.
            if (!IsValidSide(record.owners[i])) return false;
            continue;
        }
        if (record.ids[i] < 0 || record.ids[i] >= kObjectIdCount || !IsValidSide(record.owners[i])) return false;
    }
    return true;
}

// Each spell in at most one slot: the spell book and F1-F8 both take the first slot holding it.
bool AreValidQuickSpells(const int16_t (&slots)[kQuickSpellSlotCount]) {
    for (int i = 0; i < kQuickSpellSlotCount; ++i) {
        if (slots[i] == kNoQuickSpell) continue;
        if (!IsSpell(slots[i])) return false;
        // Comparing with earlier slots only still meets each pair once. Empty slots were skipped
        // above, so several of them do not count as duplicates.
        for (int j = 0; j < i; ++j) {
            if (slots[j] == slots[i]) return false;
        }
    }
    return true;
}

bool IsValidBlock(const SelectionGroupsBlock& block) {
    if (block.reserved0 != 0 || block.reserved2 != 0 || !IsFlag(block.heroCircles)) return false;
    for (const SelectionGroupRecord& record : block.groups) {
        if (!IsValidGroup(record)) return false;
    }
    if (!AreValidQuickSpells(block.quickSpells)) return false;
    for (int i = 0; i < kRecentEventCount; ++i) {
        if (!IsFlag(block.eventValid[i])) return false;
        // Coordinates matter only for an event marked valid, because Reset clears the marks and
        // leaves old coordinates behind.
        if (block.eventValid[i] != 0 && (!IsStoredCell(block.eventX[i]) || !IsStoredCell(block.eventY[i]))) {
            return false;
        }
    }
    return block.lastJumpIndex >= 0 && block.lastJumpIndex < kRecentEventCount;
}

}  // namespace

// Overwrites the group with the current selection. With nothing selected, or a first object that
// is not the local player's, the old group stays as it was. Objects beyond the last slot are left
// out.
void SelectionGroups::Assign(int16_t group) {
    if (!IsGroup(group) || gObjects == nullptr) return;
    GameObject* object = gObjects->GetFirstSelected();
    if (!IsLocalObject(object)) return;
    SelectionGroupRecord& record = gSelectionGroups.groups[group];
    record.used = 1;
    int slot = 0;
    for (; object != nullptr && slot < kSelectionGroupSlots; object = object->GetNextSelected(), ++slot) {
        record.ids[slot] = object->GetId();
        record.owners[slot] = object->GetOwner();
    }
    // Clears the tail, since members left from a larger earlier group would otherwise come back on
    // Recall.
    for (; slot < kSelectionGroupSlots; ++slot) {
        record.ids[slot] = kNoMember;
        record.owners[slot] = 0;
    }
}

// Selects the members that still exist and returns whether there were any. Ids no longer found are
// erased from the record as a side effect, but the holes are not closed up: with the member in
// slot 1 gone, slots 0 and 2 keep their places while found holds two objects.
bool SelectionGroups::Recall(int16_t group) {
    if (!IsGroup(group) || gObjects == nullptr) return false;
    SelectionGroupRecord& record = gSelectionGroups.groups[group];
    if (record.used == 0) return false;
    GameObject* found[kSelectionGroupSlots] = {};
    int count = 0;
    for (int i = 0; i < kSelectionGroupSlots; ++i) {
        if (record.ids[i] < 0) continue;
        GameObject* object = gObjects->FindById(record.ids[i], record.owners[i]);
        if (object == nullptr) {
            record.ids[i] = kNoMember;
            continue;
        }
        found[count++] = object;
    }
    // A group with no one left becomes unused. This comes before ClearSelection, so a failed
    // recall leaves the player's selection alone.
    if (count == 0) {
        record.used = 0;
        return false;
    }
    gObjects->ClearSelection();
    (void)found[0]->Select(true);
    for (int i = 1; i < count; ++i) (void)found[i]->ToggleSelect(false);
    return true;
}

// True when selection and group match in both directions: every selected object is a member, and
// every living member is selected. With members A, B and C where C has no hit points, selecting A
// and B is enough, while A alone is not. Unlike Recall, it leaves vanished ids in the record.
bool SelectionGroups::IsSelected(int16_t group) {
    if (!IsGroup(group) || gObjects == nullptr) return false;
    const SelectionGroupRecord& record = gSelectionGroups.groups[group];
    if (record.used == 0) return false;
    GameObject* first = gObjects->GetFirstSelected();
    if (!IsLocalObject(first)) return false;
    for (GameObject* object = first; object != nullptr; object = object->GetNextSelected()) {
        if (!IsMember(record, *object)) return false;
    }
    for (int i = 0; i < kSelectionGroupSlots; ++i) {
        if (record.ids[i] < 0) continue;
        const GameObject* member = gObjects->FindById(record.ids[i], record.owners[i]);
        if (member != nullptr && member->GetHitPoints() > 0 && !member->IsSelected()) return false;
    }
    return true;
}

// Matches by id alone, without the owner, and returns the lowest group when a unit is in several.
// Negative ids are refused because empty slots hold -1 and would match.
int16_t SelectionGroups::FindGroupOf(int32_t id) {
    if (id < 0) return -1;
    for (int16_t group = 0; group < kSelectionGroupCount; ++group) {
        const SelectionGroupRecord& record = gSelectionGroups.groups[group];
        if (record.used == 0) continue;
        if (std::find(std::begin(record.ids), std::end(record.ids), id) != std::end(record.ids)) return group;
    }
    return -1;
}

// Puts newId in the old unit's slot in every used group. The stored owner stays, so the new object
// is found only under that same owner.
void SelectionGroups::ReplaceUnit(int32_t oldId, int32_t newId) {
    if (oldId < 0) return;
    for (SelectionGroupRecord& record : gSelectionGroups.groups) {
        if (record.used == 0) continue;
        int32_t* slot = std::find(std::begin(record.ids), std::end(record.ids), oldId);
        if (slot != std::end(record.ids)) *slot = newId;
    }
}

void SelectionGroups::Reset() {
    gSelectionGroups.reserved0 = 0;
    gSelectionGroups.heroCircles = 0;
    gSelectionGroups.reserved2 = 0;
    // Clearing the mark is enough, as ids and owners are read for play only while used is set.
    for (SelectionGroupRecord& record : gSelectionGroups.groups) record.used = 0;
    std::fill(std::begin(gSelectionGroups.quickSpells), std::end(gSelectionGroups.quickSpells), kNoQuickSpell);
    std::fill(std::begin(gSelectionGroups.eventValid), std::end(gSelectionGroups.eventValid), uint8_t{0});
    gSelectionGroups.lastJumpTime = 0;
    gSelectionGroups.lastJumpIndex = 0;
}

void SelectionGroups::EncodeBody(uint8_t (&body)[kSelectionGroupsBodySize]) {
    BodyLayout::Encode(gSelectionGroups, body);
}

// Writes a four-byte tag, the chunk length and then the body. A false result can leave part of the
// chunk in the file.
bool SelectionGroups::Save(FILE* file) {
    if (file == nullptr) return false;
    uint8_t head[8] = {'S', 'D', 'I', 'G', 0, 0, 0, 0};
    StoreU32(head + 4, kSelectionGroupsChunkLength);
    uint8_t body[kSelectionGroupsBodySize];
    EncodeBody(body);
    if (std::fwrite(head, 1, sizeof head, file) != sizeof head) return false;
    return std::fwrite(body, 1, sizeof body, file) == sizeof body;
}

// Starts at the body, so the caller must already have read past the eight head bytes that Save
// writes.
bool SelectionGroups::Load(FILE* file) {
    if (file == nullptr) return false;
    uint8_t body[kSelectionGroupsBodySize];
    if (std::fread(body, 1, sizeof body, file) != sizeof body) return false;
    return LoadBody(body, sizeof body);
}

bool SelectionGroups::LoadBody(const uint8_t* body, size_t size) {
    if (body == nullptr || size != kSelectionGroupsBodySize) return false;
    // Decoding into a local block keeps the live state untouched when validation fails.
    SelectionGroupsBlock read;
    BodyLayout::Decode(body, read);
    if (!IsValidBlock(read)) return false;
    gSelectionGroups = read;
    return true;
}

// Moves a spell instead of copying it, which keeps the one-slot-per-spell rule that loading
// checks. Binding spell 5 to slot 0 while slot 2 holds it empties slot 2, and whatever slot 0 held
// is overwritten.
void BindQuickSpell(int16_t slot, int16_t spell) {
    if (slot < 0 || slot >= kQuickSpellSlotCount || !IsSpell(spell)) return;
    for (int i = 0; i < kQuickSpellSlotCount; ++i) {
        if (gSelectionGroups.quickSpells[i] == spell) gSelectionGroups.quickSpells[i] = kNoQuickSpell;
        if (gCurrentHero.quickSpells[i] == spell) gCurrentHero.quickSpells[i] = kNoQuickSpell;
    }
    gSelectionGroups.quickSpells[slot] = spell;
    gCurrentHero.quickSpells[slot] = spell;
}

// Returns the slot counted from 1, so slot 3 gives 4, and 0 means the spell has no slot.
int16_t FindQuickSpellSlot(int16_t spell) {
    if (!IsSpell(spell)) return 0;
    for (int16_t slot = 0; slot < kQuickSpellSlotCount; ++slot) {
        if (gSelectionGroups.quickSpells[slot] == spell) return static_cast<int16_t>(slot + 1);
    }
    return 0;
}

void BindStoredQuickSpells() {
    for (int16_t slot = 0; slot < kQuickSpellSlotCount; ++slot) {
        // Read afresh on each pass because BindQuickSpell edits this same array. If slots 1 and 4
        // both hold spell 7, binding slot 1 empties slot 4, so the first one wins.
        const int16_t spell = gCurrentHero.quickSpells[slot];
        if (spell == kNoQuickSpell) continue;
        // A hero file is outside data: a number outside the spell table would later index it.
        if (!IsSpell(spell)) {
            gCurrentHero.quickSpells[slot] = kNoQuickSpell;
            continue;
        }
        BindQuickSpell(slot, spell);
    }
}

// Puts the newest event at index 0 and drops the oldest. Both coordinates need to be 0 to 255, or
// IsValidBlock will refuse the saved block on load.
void PushMinimapEvent(int32_t x, int32_t y) {
    // Runs from the end down so that each entry is copied before it is overwritten; going upward
    // would spread entry 0 over the whole list.
    for (int i = kRecentEventCount - 1; i > 0; --i) {
        gSelectionGroups.eventValid[i] = gSelectionGroups.eventValid[i - 1];
        gSelectionGroups.eventX[i] = gSelectionGroups.eventX[i - 1];
        gSelectionGroups.eventY[i] = gSelectionGroups.eventY[i - 1];
    }
    gSelectionGroups.eventValid[0] = 1;
    gSelectionGroups.eventX[0] = x;
    gSelectionGroups.eventY[0] = y;
    // The indices have just shifted, so the jump position starts over at the newest event.
    gSelectionGroups.lastJumpTime = 0;
    gSelectionGroups.lastJumpIndex = 0;
}
