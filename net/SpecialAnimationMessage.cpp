/*
 * Starts a unit's special animation on the receiving machine. The message's id is resolved to a
 * unit and its sprite; a locally controlled unit starts at once, while another starts only if its
 * sprite action could be queued.
 */
#include "net/SpecialAnimationMessage.h"

#include "map/UnitSprite.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/ObjectCreation.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

void ApplySpecialAnimation(GameMessage* message) {
    const auto record = ReadRecord<SpecialAnimationRecord>(message);
    Unit* unit = ValidateObjectId(record.id) ? gObjects->FindUnit(record.id) : nullptr;
    if (unit == nullptr) {
        CountDroppedMessage();
        return;
    }
    MapSprite* base = unit->GetSprite();
    // The kind must be known before the cast to UnitSprite below. A missing or different sprite
    // ends quietly and is not counted as a dropped message.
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
