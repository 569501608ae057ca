#pragma once
// The archives the game opens at start-up, and the hero stores it fills itself. They are declared
// before any generator runs, so each is written even while nothing goes into it.

#include "content/kit/ContentArchives.h"

#include <array>

// In the order the game opens them; the first missing one stops start-up.
inline constexpr std::array<const char*, 10> kStartupArchives = {
    "GlobalPict.xcr",
    "Terrain.xcr",
    "English\\GameSpeech.xcr",
    "English\\CampaignSpeech.xcr",
    "SoundFX.xcr",
    "English\\GamePicts.xcr",
    "English\\Text.xcr",
    "HeroFaces.xcr",
    "English\\Quest.xcr",
    "Items.xcr",
};

// Shipped empty: the hero store writes its records into them at run time.
inline constexpr std::array<const char*, 2> kHeroStores = {"HeroData.xcr", "CampaignHeroes.xcr"};

// Opened by every scenario start; no entry in it is read yet.
inline constexpr std::array<const char*, 1> kSessionArchives = {"English\\DialogData.xcr"};

void DeclareStartupArchives(ContentArchives& archives);
