#pragma once
// Game message 274, a paid repair starts: 20 bytes {i32 building id; i16 owner; i16 option (0 the
// cheaper, slower repair, 1 the faster one; kept by the building, read by nothing else); i16 hit
// points to restore; i16 seconds; 4 x i16 costs of resources 0-3}. Sent by the control panel and
// the computer players to everyone.

#include <cstdint>

struct GameMessage;

inline constexpr uint16_t kPaidRepairMessage = 274;
inline constexpr int kPaidRepairRecordSize = 20;

struct PaidRepairRecord {
    int32_t buildingId = -1;
    int16_t owner = 0;
    int16_t option = 0;
    int16_t amount = 0;
    int16_t seconds = 0;
    int16_t costs[4] = {};

    void Encode(uint8_t out[kPaidRepairRecordSize]) const;
    static PaidRepairRecord Decode(const uint8_t in[kPaidRepairRecordSize]);
    // An owner 0-6, an option 0 or 1, an amount of 0 or more, seconds above 0 (the repair's
    // progress divides by its span) and costs of 0 or more.
    bool IsValid() const;
};

void SendPaidRepair(const PaidRepairRecord& record);

// Handler of 274: takes the costs from the owner when any is set, then starts the building's
// timed repair. A record that is not valid or names no building of the owner is dropped and
// counted.
void ApplyProductionStart(GameMessage* message);
