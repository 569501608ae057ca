#pragma once
// The local hero's item pick-up check, run from the unit sprite's sound update every 11th time.

#include <cstdint>

class MapSprite;

// Picks up the items lying around the hero's tile. The map items code fills it in.
void PickUpNearbyItems(MapSprite* sprite, int16_t column, int16_t row);
