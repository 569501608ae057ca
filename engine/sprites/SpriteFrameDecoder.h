#pragma once
// Decodes a box of a sprite picture onto 16-bit pixels, applying the two draw modes to effect
// pixels, shadow runs and whole translucent sprites. SpriteSet::DrawFrame chooses the box, the
// modes and the palette and hands the locked back buffer here; the decoder itself touches only
// the picture and the destination rows it is given.

#include <cstdint>

struct SpritePicture;

inline constexpr int32_t kSpriteDrawModeCount = 30;   // modes 0 to 29
inline constexpr int32_t kTeamColourRows = 8;
inline constexpr int32_t kTeamColourShades = 15;

// Team colour ramps, one row per team colour index, in the screen's pixel format. The map fills
// them when it is created; drawing a team copies its row into palette entries 224 to 238.
extern uint16_t gTeamColours[kTeamColourRows][kTeamColourShades];

// The size of the map view in pixels, or false while there is no map. The map installs it; when
// it is null the sprites clip to 800 by 600 as they do without a map.
using SpriteMapViewSize = bool (*)(int32_t* width, int32_t* height);
extern SpriteMapViewSize gSpriteMapViewSize;

class SpriteFrameDecoder {
public:
    // The box (sourceX, sourceY, width, height) of the picture's sheet is drawn with its top-left
    // pixel at destination; the caller has clipped the box to the target, and the rows of pitch
    // bytes below destination must hold it. Parts of the box outside the sheet draw nothing.
    // Modes outside 0 to 29 count as 0; palette 0 to 7 selects the picture's palette and is
    // stored in gSpritePaletteIndex. is555 chooses the operations when the table is first filled.
    static void Draw(const SpritePicture& picture, int16_t palette, int32_t sourceX, int32_t sourceY, int32_t width,
                     int32_t height, uint8_t* destination, int32_t pitch, int32_t modeA, int32_t modeB,
                     bool is555);
};
