#pragma once
// Game message 250, a unit appears near a cell (merge, training, summons, illusions), urgent. A
// record without an id (-1) goes to the host alone (SendToHost), which gives it an id and the free cell it found and
// sends it to everyone; every machine then creates the unit from the record with the id.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kUnitSpawnMessage = 250;
inline constexpr int kUnitSpawnRecordSize = 57;
inline constexpr int kUnitSpawnNameSize = 24;

struct UnitSpawnRecord {
    static constexpr uint16_t kType = kUnitSpawnMessage;
    static constexpr bool kUrgent = true;

    int32_t id = -1;
    int32_t player = 0;
    uint32_t code = 0;
    int16_t tileX = 0;
    int16_t tileY = 0;
    int16_t experience = 0;
    uint8_t effectAtCell = 0;            // 1 the effect stands at the cell, 0 on the unit
    char name[kUnitSpawnNameSize] = {};  // "Illusion_Data_Only" (any case) makes an illusion
    int16_t workX = -1;                  // -1, -1 no destination
    int16_t workY = -1;
    uint32_t effectCode = 0;             // 0 none
    int32_t lifetimeMs = 0;              // 0 permanent
    uint8_t uncounted = 0;               // 1 not counted in the statistics
    int8_t stance = -1;                  // negative keeps the type's

    // A request to the host: no id, every optional field off.
    static UnitSpawnRecord Request(int16_t player, uint32_t code, int32_t x, int32_t y);
    using R = UnitSpawnRecord;
    using Layout = RecordLayout<R, kUnitSpawnRecordSize, Field<&R::id, 0>, Field<&R::player, 4>, Field<&R::code, 8>,
                                Field<&R::tileX, 12>, Field<&R::tileY, 14>, Field<&R::experience, 16>,
                                Field<&R::effectAtCell, 18>, Field<&R::name, 19>, Field<&R::workX, 43>,
                                Field<&R::workY, 45>, Field<&R::effectCode, 47>, Field<&R::lifetimeMs, 51>,
                                Field<&R::uncounted, 55>, Field<&R::stance, 56>>;
    void Encode(uint8_t out[kUnitSpawnRecordSize]) const { Layout::Encode(*this, out); }
    static UnitSpawnRecord Decode(const uint8_t in[kUnitSpawnRecordSize]) { return Layout::Decode(in); }
    // What a handler may act on: an owner 0-6, a unit type's code, a cell on the map, a
    // destination on the map or none, a lifetime 0 or more, flags 0 or 1, a terminated name.
    bool IsValid() const;
};

// The host's part of a request: the player's next id and the free cell nearest the tile for the
// type, then the record to everyone. Nothing is sent without an id or a cell.
void SendUnitSpawnWithNewId(UnitSpawnRecord record);

// Handler of 250.
void ApplyUnitSpawn(GameMessage* message);
