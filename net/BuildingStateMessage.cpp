/*
 * Sends a snapshot of a building and, on receipt, turns it into a creation record for the creation
 * queue instead of changing a building directly. The receiver checks the values first, then lets
 * TakesHostState judge the id and stamp, and queues the creation last.
 */
#include "net/BuildingStateMessage.h"

#include "engine/core/GameClock.h"
#include "map/MapSprite.h"
#include "net/BuildingCreationMessage.h"
#include "net/CreationQueue.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/ObjectQueryMessage.h"
#include "rules/SideRecord.h"
#include "rules/TypeLookup.h"
#include "world/Building.h"
#include "world/ObjectManager.h"

void SendBuildingState(const Building& building) {
    const MapSprite* sprite = building.GetSprite();
    // The type code, the position and the picture all come from the sprite, so without one there
    // is nothing to describe.
    if (sprite == nullptr) return;
    BuildingStateRecord record;
    record.id = building.GetId();
    record.player = building.GetOwner();
    record.code = sprite->GetCode();
    record.pixelX = sprite->pixelX;
    record.pixelY = sprite->pixelY;
    record.stats = building.Stats();
    // The record's state is the sprite's action number, not a state of the building's work.
    record.state = sprite->action;
    record.facing = sprite->facing;
    record.frame = sprite->frame;
    record.stamp = gGameTimeMs;
    SendToAll(record);
}

void RestoreBuildingFromHost(GameMessage* message) {
    const auto record = ReadRecord<BuildingStateRecord>(message);
    if (record.id < 0 || record.id >= kObjectIdCount || !IsValidSide(record.player) ||
        FindBuildingType(record.code) == nullptr || !CreationPixelOnMap(record.pixelX, record.pixelY) ||
        record.state < 0 || record.facing < 0 || record.frame < 0) {
        CountDroppedMessage();
        return;
    }
    // A refusal here is not counted as a dropped message, unlike the malformed values above.
    if (!TakesHostState(message, record.id, record.stamp)) return;
    BuildingCreationRecord creation;
    creation.id = record.id;
    creation.player = record.player;
    creation.code = record.code;
    creation.pixelX = record.pixelX;
    creation.pixelY = record.pixelY;
    // Copies the whole block, its side included, so it has to come before the side is set.
    creation.stats = record.stats;
    // A captured building's owner is the record's.
    creation.stats.side = record.player;
    creation.state = record.state;
    creation.facing = record.facing;
    creation.frame = record.frame;
    QueueBuildingCreation(creation);
}
