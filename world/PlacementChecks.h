#pragma once
// Whether an object fits at a position before it is put on the map. Least form until placement
// checks and building sites are built: buildings need their anchor inside the map's border and
// every footprint cell on the map and free; other codes need their one cell free. The terrain
// height, ground type, terrain class and fog tests come with the placement checks.

#include <cstdint>

class GameObject;

// 1 after a successful CanPlaceObject, 0 after a failed one (but for an anchor on the border).
extern uint8_t gLastPlacementOk;

// The position is in view pixels; the excluded object does not count as an occupant. Check
// visibility matters for buildings only (not yet used by the least form).
[[nodiscard]] bool CanPlaceObject(uint32_t code, int32_t pixelX, int32_t pixelY, const GameObject* excluded,
                                  bool checkVisibility);
