/*
 * Tells all machines to empty a unit's timed effects and show the revival effect on it. The
 * handler finds the unit by id and owner, clears the list and then spawns the effect.
 */
#include "net/ClearTimedEffectsMessage.h"

#include "engine/core/FourCharCode.h"
#include "map/SpawnEffect.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/ObjectCreation.h"
#include "rules/SideRecord.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

namespace {

constexpr uint32_t kRevivalEffect = MakeFourCharCode("EZ13");

}  // namespace

void SendClearTimedEffects(int16_t id, int16_t player) {
    // A player of -1 becomes 255 in the byte and is refused by the handler as no side.
    SendToAll(ClearTimedEffectsRecord{id, static_cast<uint8_t>(player)});
}

void ApplyClearTimedEffects(GameMessage* message) {
    const ClearTimedEffectsRecord record = ClearTimedEffectsRecord::Decode(message->payload);
    // The side and id are tested before the lookup; a failed test and a failed lookup both give
    // null and share one drop.
    Unit* unit = IsValidSide(record.player) && ValidateObjectId(record.id)
                     ? gObjects->FindUnit(record.id, record.player)
                     : nullptr;
    if (unit == nullptr) {
        CountDroppedMessage();
        return;
    }
    unit->TimedEffects().Clear();
    (void)SpawnEffectAtObject(unit, kRevivalEffect, false, true, 0, false, nullptr, false, false);
}
