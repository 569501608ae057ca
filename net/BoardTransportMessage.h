#pragma once
// Game message 519, a unit boards a transport. To everyone, urgent; every machine hides the unit
// inside.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kBoardTransportMessage = 519;
inline constexpr int kBoardTransportRecordSize = 6;

struct BoardTransportRecord {
    static constexpr uint16_t kType = kBoardTransportMessage;
    static constexpr bool kUrgent = true;

    int16_t unitId = 0;
    uint8_t unitPlayer = 0;
    int16_t transportId = 0;
    uint8_t transportPlayer = 0;

    using Layout = RecordLayout<BoardTransportRecord, kBoardTransportRecordSize,
                                Field<&BoardTransportRecord::unitId, 0>, Field<&BoardTransportRecord::unitPlayer, 2>,
                                Field<&BoardTransportRecord::transportId, 3>,
                                Field<&BoardTransportRecord::transportPlayer, 5>>;
    void Encode(uint8_t out[kBoardTransportRecordSize]) const { Layout::Encode(*this, out); }
    static BoardTransportRecord Decode(const uint8_t in[kBoardTransportRecordSize]) { return Layout::Decode(in); }
};

// Handler of 519: both must be units here, the transport able to carry and not the boarder.
void ApplyBoardTransport(GameMessage* message);
