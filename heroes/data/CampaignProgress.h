#pragma once
// A campaign hero's progress: which chapters and scenarios it has finished, the chapter it is in
// and a copy of the hero as each chapter began; the whole content of its ".chd" entry in
// "CampaignHeroes.xcr". Also the chapter and scenario being played.

#include "heroes/data/HeroRecord.h"

#include <cstddef>
#include <cstdint>

inline constexpr int kCampaignChapterCount = 6;
inline constexpr int kCampaignScenarioSlots = 12;
inline constexpr int kCampaignProgressSize = 31376;
inline constexpr int kCampaignChapterProgressSize = 5228;
inline constexpr const char* kCampaignProgressSuffix = ".chd";

struct CampaignChapterProgress {
    uint8_t finished;
    uint8_t scenarioFinished[kCampaignScenarioSlots];
    int16_t playCounters[kCampaignScenarioSlots];   // kept, read by nothing
    HeroRecord snapshot;                            // the hero as the chapter became available
};

struct CampaignProgress {
    uint8_t campaignFinished;
    CampaignChapterProgress chapters[kCampaignChapterCount];
    int16_t currentChapter;   // 0-5; -1 once the campaign is finished

    // The stored image, little-endian; padding is written as zero and not kept.
    void Encode(uint8_t out[kCampaignProgressSize]) const;
    static CampaignProgress Decode(const uint8_t in[kCampaignProgressSize]);

    // A fresh progress: nothing finished, chapter 0, the hero in every snapshot.
    static CampaignProgress New(const HeroRecord& hero);

    // The current chapter when it names one of the six, else -1 (a finished campaign, or a
    // damaged file).
    int32_t ValidChapter() const;
    // Scenarios of the chapter finished one after another from the first (0-12); 0 for a
    // chapter outside 0-5.
    int32_t LeadingFinishedScenarios(int32_t chapter) const;
};

// The progress of the hero being played.
extern CampaignProgress gCampaignProgress;

void SetCampaignProgress(const CampaignProgress& progress);

// The entry "<name>RazurAdErov.chd" of "CampaignHeroes.xcr".
void CampaignProgressEntryName(const HeroRecord& hero, char* out, size_t outSize);
// Reads a hero's stored progress; false when it is missing or short.
bool ReadCampaignProgress(const HeroRecord& hero, CampaignProgress& out);
// Stores a hero's progress through the staging folder; false when it could not be stored.
bool WriteCampaignProgress(const HeroRecord& hero, const CampaignProgress& progress);
int32_t GetCampaignChapterIndex();
int32_t GetCampaignScenarioIndex();
void SetCampaignChapterIndex(int32_t index);
void SetCampaignScenarioIndex(int32_t index);
