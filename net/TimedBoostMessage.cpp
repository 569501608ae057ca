#include "net/TimedBoostMessage.h"

#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "world/Unit.h"

void TimedBoostRecord::Encode(uint8_t out[kTimedBoostRecordSize]) const {
    units.Encode(out);
    out[kUnitListRecordSize] = level;
}

TimedBoostRecord TimedBoostRecord::Decode(const uint8_t in[kTimedBoostRecordSize]) {
    TimedBoostRecord record;
    record.units = UnitListRecord::Decode(in);
    record.level = in[kUnitListRecordSize];
    return record;
}

void SendTimedBoost(const TimedBoostRecord& record) {
    uint8_t payload[kTimedBoostRecordSize];
    record.Encode(payload);
    SendGameMessageToAll(kTimedBoostMessage, payload, kTimedBoostRecordSize, true);
}

void ApplyTimedBoostList(GameMessage* message) {
    const TimedBoostRecord record = TimedBoostRecord::Decode(message->payload);
    if (!record.units.IsWellFormed() || record.level > kHighestBoostLevel) {
        CountDroppedMessage();
        return;
    }
    for (int i = 0; i < record.units.count; ++i) {
        if (Unit* unit = record.units.FindUnit(i)) unit->StartTimedBoost(record.level);
    }
}
