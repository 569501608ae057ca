#pragma once
// Game message 310, a unit's walk step: 5 bytes {u8 bits 0-2 owner's player, bits 3-7 the step
// speed; i16 unit id; u8 tile x; u8 tile y}. The machine that runs the unit starts the step at
// once; the others replay it through the unit's two sprite-action slots. The facing is not sent:
// every machine takes it from the step's direction.

#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kUnitStepMessage = 310;
inline constexpr int kUnitStepRecordSize = 5;
// Five bits: a faster unit is sent as 31 (the walk step clamps at 30 anyway).
inline constexpr int32_t kUnitStepMaxSpeed = 31;

struct UnitStepRecord {
    static constexpr uint16_t kType = kUnitStepMessage;
    static constexpr bool kUrgent = false;
    static constexpr int kSize = kUnitStepRecordSize;

    uint8_t player = 0;   // 0-7 on the wire, 0-6 valid
    uint8_t speed = 0;    // 0-31
    int16_t id = 0;
    uint8_t tileX = 0;
    uint8_t tileY = 0;

    void Encode(uint8_t out[kUnitStepRecordSize]) const;
    static UnitStepRecord Decode(const uint8_t in[kUnitStepRecordSize]);
};

// The record of a step, the speed saturated into its five bits.
UnitStepRecord MakeUnitStepRecord(int16_t player, int32_t speed, int32_t id, int32_t tileX, int32_t tileY);
// Sends 310 to every player, not urgent.
void SendUnitStep(const UnitStepRecord& record);
// Handler of 310: a player above 6, an id that names no unit of that player, or a tile off the
// map drops the message; so does a step of a unit this machine runs that is not to a neighbour
// of its cell, or onto cells something else holds (this machine's own steps never are).
void ApplyUnitStep(GameMessage* message);

class Unit;
// The cells the unit's footprint would take with its anchor at (x, y) lie on the grid and
// nothing but the unit holds them. True without a grid.
bool UnitFootprintFitsAt(const Unit& unit, int32_t x, int32_t y);
