#include "scenario/GameBanners.h"

#include "scenario/GameSessionFlags.h"

void ShowVictoryBanner() { gGameOver = 1; }

void ShowDefeatBanner() { gGameOver = 1; }
