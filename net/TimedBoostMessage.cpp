/*
 * Checks the whole record before touching a unit, so a bad list or level starts no boost at all,
 * not even on some units.
 */
#include "net/TimedBoostMessage.h"

#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "world/Unit.h"

void ApplyTimedBoost(GameMessage* message) {
    const auto record = ReadRecord<TimedBoostRecord>(message);
    if (!record.units.IsWellFormed() || record.level > kHighestBoostLevel) {
        CountDroppedMessage();
        return;
    }
    for (int i = 0; i < record.units.count; ++i) {
        if (Unit* unit = record.units.FindUnit(i)) unit->StartTimedBoost(record.level);
    }
}
