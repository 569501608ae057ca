#pragma once
// The won and lost banners of a game. Showing one ends a drag selection and any placement
// preview, puts the screens' banner panel on the map, plays the announcement and marks the game
// over; the panel itself belongs to the in-game interface, which makes it through the interface
// hooks (without one the game is only decided).

#include <cstdint>

inline constexpr int16_t kVictoryAnnouncement = 12;
inline constexpr int16_t kDefeatAnnouncement = 13;

void ShowVictoryBanner();
void ShowDefeatBanner();
