/*
 * Carries the end or capture of an object from one machine to the others, together with the
 * tombstone that marks its id. The receiver finds its own copy, kills or captures it, and then
 * takes over the sender's tombstone.
 */
#include "net/ObjectStateMessage.h"

#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "rules/SideRecord.h"
#include "world/Building.h"
#include "world/GameObject.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

namespace {

constexpr int16_t kCaptureByState = 0;

bool IsTableId(int32_t id) { return id >= 0 && id < kObjectIdCount; }

// An object that left the id table (its death seen here already) may still stand in a list.
GameObject* FindInPlayerLists(int32_t id) {
    for (int player = 0; player < kSideCount; ++player) {
        for (GameObject* object = gObjects->FirstObjectOf(player); object != nullptr;
             object = object->GetNextOfPlayer()) {
            if (object->GetId() == id) return object;
        }
    }
    return nullptr;
}

// The other object may be null, when none was named or it is not held here.
void KillOrCapture(GameObject* object, GameObject* other) {
    if (Unit* unit = ObjectCast<Unit>(object)) {
        unit->Die(other);
    } else if (Building* building = ObjectCast<Building>(object)) {
        building->Capture(kCaptureByState, other, 0);
    }
}

}  // namespace

void SendObjectState(int32_t id, int32_t otherId) {
    ObjectStateRecord record;
    record.id = id;
    record.tombstone = gObjects != nullptr ? gObjects->GetIdTombstone(id) : 1;
    // A receiver drops a second id outside the table, so one such as -5 travels as -1 and the
    // message still counts.
    record.otherId = IsTableId(otherId) ? static_cast<int16_t>(otherId) : int16_t{-1};
    SendToAll(record);
}

void ApplyObjectState(GameMessage* message) {
    const auto record = ReadRecord<ObjectStateRecord>(message);
    if (gObjects == nullptr || !IsTableId(record.id) || (record.otherId != -1 && !IsTableId(record.otherId))) {
        CountDroppedMessage();
        return;
    }
    GameObject* other = record.otherId >= 0 ? gObjects->FindById(record.otherId) : nullptr;
    GameObject* object = gObjects->FindById(record.id);
    if (object == nullptr) {
        // A tombstone here means the removal is already recorded: the object is not killed twice
        // and the local time stays.
        if (gObjects->GetIdTombstone(record.id) != -1) return;
        object = FindInPlayerLists(record.id);
    }
    if (object != nullptr) KillOrCapture(object, other);
    // Written last, so the sender's value stands whatever the death or capture recorded, and
    // written even when no object was found.
    gObjects->SetIdTombstone(record.id, record.tombstone);
}
