#pragma once
// Game message 502, up to 16 units become units of another type together: 109 bytes {i16 old
// ids[16]; i16 new ids[16] (a first -1 asks the host); u8 bits 0-2 player, bits 3-7 count; u32 new
// unit code; u8 tile x[16]; u8 tile y[16]; i16 cost[4] for the whole group, in resource order}.
// The host gives each listed unit still in play the player's next id and sends the kept units to
// everyone; every machine then morphs each as message 500 does and pays once.
//
// Also the control panel's group morph, which sends 500 for a single unit and 502 for a group.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"
#include "rules/ResourceAmounts.h"

#include <cstdint>

inline constexpr uint16_t kGroupMorphMessage = 502;
inline constexpr int kGroupMorphRecordSize = 109;
inline constexpr int kGroupMorphCapacity = 16;
inline constexpr uint8_t kGroupMorphPlayerMask = 0x07;
inline constexpr int kGroupMorphCountShift = 3;

struct GroupMorphRecord {
    static constexpr uint16_t kType = kGroupMorphMessage;
    static constexpr bool kUrgent = true;

    int16_t oldIds[kGroupMorphCapacity] = {};
    int16_t newIds[kGroupMorphCapacity] = {};
    uint8_t playerAndCount = 0;
    uint32_t code = 0;
    uint8_t tileX[kGroupMorphCapacity] = {};
    uint8_t tileY[kGroupMorphCapacity] = {};
    int16_t costs[4] = {};

    using R = GroupMorphRecord;
    using Layout = RecordLayout<R, kGroupMorphRecordSize, Field<&R::oldIds, 0>, Field<&R::newIds, 32>,
                                Field<&R::playerAndCount, 64>, Field<&R::code, 65>, Field<&R::tileX, 69>,
                                Field<&R::tileY, 85>, Field<&R::costs, 101>>;
    void Encode(uint8_t out[kGroupMorphRecordSize]) const { Layout::Encode(*this, out); }
    static GroupMorphRecord Decode(const uint8_t in[kGroupMorphRecordSize]) { return Layout::Decode(in); }

    int16_t Player() const { return static_cast<int16_t>(playerAndCount & kGroupMorphPlayerMask); }
    // As sent: up to 31, which the arrays do not hold; IsValid refuses more than 16.
    int Count() const { return playerAndCount >> kGroupMorphCountShift; }
    void SetPlayerAndCount(int16_t player, int count);
    // False when the record is full.
    bool Add(int16_t oldId, int32_t tileX, int32_t tileY);
    // An owner 0-6, 1-16 units, a unit type's code, the listed tiles on the map, costs of 0 or
    // more, and new ids either a request (the first -1) or all distinct in the owner's block.
    [[nodiscard]] bool IsValid() const;
    bool IsRequest() const { return newIds[0] == -1; }
};

// The host's part of a request: the listed units still in play keep their places in a record
// with new ids (nothing is sent when an id cannot be had); the cost shrinks with the group.
void SendGroupMorphWithNewIds(const GroupMorphRecord& record);

// Handler of 502.
void ApplyMorphWithRecord(GameMessage* message);

// The panel's group morph of the selection into newCode at cost per unit: one unit as 500, a
// group as one or two 502 records to the host of the player's units of the source type, as many
// as the player can pay for.
void SendGroupMorph(int16_t player, uint32_t newCode, const ResourceAmounts& cost);
// The type a unit must have to become newCode through the panel.
uint32_t GroupMorphSourceCode(uint32_t newCode);
