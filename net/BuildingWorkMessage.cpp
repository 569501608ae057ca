#include "net/BuildingWorkMessage.h"

#include "engine/core/LittleEndian.h"
#include "net/GameMessageDispatch.h"

void BuildingWorkRecord::Encode(uint8_t out[kBuildingWorkRecordSize]) const {
    StoreI32(out + 0, buildingId);
    StoreI16(out + 4, hitPoints);
    StoreI16(out + 6, spriteFrame);
    StoreI32(out + 8, remainingMs);
    StoreI32(out + 12, totalMs);
    out[16] = release;
    StoreI32(out + 17, senderClockMs);
    StoreI32(out + 21, workerId);
    out[25] = percent;
}

BuildingWorkRecord BuildingWorkRecord::Decode(const uint8_t in[kBuildingWorkRecordSize]) {
    BuildingWorkRecord record;
    record.buildingId = LoadI32(in + 0);
    record.hitPoints = LoadI16(in + 4);
    record.spriteFrame = LoadI16(in + 6);
    record.remainingMs = LoadI32(in + 8);
    record.totalMs = LoadI32(in + 12);
    record.release = in[16];
    record.senderClockMs = LoadI32(in + 17);
    record.workerId = LoadI32(in + 21);
    record.percent = in[25];
    return record;
}

bool BuildingWorkRecord::IsValid() const {
    if (release > 1 || hitPoints < 0 || spriteFrame < 0 || percent > 100 || totalMs <= 0) return false;
    // A release sent after the end time carries a negative remainder, which its handler ignores.
    return release == 1 || (remainingMs >= 0 && remainingMs <= totalMs);
}

void SendBuildingWork(const BuildingWorkRecord& record) {
    uint8_t payload[kBuildingWorkRecordSize];
    record.Encode(payload);
    SendGameMessageToAll(kBuildingWorkMessage, payload, kBuildingWorkRecordSize, true);
}
