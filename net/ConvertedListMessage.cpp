/*
 * Turns a report of converted buildings into one owner sync per building, sent by the host alone.
 * The report changes no owner itself.
 */
#include "net/ConvertedListMessage.h"

#include "net/BuildingOwnerSyncMessage.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/ObjectCreation.h"
#include "rules/SideRecord.h"
#include "world/ObjectManager.h"

void SendConvertedBuilding(int16_t newOwner, int16_t buildingId) {
    ConvertedListRecord record;
    record.newOwner = static_cast<uint8_t>(newOwner);
    record.count = 1;
    record.ids[0] = buildingId;
    SendToAll(record);
}

void ApplyConvertedList(GameMessage* message) {
    if (!IsHostMachine()) return;
    const ConvertedListRecord record = ConvertedListRecord::Decode(message->payload);
    // The count is checked before the loop because it bounds the reads from ids, which has room
    // for eight.
    if (!IsValidSide(record.newOwner) || record.count < 1 || record.count > kConvertedListCapacity) {
        CountDroppedMessage();
        return;
    }
    for (int i = 0; i < record.count; ++i) {
        // A bad id costs only its own entry; the rest of the list still goes through.
        if (!ValidateObjectId(record.ids[i])) continue;
        if (gObjects->FindBuilding(record.ids[i]) == nullptr) continue;
        SendBuildingOwnerSync(record.ids[i], record.newOwner);
    }
}
