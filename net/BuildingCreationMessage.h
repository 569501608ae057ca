#pragma once
// Game message 271, a building created from a creation record (scenario loading, game set-up).
// An id of -1 asks the host; every machine queues a record with an id and creates the building
// at its next flush. The stats travel in their stored 108-byte form.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"
#include "rules/BuildingStats.h"

#include <cstdint>

inline constexpr uint16_t kBuildingCreationMessage = 271;
inline constexpr int kBuildingCreationRecordSize = 136;

struct BuildingCreationRecord {
    static constexpr uint16_t kType = kBuildingCreationMessage;
    static constexpr bool kUrgent = true;

    int32_t id = -1;
    int32_t player = 0;
    uint32_t code = 0;
    int16_t pixelX = 0;
    int16_t pixelY = 0;
    BuildingStats stats{};
    int32_t state = 0;
    int32_t facing = 0;
    int32_t frame = 0;

    using Layout = RecordLayout<
        BuildingCreationRecord, kBuildingCreationRecordSize, Field<&BuildingCreationRecord::id, 0>,
        Field<&BuildingCreationRecord::player, 4>, Field<&BuildingCreationRecord::code, 8>,
        Field<&BuildingCreationRecord::pixelX, 12>, Field<&BuildingCreationRecord::pixelY, 14>,
        CodedField<&BuildingCreationRecord::stats, 16, kBuildingStatsSize, EncodeBuildingStats, DecodeBuildingStats>,
        Field<&BuildingCreationRecord::state, 124>, Field<&BuildingCreationRecord::facing, 128>,
        Field<&BuildingCreationRecord::frame, 132>>;
    void Encode(uint8_t out[kBuildingCreationRecordSize]) const { Layout::Encode(*this, out); }
    static BuildingCreationRecord Decode(const uint8_t in[kBuildingCreationRecordSize]) { return Layout::Decode(in); }
    // A player 0-6 that the stats' owner agrees with, a building type's code, a pixel on the map,
    // an id of -1 or in the player's block, and sprite values of 0 or more.
    bool IsValid() const;
};

// Builds and sends 271 for the owner the stats name: the host takes the id at once and sends to
// everyone; others ask the host. Unless keepStats is set the stats are refilled from the type.
void SendCreateBuildingMessage(uint32_t code, int32_t state, int32_t facing, int32_t frame, int32_t x, int32_t y,
                               const BuildingStats& stats, bool keepStats);
// The same from a 132-byte "BLDH" record (code, state, facing, frame, pixel x, y, stats with the
// owner at record offset 80). In play the stats are made afresh for the type and side; outside
// play they are used as stored.
void SendCreateBuildingMessage(const uint8_t* bldhRecord, bool outsidePlay);
// Puts a record with its id at the head of the pending list (the id repair's restored buildings).
void QueueBuildingCreation(const BuildingCreationRecord& record);
// Blocks on the path grid the 12 x 8 cells from (tile x - 6, tile y) of every pending building,
// so that placements made before the flush keep clear of them.
void MarkPendingBuildingSites();
// The host's part of a request: only when the building fits and the player has an id left.
void CreateBuildingWithNewId(BuildingCreationRecord record);
// Handler of 271.
void ApplyBuildingCreation(GameMessage* message);
// Creates every pending building, newest first, and empties the list.
void FlushPendingBuildingCreations();
int32_t PendingBuildingCreationCount();
