#pragma once
// Game message 254, a unit's full state: the host's answer to a question about an id whose creation
// a machine missed. The unit is made again from it, at the next flush of pending creations, on
// every machine that neither holds the id nor removed it after the stamp. The stamp is the host's
// game time when sent, the clock of the id table's tombstones and registrations.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"
#include "rules/UnitStats.h"

#include <cstdint>

class Unit;

inline constexpr uint16_t kUnitStateMessage = 254;
inline constexpr int kUnitStateRecordSize = 142;

struct UnitStateRecord {
    static constexpr uint16_t kType = kUnitStateMessage;
    static constexpr bool kUrgent = true;

    int32_t id = 0;
    int16_t player = 0;
    uint32_t code = 0;  // the sprite's
    int16_t pixelX = 0;
    int16_t pixelY = 0;
    UnitStats stats{};
    uint8_t retinueFlag = 0;
    int16_t retinueIndex = -1;
    int32_t stamp = 0;

    // The experience word at 16 travels as 0; the last byte is a zero pad.
    using R = UnitStateRecord;
    using Layout = RecordLayout<R, kUnitStateRecordSize, Field<&R::id, 0>, Field<&R::player, 4>, Reserved<6, 2>,
                                Field<&R::code, 8>, Field<&R::pixelX, 12>, Field<&R::pixelY, 14>, Reserved<16, 2>,
                                CodedField<&R::stats, 18, kUnitStatsSize, EncodeUnitStats, DecodeUnitStats>,
                                Field<&R::retinueFlag, 134>, Field<&R::retinueIndex, 135>, Field<&R::stamp, 137>,
                                Reserved<141, 1>>;
};

// Sends 254 for a unit to everyone, stamped with this machine's game time. Nothing for a unit
// without a sprite (it has no position to give).
void SendUnitState(const Unit& unit);
// Handler of 254. An id outside the table, a player outside 0-6, an unknown type, a pixel off the
// map, hit points outside 0 to the maximum, a retinue flag other than 0 or 1 or an index below -1
// is dropped and counted.
// The host, whose table the states come from, ignores it.
void RestoreUnitFromHost(GameMessage* message);
