#include "net/UnitAtBuildingMessage.h"

#include "engine/core/LittleEndian.h"
#include "net/GameMessageDispatch.h"
#include "rules/SideRecord.h"

namespace {

constexpr uint32_t kIdMask = 0x3FFF;
constexpr uint32_t kPlayerMask = 0xF;

}  // namespace

void UnitAtBuildingRecord::Encode(uint8_t out[kUnitAtBuildingRecordSize]) const {
    const uint32_t packed = (static_cast<uint32_t>(unitId) & kIdMask) |
                            ((static_cast<uint32_t>(player) & kPlayerMask) << 14) |
                            ((static_cast<uint32_t>(buildingId) & kIdMask) << 18);
    StoreU32(out, packed);
}

UnitAtBuildingRecord UnitAtBuildingRecord::Decode(const uint8_t in[kUnitAtBuildingRecordSize]) {
    const uint32_t packed = LoadU32(in);
    UnitAtBuildingRecord record;
    record.unitId = static_cast<int16_t>(packed & kIdMask);
    record.player = static_cast<int16_t>((packed >> 14) & kPlayerMask);
    record.buildingId = static_cast<int16_t>((packed >> 18) & kIdMask);
    return record;
}

bool UnitAtBuildingRecord::IsValid() const { return IsValidSide(player); }

void SendWorkCrewJoin(const UnitAtBuildingRecord& record) {
    uint8_t payload[kUnitAtBuildingRecordSize];
    record.Encode(payload);
    SendGameMessageToAll(kWorkCrewMessage, payload, kUnitAtBuildingRecordSize, false);
}

void SendGarrisonEnter(const UnitAtBuildingRecord& record) {
    uint8_t payload[kUnitAtBuildingRecordSize];
    record.Encode(payload);
    SendGameMessageToAll(kGarrisonMessage, payload, kUnitAtBuildingRecordSize, false);
}
