#pragma once
// Game message 291, a resource transfer to one player: only the recipient's machine adds the
// amount, so it is counted once whoever executes the message.

#include "engine/core/RecordLayout.h"

#include <cstdint>

struct GameMessage;

inline constexpr uint16_t kResourceTransferMessage = 291;
inline constexpr int kResourceTransferRecordSize = 6;

struct ResourceTransferRecord {
    static constexpr uint16_t kType = kResourceTransferMessage;
    static constexpr bool kUrgent = false;

    // 0, 1, 3, 2 name the four resources in order: kind 2 is the fourth, kind 3 the third.
    uint16_t kind = 0;
    int16_t amount = 0;
    int16_t recipient = 0;  // 0-6

    using Layout = RecordLayout<ResourceTransferRecord, kResourceTransferRecordSize,
                                Field<&ResourceTransferRecord::kind, 0>, Field<&ResourceTransferRecord::amount, 2>,
                                Field<&ResourceTransferRecord::recipient, 4>>;
};

void SendResourceTransfer(const ResourceTransferRecord& record);

// Handler of 291: on the recipient's machine adds the amount to the recipient's resources; a
// recipient outside 0-6 or an unknown kind drops the message.
void ApplyResourceTransfer(GameMessage* message);
