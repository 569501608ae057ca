#pragma once
// The campaign's read-only definition: six chapters of up to twelve scenarios, read whole from
// "<language folder>RazurAdErov.cmp" and kept as its raw image; the accessors read its fields.

#include <array>
#include <cstdint>

inline constexpr int kCampaignDefinitionSize = 58848;
inline constexpr const char* kCampaignName = "RazurAdErov";
inline constexpr const char* kCampaignDefinitionFile = "RazurAdErov.cmp";

struct CampaignDefinition {
    std::array<uint8_t, kCampaignDefinitionSize> image;

    // The race a new campaign hero gets, held to the hero races 0-7.
    int16_t HeroRace() const;
    // A chapter's scenario count, held to 1-12; 0 for a chapter outside 0-5.
    int32_t ScenarioCount(int32_t chapter) const;
};

extern CampaignDefinition gCampaignDefinition;

// Reads the definition of the language folder into gCampaignDefinition. A short file fills it
// only as far as it goes; false, the image as it was, when the file cannot be opened.
bool LoadCampaignDefinition();
