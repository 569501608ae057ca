#pragma once
// Sound events posted on a unit's or building's sprite, which the sprite's sound step plays. The
// sound code installs the sink; until it does, events are dropped.

#include <cstdint>

class MapSprite;

inline constexpr int16_t kSoundEventDeathblow = 11;

using UnitSoundEventSink = void (*)(MapSprite* sprite, int32_t on, int16_t code);
extern UnitSoundEventSink gUnitSoundEventSink;

// Records the event on the sprite; a null sprite is ignored.
void PostUnitSoundEvent(MapSprite* sprite, int32_t on, int16_t code);
