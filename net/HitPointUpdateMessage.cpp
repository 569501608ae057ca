/*
 * Sends and applies a unit's new hit points, packed with its owner into one 16-bit word. A
 * sequence number kept in the unit makes the newest update win, whatever order they arrive in.
 */
#include "net/HitPointUpdateMessage.h"

#include "engine/core/LittleEndian.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/ObjectCreation.h"
#include "rules/SideRecord.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

#include <algorithm>

void HitPointUpdateRecord::Encode(uint8_t out[kHitPointUpdateRecordSize]) const {
    StoreI16(out, id);
    const auto points = static_cast<uint16_t>(std::clamp<int16_t>(hitPoints, 0, kHitPointUpdateMaxHitPoints));
    // Points take the upper 12 bits and the player the lower 4: 100 points for player 2 give 100 x
    // 16 + 2 = 1602.
    StoreU16(out + 2, static_cast<uint16_t>(points << 4 | (static_cast<uint16_t>(player) & 0xF)));
    StoreI32(out + 4, sequence);
}

HitPointUpdateRecord HitPointUpdateRecord::Decode(const uint8_t in[kHitPointUpdateRecordSize]) {
    HitPointUpdateRecord record;
    record.id = LoadI16(in);
    const uint16_t word = LoadU16(in + 2);
    const int16_t low = static_cast<int16_t>(word & 0xF);
    // Restores the sign of the 4-bit player: -1 travels as 15 and returns as 15 - 16.
    record.player = static_cast<int16_t>(low >= 8 ? low - 16 : low);
    record.hitPoints = static_cast<int16_t>(word >> 4);
    record.sequence = LoadI32(in + 4);
    return record;
}

void SendHitPointUpdate(const HitPointUpdateRecord& record) {
    SendToAll(record);
}

void ApplyHitPointUpdate(GameMessage* message) {
    const HitPointUpdateRecord record = HitPointUpdateRecord::Decode(message->payload);
    // A heal never leaves a unit without hit points; 0 would be a corpse that cannot die.
    Unit* unit = IsValidSide(record.player) && record.hitPoints > 0 && ValidateObjectId(record.id)
                     ? gObjects->FindUnit(record.id, record.player)
                     : nullptr;
    if (unit == nullptr) {
        CountDroppedMessage();
        return;
    }
    // A late or repeated update is normal, so it is skipped without being counted as dropped.
    if (unit->GetState() == kObjectStateDead || record.sequence <= unit->GetHitPointSequence()) return;
    unit->SetHitPointsSequence(record.sequence);
    unit->SetHitPointsCapped(record.hitPoints);
}
