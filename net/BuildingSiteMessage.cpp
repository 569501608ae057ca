#include "net/BuildingSiteMessage.h"

#include "engine/core/LittleEndian.h"
#include "map/Map.h"
#include "net/GameMessageDispatch.h"
#include "rules/SideRecord.h"
#include "rules/TypeLookup.h"

void BuildingSiteRecord::Encode(uint8_t out[kBuildingSiteRecordSize]) const {
    StoreI16(out + 0, id);
    StoreU32(out + 2, code);
    for (int i = 0; i < 4; ++i) StoreI16(out + 6 + 2 * i, costs[i]);
    StoreI32(out + 14, buildTimeMs);
    const uint32_t packed = (static_cast<uint32_t>(player) & 7u) |
                            ((static_cast<uint32_t>(builderId) & kPackedUnitIdMask) << 16);
    StoreU32(out + 18, packed);
    out[22] = anchorX;
    out[23] = anchorY;
    out[24] = 0;
}

BuildingSiteRecord BuildingSiteRecord::Decode(const uint8_t in[kBuildingSiteRecordSize]) {
    BuildingSiteRecord record;
    record.id = LoadI16(in + 0);
    record.code = LoadU32(in + 2);
    for (int i = 0; i < 4; ++i) record.costs[i] = LoadI16(in + 6 + 2 * i);
    record.buildTimeMs = LoadI32(in + 14);
    const uint32_t packed = LoadU32(in + 18);
    record.player = static_cast<int16_t>(packed & 7u);
    record.builderId = static_cast<int16_t>((packed >> 16) & kPackedUnitIdMask);
    record.anchorX = in[22];
    record.anchorY = in[23];
    return record;
}

bool BuildingSiteRecord::IsValid() const {
    if (!IsValidSide(player) || FindBuildingType(code) == nullptr || buildTimeMs <= 0 || id < -1) return false;
    for (int16_t cost : costs) {
        if (cost < 0) return false;
    }
    if (gMap != nullptr && (anchorX >= gMap->WidthInTiles() || anchorY >= gMap->HeightInTiles())) return false;
    return true;
}

void SendBuildingSiteToHost(const BuildingSiteRecord& record) {
    uint8_t payload[kBuildingSiteRecordSize];
    record.Encode(payload);
    SendGameMessageToHost(kBuildingSiteMessage, payload, kBuildingSiteRecordSize, true);
}
