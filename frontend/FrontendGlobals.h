#pragma once
// The front end's ranking setting, read by the shell and the results screens.

#include <cstddef>
#include <cstdint>

inline constexpr int kRankingSettingsSize = 200;
inline constexpr int kRankingFirstTextSize = 64;
inline constexpr int kRankingSecondTextSize = 134;

// The current hero's ranking setting from "GlobalRankings.txt". Texts are zero-terminated.
#pragma pack(push, 1)
struct RankingSettings {
    uint8_t rankingFlag;   // 1 when the value read was "1"
    char firstText[kRankingFirstTextSize];
    char secondText[kRankingSecondTextSize];
};
#pragma pack(pop)

static_assert(sizeof(RankingSettings) == 199);
static_assert(offsetof(RankingSettings, firstText) == 1);
static_assert(offsetof(RankingSettings, secondText) == 65);
static_assert(sizeof(RankingSettings) <= kRankingSettingsSize);

// The setting's block: a RankingSettings image from offset 0, its last byte spare. Start-up
// clears it whole; read and write it through the two functions below.
extern uint8_t gRankingSettings[kRankingSettingsSize];

RankingSettings GetRankingSettings();
void SetRankingSettings(const RankingSettings& settings);
