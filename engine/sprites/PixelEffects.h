#pragma once
// Pixel effect routines: darkening, whitening and colour tints by a level of 1 to 8, blends of a
// sprite colour over the background, grey and the halving of shadow runs. Each exists for 5-5-5
// and for 5-6-5 pixels; the sprite decoder reaches them through gSpritePixelOps, filled once for
// the screen's layout, and the map view calls the level and grey routines directly.
//
// On 5-5-5 pixels the colour-free bit 15 of the pixel is kept by every routine but the halving.

#include <cstdint>

struct SpritePicture;

// (pixel, source byte, level): the pixel changes in place; the source byte is not used; a level
// outside 1 to 8 leaves the pixel.
using SpriteLevelOp = void (*)(uint16_t* pixel, uint8_t source, int level);
// (pixel, source byte v, picture): v selects the source colour from the picture's palette number
// gSpritePaletteIndex.
using SpritePixelOp = void (*)(uint16_t* pixel, uint8_t source, const SpritePicture* picture);
// (first pixel, count): count pixels of one row.
using SpriteRunOp = void (*)(uint16_t* first, int count);

void DarkenPixel555(uint16_t* pixel, uint8_t source, int level);
void DarkenPixel565(uint16_t* pixel, uint8_t source, int level);
void WhitenPixel555(uint16_t* pixel, uint8_t source, int level);
void WhitenPixel565(uint16_t* pixel, uint8_t source, int level);
void WarmPixel555(uint16_t* pixel, uint8_t source, int level);
void WarmPixel565(uint16_t* pixel, uint8_t source, int level);
void GreenPixel555(uint16_t* pixel, uint8_t source, int level);
void GreenPixel565(uint16_t* pixel, uint8_t source, int level);
void CoolPixel555(uint16_t* pixel, uint8_t source, int level);
void CoolPixel565(uint16_t* pixel, uint8_t source, int level);
void PurplePixel555(uint16_t* pixel, uint8_t source, int level);
void PurplePixel565(uint16_t* pixel, uint8_t source, int level);
void YellowPixel555(uint16_t* pixel, uint8_t source, int level);
void YellowPixel565(uint16_t* pixel, uint8_t source, int level);

// Grey ignores the level (the map view passes 4).
void GreyPixel555(uint16_t* pixel, uint8_t source, int level);
void GreyPixel565(uint16_t* pixel, uint8_t source, int level);

// The pixel stays: draw mode 11 and the spare table entry.
void DoNothing(uint16_t* pixel, uint8_t source, const SpritePicture* picture);

// Blends with a fixed source weight in sixteenths. A pixel that already has the source colour
// is left as it is.
void Blend15Pixel555(uint16_t* pixel, uint8_t source, const SpritePicture* picture);
void Blend14Pixel555(uint16_t* pixel, uint8_t source, const SpritePicture* picture);
void Blend13Pixel555(uint16_t* pixel, uint8_t source, const SpritePicture* picture);
void Blend12Pixel555(uint16_t* pixel, uint8_t source, const SpritePicture* picture);
void Blend11Pixel555(uint16_t* pixel, uint8_t source, const SpritePicture* picture);
void Blend10Pixel555(uint16_t* pixel, uint8_t source, const SpritePicture* picture);
void Blend9Pixel555(uint16_t* pixel, uint8_t source, const SpritePicture* picture);
void Blend8Pixel555(uint16_t* pixel, uint8_t source, const SpritePicture* picture);
void Blend7Pixel555(uint16_t* pixel, uint8_t source, const SpritePicture* picture);
void Blend6Pixel555(uint16_t* pixel, uint8_t source, const SpritePicture* picture);
void Blend5Pixel555(uint16_t* pixel, uint8_t source, const SpritePicture* picture);
void Blend4Pixel555(uint16_t* pixel, uint8_t source, const SpritePicture* picture);
void Blend3Pixel555(uint16_t* pixel, uint8_t source, const SpritePicture* picture);
void Blend2Pixel555(uint16_t* pixel, uint8_t source, const SpritePicture* picture);
void Blend15Pixel565(uint16_t* pixel, uint8_t source, const SpritePicture* picture);
void Blend14Pixel565(uint16_t* pixel, uint8_t source, const SpritePicture* picture);
void Blend13Pixel565(uint16_t* pixel, uint8_t source, const SpritePicture* picture);
void Blend12Pixel565(uint16_t* pixel, uint8_t source, const SpritePicture* picture);
void Blend11Pixel565(uint16_t* pixel, uint8_t source, const SpritePicture* picture);
void Blend10Pixel565(uint16_t* pixel, uint8_t source, const SpritePicture* picture);
void Blend9Pixel565(uint16_t* pixel, uint8_t source, const SpritePicture* picture);
void Blend8Pixel565(uint16_t* pixel, uint8_t source, const SpritePicture* picture);
void Blend7Pixel565(uint16_t* pixel, uint8_t source, const SpritePicture* picture);
void Blend6Pixel565(uint16_t* pixel, uint8_t source, const SpritePicture* picture);
void Blend5Pixel565(uint16_t* pixel, uint8_t source, const SpritePicture* picture);
void Blend4Pixel565(uint16_t* pixel, uint8_t source, const SpritePicture* picture);
void Blend3Pixel565(uint16_t* pixel, uint8_t source, const SpritePicture* picture);
void Blend2Pixel565(uint16_t* pixel, uint8_t source, const SpritePicture* picture);

// The source byte picks the weight: 239 puts the source colour in place, 240 blends 15/16 of it,
// and so on to 254 with 1/16; any other byte leaves the pixel.
void GradedBlendPixel555(uint16_t* pixel, uint8_t source, const SpritePicture* picture);
void GradedBlendPixel565(uint16_t* pixel, uint8_t source, const SpritePicture* picture);

// Every channel halved; a count of 0 or less changes nothing.
void HalveRun555(uint16_t* first, int count);
void HalveRun565(uint16_t* first, int count);

// The operations of the sprite draw modes for one pixel layout.
struct SpritePixelOpTable {
    SpriteLevelOp levelOps[7];   // modes 1 to 7
    SpritePixelOp pixelOps[20];  // modes 11 to 15, a spare entry, modes 16 to 29
    SpriteRunOp halveRun;        // shadow runs under mode A = 1

    // The level operation of mode 1-7, the per-pixel or whole-sprite operation of mode 11-29.
    SpriteLevelOp LevelOp(int mode) const { return levelOps[mode - 1]; }
    SpritePixelOp PixelOp(int mode) const { return pixelOps[mode <= 15 ? mode - 11 : mode - 10]; }
};

extern SpritePixelOpTable gSpritePixelOps;
// Set once gSpritePixelOps has been filled; the table is filled once per run.
extern bool gSpriteOpsReady;
// The palette number of the draw in progress, read by the pixel operations.
extern int16_t gSpritePaletteIndex;

// The table of one layout.
SpritePixelOpTable MakeSpritePixelOps(bool is555);
// Fills gSpritePixelOps for the given layout unless it has been filled already.
void EnsureSpritePixelOps(bool is555);
