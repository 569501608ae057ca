#pragma once
// What a saved game's plain form opens with, as the roster checks it and the loader begins: the
// 40-byte header and the "SGDC" chunk of the game's global tables, which hold a copy of the
// current hero. Loading a whole game waits for the game world; until then LoadGame checks a file
// and reports that it cannot be played yet.

#include "heroes/data/HeroRecord.h"

#include <cstdint>

inline constexpr int32_t kSavedGameHeaderSize = 40;
inline constexpr int32_t kGameStateBlockSize = 458840;
inline constexpr int32_t kGameStateHeroOffset = 252452;
inline constexpr uint32_t kGameStateChunkTag = 0x43444753;   // "SGDC" as stored

struct SavedGameHeader {
    int16_t kind;             // 2 campaign, 1 multiplayer, 0 other
    int16_t campaignScenario;
    int16_t campaignChapter;
    uint8_t heroGame;         // non-zero for a game with a hero
};

// The header and the hero copy of a plain saved game.
struct SavedGameHead {
    SavedGameHeader header;
    HeroRecord hero;
};

// Reads the head of a plain saved game. False when the file is shorter than its header and
// whole "SGDC" chunk, or the chunk's tag or length is wrong.
[[nodiscard]] bool ReadSavedGameHead(const char* plainPath, SavedGameHead* out);

enum class LoadGameResult : int32_t {
    kLoaded = 0,
    kUnreadable,     // the file would not decode or its head is damaged; nothing was changed
    kNotPlayable,    // a sound file, but this build cannot rebuild its world yet
};

// Loads a ".KSV" saved game. The file is decoded and checked before anything of the running
// state changes, and the plain copy is removed again.
[[nodiscard]] LoadGameResult LoadGame(const char* ksvPath, int32_t flags);
