#pragma once
// The 400 overlay slots of the device in one block, allocated once. A slot still in a transition
// when the table goes away gives its off-screen surface back.

#include "engine/gfx/Overlay.h"

#include <cstdint>

class OverlayTable {
public:
    static constexpr int32_t kSlotCount = 400;

    OverlayTable();
    ~OverlayTable();
    OverlayTable(const OverlayTable&) = delete;
    OverlayTable& operator=(const OverlayTable&) = delete;

    // n must lie in 0 to kSlotCount - 1.
    Overlay& operator[](int32_t n) { return mSlots[n]; }
    const Overlay& operator[](int32_t n) const { return mSlots[n]; }

private:
    Overlay* mSlots;
};
