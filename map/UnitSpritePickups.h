#pragma once
// The local hero's item pick-up check, run from the unit sprite's sound update every 11th time.

#include <cstdint>

class MapSprite;

// Picks up the items lying around the hero's tile (UnitSprite::CheckItemsNearby); the column and
// row are the sprite's own tile, which the check reads itself.
void PickUpNearbyItems(MapSprite* sprite, int16_t column, int16_t row);
