#pragma once
// Game messages 509 (give resources to a side) and 510 (spend resources of a side): 10 bytes
// {i16 player; i16 resource 0; i16 resource 1; i16 resource 3; i16 resource 2}. Sent to every
// player; every machine adds or takes the four amounts.

#include "rules/ResourceAmounts.h"

#include <cstdint>

struct GameMessage;

inline constexpr uint16_t kResourceGiftMessage = 509;
inline constexpr uint16_t kResourceSpendMessage = 510;
inline constexpr int kResourceChangeRecordSize = 10;

struct ResourceChangeRecord {
    static constexpr int kSize = kResourceChangeRecordSize;

    int16_t player = 0;
    ResourceAmounts amounts = {};   // in resource order 0-3

    void Encode(uint8_t out[kResourceChangeRecordSize]) const;
    static ResourceChangeRecord Decode(const uint8_t in[kResourceChangeRecordSize]);
    // A player 0-6 and no negative amount (a negative gift would be a payment, and the reverse).
    [[nodiscard]] bool IsValid() const;
};

// Send 509 or 510 to every player, executed here at once.
void SendResourceGift(int16_t player, const ResourceAmounts& amounts);
void SendResourceSpend(int16_t player, const ResourceAmounts& amounts);

// Handlers of 509 and 510.
void ApplyResourceGift(GameMessage* message);
void ApplyResourceSpend(GameMessage* message);
