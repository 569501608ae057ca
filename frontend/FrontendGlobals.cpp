#include "frontend/FrontendGlobals.h"

#include <cstring>

uint8_t gRankingSettings[kRankingSettingsSize] = {};

// Only bytes and characters: the image needs no byte-order handling.
RankingSettings GetRankingSettings() {
    RankingSettings settings;
    std::memcpy(&settings, gRankingSettings, sizeof settings);
    return settings;
}

void SetRankingSettings(const RankingSettings& settings) {
    std::memcpy(gRankingSettings, &settings, sizeof settings);
}
