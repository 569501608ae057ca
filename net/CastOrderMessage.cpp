#include "net/CastOrderMessage.h"

#include "engine/core/LittleEndian.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "rules/SideRecord.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"
#include "world/Unit.h"

#include <cstring>

namespace {

// The largest map; a grid, when there is one, bounds the cell more tightly.
constexpr int32_t kLargestMapSide = 256;

bool CellOnMap(int16_t x, int16_t y) {
    const int32_t width = gPathGrid != nullptr ? gPathGrid->Width() : kLargestMapSide;
    const int32_t height = gPathGrid != nullptr ? gPathGrid->Height() : kLargestMapSide;
    return x >= 0 && y >= 0 && x < width && y < height;
}

}  // namespace

void CastOrderRecord::Encode(uint8_t out[kCastOrderRecordSize]) const {
    StoreI16(out + 0, spell);
    StoreI16(out + 2, player);
    StoreI32(out + 4, casterId);
    StoreI16(out + 8, level);
    StoreI16(out + 10, target.reserved0);
    StoreI16(out + 12, target.reserved1);
    StoreI16(out + 14, 0);
    StoreI32(out + 16, target.value);
    StoreI16(out + 20, target.x);
    StoreI16(out + 22, target.y);
    StoreI32(out + 24, target.second);
}

CastOrderRecord CastOrderRecord::Decode(const uint8_t in[kCastOrderRecordSize]) {
    CastOrderRecord record;
    record.spell = LoadI16(in + 0);
    record.player = LoadI16(in + 2);
    record.casterId = LoadI32(in + 4);
    record.level = LoadI16(in + 8);
    record.target.reserved0 = LoadI16(in + 10);
    record.target.reserved1 = LoadI16(in + 12);
    record.target.value = LoadI32(in + 16);
    record.target.x = LoadI16(in + 20);
    record.target.y = LoadI16(in + 22);
    record.target.second = LoadI32(in + 24);
    return record;
}

bool CastOrderRecord::IsWellFormed() const {
    if (spell < 0 || spell >= kSpellIdCount) return false;
    if (level < kCastLevelFailed || level > kCastLevelHighest) return false;
    if (!IsValidSide(player) || casterId < 0) return false;
    if (Spell::AimsAtCell(spell) && !CellOnMap(target.x, target.y)) return false;
    return Spell::HasChoiceInRange(spell, target);
}

void SendCastOrder(const CastOrderRecord& record) {
    uint8_t payload[kCastOrderRecordSize];
    record.Encode(payload);
    SendGameMessageToAll(kCastOrderMessage, payload, kCastOrderRecordSize, false);
}

void ApplyCastSpellOrder(GameMessage* message) {
    const CastOrderRecord record = CastOrderRecord::Decode(message->payload);
    if (gObjects == nullptr || !record.IsWellFormed()) {
        CountDroppedMessage();
        return;
    }
    GameObject* caster = gObjects->FindById(record.casterId, record.player);
    if (caster == nullptr || caster->GetKind() != kObjectKindUnit) {
        CountDroppedMessage();
        return;
    }
    uint8_t target[sizeof(CastTarget)];
    std::memcpy(target, &record.target, sizeof target);
    (void)static_cast<Unit*>(caster)->OrderCastSpell(record.spell, record.level, target);
}
