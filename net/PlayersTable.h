#pragma once
// What the lobby's players table gives the world besides the names (PlayerNames.h): the game's
// option bytes and each player's entry in the session's player table. The lobby fills both when
// it builds the table; until it does they stay zero: no option set, every player on entry 0, the
// only entry an offline session has.

#include <cstdint>

inline constexpr int kGameOptionBytes = 8;
// Byte 0 selects the second set of weather odds.
inline constexpr int kGameOptionWeatherOdds = 0;
// Byte 6 non-zero bars the chat words.
inline constexpr int kGameOptionNoChatWords = 6;
inline constexpr int kPlayerNetSlotCount = 6;

extern uint8_t gGameOptions[kGameOptionBytes];
extern int32_t gPlayerNetSlot[kPlayerNetSlotCount];
