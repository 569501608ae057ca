#pragma once
// Game message 521, one passenger leaves a transport for a cell. The host sends it to everyone,
// urgent, one per passenger of a 520.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kUnloadPassengerMessage = 521;
inline constexpr int kUnloadPassengerRecordSize = 10;

struct UnloadPassengerRecord {
    static constexpr uint16_t kType = kUnloadPassengerMessage;
    static constexpr bool kUrgent = true;

    int16_t transportId = 0;
    uint8_t transportPlayer = 0;
    int16_t passengerId = 0;
    uint8_t passengerPlayer = 0;
    int16_t x = 0;
    int16_t y = 0;

    using Layout = RecordLayout<UnloadPassengerRecord, kUnloadPassengerRecordSize,
                                Field<&UnloadPassengerRecord::transportId, 0>,
                                Field<&UnloadPassengerRecord::transportPlayer, 2>,
                                Field<&UnloadPassengerRecord::passengerId, 3>,
                                Field<&UnloadPassengerRecord::passengerPlayer, 5>, Field<&UnloadPassengerRecord::x, 6>,
                                Field<&UnloadPassengerRecord::y, 8>>;
    void Encode(uint8_t out[kUnloadPassengerRecordSize]) const { Layout::Encode(*this, out); }
    static UnloadPassengerRecord Decode(const uint8_t in[kUnloadPassengerRecordSize]) { return Layout::Decode(in); }
};

// Handler of 521: both units must exist, the cell lie on the map and the passenger ride in this
// transport.
void ApplyUnloadPassenger(GameMessage* message);
