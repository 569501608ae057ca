#include "map/UnitSpritePickups.h"

void PickUpNearbyItems(MapSprite*, int16_t, int16_t) {}
