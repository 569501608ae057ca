#pragma once
// Game message 275, a building's full state: the host's answer to a question about an id whose
// creation a machine missed, handled as 254 is for units. The stamp is the host's game time.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"
#include "rules/BuildingStats.h"

#include <cstdint>

class Building;

inline constexpr uint16_t kBuildingStateMessage = 275;
inline constexpr int kBuildingStateRecordSize = 141;

struct BuildingStateRecord {
    static constexpr uint16_t kType = kBuildingStateMessage;
    static constexpr bool kUrgent = true;

    int32_t id = 0;
    int16_t player = 0;
    uint32_t code = 0;
    int16_t pixelX = 0;
    int16_t pixelY = 0;
    BuildingStats stats{};
    int32_t state = 0;
    int32_t facing = 0;
    int32_t frame = 0;
    int32_t stamp = 0;

    using R = BuildingStateRecord;
    using Layout = RecordLayout<R, kBuildingStateRecordSize, Field<&R::id, 0>, Field<&R::player, 4>, Reserved<6, 2>,
                                Field<&R::code, 8>, Field<&R::pixelX, 12>, Field<&R::pixelY, 14>,
                                CodedField<&R::stats, 16, kBuildingStatsSize, EncodeBuildingStats, DecodeBuildingStats>,
                                Field<&R::state, 124>, Field<&R::facing, 128>, Field<&R::frame, 132>, Reserved<136, 1>,
                                Field<&R::stamp, 137>>;
};

// Sends 275 for a building to everyone, stamped with this machine's game time. Nothing for a
// building without a sprite.
void SendBuildingState(const Building& building);
// Handler of 275. An id outside the table, a player outside 0-6, an unknown type, a pixel off the
// map or a negative sprite value is dropped and counted.
// The host ignores it.
void RestoreBuildingFromHost(GameMessage* message);
