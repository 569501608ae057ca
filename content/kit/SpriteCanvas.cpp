/*
 * Draws shapes as palette indices into one rectangle of a sheet that the canvas refers to but does
 * not own. Apart from Outline, which writes its own pixels, the shapes end in Set, where clipping
 * and the shadow rule are applied. Outline and DropShadow scan what is already there, using
 * IsBackground to tell art from ground, so they belong after the art they work on.
 */
#include "content/kit/SpriteCanvas.h"

#include <algorithm>
#include <cstdlib>

SpriteCanvas::SpriteCanvas(SpriteSheetImage& sheet, int32_t left, int32_t top, int32_t width, int32_t height)
    : mSheet(sheet), mLeft(left), mTop(top) {
    // A frame that runs over the right or bottom edge is cut short: 64 wide at left 480 of a 500
    // wide sheet leaves 20. One that starts past the edge gets 0, and every pixel is then refused.
    mWidth = std::max(0, std::min(width, sheet.width - left));
    mHeight = std::max(0, std::min(height, sheet.height - top));
}

uint8_t SpriteCanvas::At(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return kSheetTransparent;
    return mSheet.pixels[static_cast<size_t>(mTop + y) * mSheet.width + mLeft + x];
}

void SpriteCanvas::Set(int32_t x, int32_t y, uint8_t value) {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
    // 250 marks shadows in shadowed sheets; art in them never uses it as a colour.
    if (mSheet.shadows && value == kSheetShadow && At(x, y) != kSheetTransparent) return;
    // Any other value replaces what is there, kSheetTransparent included, which is how a shape
    // erases.
    mSheet.pixels[static_cast<size_t>(mTop + y) * mSheet.width + mLeft + x] = value;
}

void SpriteCanvas::FillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t value) {
    for (int32_t j = std::max(0, y); j < std::min(mHeight, y + height); ++j) {
        for (int32_t i = std::max(0, x); i < std::min(mWidth, x + width); ++i) Set(i, j, value);
    }
}

void SpriteCanvas::FillEllipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, uint8_t value) {
    if (rx <= 0 || ry <= 0) return;
    // The ellipse equation is multiplied out by rx2 * ry2 to avoid division. Points on the curve
    // count as inside, so radii of 1 give a plus of five pixels.
    const int64_t rx2 = static_cast<int64_t>(rx) * rx;
    const int64_t ry2 = static_cast<int64_t>(ry) * ry;
    for (int32_t dy = -ry; dy <= ry; ++dy) {
        for (int32_t dx = -rx; dx <= rx; ++dx) {
            if (dx * dx * ry2 + dy * dy * rx2 <= rx2 * ry2) Set(cx + dx, cy + dy, value);
        }
    }
}

void SpriteCanvas::ShadedEllipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, SpriteRamp ramp, int32_t darkest,
                                int32_t lightest) {
    const int32_t shades = lightest - darkest + 1;
    if (rx <= 0 || ry <= 0 || shades <= 0) return;
    const int64_t rx2 = static_cast<int64_t>(rx) * rx;
    const int64_t ry2 = static_cast<int64_t>(ry) * ry;
    for (int32_t dy = -ry; dy <= ry; ++dy) {
        for (int32_t dx = -rx; dx <= rx; ++dx) {
            if (dx * dx * ry2 + dy * dy * rx2 > rx2 * ry2) continue;
            // Light comes from the upper left: shade by the distance along that diagonal.
            const int32_t along = (dx * 16 / rx + dy * 16 / ry);   // -32 .. 32
            // With shades 2 to 7 there are six steps; the centre has along 0 and takes 5 * 32 / 64
            // = 2, so shade 4.
            const int32_t shade = std::clamp((shades - 1) * (32 - along) / 64, 0, shades - 1);
            Set(cx + dx, cy + dy, RampIndex(ramp, darkest + shade));
        }
    }
}

void SpriteCanvas::Ring(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t thickness, uint8_t value) {
    if (rx <= 0 || ry <= 0) return;
    const int32_t irx = std::max(0, rx - thickness);
    const int32_t iry = std::max(0, ry - thickness);
    const int64_t rx2 = static_cast<int64_t>(rx) * rx;
    const int64_t ry2 = static_cast<int64_t>(ry) * ry;
    const int64_t irx2 = static_cast<int64_t>(irx) * irx;
    const int64_t iry2 = static_cast<int64_t>(iry) * iry;
    for (int32_t dy = -ry; dy <= ry; ++dy) {
        for (int32_t dx = -rx; dx <= rx; ++dx) {
            if (dx * dx * ry2 + dy * dy * rx2 > rx2 * ry2) continue;
            // Pixels on the inner curve stay: rx 10 with thickness 2 paints dx 8 to 10. An inner
            // radius of 0 means no hole, so a thick ring becomes a full ellipse.
            if (irx > 0 && iry > 0 && dx * dx * iry2 + dy * dy * irx2 < irx2 * iry2) continue;
            Set(cx + dx, cy + dy, value);
        }
    }
}

void SpriteCanvas::Gradient(int32_t x, int32_t y, int32_t width, int32_t height, SpriteRamp ramp, int32_t topShade,
                            int32_t bottomShade) {
    static constexpr int32_t kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int32_t j = 0; j < height; ++j) {
        // The shade in sixteenths at this row, then the dither threshold picks the neighbour.
        const int32_t sixteenths = topShade * 16 + (bottomShade - topShade) * 16 * j / std::max(1, height - 1);
        for (int32_t i = 0; i < width; ++i) {
            // Rounds down for negative values too, which keeps part within 0 to 15: -8 gives whole
            // -1 and part 8.
            const int32_t whole = sixteenths >= 0 ? sixteenths / 16 : -((-sixteenths + 15) / 16);
            const int32_t part = sixteenths - whole * 16;
            // From 2 to 0 over five rows, row 1 has 24 sixteenths: whole 1, part 8, and the eight
            // thresholds below 8 lift half the pixels to shade 2.
            const int32_t shade = whole + (part > kBayer[(y + j) & 3][(x + i) & 3] ? 1 : 0);
            Set(x + i, y + j, RampIndex(ramp, shade));
        }
    }
}

void SpriteCanvas::FillPolygon(const std::vector<SpritePoint2>& points, uint8_t value) {
    if (points.size() < 3) return;
    int32_t top = mHeight;
    int32_t bottom = 0;
    for (const SpritePoint2& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, mHeight - 1);
    std::vector<int32_t> crossings;
    for (int32_t y = top; y <= bottom; ++y) {
        // Sample at the pixel centre, in doubled coordinates to stay in integers.
        const int64_t sy = 2 * y + 1;
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const SpritePoint2 a = points[i];
            const SpritePoint2 b = points[(i + 1) % points.size()];
            const int64_t ay = 2 * a.y;
            const int64_t by = 2 * b.y;
            // sy is odd and vertex rows are even, so no vertex falls on a sample row. Horizontal
            // edges are skipped here, which keeps by - ay from being zero.
            if ((ay <= sy) == (by <= sy)) continue;
            const int64_t x2 = 2 * a.x + (sy - ay) * (2 * (b.x - a.x)) / (by - ay);
            crossings.push_back(static_cast<int32_t>(x2));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            for (int32_t x = 0; x < mWidth; ++x) {
                const int32_t cx = 2 * x + 1;
                // Half open: edges at x 0 and 4 give crossings 0 and 8, the centres 1, 3, 5 and 7
                // pass, and pixels 0 to 3 are filled.
                if (cx >= crossings[i] && cx < crossings[i + 1]) Set(x, y, value);
            }
        }
    }
}

void SpriteCanvas::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t thickness, uint8_t value) {
    const int32_t dx = std::abs(x2 - x1);
    const int32_t dy = std::abs(y2 - y1);
    const int32_t sx = x1 < x2 ? 1 : -1;
    const int32_t sy = y1 < y2 ? 1 : -1;
    int32_t error = dx - dy;
    const int32_t half = thickness / 2;
    for (;;) {
        FillRect(x1 - half, y1 - half, std::max(1, thickness), std::max(1, thickness), value);
        if (x1 == x2 && y1 == y2) break;
        // Taken before either test, since the first changes error and a diagonal step needs both.
        const int32_t e2 = 2 * error;
        if (e2 > -dy) {
            error -= dy;
            x1 += sx;
        }
        if (e2 < dx) {
            error += dx;
            y1 += sy;
        }
    }
}

void SpriteCanvas::ShadowEllipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry) {
    if (!mSheet.shadows || rx <= 0 || ry <= 0) return;
    const int64_t rx2 = static_cast<int64_t>(rx) * rx;
    const int64_t ry2 = static_cast<int64_t>(ry) * ry;
    for (int32_t dy = -ry; dy <= ry; ++dy) {
        for (int32_t dx = -rx; dx <= rx; ++dx) {
            if (dx * dx * ry2 + dy * dy * rx2 <= rx2 * ry2 && At(cx + dx, cy + dy) == kSheetTransparent) {
                Set(cx + dx, cy + dy, kSheetShadow);
            }
        }
    }
}

void SpriteCanvas::DropShadow(int32_t dx, int32_t dy) {
    if (!mSheet.shadows) return;
    // Stepping along the longer axis marks the whole path, not just its end: 6 right and 3 down
    // gives (1, 0), (2, 1), (3, 1) and on to (6, 3). An offset of zero gives no steps and so no
    // division.
    const int32_t steps = std::max(std::abs(dx), std::abs(dy));
    std::vector<SpritePoint2> cast;
    for (int32_t y = 0; y < mHeight; ++y) {
        for (int32_t x = 0; x < mWidth; ++x) {
            if (IsBackground(At(x, y))) continue;
            for (int32_t t = 1; t <= steps; ++t) {
                const int32_t sx = x + dx * t / steps;
                const int32_t sy = y + dy * t / steps;
                if (At(sx, sy) == kSheetTransparent && sx < mWidth && sy < mHeight && sx >= 0 && sy >= 0) cast.push_back({sx, sy});
            }
        }
    }
    for (const SpritePoint2& p : cast) Set(p.x, p.y, kSheetShadow);
}

bool SpriteCanvas::IsBackground(uint8_t value) const {
    // In a sheet without shadows kSheetShadow is an ordinary colour and counts as drawn.
    return value == kSheetTransparent || (mSheet.shadows && value == kSheetShadow);
}

void SpriteCanvas::Outline(uint8_t value) {
    std::vector<SpritePoint2> edge;
    for (int32_t y = 0; y < mHeight; ++y) {
        for (int32_t x = 0; x < mWidth; ++x) {
            if (!IsBackground(At(x, y))) continue;
            const bool next = (x > 0 && !IsBackground(At(x - 1, y))) || (y > 0 && !IsBackground(At(x, y - 1))) ||
                              (x + 1 < mWidth && !IsBackground(At(x + 1, y))) ||
                              (y + 1 < mHeight && !IsBackground(At(x, y + 1)));
            if (next) edge.push_back({x, y});
        }
    }
    // Written only after the scan: an edge pixel set during it would count as drawn, and the
    // outline would spread right and down.
    for (const SpritePoint2& p : edge) mSheet.pixels[static_cast<size_t>(mTop + p.y) * mSheet.width + mLeft + p.x] = value;
}
