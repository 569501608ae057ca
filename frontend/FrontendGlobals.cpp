#include "frontend/FrontendGlobals.h"

#include "engine/core/GameState.h"

#include <cstring>

uint8_t gRankingSettings[kRankingSettingsSize] = {};
PROGRAM_STATE(gRankingSettings);

// Only bytes and characters: the image needs no byte-order handling.
RankingSettings GetRankingSettings() {
    RankingSettings settings;
    std::memcpy(&settings, gRankingSettings, sizeof settings);
    return settings;
}

void SetRankingSettings(const RankingSettings& settings) {
    std::memcpy(gRankingSettings, &settings, sizeof settings);
}
