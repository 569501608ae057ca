#pragma once
// Drawing into one frame of an indexed sprite sheet. Coordinates are the frame's own; every call
// clips to the frame, so a shape never bleeds into its neighbours. Integer arithmetic only: the
// same calls give the same bytes everywhere.

#include "content/kit/SpritePalette.h"
#include "engine/sprites/RleCodec.h"

#include <cstdint>
#include <vector>

struct SpritePoint2 {
    int32_t x = 0;
    int32_t y = 0;
};

class SpriteCanvas {
public:
    // The frame at (left, top) of the sheet, width x height pixels.
    SpriteCanvas(SpriteSheetImage& sheet, int32_t left, int32_t top, int32_t width, int32_t height);

    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }
    // kSheetTransparent outside the frame.
    uint8_t At(int32_t x, int32_t y) const;

    void Set(int32_t x, int32_t y, uint8_t value);
    void FillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t value);
    void FillEllipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, uint8_t value);
    // An ellipse shaded from light at the top left to dark at the bottom right over the ramp's
    // shades darkest..lightest.
    void ShadedEllipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, SpriteRamp ramp, int32_t darkest,
                       int32_t lightest);
    void Ring(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t thickness, uint8_t value);
    // A top-to-bottom run through a ramp's shades, ordered-dithered between neighbouring shades
    // so that it shows no bands.
    void Gradient(int32_t x, int32_t y, int32_t width, int32_t height, SpriteRamp ramp, int32_t topShade,
                  int32_t bottomShade);
    // Pixels whose centres lie inside (even-odd rule).
    void FillPolygon(const std::vector<SpritePoint2>& points, uint8_t value);
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t thickness, uint8_t value);
    // Shadow pixels under an ellipse, only where nothing is drawn (sheets with shadows only).
    void ShadowEllipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry);
    // The silhouette of what is drawn cast as shadow, dx right and dy down, where nothing is drawn
    // (sheets with shadows only).
    void DropShadow(int32_t dx, int32_t dy);
    // A one-pixel edge of the given index around everything drawn: transparent and shadow pixels
    // next to a drawn one.
    void Outline(uint8_t value);

private:
    bool IsBackground(uint8_t value) const;

    SpriteSheetImage& mSheet;
    int32_t mLeft;
    int32_t mTop;
    int32_t mWidth;
    int32_t mHeight;
};
