#pragma once
// Game message 253, a unit created from a creation record (scenario loading, retinues, heroes,
// event actions) at a map pixel, with its stats, starting experience and retinue entry (-1 none).
// An id of -1 asks the host for one. Every machine queues a record with an id and creates the
// unit at its next flush of pending creations.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"
#include "rules/UnitStats.h"

#include <cstdint>

inline constexpr uint16_t kUnitCreationMessage = 253;
inline constexpr int kUnitCreationRecordSize = 137;

struct UnitCreationRecord {
    static constexpr uint16_t kType = kUnitCreationMessage;
    static constexpr bool kUrgent = true;

    int32_t id = -1;
    int32_t player = 0;
    uint32_t code = 0;
    int16_t pixelX = 0;
    int16_t pixelY = 0;
    int16_t experience = 0;
    UnitStats stats{};
    uint8_t retinueFlag = 0;
    int16_t retinueIndex = -1;

    using R = UnitCreationRecord;
    using Layout = RecordLayout<R, kUnitCreationRecordSize, Field<&R::id, 0>, Field<&R::player, 4>, Field<&R::code, 8>,
                                Field<&R::pixelX, 12>, Field<&R::pixelY, 14>, Field<&R::experience, 16>,
                                CodedField<&R::stats, 18, kUnitStatsSize, EncodeUnitStats, DecodeUnitStats>,
                                Field<&R::retinueFlag, 134>, Field<&R::retinueIndex, 135>>;
    void Encode(uint8_t out[kUnitCreationRecordSize]) const { Layout::Encode(*this, out); }
    static UnitCreationRecord Decode(const uint8_t in[kUnitCreationRecordSize]) { return Layout::Decode(in); }
    // A player 0-6 that the stats' owner agrees with, a unit type's code, a pixel on the map, an id
    // of -1 or in the player's block, a retinue flag 0 or 1 and an index of -1 or more.
    bool IsValid() const;
};

// Hit points a unit made from a peer's record may start with: 0 to its maximum.
bool CreationHitPointsFit(const UnitStats& stats);
// A code of a unit type that a creation may name.
bool IsCreatableUnitCode(uint32_t code);

// Builds and sends 253: the host takes the id at once and sends to everyone; any other machine
// asks the host with id -1. Unless keepStats is set or the stats are the unit's own (named, a
// hero), they are refilled from the unit type and, in a campaign, a computer side's hit points
// follow the difficulty. Experience 0 gives 10 when the player has the training research, else
// 0; another value is used as given. Nothing is sent for a record that is not valid.
void SendCreateUnitMessage(uint32_t code, int32_t player, int32_t x, int32_t y, const UnitStats& stats, bool keepStats,
                           uint8_t retinueFlag, int16_t retinueIndex, int16_t experience);
// The same from a 132-byte "ARMH" record (code @0, pixel x @8, y @12, stats @16 with the owner at
// record offset 128). refreshStats 1 refills the stats from the unit type in play; outside play
// (the editor) they are used as stored.
void SendCreateUnitMessage(const uint8_t* armhRecord, uint8_t refreshStats, int16_t retinueIndex, bool outsidePlay,
                           int16_t experience);
// Puts a record with its id at the head of the pending list (the id repair's restored units).
void QueueUnitCreation(const UnitCreationRecord& record);
// The host's part of a request: the player's next id, then the record to everyone.
void CreateUnitWithNewId(UnitCreationRecord record);
// Handler of 253: a request goes to the host's part; a record with an id joins the pending list.
void ApplyUnitCreation(GameMessage* message);
// Creates every pending unit, newest first, at the free cell nearest its pixel, and empties the
// list. A hero becomes its player's hero with an empty mana pool; others gain the experience.
void FlushPendingUnitCreations();
int32_t PendingUnitCreationCount();
