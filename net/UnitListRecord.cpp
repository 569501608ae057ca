/*
 * Fills, checks and resolves a fixed-size list of unit ids, each paired with its player by
 * position.
 */
#include "net/UnitListRecord.h"

#include "net/ObjectCreation.h"
#include "rules/SideRecord.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

bool UnitListRecord::Add(int16_t id, int32_t player) {
    if (count < 0 || count >= kUnitListCapacity) return false;
    ids[count] = id;
    players[count] = player;
    ++count;
    return true;
}

bool UnitListRecord::IsWellFormed() const {
    // A count of 32 is a full list and passes here, while Add refuses at 32 because its next write
    // would land past the arrays.
    if (count < 0 || count > kUnitListCapacity) return false;
    for (int i = 0; i < count; ++i) {
        if (!IsValidSide(players[i])) return false;
    }
    return true;
}

Unit* UnitListRecord::FindUnit(int i) const {
    if (i < 0 || i >= count || gObjects == nullptr || !ValidateObjectId(ids[i])) return nullptr;
    return gObjects->FindUnit(ids[i], players[i]);
}
