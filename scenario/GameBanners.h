#pragma once
// The won and lost banners of a game. The model decides the game; the in-game interface, which
// stands above it, installs what makes the banner panels, so a headless world (tests, computer
// players) decides the game without a screen.

class MapPopup;

// Makes the victory (true) or defeat banner, to be attached to the map; null for none.
using ResultBannerFactory = MapPopup* (*)(bool victory);
// Null: no banners (the game is still decided).
void SetResultBannerFactory(ResultBannerFactory factory);

// Closes the open panel, stops the placement preview, opens the banner, plays announcement 12
// (victory) or 13 (defeat) and marks the game over. Closing the banner ends the game.
void ShowVictoryBanner();
void ShowDefeatBanner();
