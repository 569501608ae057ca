#pragma once
// Makes the sprites: one ".ANI" record per sprite code in "GameData.xcr" and one run-length
// picture per present action in "English\GamePicts.xcr", from content/data/sprites/sprites.tsv.
// A row whose source names drawn sheets takes each action's picture from its sheet file when
// there is one, and the generated picture otherwise.

#include "content/kit/SpriteArt.h"

#include <string>
#include <vector>

class ContentBuild;

inline constexpr const char* kSpriteTableSource = "data/sprites/sprites.tsv";
inline constexpr const char* kSpritePictureArchive = "English\\GamePicts.xcr";
inline constexpr const char* kSpriteRecordArchive = "GameData.xcr";

// Every code of the game's fixed sprite lists has exactly one row, in the right category, and no
// code appears twice; one message per problem.
[[nodiscard]] bool CheckSpriteSources(const std::vector<SpriteSource>& sources, std::vector<std::string>& errors);

// Replaces generated actions by the drawn sheets found for the row. A sheet must be an
// uncompressed 8-bit BMP whose size is a whole number of frames.
[[nodiscard]] bool ApplySpriteSheets(ContentBuild& build, const SpriteSource& source, GeneratedSprite& sprite,
                                     std::vector<std::string>& errors);

// The entries of one sprite: its record and its pictures, with their names.
struct SpriteEntries {
    std::string recordName;
    std::vector<uint8_t> record;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> pictures;
};
SpriteEntries EncodeSprite(const SpriteSource& source, const GeneratedSprite& sprite);

[[nodiscard]] bool WriteSprites(ContentBuild& build);
