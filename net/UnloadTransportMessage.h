#pragma once
// Game message 520, a transport unloads its first count (1-8) passengers near a cell. To everyone,
// urgent; only the host acts on it, answering with one 521 per passenger.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kUnloadTransportMessage = 520;
inline constexpr int kUnloadTransportRecordSize = 33;
inline constexpr int kUnloadPassengerSlots = 8;

struct UnloadTransportRecord {
    static constexpr uint16_t kType = kUnloadTransportMessage;
    static constexpr bool kUrgent = true;

    int16_t transportId = 0;
    uint8_t transportPlayer = 0;
    int16_t count = 0;
    int16_t passengerIds[kUnloadPassengerSlots] = {};
    uint8_t passengerPlayers[kUnloadPassengerSlots] = {};
    int16_t x = 0;
    int16_t y = 0;

    using Layout = RecordLayout<UnloadTransportRecord, kUnloadTransportRecordSize,
                                Field<&UnloadTransportRecord::transportId, 0>,
                                Field<&UnloadTransportRecord::transportPlayer, 2>,
                                Field<&UnloadTransportRecord::count, 3>,
                                Field<&UnloadTransportRecord::passengerIds, 5>,
                                Field<&UnloadTransportRecord::passengerPlayers, 21>,
                                Field<&UnloadTransportRecord::x, 29>, Field<&UnloadTransportRecord::y, 31>>;
    void Encode(uint8_t out[kUnloadTransportRecordSize]) const { Layout::Encode(*this, out); }
    static UnloadTransportRecord Decode(const uint8_t in[kUnloadTransportRecordSize]) { return Layout::Decode(in); }
    // A player 0-6 for the transport and each passenger used, a count 1-8, a cell on the map.
    bool IsValid() const;
};

// Handler of 520 (the host's part): each listed passenger still aboard this transport leaves at
// the free cell nearest the unload cell, through 521.
void ApplyUnloadTransport(GameMessage* message);
