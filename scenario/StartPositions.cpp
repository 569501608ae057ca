#include "scenario/StartPositions.h"

#include "rules/SideRecord.h"

uint32_t ChooseStartPosition(int16_t side, int16_t) {
    if (!IsValidSide(side)) return 0;
    const SideRecord& record = gSides[side];
    return (static_cast<uint32_t>(static_cast<uint16_t>(record.startY)) << 16) |
           static_cast<uint16_t>(record.startX);
}

void PlaceRandomNeutrals() {}
