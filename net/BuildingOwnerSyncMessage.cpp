#include "net/BuildingOwnerSyncMessage.h"

#include "engine/core/LittleEndian.h"
#include "net/GameMessageDispatch.h"
#include "platform/win/PlatformClock.h"

void BuildingOwnerSyncRecord::Encode(uint8_t out[kBuildingOwnerSyncRecordSize]) const {
    StoreI32(out, id);
    StoreI16(out + 4, newOwner);
    StoreI32(out + 6, time);
}

BuildingOwnerSyncRecord BuildingOwnerSyncRecord::Decode(const uint8_t in[kBuildingOwnerSyncRecordSize]) {
    return BuildingOwnerSyncRecord{LoadI32(in), LoadI16(in + 4), LoadI32(in + 6)};
}

void SendBuildingOwnerSync(int32_t buildingId, int16_t newOwner) {
    const BuildingOwnerSyncRecord record{buildingId, newOwner, static_cast<int32_t>(PlatformTimeMs())};
    uint8_t payload[kBuildingOwnerSyncRecordSize];
    record.Encode(payload);
    SendGameMessageToAll(kBuildingOwnerSyncMessage, payload, kBuildingOwnerSyncRecordSize, false);
}
