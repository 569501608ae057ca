#pragma once
// Game message 520, a transport unloads: 33 bytes {i16 transport id; u8 transport's player; i16
// count n (1-8); 8 x i16 passenger ids (first n used); 8 x u8 passenger players; i16 unload cell
// x; i16 unload cell y}. To everyone, urgent; only the host acts on it, answering with one 521 per
// passenger.

#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kUnloadTransportMessage = 520;
inline constexpr int kUnloadTransportRecordSize = 33;
inline constexpr int kUnloadPassengerSlots = 8;

struct UnloadTransportRecord {
    int16_t transportId = 0;
    uint8_t transportPlayer = 0;
    int16_t count = 0;
    int16_t passengerIds[kUnloadPassengerSlots] = {};
    uint8_t passengerPlayers[kUnloadPassengerSlots] = {};
    int16_t x = 0;
    int16_t y = 0;

    void Encode(uint8_t out[kUnloadTransportRecordSize]) const;
    static UnloadTransportRecord Decode(const uint8_t in[kUnloadTransportRecordSize]);
    // A player 0-6 for the transport and each passenger used, a count 1-8, a cell on the map.
    bool IsValid() const;
};

void SendUnloadTransport(const UnloadTransportRecord& record);

// Handler of 520 (the host's part): each listed passenger still aboard this transport leaves at
// the free cell nearest the unload cell, through 521.
void ApplyUnloadTransport(GameMessage* message);
