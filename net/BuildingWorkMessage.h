#pragma once
// Game message 272, a worker starts or leaves the work on a building: 26 bytes {i32 building id;
// i16 hit points; i16 sprite frame; i32 remaining work in ms; i32 total work in ms; u8 release
// (0 the worker goes in, 1 the worker has left); i32 the sender's wall clock in ms; i32 worker id;
// u8 percent done}. To everyone, urgent. The worker sends the start (Unit::StartRepair), the
// building the release.

#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kBuildingWorkMessage = 272;
inline constexpr int kBuildingWorkRecordSize = 26;

struct BuildingWorkRecord {
    int32_t buildingId = -1;
    int16_t hitPoints = 0;
    int16_t spriteFrame = 0;
    int32_t remainingMs = 0;
    int32_t totalMs = 0;
    uint8_t release = 0;
    int32_t senderClockMs = 0;
    int32_t workerId = -1;
    uint8_t percent = 0;

    void Encode(uint8_t out[kBuildingWorkRecordSize]) const;
    static BuildingWorkRecord Decode(const uint8_t in[kBuildingWorkRecordSize]);
    // What a handler may act on: the flag 0 or 1, hit points and frame of 0 or more, a total above
    // 0 (the progress divides by it), a start's remaining work inside it, a percent 0-100.
    bool IsValid() const;
};

// To everyone, urgent.
void SendBuildingWork(const BuildingWorkRecord& record);
// The handler: a start puts the worker inside a site that has none, a release lets the site's
// worker out; both take the progress, hit points and picture the sender saw.
void ApplyRepairStart(GameMessage* message);
