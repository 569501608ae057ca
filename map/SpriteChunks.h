#pragma once
// Writing the saved-game chunks of sprites: an 8-byte head (four letters, u32 length including the
// head) and the body, and the "SDIE" chunk of each looping effect that rides on a sprite.

#include <cstdint>
#include <cstdio>

class MapSprite;

inline constexpr uint32_t kChildEffectBodySize = 20;

// False when the head or the body cannot be written.
bool WriteSpriteChunk(FILE* file, const char* tag, const uint8_t* body, uint32_t bodySize);
// One "SDIE" per child that is not one-shot, in child-list order; false at the first failure.
bool WriteLoopingChildren(FILE* file, const MapSprite& sprite);
