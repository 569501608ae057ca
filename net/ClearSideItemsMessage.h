#pragma once
// Game message 409, clear a side's items. Sent by the host after it laid a dead hero's items on
// the map, so no machine keeps a copy in the hero's slots.

#include "engine/core/RecordLayout.h"

#include <cstdint>

struct GameMessage;

inline constexpr uint16_t kClearSideItemsMessage = 409;
inline constexpr int kClearSideItemsRecordSize = 2;

struct ClearSideItemsRecord {
    static constexpr uint16_t kType = kClearSideItemsMessage;
    static constexpr bool kUrgent = true;

    int16_t player = 0;

    using Layout =
        RecordLayout<ClearSideItemsRecord, kClearSideItemsRecordSize, Field<&ClearSideItemsRecord::player, 0>>;
};

void SendClearSideItems(int16_t player);
// Empties all eleven of the player's hero item slots, worn and carried: a dropped item left in
// any slot would exist twice. A player that is no side is dropped and counted.
void ClearSideItems(int16_t player);
// Handler of 409.
void ApplyClearSideItems(GameMessage* message);
