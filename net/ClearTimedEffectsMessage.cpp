#include "net/ClearTimedEffectsMessage.h"

#include "engine/core/FourCharCode.h"
#include "engine/core/LittleEndian.h"
#include "map/SpawnEffect.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/ObjectCreation.h"
#include "rules/SideRecord.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

namespace {

constexpr uint32_t kRevivalEffect = MakeFourCharCode("EZ13");

}  // namespace

void ClearTimedEffectsRecord::Encode(uint8_t out[kClearTimedEffectsRecordSize]) const {
    StoreI16(out, id);
    out[2] = player;
}

ClearTimedEffectsRecord ClearTimedEffectsRecord::Decode(const uint8_t in[kClearTimedEffectsRecordSize]) {
    ClearTimedEffectsRecord record;
    record.id = LoadI16(in);
    record.player = in[2];
    return record;
}

void SendClearTimedEffects(int16_t id, int16_t player) {
    const ClearTimedEffectsRecord record{id, static_cast<uint8_t>(player)};
    uint8_t payload[kClearTimedEffectsRecordSize];
    record.Encode(payload);
    SendGameMessageToAll(kClearTimedEffectsMessage, payload, kClearTimedEffectsRecordSize, false);
}

void ApplyClearTimedEffects(GameMessage* message) {
    const ClearTimedEffectsRecord record = ClearTimedEffectsRecord::Decode(message->payload);
    GameObject* object = IsValidSide(record.player) && ValidateObjectId(record.id)
                             ? gObjects->FindById(record.id, record.player)
                             : nullptr;
    if (object == nullptr || object->GetKind() != kObjectKindUnit) {
        CountDroppedMessage();
        return;
    }
    static_cast<Unit*>(object)->TimedEffects().Clear();
    (void)SpawnEffectAtObject(object, kRevivalEffect, false, true, 0, false, nullptr, false, false);
}
