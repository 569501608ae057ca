#pragma once
// Whether an object fits at a position before it is put on the map, and the search for a flat,
// dry, free building site in an area (the start placement and the computer players use it).

#include <cstdint>

class GameObject;

// 1 after a successful CanPlaceObject, 0 after a failed one (but for an anchor on the border);
// FindBuildingSiteInArea clears it whenever it meets a closed cell.
extern uint8_t gLastPlacementOk;

// The side of the site search's working grids; larger areas are searched in their first 70 x 70
// cells only.
inline constexpr int32_t kSiteGridCells = 70;

// The position is in view pixels; the excluded object does not count as an occupant. Check
// visibility matters for buildings only: every footprint cell must then be explored when the
// shroud is on and visible when the fog is on.
[[nodiscard]] bool CanPlaceObject(uint32_t code, int32_t pixelX, int32_t pixelY, const GameObject* excluded,
                                  bool checkVisibility);
// CanPlaceObject for the code of a sprite set entry; false without a sprite set.
[[nodiscard]] bool CanPlaceObjectAtSprite(int32_t spriteIndex, int32_t pixelX, int32_t pixelY,
                                          const GameObject* excluded, bool checkVisibility);
[[nodiscard]] uint8_t GetLastPlacementFlag();

// The centre cell (packed, x | y << 16) of the best site for the building in the area, the one
// nearest both the origin cell and the area's centre; -1 when none fits or the code is unknown.
[[nodiscard]] int32_t FindBuildingSiteInArea(uint32_t code, int32_t left, int32_t top, int32_t width, int32_t height,
                                             uint32_t origin, const GameObject* excluded);
