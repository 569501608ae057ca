#pragma once
// Writing the saved-game chunks of sprites: an 8-byte head (four letters, u32 length including the
// head) and the body, and the "SDIE" chunk of each looping effect that rides on a sprite.

#include <cstdint>
#include <cstdio>

class MapSprite;

inline constexpr uint32_t kChildEffectBodySize = 20;

// A looping effect riding on a sprite, as its "SDIE" body holds it.
struct SavedChildEffect {
    int32_t pixelX = 0;
    int32_t pixelY = 0;
    uint32_t code = 0;
    int32_t serial = 0;
    uint8_t alwaysLit = 0;
};

SavedChildEffect DecodeSavedChildEffect(const uint8_t (&body)[kChildEffectBodySize]);
// Rebuilds the effects read from a save on the sprite, so that saving it again writes them in the
// order they were read.
void AttachSavedChildren(MapSprite& sprite, const SavedChildEffect* children, int32_t count);

// False when the head or the body cannot be written.
bool WriteSpriteChunk(FILE* file, const char* tag, const uint8_t* body, uint32_t bodySize);
// One "SDIE" per child that is not one-shot, in child-list order; false at the first failure.
bool WriteLoopingChildren(FILE* file, const MapSprite& sprite);
