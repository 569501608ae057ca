#include "world/UnitHoldTable.h"

namespace {

UnitHoldSlot gUnitHolds[kUnitHoldSlots];

}  // namespace

void UnitHoldTable::Clear() {
    for (UnitHoldSlot& slot : gUnitHolds) slot.inUse = 0;
}

bool UnitHoldTable::Store(const UnitHoldSlot& record) {
    for (UnitHoldSlot& slot : gUnitHolds) {
        if (slot.inUse != 0) continue;
        slot = record;
        slot.inUse = 1;
        return true;
    }
    return false;
}

const UnitHoldSlot& UnitHoldTable::Slot(int index) { return gUnitHolds[index]; }
