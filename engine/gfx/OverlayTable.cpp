/*
 * Owns the slot array; transition surfaces are released before delete[] because slots hold them as
 * raw pointers.
 */
#include "engine/gfx/OverlayTable.h"

#include "platform/display/DisplaySurface.h"

OverlayTable::OverlayTable() : mSlots(new Overlay[kSlotCount]) {}

OverlayTable::~OverlayTable() {
    for (int32_t n = 0; n < kSlotCount; ++n) {
        if (mSlots[n].transitionSurface) mSlots[n].transitionSurface->Release();
    }
    delete[] mSlots;
}
