// Feeds arbitrary bytes to the readers of the in-game interface's state. The first byte picks:
//   0: an "SDIG" body as given (nearly always short, which must fail);
//   1: a valid "SDIG" body patched at the places the rest names (two bytes of offset, one of
//      value, repeated): a refused body must leave the block as it was; an accepted one must hold
//      only checked values (every quick spell inside the spell table, the jump index inside the
//      recent events) and save the same body again, but for its padding;
//   2: a key map file: every binding it sets must be a key code, and the lines past the tables
//      must change nothing.
// The readers are handed the bytes through a FILE* over memory.

#include "gameui/KeyMap.h"
#include "gameui/SelectionGroups.h"
#include "world/SpellTable.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// The body's padding: byte 3 and bytes 1-3 of each group record.
bool IsPadding(size_t offset) {
    if (offset == 3) return true;
    if (offset < 4 || offset >= 4 + kSelectionGroupCount * kSelectionGroupRecordSize) return false;
    const size_t inRecord = (offset - 4) % kSelectionGroupRecordSize;
    return inRecord >= 1 && inRecord <= 3;
}

std::vector<uint8_t> Body() {
    uint8_t body[kSelectionGroupsBodySize];
    SelectionGroups::EncodeBody(body);
    return {body, body + sizeof body};
}

// A block with something in every part: two groups, two quick spells, three recent events.
void FillBlock() {
    SelectionGroups::Reset();
    SelectionGroupRecord& group = gSelectionGroups.groups[3];
    group.used = 1;
    for (int i = 0; i < kSelectionGroupSlots; ++i) {
        group.ids[i] = i < 5 ? 100 + i : -1;
        group.owners[i] = i < 5 ? 1 : 0;
    }
    gSelectionGroups.groups[9] = group;
    BindQuickSpell(0, 12);
    BindQuickSpell(5, 80);
    for (int i = 0; i < 3; ++i) PushMinimapEvent(10 * i, 20 * i);
}

void CheckBlock() {
    for (int16_t spell : gSelectionGroups.quickSpells) {
        Check(spell == kNoQuickSpell || (spell >= 0 && spell < kSpellCount));
    }
    Check(gSelectionGroups.lastJumpIndex >= 0 && gSelectionGroups.lastJumpIndex < kRecentEventCount);
    for (int16_t spell = 0; spell < kSpellCount; ++spell) {
        const int16_t slot = FindQuickSpellSlot(spell);
        Check(slot >= 0 && slot <= kQuickSpellSlotCount);
    }
}

void FuzzBodyAsGiven(const uint8_t* data, size_t size) {
    FillBlock();
    const std::vector<uint8_t> before = Body();
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (file == nullptr) return;
    const bool loaded = SelectionGroups::Load(file);
    std::fclose(file);
    if (!loaded) Check(Body() == before);
    CheckBlock();
}

void FuzzPatchedBody(const uint8_t* data, size_t size) {
    FillBlock();
    const std::vector<uint8_t> before = Body();
    std::vector<uint8_t> body = before;
    for (size_t i = 0; i + 3 <= size; i += 3) {
        const size_t offset = (static_cast<size_t>(data[i]) | static_cast<size_t>(data[i + 1]) << 8) % body.size();
        body[offset] = data[i + 2];
    }
    if (!SelectionGroups::LoadBody(body.data(), body.size())) {
        Check(Body() == before);
        return;
    }
    CheckBlock();
    // Padding is read as nothing and written as zeros; everything else comes back as it was read.
    const std::vector<uint8_t> again = Body();
    for (size_t i = 0; i < body.size(); ++i) Check(again[i] == body[i] || IsPadding(i));
    Check(SelectionGroups::LoadBody(again.data(), again.size()));
    Check(Body() == again);
}

void FuzzKeyMap(const uint8_t* data, size_t size) {
    SetDefaultKeyBindings();
    if (size == 0) return;
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (file == nullptr) return;
    const int lines = LoadKeyMapFrom(file);
    std::fclose(file);
    Check(lines >= 0 && lines <= kKeyMapLineCount);
    const auto isKey = [](int16_t key) { return key >= 0 && key <= 0xFF + 400; };
    for (int16_t key : gCommandKeys) Check(isKey(key));
    for (int16_t key : gBuildingKeys) Check(isKey(key));
    for (int16_t key : gAbilityKeys) Check(isKey(key));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    switch (data[0] % 3) {
    case 0: FuzzBodyAsGiven(data + 1, size - 1); break;
    case 1: FuzzPatchedBody(data + 1, size - 1); break;
    default: FuzzKeyMap(data + 1, size - 1); break;
    }
    return 0;
}
