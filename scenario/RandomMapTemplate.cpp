/*
 * Unpacks a template's slot record into parallel arrays and then turns, orders or bounds-checks
 * them. Index i ties a border slot to its edge flags and in-use flag, while the fill slots have
 * their own flag, so the two sets are independent. Turning and checking pass over slots whose flag
 * is zero, so leftover values there neither move nor fail a check.
 */
#include "scenario/RandomMapTemplate.h"

#include "engine/core/GameState.h"
#include "engine/core/LittleEndian.h"

#include <algorithm>
#include <iterator>

TemplateSlots gTemplateSlotsInUse;
GAME_STATE(gTemplateSlotsInUse);

namespace {

constexpr size_t kBorderAt = 400;
constexpr size_t kEdgesAt = 800;
// The edge flags end just before byte 1200, so bytes 1200 and 1201 are not read.
constexpr size_t kBorderInUseAt = 1202;
constexpr size_t kFillInUseAt = 1302;

// In a grid of side 10, column 2, row 3 becomes column 6, row 2.
GridSlot Turned(GridSlot slot, int32_t gridSize) {
    return {static_cast<int16_t>(gridSize - 1 - slot.row), slot.column};
}

bool InGrid(GridSlot slot, int32_t gridSize) {
    return slot.column >= 0 && slot.row >= 0 && slot.column < gridSize && slot.row < gridSize;
}

}  // namespace

bool DecodeTemplateSlots(const uint8_t* bytes, size_t size, TemplateSlots& out) {
    // This one test covers each read below: the last byte used is 1302 + 99 = 1401.
    if (bytes == nullptr || size < kTemplateSlotsSize) return false;
    for (int i = 0; i < kTemplateSlotCount; ++i) {
        out.fill[i] = {LoadI16(bytes + 4 * i), LoadI16(bytes + 4 * i + 2)};
        out.border[i] = {LoadI16(bytes + kBorderAt + 4 * i), LoadI16(bytes + kBorderAt + 4 * i + 2)};
        for (int e = 0; e < 4; ++e) out.borderEdges[i][e] = bytes[kEdgesAt + 4 * i + e];
        out.borderInUse[i] = bytes[kBorderInUseAt + i];
        out.fillInUse[i] = bytes[kFillInUseAt + i];
    }
    return true;
}

void TurnTemplateSlots(TemplateSlots& slots, int32_t gridSize) {
    for (int i = 0; i < kTemplateSlotCount; ++i) {
        if (slots.borderInUse[i] != 0) {
            slots.border[i] = Turned(slots.border[i], gridSize);
            uint8_t* f = slots.borderEdges[i];
            // Built in a separate array because f is both source and target. A non-zero flag
            // becomes 1, so 0, 5, 0, 0 turns into 0, 0, 1, 0.
            const uint8_t turned[4] = {static_cast<uint8_t>(f[3] != 0), static_cast<uint8_t>(f[0] != 0),
                                       static_cast<uint8_t>(f[1] != 0), static_cast<uint8_t>(f[2] != 0)};
            std::copy(std::begin(turned), std::end(turned), f);
        }
        if (slots.fillInUse[i] != 0) slots.fill[i] = Turned(slots.fill[i], gridSize);
    }
}

void SortFillSlots(TemplateSlots& slots) {
    struct Entry {
        GridSlot slot;
        uint8_t inUse;
    };
    Entry entries[kTemplateSlotCount];
    for (int i = 0; i < kTemplateSlotCount; ++i) entries[i] = {slots.fill[i], slots.fillInUse[i]};
    std::stable_sort(std::begin(entries), std::end(entries), [](const Entry& a, const Entry& b) {
        if ((a.inUse != 0) != (b.inUse != 0)) return a.inUse != 0;
        // Unused entries compare as equal, so the stable sort keeps their former order.
        if (a.inUse == 0) return false;
        if (a.slot.row != b.slot.row) return a.slot.row < b.slot.row;
        return a.slot.column < b.slot.column;
    });
    for (int i = 0; i < kTemplateSlotCount; ++i) {
        slots.fill[i] = entries[i].slot;
        slots.fillInUse[i] = entries[i].inUse;
    }
}

bool TemplateSlotsInGrid(const TemplateSlots& slots, int32_t gridSize) {
    for (int i = 0; i < kTemplateSlotCount; ++i) {
        if (slots.fillInUse[i] != 0 && !InGrid(slots.fill[i], gridSize)) return false;
        if (slots.borderInUse[i] != 0 && !InGrid(slots.border[i], gridSize)) return false;
    }
    return true;
}
