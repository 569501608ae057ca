#include "net/PetrifyListMessage.h"

#include "engine/core/LittleEndian.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "rules/Resources.h"
#include "rules/SideRecord.h"
#include "world/Unit.h"

namespace {

constexpr int kRewardResource = 3;

}  // namespace

void PetrifyListRecord::Encode(uint8_t out[kPetrifyListRecordSize]) const {
    units.Encode(out);
    StoreI16(out + kUnitListRecordSize, attackerPlayer);
    StoreI16(out + kUnitListRecordSize + 2, attackerId);
    StoreI16(out + kUnitListRecordSize + 4, reward);
}

PetrifyListRecord PetrifyListRecord::Decode(const uint8_t in[kPetrifyListRecordSize]) {
    PetrifyListRecord record;
    record.units = UnitListRecord::Decode(in);
    record.attackerPlayer = LoadI16(in + kUnitListRecordSize);
    record.attackerId = LoadI16(in + kUnitListRecordSize + 2);
    record.reward = LoadI16(in + kUnitListRecordSize + 4);
    return record;
}

void SendPetrifyList(const PetrifyListRecord& record) {
    uint8_t payload[kPetrifyListRecordSize];
    record.Encode(payload);
    SendGameMessageToAll(kPetrifyListMessage, payload, kPetrifyListRecordSize, true);
}

void ApplyPetrifyList(GameMessage* message) {
    const PetrifyListRecord record = PetrifyListRecord::Decode(message->payload);
    if (!record.units.IsWellFormed() || !IsValidSide(record.attackerPlayer) || record.reward < 0) {
        CountDroppedMessage();
        return;
    }
    for (int i = 0; i < record.units.count; ++i) {
        if (Unit* unit = record.units.FindUnit(i)) unit->Petrify(record.attackerPlayer, record.attackerId);
    }
    if (record.reward != 0) {
        ResourceAmounts amounts{};
        amounts.amounts[kRewardResource] = record.reward;
        AddResources(record.attackerPlayer, amounts);
    }
}
