#include "net/SpecialAnimationMessage.h"

#include "engine/core/LittleEndian.h"
#include "map/UnitSprite.h"
#include "net/GameMessageDispatch.h"
#include "net/ObjectCreation.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

void SpecialAnimationRecord::Encode(uint8_t out[kSpecialAnimationRecordSize]) const {
    StoreI16(out, id);
    out[2] = tileX;
    out[3] = tileY;
}

SpecialAnimationRecord SpecialAnimationRecord::Decode(const uint8_t in[kSpecialAnimationRecordSize]) {
    SpecialAnimationRecord record;
    record.id = LoadI16(in);
    record.tileX = in[2];
    record.tileY = in[3];
    return record;
}

void SendSpecialAnimation(const SpecialAnimationRecord& record) {
    uint8_t payload[kSpecialAnimationRecordSize];
    record.Encode(payload);
    SendGameMessageToAll(kSpecialAnimationMessage, payload, kSpecialAnimationRecordSize, false);
}

void ApplySpecialAnimation(GameMessage* message) {
    const SpecialAnimationRecord record = SpecialAnimationRecord::Decode(message->payload);
    GameObject* object = ValidateObjectId(record.id) ? gObjects->FindById(record.id) : nullptr;
    if (object == nullptr || object->GetKind() != kObjectKindUnit) {
        CountDroppedMessage();
        return;
    }
    auto* unit = static_cast<Unit*>(object);
    MapSprite* base = unit->GetSprite();
    if (base == nullptr || base->GetSpriteKind() != kSpriteKindUnit) return;
    auto* sprite = static_cast<UnitSprite*>(base);
    if (IsObjectLocallyControlled(unit)) {
        sprite->StartSpecialAnimation();
        return;
    }
    SpriteAction action;
    action.kind = Unit::kSpriteActionSpecial;
    action.x = record.tileX;
    action.y = record.tileY;
    if (unit->QueueRemoteSpriteAction(action)) sprite->StartSpecialAnimation();
}
