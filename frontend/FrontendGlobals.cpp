#include "frontend/FrontendGlobals.h"

int16_t gGameMode = -1;
uint8_t gRankingSettings[kRankingSettingsSize] = {};
