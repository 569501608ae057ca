/*
 * Packs the start of an attack into four 32-bit words, sends it, and replays it on each machine
 * that receives it. Encode and Decode mirror each other through PlaceBits and Bits, so a change to
 * one layout must be made in both. ApplyAttackStart rejects bad records before it looks anything
 * up, then splits by attacker: a building stores the shot and fires, while a unit takes the
 * action, its pending target, the sender's tile and the animation, in that order. Both paths start
 * from the same ShotOf action.
 */
#include "net/AttackStartMessage.h"

#include "engine/core/LittleEndian.h"
#include "map/Map.h"
#include "map/UnitSprite.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/ObjectCreation.h"
#include "net/UnitStepMessage.h"
#include "rules/SideRecord.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

namespace {

// Shifts the field down, then masks it. The count must stay below 32, since shifting a 32-bit one
// by 32 is undefined.
uint32_t Bits(uint32_t word, int first, int count) { return (word >> first) & ((1u << count) - 1u); }

// Masks before shifting, so an oversized value loses its high bits instead of spilling into the
// next field: 1030 in a 10-bit field would arrive as 6. Callers therefore have to clamp first.
uint32_t PlaceBits(uint32_t value, int first, int count) { return (value & ((1u << count) - 1u)) << first; }

// The roll travels in seven bits, so 101 to 127 can arrive and have to be refused by the handler.
constexpr int32_t kMaxRoll = 100;

// The blow a record carries, as towers and units alike play it; units add their own fields.
SpriteAction ShotOf(const AttackStartRecord& r) {
    SpriteAction shot;
    shot.kind = Unit::kSpriteActionAttack;
    // After Decode the value is at most 1023 and the target id at most 16383, so neither narrowing
    // to a signed 16-bit number can change it.
    shot.damage = static_cast<int16_t>(r.value);
    shot.attackStyle = r.attackStyle;
    shot.missileParameter = r.missileParameter;
    shot.extraValue = r.roll;
    shot.targetId = static_cast<int16_t>(r.targetId);
    shot.targetOwner = r.targetPlayer;
    // Both positions are tiles, not pixels: x and y hold the attacker's, pointX and pointY the
    // target's.
    shot.x = r.attackerTileX;
    shot.y = r.attackerTileY;
    shot.attackValue = r.sequence;
    shot.pointX = r.targetTileX;
    shot.pointY = r.targetTileY;
    return shot;
}

}  // namespace

void AttackStartRecord::Encode(uint8_t out[kAttackStartRecordSize]) const {
    // The widths 14, 14 and 4 fill the word. Attacker 5, target 3 and player 2 give 5 | 0xC000 |
    // 0x20000000 = 0x2000C005.
    const uint32_t a = PlaceBits(attackerId, 0, 14) | PlaceBits(targetId, 14, 14) | PlaceBits(attackerPlayer, 28, 4);
    const uint32_t b =
        PlaceBits(value, 0, 10) | PlaceBits(sequence, 10, 8) | PlaceBits(outcome, 18, 8) | PlaceBits(rate, 26, 6);
    const uint32_t c = PlaceBits(attackerTileX, 0, 8) | PlaceBits(attackerTileY, 8, 8) |
                       PlaceBits(targetTileX, 16, 8) | PlaceBits(targetTileY, 24, 8);
    const uint32_t d = PlaceBits(roll, 0, 7) | PlaceBits(missileParameter, 7, 6) | PlaceBits(facing, 13, 3) |
                       PlaceBits(grade, 16, 3) | PlaceBits(targetPlayer, 19, 3) | PlaceBits(attackStyle, 22, 4);
    StoreU32(out, a);
    StoreU32(out + 4, b);
    StoreU32(out + 8, c);
    StoreU32(out + 12, d);
}

AttackStartRecord AttackStartRecord::Decode(const uint8_t in[kAttackStartRecordSize]) {
    const uint32_t a = LoadU32(in);
    const uint32_t b = LoadU32(in + 4);
    const uint32_t c = LoadU32(in + 8);
    const uint32_t d = LoadU32(in + 12);
    AttackStartRecord r;
    r.attackerId = static_cast<uint16_t>(Bits(a, 0, 14));
    r.targetId = static_cast<uint16_t>(Bits(a, 14, 14));
    r.attackerPlayer = static_cast<uint8_t>(Bits(a, 28, 4));
    r.value = static_cast<uint16_t>(Bits(b, 0, 10));
    r.sequence = static_cast<uint8_t>(Bits(b, 10, 8));
    r.outcome = static_cast<uint8_t>(Bits(b, 18, 8));
    r.rate = static_cast<uint8_t>(Bits(b, 26, 6));
    r.attackerTileX = static_cast<uint8_t>(Bits(c, 0, 8));
    r.attackerTileY = static_cast<uint8_t>(Bits(c, 8, 8));
    r.targetTileX = static_cast<uint8_t>(Bits(c, 16, 8));
    r.targetTileY = static_cast<uint8_t>(Bits(c, 24, 8));
    r.roll = static_cast<uint8_t>(Bits(d, 0, 7));
    r.missileParameter = static_cast<uint8_t>(Bits(d, 7, 6));
    r.facing = static_cast<uint8_t>(Bits(d, 13, 3));
    r.grade = static_cast<uint8_t>(Bits(d, 16, 3));
    r.targetPlayer = static_cast<uint8_t>(Bits(d, 19, 3));
    r.attackStyle = static_cast<uint8_t>(Bits(d, 22, 4));
    return r;
}

void SendAttackStart(const AttackStartRecord& record) {
    SendToAll(record);
}

void ApplyAttackStart(GameMessage* message) {
    const AttackStartRecord r = AttackStartRecord::Decode(message->payload);
    // Tile fields are unsigned bytes, so only the upper bounds need a test. Without a map the
    // result is false and the message is dropped.
    const bool tilesOnMap = gMap != nullptr && r.attackerTileX < gMap->WidthInTiles() &&
                            r.attackerTileY < gMap->HeightInTiles() && r.targetTileX < gMap->WidthInTiles() &&
                            r.targetTileY < gMap->HeightInTiles();
    if (!IsValidSide(r.attackerPlayer) || !IsValidSide(r.targetPlayer) || r.roll > kMaxRoll || !tilesOnMap ||
        !ValidateObjectId(r.attackerId) || !ValidateObjectId(r.targetId)) {
        CountDroppedMessage();
        return;
    }
    GameObject* attacker = gObjects->FindById(r.attackerId, r.attackerPlayer);
    if (attacker == nullptr) {
        CountDroppedMessage();
        return;
    }
    if (Building* tower = ObjectCast<Building>(attacker)) {
        // A tower's shot: the record keeps the roll for the missile's miss on every machine.
        tower->StoreShotAction(ShotOf(r));
        tower->ShootAt(gObjects->FindById(r.targetId, r.targetPlayer));
        return;
    }
    Unit* unit = ObjectCast<Unit>(attacker);
    // An attacker that is neither building nor unit ends here without being counted as dropped.
    if (unit == nullptr) return;
    MapSprite* base = unit->GetSprite();
    // The kind test is what makes the static_cast below valid.
    if (base == nullptr || base->GetSpriteKind() != kSpriteKindUnit) return;
    auto* sprite = static_cast<UnitSprite*>(base);

    SpriteAction action = ShotOf(r);
    // ShotOf leaves these four fields alone, so a tower's shot goes without them.
    action.speed = r.rate;
    action.facing = r.facing;
    action.specialType = r.grade;
    action.specialValue = r.outcome;
    // The blow is played from slot 0 on every machine: it carries the damage and the roll.
    const bool local = IsObjectLocallyControlled(unit);
    // When the queue refuses the action, nothing else of the unit changes: no target, no move, no
    // animation.
    if (!local && !unit->QueueRemoteSpriteAction(action)) return;
    if (local) unit->SpriteActions()[0] = action;
    unit->Targeting().pendingTargetId = r.targetId;
    unit->Targeting().pendingTargetPlayer = r.targetPlayer;
    // The attacker is put on the cell the sender saw it on, but only where its footprint fits:
    // a unit moved onto another's cell would hold no cell at all.
    if ((sprite->GetTileColumn() != r.attackerTileX || sprite->GetTileRow() != r.attackerTileY) &&
        UnitFootprintFitsAt(*unit, r.attackerTileX, r.attackerTileY)) {
        // The old cells are given up while the sprite still stands on its old tile; only then does
        // it move.
        unit->ClearFootprint();
        sprite->SetTile(r.attackerTileX, r.attackerTileY);
    }
    sprite->StartAttackAnimation(r.facing, r.rate);
}
