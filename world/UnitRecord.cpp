/*
 * Decides whether a sprite action kind is empty or one of three replayable animations.
 */
#include "world/UnitRecord.h"

bool IsKnownSpriteActionKind(uint8_t kind) {
    constexpr uint8_t kWalk = 1;
    constexpr uint8_t kAttack = 2;
    constexpr uint8_t kSpecial = 6;
    return kind == kSpriteActionEmpty || kind == kWalk || kind == kAttack || kind == kSpecial;
}
