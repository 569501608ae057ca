// Feeds arbitrary bytes as a template's ".wrm" slot record. The first byte picks the grid size
// (1-11) and the quarter turns (0-3). A record accepted as inside the grid must stay inside it
// through every turn and the sort, so the generator never indexes past its 11 x 11 grid.

#include "scenario/RandomMapBlocks.h"
#include "scenario/RandomMapTemplate.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int32_t grid = 1 + (data[0] & 0x0F) % kBlockGridMax;
    const int turns = (data[0] >> 4) & 3;
    TemplateSlots slots;
    if (!DecodeTemplateSlots(data + 1, size - 1, slots)) {
        if (size - 1 >= kTemplateSlotsSize) std::abort();
        return 0;
    }
    const bool inGrid = TemplateSlotsInGrid(slots, grid);
    for (int t = 0; t < turns; ++t) TurnTemplateSlots(slots, grid);
    if (TemplateSlotsInGrid(slots, grid) != inGrid) std::abort();
    SortFillSlots(slots);
    if (TemplateSlotsInGrid(slots, grid) != inGrid) std::abort();
    bool seenUnused = false;
    for (int i = 0; i < kTemplateSlotCount; ++i) {
        if (slots.fillInUse[i] == 0) seenUnused = true;
        else if (seenUnused) std::abort();   // the slots in use come first
        for (const uint8_t flag : slots.borderEdges[i]) {
            if (turns > 0 && slots.borderInUse[i] != 0 && flag > 1) std::abort();
        }
    }
    return 0;
}
