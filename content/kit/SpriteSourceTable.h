#pragma once
// The per-code sprite source table, content/data/sprites/sprites.tsv: which drawing each sprite
// code gets (or which drawn sheets replace it), its frame size and its colour.

#include "content/kit/SpritePalette.h"

#include <cstdint>
#include <string>
#include <vector>

struct SpriteSource {
    std::string code;        // four characters
    int32_t category = 0;    // 0-6, the sprite set's categories
    std::string look;
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    int32_t frames = -1;     // of action 0; -1: the look's own set
    int32_t facings = -1;
    SpriteRamp hue = SpriteRamp::kStone;   // '-' in the table (units and buildings take theirs from the art tables)
    std::string sheets;      // empty: generated; else the sheet name prefix below the sprites folder
    int32_t line = 0;
};

// Parses the table text; false with one message per bad line (the good lines still come out).
[[nodiscard]] bool ParseSpriteSources(const std::string& text, std::vector<SpriteSource>& sources,
                                      std::vector<std::string>& problems);
