#pragma once
// A template's slot record (the ".wrm" entry beside a template scenario): the grid positions its
// random blocks fill, the border positions whose edges are fixed, and how both turn with the map.

#include <cstddef>
#include <cstdint>

inline constexpr int kTemplateSlotCount = 100;
inline constexpr size_t kTemplateSlotsSize = 1402;

struct GridSlot {
    int16_t column = 0;
    int16_t row = 0;
};

struct TemplateSlots {
    GridSlot fill[kTemplateSlotCount];
    GridSlot border[kTemplateSlotCount];
    uint8_t borderEdges[kTemplateSlotCount][4] = {};   // top, right, bottom, left: 0 or 1
    uint8_t borderInUse[kTemplateSlotCount] = {};
    uint8_t fillInUse[kTemplateSlotCount] = {};
};

// False when fewer than 1402 bytes are given.
bool DecodeTemplateSlots(const uint8_t* bytes, size_t size, TemplateSlots& out);
// One quarter turn in a Q x Q grid: (column, row) becomes (Q - 1 - row, column) for every slot in
// use, and a border slot's edge flags (f0, f1, f2, f3) become (f3, f0, f1, f2).
void TurnTemplateSlots(TemplateSlots& slots, int32_t gridSize);
// The fill slots in use, first, in order of row and then column; the slots not in use follow.
void SortFillSlots(TemplateSlots& slots);
// Whether every slot in use lies inside the Q x Q grid.
bool TemplateSlotsInGrid(const TemplateSlots& slots, int32_t gridSize);

// The turned and sorted record of the last template map.
extern TemplateSlots gTemplateSlotsInUse;
