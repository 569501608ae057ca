#pragma once
// Game message 272, a worker starts or leaves the work on a building, with the progress, hit
// points and picture the sender saw. To everyone, urgent. The worker sends the start
// (Unit::StartRepair), the building the release.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kBuildingWorkMessage = 272;
inline constexpr int kBuildingWorkRecordSize = 26;

struct BuildingWorkRecord {
    static constexpr uint16_t kType = kBuildingWorkMessage;
    static constexpr bool kUrgent = true;

    int32_t buildingId = -1;
    int16_t hitPoints = 0;
    int16_t spriteFrame = 0;
    int32_t remainingMs = 0;
    int32_t totalMs = 0;
    uint8_t release = 0;   // 0 the worker goes in, 1 the worker has left
    int32_t senderClockMs = 0;
    int32_t workerId = -1;
    uint8_t percent = 0;

    using Layout = RecordLayout<BuildingWorkRecord, kBuildingWorkRecordSize, Field<&BuildingWorkRecord::buildingId, 0>,
                                Field<&BuildingWorkRecord::hitPoints, 4>, Field<&BuildingWorkRecord::spriteFrame, 6>,
                                Field<&BuildingWorkRecord::remainingMs, 8>, Field<&BuildingWorkRecord::totalMs, 12>,
                                Field<&BuildingWorkRecord::release, 16>, Field<&BuildingWorkRecord::senderClockMs, 17>,
                                Field<&BuildingWorkRecord::workerId, 21>, Field<&BuildingWorkRecord::percent, 25>>;
    void Encode(uint8_t out[kBuildingWorkRecordSize]) const { Layout::Encode(*this, out); }
    static BuildingWorkRecord Decode(const uint8_t in[kBuildingWorkRecordSize]) { return Layout::Decode(in); }
    // What a handler may act on: the flag 0 or 1, hit points and frame of 0 or more, a total above
    // 0 (the progress divides by it), a start's remaining work inside it, a percent 0-100.
    bool IsValid() const;
};

// The handler: a start puts the worker inside a site that has none, a release lets the site's
// worker out; both take the progress, hit points and picture the sender saw.
void ApplyBuildingWork(GameMessage* message);
