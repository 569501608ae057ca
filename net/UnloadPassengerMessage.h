#pragma once
// Game message 521, one passenger leaves a transport: 10 bytes {i16 transport id; u8 transport's
// player; i16 passenger id; u8 passenger's player; i16 cell x; i16 cell y}. The host sends it to
// everyone, urgent, one per passenger of a 520.

#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kUnloadPassengerMessage = 521;
inline constexpr int kUnloadPassengerRecordSize = 10;

struct UnloadPassengerRecord {
    int16_t transportId = 0;
    uint8_t transportPlayer = 0;
    int16_t passengerId = 0;
    uint8_t passengerPlayer = 0;
    int16_t x = 0;
    int16_t y = 0;

    void Encode(uint8_t out[kUnloadPassengerRecordSize]) const;
    static UnloadPassengerRecord Decode(const uint8_t in[kUnloadPassengerRecordSize]);
};

void SendUnloadPassenger(const UnloadPassengerRecord& record);

// Handler of 521: both units must exist, the cell lie on the map and the passenger ride in this
// transport.
void ApplyUnloadPassenger(GameMessage* message);
