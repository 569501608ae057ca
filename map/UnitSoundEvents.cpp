/*
 * Forwards a sprite's sound event to the installed handler, if there is one.
 */
#include "map/UnitSoundEvents.h"

UnitSoundEventSink gUnitSoundEventSink = nullptr;

void PostUnitSoundEvent(MapSprite* sprite, int32_t on, int16_t code) {
    if (sprite != nullptr && gUnitSoundEventSink != nullptr) gUnitSoundEventSink(sprite, on, code);
}
