/*
 * Settles what an id stands for when machines disagree. A question goes to everyone, and the host
 * alone replies from its own id table: with a live object's full state, or with the id's state
 * when nothing live is registered. TakesHostState is the receiving side's gate for such full
 * states.
 */
#include "net/ObjectQueryMessage.h"

#include "engine/core/GameClock.h"
#include "net/BuildingStateMessage.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/ObjectStateMessage.h"
#include "net/UnitStateMessage.h"
#include "world/Building.h"
#include "world/GameObject.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

void SendObjectQuery(int32_t id) {
    ObjectQueryRecord record;
    record.id = id;
    SendToAll(record);
}

void AnswerObjectQuery(GameMessage* message) {
    const auto record = ReadRecord<ObjectQueryRecord>(message);
    if (record.id < 0 || record.id >= kObjectIdCount || record.marker != ObjectQueryRecord::kMarker) {
        CountDroppedMessage();
        return;
    }
    if (!IsHostMachine() || gObjects == nullptr) return;
    const ObjectIdEntry& entry = gObjects->IdEntry(record.id);
    // A registration time of 0 counts as unregistered. An object registered at 5000 and asked
    // about at 6500 is 1500 old and gets no answer; from 7000 on its state is sent.
    const uint32_t registered = gObjects->GetIdRegistrationTime(record.id);
    if (entry.inUse != 0 && registered != 0 && gObjects->GetIdTombstone(record.id) == -1) {
        GameObject* object = gObjects->FindById(record.id);
        if (object == nullptr) return;
        // Registration and now are both game time on this machine; the difference survives a wrap.
        if (static_cast<uint32_t>(gGameTimeMs) - registered < kCreationInFlightMs) return;
        if (const Unit* unit = ObjectCast<Unit>(object)) {
            SendUnitState(*unit);
        } else if (const Building* building = ObjectCast<Building>(object)) {
            SendBuildingState(*building);
        }
        return;
    }
    SendObjectState(record.id, -1);
}

bool TakesHostState(const GameMessage* message, int32_t id, int32_t stamp) {
    if (IsHostMachine()) return false;
    // The header's sender is compared as a player table index, not as a session id.
    if (gNetSession != nullptr && static_cast<int32_t>(message->header.sender) != gNetSession->GetHostIndex()) {
        CountDroppedMessage();
        return false;
    }
    if (gObjects == nullptr || gObjects->FindById(id) != nullptr) return false;
    const int32_t tombstone = gObjects->GetIdTombstone(id);
    // A removal here at 9000 refuses a state stamped 8500 and takes one stamped 9000.
    return tombstone == -1 || tombstone <= stamp;
}
