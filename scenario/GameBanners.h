#pragma once
// The won and lost banners of a scenario. The screens that show them come with the in-game
// interface; until then showing a banner only decides the game, which freezes the statistics.

void ShowVictoryBanner();
void ShowDefeatBanner();
