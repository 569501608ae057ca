#pragma once
// Game message 274, a paid repair starts: a building of the owner restores hit points over some
// seconds and the owner pays the costs of resources 0-3. The option (0 the cheaper, slower repair,
// 1 the faster one) is kept by the building and read by nothing else. Sent by the control panel
// and the computer players to everyone, urgent.

#include "engine/core/RecordLayout.h"

#include <cstdint>

struct GameMessage;

inline constexpr uint16_t kPaidRepairMessage = 274;
inline constexpr int kPaidRepairRecordSize = 20;

struct PaidRepairRecord {
    static constexpr uint16_t kType = kPaidRepairMessage;
    static constexpr bool kUrgent = true;

    int32_t buildingId = -1;
    int16_t owner = 0;
    int16_t option = 0;
    int16_t amount = 0;
    int16_t seconds = 0;
    int16_t costs[4] = {};

    using Layout = RecordLayout<PaidRepairRecord, kPaidRepairRecordSize, Field<&PaidRepairRecord::buildingId, 0>,
                                Field<&PaidRepairRecord::owner, 4>, Field<&PaidRepairRecord::option, 6>,
                                Field<&PaidRepairRecord::amount, 8>, Field<&PaidRepairRecord::seconds, 10>,
                                Field<&PaidRepairRecord::costs, 12>>;
    void Encode(uint8_t out[kPaidRepairRecordSize]) const { Layout::Encode(*this, out); }
    static PaidRepairRecord Decode(const uint8_t in[kPaidRepairRecordSize]) { return Layout::Decode(in); }
    // An owner 0-6, an option 0 or 1, an amount of 0 or more, seconds above 0 (the repair's
    // progress divides by its span) and costs of 0 or more.
    bool IsValid() const;
};

// Handler of 274: takes the costs from the owner when any is set, then starts the building's
// timed repair. A record that is not valid or names no building of the owner is dropped and
// counted.
void ApplyPaidRepair(GameMessage* message);
