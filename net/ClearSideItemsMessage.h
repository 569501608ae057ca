#pragma once
// Game message 409, clear a side's items: 2 bytes {i16 player}. Sent by the host after it laid a
// dead hero's items on the map, so no machine keeps a copy in the hero's slots.

#include <cstdint>

struct GameMessage;

inline constexpr uint16_t kClearSideItemsMessage = 409;
inline constexpr int kClearSideItemsRecordSize = 2;

// Sends 409 to every player, urgent.
void SendClearSideItems(int16_t player);
// Empties every one of the player's carried item slots (all of them: a dropped item left in any
// slot would exist twice). A player that is no side is dropped and counted.
void ClearSideItems(int16_t player);
// Handler of 409.
void ApplyClearSideItems(GameMessage* message);
