/*
 * Sends and carries out unit removals. A record with the request bit is acted on by the host
 * alone, which either rebroadcasts it as a plain removal or kills the object through its hit
 * points. A record without that bit removes the unit on the machine that receives it.
 */
#include "net/RemoveUnitMessage.h"

#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/ObjectCreation.h"
#include "rules/SideRecord.h"
#include "world/Building.h"
#include "world/GameObject.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

namespace {

// The player replaces the low four bits of the flags: flags 0x40 with player 3 give 0x43.
RemoveUnitRecord MakeRecord(int16_t id, int16_t player, uint8_t flags) {
    return RemoveUnitRecord{id,
                            static_cast<uint8_t>((flags & ~kRemoveUnitPlayerMask) | (player & kRemoveUnitPlayerMask))};
}

}  // namespace

void SendRemoveUnit(int16_t id, int16_t player, uint8_t flags) { SendToAll(MakeRecord(id, player, flags)); }

void SendRemoveUnitToHost(int16_t id, int16_t player, uint8_t flags) { SendToHost(MakeRecord(id, player, flags)); }

void DestroyUnitOnHost(const RemoveUnitRecord& record) {
    GameObject* object = gObjects != nullptr ? gObjects->FindById(record.id, record.Player()) : nullptr;
    if (object == nullptr) return;
    const Unit* unit = ObjectCast<Unit>(object);
    if (unit == nullptr && ObjectCast<Building>(object) == nullptr) return;
    if (unit != nullptr && unit->IsHero()) return;
    if ((record.flags & kRemoveUnitBroadcast) != 0) {
        // The request bit must be cleared, or the broadcast would come back to the host as another
        // request. Flags 0x33 go out as 0x13, still for player 3.
        SendRemoveUnit(record.id, record.Player(), static_cast<uint8_t>(record.flags & ~kRemoveUnitRequest));
        return;
    }
    object->SetHitPoints(0, nullptr, 1);
}

void ApplyRemoveUnit(GameMessage* message) {
    const auto record = ReadRecord<RemoveUnitRecord>(message);
    if (!IsValidSide(record.Player()) || !ValidateObjectId(record.id)) {
        CountDroppedMessage();
        return;
    }
    // Requests branch off before the unit lookup below because they may also name a building.
    if ((record.flags & kRemoveUnitRequest) != 0) {
        if (IsHostMachine()) DestroyUnitOnHost(record);
        return;
    }
    Unit* unit = gObjects->FindUnit(record.id, record.Player());
    if (unit == nullptr) {
        CountDroppedMessage();
        return;
    }
    unit->RemoveFromPlay((record.flags & kRemoveUnitCreditKill) != 0);
}
