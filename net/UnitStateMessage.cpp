/*
 * Packs a unit's stats, sprite code and position into a record for everyone, and turns a received
 * one into a creation record on the pending list. The handler itself builds no unit;
 * FlushPendingUnitCreations does that later.
 */
#include "net/UnitStateMessage.h"

#include "engine/core/GameClock.h"
#include "map/MapSprite.h"
#include "net/CreationQueue.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/ObjectQueryMessage.h"
#include "net/UnitCreationMessage.h"
#include "rules/SideRecord.h"
#include "rules/TypeLookup.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

void SendUnitState(const Unit& unit) {
    const MapSprite* sprite = unit.GetSprite();
    if (sprite == nullptr) return;
    UnitStateRecord record;
    record.id = unit.GetId();
    record.player = unit.GetOwner();
    record.code = sprite->GetCode();
    record.pixelX = sprite->pixelX;
    record.pixelY = sprite->pixelY;
    record.stats = unit.Stats();
    record.retinueIndex = unit.GetRetinueIndex();
    // Derived from the index, so entry 0 still gives a flag of 1; only -1 gives 0.
    record.retinueFlag = record.retinueIndex != -1 ? 1 : 0;
    record.stamp = gGameTimeMs;
    SendToAll(record);
}

void RestoreUnitFromHost(GameMessage* message) {
    const auto record = ReadRecord<UnitStateRecord>(message);
    if (record.id < 0 || record.id >= kObjectIdCount || !IsValidSide(record.player) ||
        !IsCreatableUnitCode(record.code) || !CreationPixelOnMap(record.pixelX, record.pixelY) ||
        !CreationHitPointsFit(record.stats) || record.retinueFlag > 1 || record.retinueIndex < -1) {
        CountDroppedMessage();
        return;
    }
    // Comes after the range checks, so a malformed record is counted as dropped, while a
    // well-formed one that is declined here is passed over uncounted.
    if (!TakesHostState(message, record.id, record.stamp)) return;
    UnitCreationRecord creation;
    creation.id = record.id;
    creation.player = record.player;
    creation.code = record.code;
    creation.pixelX = record.pixelX;
    creation.pixelY = record.pixelY;
    // The state record has no experience field, and 0 adds nothing on top of the stats taken over
    // below.
    creation.experience = 0;
    creation.stats = record.stats;
    // The owner is the record's: a converted unit's stats may still name the side it came from.
    creation.stats.side = record.player;
    creation.retinueFlag = record.retinueFlag;
    creation.retinueIndex = record.retinueIndex;
    // Queued directly under its existing id; going through SendCreateUnitMessage would send a new
    // creation to the other machines.
    QueueUnitCreation(creation);
}
