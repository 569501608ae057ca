/*
 * Packs one walking step of a unit into five bytes and starts it on the machines that receive it.
 * A unit controlled here takes the step only if it is adjacent and the footprint fits. Any other
 * unit gets it through its queue of remote actions, which decides whether the sprite starts
 * walking at once.
 */
#include "net/UnitStepMessage.h"

#include "engine/core/LittleEndian.h"
#include "map/Map.h"
#include "map/UnitSprite.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/ObjectCreation.h"
#include "rules/SideRecord.h"
#include "rules/UnitType.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"
#include "world/Unit.h"

#include <algorithm>
#include <cstdlib>

// Tests each cell the footprint would cover with its anchor at x, y; one missing or occupied cell
// refuses the place. Without a path grid every place fits, and a unit without a type counts as a 1
// by 1 walker.
bool UnitFootprintFitsAt(const Unit& unit, int32_t x, int32_t y) {
    if (gPathGrid == nullptr) return true;
    const UnitType* type = unit.Type();
    const int32_t width = type != nullptr ? std::max<int32_t>(1, type->footprintWidth) : 1;
    const int32_t height = type != nullptr ? std::max<int32_t>(1, type->footprintHeight) : 1;
    const int32_t layer = PathGrid::SplitMovementKind(type != nullptr ? type->movementClass : kMoveWalk);
    // Centred on the anchor's column and hanging upward from its row, as the unit's footprint.
    const int32_t left = x - (width - 1) / 2;
    // At 10, 20 a 3 by 2 footprint covers columns 9 to 11 and rows 19 to 20. An even width leans
    // right: 2 covers columns 10 and 11.
    for (int32_t cy = y - height + 1; cy <= y; ++cy) {
        for (int32_t cx = left; cx < left + width; ++cx) {
            if (gPathGrid->CellAt(cx, cy, layer) == nullptr) return false;
            if (gPathGrid->IsCellOccupied(cx, cy, layer, true, true, &unit, nullptr)) return false;
        }
    }
    return true;
}

void UnitStepRecord::Encode(uint8_t out[kUnitStepRecordSize]) const {
    // The player takes the low three bits and the speed the upper five: player 2 at speed 5 gives
    // 2 + 40 = 42.
    out[0] = static_cast<uint8_t>((player & 7) | ((speed & 31) << 3));
    StoreI16(out + 1, id);
    out[3] = tileX;
    out[4] = tileY;
}

UnitStepRecord UnitStepRecord::Decode(const uint8_t in[kUnitStepRecordSize]) {
    UnitStepRecord record;
    record.player = static_cast<uint8_t>(in[0] & 7);
    // The shift alone leaves the five speed bits: 42 gives speed 5, and its low bits player 2.
    record.speed = static_cast<uint8_t>(in[0] >> 3);
    record.id = LoadI16(in + 1);
    record.tileX = in[3];
    record.tileY = in[4];
    return record;
}

UnitStepRecord MakeUnitStepRecord(int16_t player, int32_t speed, int32_t id, int32_t tileX, int32_t tileY) {
    UnitStepRecord record;
    record.player = static_cast<uint8_t>(player & 7);
    // Clamped, since Encode keeps only five bits and a larger speed would wrap to a low one.
    record.speed = static_cast<uint8_t>(std::clamp<int32_t>(speed, 0, kUnitStepMaxSpeed));
    record.id = static_cast<int16_t>(id & 0xFFFF);
    // One byte per coordinate, so tiles must lie within 0 to 255; 300 would travel as 44.
    record.tileX = static_cast<uint8_t>(tileX);
    record.tileY = static_cast<uint8_t>(tileY);
    return record;
}

void SendUnitStep(const UnitStepRecord& record) {
    SendToAll(record);
}

void ApplyUnitStep(GameMessage* message) {
    const UnitStepRecord record = UnitStepRecord::Decode(message->payload);
    // Three bits can hold 7, which is no side, so the player is tested before the lookup.
    Unit* unit = IsValidSide(record.player) && ValidateObjectId(record.id)
                     ? gObjects->FindUnit(record.id, record.player)
                     : nullptr;
    // The tiles are unsigned, so only the upper bounds need a test.
    const bool onMap = gMap != nullptr && record.tileX < gMap->WidthInTiles() && record.tileY < gMap->HeightInTiles();
    if (unit == nullptr || !onMap) {
        CountDroppedMessage();
        return;
    }
    MapSprite* base = unit->GetSprite();
    // The kind must be known before the static_cast below, which checks nothing itself.
    if (base == nullptr || base->GetSpriteKind() != kSpriteKindUnit) return;
    auto* sprite = static_cast<UnitSprite*>(base);
    if (IsObjectLocallyControlled(unit)) {
        // This machine walks the unit one free cell at a time; a step that is not one came from
        // elsewhere and would leave the unit holding no cell.
        const int32_t dx = std::abs(record.tileX - sprite->GetTileColumn());
        const int32_t dy = std::abs(record.tileY - sprite->GetTileRow());
        // The larger of the two distances allows diagonals: from 10, 10 a step to 11, 11 passes
        // and one to 12, 10 is dropped.
        if (std::max(dx, dy) > 1 || !UnitFootprintFitsAt(*unit, record.tileX, record.tileY)) {
            CountDroppedMessage();
            return;
        }
        // The record's speed is not used on this path; -1 is passed in its place.
        sprite->StartWalkStep(record.tileX, record.tileY, -1);
        unit->SetRemoteStepActive(false);
        return;
    }
    SpriteAction action;
    action.kind = Unit::kSpriteActionWalk;
    action.x = record.tileX;
    action.y = record.tileY;
    action.speed = record.speed;
    // The walk starts only when the queue call returns true; otherwise the sprite is left as it is
    // here.
    if (unit->QueueRemoteSpriteAction(action)) sprite->StartWalkStep(record.tileX, record.tileY, record.speed);
}
