#pragma once
// Makes every sound of the data folder from the tables of data/sounds/ (see SoundTable.h): the
// interface and game sound sets and the bank's sounds into "SoundFX.xcr", unit replies and
// announcements into "English\GameSpeech.xcr", and loose streams into the game folder.

#include <array>

class ContentBuild;

inline constexpr std::array<const char*, 5> kSoundTableSources = {
    "data/sounds/interface.tsv", "data/sounds/effects.tsv", "data/sounds/speech.tsv",
    "data/sounds/announcements.tsv", "data/sounds/streams.tsv",
};

// Needs the archives declared; adds its entries before they are written.
[[nodiscard]] bool WriteSounds(ContentBuild& build);
