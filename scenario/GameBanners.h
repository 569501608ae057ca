#pragma once
// The won and lost banners of a game. The model decides the game; the in-game interface, which
// stands above it, installs what makes the banner panels, so a headless world (tests, computer
// players) decides the game without a screen.

#include <cstdint>

inline constexpr int16_t kVictoryAnnouncement = 12;
inline constexpr int16_t kDefeatAnnouncement = 13;

// Ends a drag selection, closes the open panel, stops the placement preview, opens the banner, plays announcement 12
// (victory) or 13 (defeat) and marks the game over. Closing the banner ends the game.
void ShowVictoryBanner();
void ShowDefeatBanner();
