/*
 * Draws shapes into one packed buffer of bytes, three per pixel. The shapes work out which pixels
 * they cover and pass them to Set, directly or through FillRect, and Set drops whatever lies off
 * the canvas. Pixels are overwritten, never blended, so where two shapes overlap the later call
 * wins. Outline is the exception in that it reads the picture back, so it belongs after the shapes
 * it has to surround.
 */
#include "content/kit/GeneratedArtCanvas.h"

#include <algorithm>
#include <cstdlib>

GeneratedArtCanvas::GeneratedArtCanvas(int32_t width, int32_t height, ArtColour fill)
    : mWidth(std::max<int32_t>(width, 0)), mHeight(std::max<int32_t>(height, 0)) {
    // The sizes are widened before multiplying, so the product is not formed in 32 bits. A
    // negative size has become 0 by now, which leaves the buffer empty and makes the bounds tests
    // in At and Set reject every pixel.
    mRgb.resize(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight) * 3);
    for (size_t i = 0; i < mRgb.size(); i += 3) {
        mRgb[i] = fill.r;
        mRgb[i + 1] = fill.g;
        mRgb[i + 2] = fill.b;
    }
}

ArtColour GeneratedArtCanvas::At(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return {};
    // On a canvas 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 3 = 69.
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)) * 3;
    return {mRgb[at], mRgb[at + 1], mRgb[at + 2]};
}

void GeneratedArtCanvas::Set(int32_t x, int32_t y, ArtColour colour) {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)) * 3;
    mRgb[at] = colour.r;
    mRgb[at + 1] = colour.g;
    mRgb[at + 2] = colour.b;
}

void GeneratedArtCanvas::FillRect(int32_t x, int32_t y, int32_t width, int32_t height, ArtColour colour) {
    // Clipping first keeps the loops short for a rectangle that is mostly off the canvas. Right
    // and bottom are exclusive, so a zero or negative size runs no loop. The sums x + width and y
    // + height must fit in 32 bits.
    const int32_t left = std::max(x, 0);
    const int32_t top = std::max(y, 0);
    const int32_t right = std::min(x + width, mWidth);
    const int32_t bottom = std::min(y + height, mHeight);
    for (int32_t row = top; row < bottom; ++row) {
        for (int32_t column = left; column < right; ++column) Set(column, row, colour);
    }
}

void GeneratedArtCanvas::Frame(int32_t x, int32_t y, int32_t width, int32_t height, ArtColour colour) {
    // Without this test a width of 0 would still draw the left edge, and the right edge at x - 1.
    if (width <= 0 || height <= 0) return;
    FillRect(x, y, width, 1, colour);
    FillRect(x, y + height - 1, width, 1, colour);
    FillRect(x, y, 1, height, colour);
    FillRect(x + width - 1, y, 1, height, colour);
}

void GeneratedArtCanvas::Bevel(int32_t x, int32_t y, int32_t width, int32_t height, int32_t thickness, ArtColour light,
                               ArtColour dark) {
    // Each pass draws a ring one pixel further in and stops when nothing is left: width 5 with
    // thickness 4 gives rings 5, 3 and 1 wide. The dark edges come second, so the top right and
    // bottom left corners are dark.
    for (int32_t i = 0; i < thickness && width - 2 * i > 0 && height - 2 * i > 0; ++i) {
        const int32_t left = x + i;
        const int32_t top = y + i;
        const int32_t w = width - 2 * i;
        const int32_t h = height - 2 * i;
        FillRect(left, top, w, 1, light);
        FillRect(left, top, 1, h, light);
        FillRect(left + w - 1, top, 1, h, dark);
        FillRect(left, top + h - 1, w, 1, dark);
    }
}

ArtColour MixArtColour(ArtColour a, ArtColour b, int32_t step, int32_t steps) {
    // Avoids dividing by zero. For step from 0 to steps the result stays between the two
    // components: 200 to 100 at step 1 of 3 is 200 - 33 = 167.
    if (steps <= 0) return a;
    auto mix = [&](uint8_t from, uint8_t to) {
        return static_cast<uint8_t>(from + (static_cast<int32_t>(to) - from) * step / steps);
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

void GeneratedArtCanvas::VerticalGradient(int32_t x, int32_t y, int32_t width, int32_t height, ArtColour top,
                                          ArtColour bottom) {
    // Four rows from 0 to 200 get 0, 50, 100 and 150.
    for (int32_t row = 0; row < height; ++row) FillRect(x, y + row, width, 1, MixArtColour(top, bottom, row, height));
}

void GeneratedArtCanvas::DitheredGradient(int32_t x, int32_t y, int32_t width, int32_t height, ArtColour top,
                                          ArtColour bottom) {
    static constexpr int32_t kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // A component in 1/16 steps of the 5-bit scale; the threshold picks the level below or above.
    auto level = [&](uint8_t from, uint8_t to, int32_t row, int32_t threshold) {
        // A single row would otherwise divide by zero; with a span of 1 and row 0 it gets the top
        // colour.
        const int32_t span = std::max(1, height - 1);
        // One division at the end, with 127 * span for rounding, keeps precision. From 0 to 255
        // over 3 rows, the middle row gives 126734 / 510 = 248 sixteenths: level 15 with remainder
        // 8. Thresholds 0 to 7 lift it to 16, so half the pixels get each level.
        const int32_t sixteenths = (from * 31 * 16 * span + (static_cast<int32_t>(to) - from) * 31 * 16 * row + 127 * span) /
                                   (255 * span);
        const int32_t five = std::min(31, sixteenths / 16 + ((sixteenths & 15) > threshold ? 1 : 0));
        // Repeating the top bits in the low ones stretches 0..31 over the full 0..255: 31 becomes
        // 255, 16 becomes 132.
        return static_cast<uint8_t>(five << 3 | five >> 2);
    };
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t column = 0; column < width; ++column) {
            // The pattern follows canvas coordinates, not the rectangle's corner, so gradients
            // drawn side by side dither without a seam.
            const int32_t threshold = kBayer[(y + row) & 3][(x + column) & 3];
            Set(x + column, y + row,
                {level(top.r, bottom.r, row, threshold), level(top.g, bottom.g, row, threshold),
                 level(top.b, bottom.b, row, threshold)});
        }
    }
}

void GeneratedArtCanvas::FillDisc(int32_t centreX, int32_t centreY, int32_t radius, ArtColour colour) {
    // An inner radius of 0 would still cut out the centre pixel; -1 leaves no hole.
    FillRing(centreX, centreY, radius, -1, colour);
}

void GeneratedArtCanvas::FillRing(int32_t centreX, int32_t centreY, int32_t outer, int32_t inner, ArtColour colour) {
    // Pixel centres compared in doubled coordinates, so no fractions are needed.
    const int64_t outer2 = static_cast<int64_t>(2 * outer + 1) * (2 * outer + 1);
    const int64_t inner2 = inner < 0 ? -1 : static_cast<int64_t>(2 * inner + 1) * (2 * inner + 1);
    for (int32_t dy = -outer; dy <= outer; ++dy) {
        for (int32_t dx = -outer; dx <= outer; ++dx) {
            const int64_t d2 = static_cast<int64_t>(2 * dx) * (2 * dx) + static_cast<int64_t>(2 * dy) * (2 * dy);
            // The limit lies half a pixel beyond the radius, so radius 1 fills a 3x3 block: its
            // corners have d2 = 8, below 9. A disc of radius inner covers exactly the pixels left
            // out here, so the two meet without gap or overlap.
            if (d2 < outer2 && d2 >= inner2) Set(centreX + dx, centreY + dy, colour);
        }
    }
}

void GeneratedArtCanvas::FillPolygon(const std::vector<ArtPoint>& points, ArtColour colour) {
    if (points.size() < 3) return;
    int32_t top = points[0].y;
    int32_t bottom = points[0].y;
    for (const ArtPoint& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, mHeight);
    // Crossings in 1/512 pixel at the row's centre line, which never meets a vertex.
    constexpr int64_t kScale = 512;
    std::vector<int64_t> crossings;
    for (int32_t row = top; row < bottom; ++row) {
        crossings.clear();
        const int64_t centre = 2 * static_cast<int64_t>(row) + 1;
        for (size_t i = 0; i < points.size(); ++i) {
            const ArtPoint& a = points[i];
            const ArtPoint& b = points[(i + 1) % points.size()];
            const int64_t ay = 2 * static_cast<int64_t>(a.y);
            const int64_t by = 2 * static_cast<int64_t>(b.y);
            // Skips edges that do not cross the centre line. Horizontal edges are among them, so
            // by - ay below is never zero.
            if ((ay < centre) == (by < centre)) continue;
            const int64_t ax = 2 * static_cast<int64_t>(a.x) * kScale;
            const int64_t bx = 2 * static_cast<int64_t>(b.x) * kScale;
            // For the edge (0, 0) to (4, 8), row 1 gives 3 * 4096 / 16 = 768, three quarters of a
            // pixel. Column 0 has its middle at 512 and lies left of it, column 1 at 1536 lies
            // right.
            crossings.push_back(ax + (centre - ay) * (bx - ax) / (by - ay));
        }
        std::sort(crossings.begin(), crossings.end());
        // A closed outline crosses the line an even number of times, so sorted crossings pair up
        // into inside spans.
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            for (int32_t column = 0; column < mWidth; ++column) {
                const int64_t middle = (2 * static_cast<int64_t>(column) + 1) * kScale;
                if (middle >= crossings[i] && middle < crossings[i + 1]) Set(column, row, colour);
            }
        }
    }
}

void GeneratedArtCanvas::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, ArtColour colour) {
    const int32_t dx = std::abs(x2 - x1);
    const int32_t dy = -std::abs(y2 - y1);
    const int32_t sx = x1 < x2 ? 1 : -1;
    const int32_t sy = y1 < y2 ? 1 : -1;
    int32_t error = dx + dy;
    for (;;) {
        Set(x1, y1, colour);
        if (x1 == x2 && y1 == y2) return;
        // Both tests must see the error from before this step, hence the copy. From (0, 0) to (4,
        // 2) the pixels are (0, 0), (1, 1), (2, 1), (3, 2) and (4, 2), both ends included.
        const int32_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x1 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y1 += sy;
        }
    }
}

void GeneratedArtCanvas::Outline(int32_t x, int32_t y, int32_t width, int32_t height, ArtColour background,
                                 ArtColour outline) {
    // Copies the whole canvas, however small the rectangle, so the tests see the picture as it was
    // before any edge pixel was written.
    const GeneratedArtCanvas before = *this;
    auto inside = [&](int32_t px, int32_t py) {
        if (px < x || py < y || px >= x + width || py >= y + height) return false;
        // At returns black off the canvas, which would otherwise count as part of a shape and draw
        // an edge along the border.
        if (px < 0 || py < 0 || px >= mWidth || py >= mHeight) return false;
        const ArtColour c = before.At(px, py);
        // Leaving out the outline colour keeps a second call from thickening the edge. Parts of a
        // shape drawn in that colour get no edge of their own.
        return !(c == background) && !(c == outline);
    };
    for (int32_t row = std::max(y, 0); row < std::min(y + height, mHeight); ++row) {
        for (int32_t column = std::max(x, 0); column < std::min(x + width, mWidth); ++column) {
            if (!(before.At(column, row) == background)) continue;
            if (inside(column - 1, row) || inside(column + 1, row) || inside(column, row - 1) ||
                inside(column, row + 1)) {
                Set(column, row, outline);
            }
        }
    }
}
