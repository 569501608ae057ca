#pragma once
// Game message 519, a unit boards a transport: 6 bytes {i16 unit id; u8 unit's player; i16
// transport id; u8 transport's player}. To everyone, urgent; every machine hides the unit inside.

#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kBoardTransportMessage = 519;
inline constexpr int kBoardTransportRecordSize = 6;

struct BoardTransportRecord {
    int16_t unitId = 0;
    uint8_t unitPlayer = 0;
    int16_t transportId = 0;
    uint8_t transportPlayer = 0;

    void Encode(uint8_t out[kBoardTransportRecordSize]) const;
    static BoardTransportRecord Decode(const uint8_t in[kBoardTransportRecordSize]);
};

void SendBoardTransport(const BoardTransportRecord& record);

// Handler of 519: both must be units here, the transport able to carry and not the boarder.
void ApplyBoardTransport(GameMessage* message);
