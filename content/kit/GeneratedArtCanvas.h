#pragma once
// A picture being generated: 8-bit red, green and blue per pixel, rows from the top. Every
// drawing call clips to the canvas and uses integer arithmetic only, so the same calls give the
// same bytes on every machine.

#include <cstdint>
#include <vector>

struct ArtColour {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    bool operator==(const ArtColour&) const = default;
};

// Transparent in keyed pictures.
inline constexpr ArtColour kArtKey{255, 0, 255};

struct ArtPoint {
    int32_t x = 0;
    int32_t y = 0;
};

class GeneratedArtCanvas {
public:
    GeneratedArtCanvas(int32_t width, int32_t height, ArtColour fill = {});

    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }
    // Outside the canvas: black.
    ArtColour At(int32_t x, int32_t y) const;

    void Set(int32_t x, int32_t y, ArtColour colour);
    void FillRect(int32_t x, int32_t y, int32_t width, int32_t height, ArtColour colour);
    void Frame(int32_t x, int32_t y, int32_t width, int32_t height, ArtColour colour);
    // Light top and left edges, dark right and bottom ones, thickness pixels deep.
    void Bevel(int32_t x, int32_t y, int32_t width, int32_t height, int32_t thickness, ArtColour light, ArtColour dark);
    // Top row in top, the last row one step short of bottom.
    void VerticalGradient(int32_t x, int32_t y, int32_t width, int32_t height, ArtColour top, ArtColour bottom);
    // The same run from top to bottom (inclusive), ordered-dithered between neighbouring 5-bit
    // levels of each component: a 16-bit screen shows it without bands.
    void DitheredGradient(int32_t x, int32_t y, int32_t width, int32_t height, ArtColour top, ArtColour bottom);
    void FillDisc(int32_t centreX, int32_t centreY, int32_t radius, ArtColour colour);
    // The ring between the two radii, inner excluded.
    void FillRing(int32_t centreX, int32_t centreY, int32_t outer, int32_t inner, ArtColour colour);
    // Pixels whose centres lie inside the polygon (even-odd rule).
    void FillPolygon(const std::vector<ArtPoint>& points, ArtColour colour);
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, ArtColour colour);
    // Every background pixel with a 4-neighbour that is neither background nor outline becomes the
    // outline colour, limited to the given rectangle: a one-pixel edge around drawn shapes.
    void Outline(int32_t x, int32_t y, int32_t width, int32_t height, ArtColour background, ArtColour outline);

    // Red, green, blue per pixel, rows from the top.
    const std::vector<uint8_t>& Rgb() const { return mRgb; }

private:
    int32_t mWidth;
    int32_t mHeight;
    std::vector<uint8_t> mRgb;
};

// Component-wise a + (b - a) * step / steps, truncated toward zero.
ArtColour MixArtColour(ArtColour a, ArtColour b, int32_t step, int32_t steps);
