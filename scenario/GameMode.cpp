#include "scenario/GameMode.h"

int16_t gGameMode = kGameModeMainMenu;
