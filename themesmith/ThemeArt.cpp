/*
 * Draws the pictures on a Canvas, whose shapes all end in Set, the one place that writes a pixel
 * and clips at the edges. Later shapes cover earlier ones, so the order of the calls is the depth
 * of the scene. DrawShield derives one emblem from its size argument and serves both the main
 * picture and the icon. Each maker ends its drawing with Take, which moves the pixels out of the
 * canvas.
 */
#include "themesmith/ThemeArt.h"

#include <algorithm>

namespace {

struct Rgb {
    uint8_t r;
    uint8_t g;
    uint8_t b;
};

struct Point {
    int32_t x;
    int32_t y;
};

// Holds one picture while it is drawn. Its pixel buffer always matches width and height until
// Take, and Set relies on that.
class Canvas {
public:
    Canvas(int32_t width, int32_t height, Rgb fill) : mPicture{width, height, {}, false} {
        mPicture.rgb.resize(static_cast<size_t>(width) * height * 3);
        FillRect(0, 0, width, height, fill);
    }

    void Set(int32_t x, int32_t y, Rgb c) {
        // Points outside are dropped silently, so shapes may hang over an edge without checks of
        // their own.
        if (x < 0 || y < 0 || x >= mPicture.width || y >= mPicture.height) return;
        uint8_t* p = mPicture.rgb.data() + (static_cast<size_t>(y) * mPicture.width + x) * 3;
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }

    void FillRect(int32_t x, int32_t y, int32_t width, int32_t height, Rgb c) {
        for (int32_t row = y; row < y + height; ++row) {
            for (int32_t column = x; column < x + width; ++column) Set(column, row, c);
        }
    }

    void VerticalGradient(int32_t y, int32_t height, Rgb top, Rgb bottom) {
        for (int32_t row = 0; row < height; ++row) {
            // The row number runs from 0 to height - 1, so the bottom colour is approached but not
            // reached: over 170 rows, red going from 12 to 196 ends at 12 + 184 * 169 / 170 = 194.
            FillRect(0, y + row, mPicture.width, 1, Mix(top, bottom, row, height));
        }
    }

    void FillDisc(int32_t cx, int32_t cy, int32_t radius, Rgb c) {
        for (int32_t y = -radius; y <= radius; ++y) {
            for (int32_t x = -radius; x <= radius; ++x) {
                if (x * x + y * y <= radius * radius) Set(cx + x, cy + y, c);
            }
        }
    }

    // Pixels whose centres lie inside the polygon, by the even-odd rule.
    void FillPolygon(const std::vector<Point>& points, Rgb c) {
        for (int32_t y = 0; y < mPicture.height; ++y) {
            // With everything doubled, centres are odd and corners even, so no centre ever lies
            // level with a corner and each edge is clearly crossed or not.
            const int64_t sy = 2 * y + 1;   // pixel centres in half units
            for (int32_t x = 0; x < mPicture.width; ++x) {
                const int64_t sx = 2 * x + 1;
                bool inside = false;
                for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                    const int64_t xi = 2 * points[i].x, yi = 2 * points[i].y;
                    const int64_t xj = 2 * points[j].x, yj = 2 * points[j].y;
                    if ((yi > sy) == (yj > sy)) continue;
                    // Crossing left of the centre: (sx - xi) * (yj - yi) < (xj - xi) * (sy - yi), signs kept.
                    const int64_t lhs = (sx - xi) * (yj - yi);
                    const int64_t rhs = (xj - xi) * (sy - yi);
                    // Multiplying instead of dividing keeps the test exact, and the comparison
                    // turns round when yj - yi is negative. An odd number of flips means inside.
                    // In row 8 of the larger play triangle the slanted edge lies at 24.5 half
                    // units, so pixel 11 (centre 23) is inside and pixel 12 (centre 25) is not.
                    if (yj > yi ? lhs < rhs : lhs > rhs) inside = !inside;
                }
                if (inside) Set(x, y, c);
            }
        }
    }

    static Rgb Mix(Rgb a, Rgb b, int32_t step, int32_t steps) {
        auto channel = [step, steps](uint8_t from, uint8_t to) {
            // The difference is signed, so a channel can fall as well as rise. The lower bound of
            // 1 keeps a step count of zero from dividing by zero.
            return static_cast<uint8_t>(from + (static_cast<int32_t>(to) - from) * step / std::max(steps, 1));
        };
        return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
    }

    // Must be the last use of a canvas: width and height stay behind, but the pixels Set would
    // write to have moved away.
    ThemeArtPicture Take() { return std::move(mPicture); }

private:
    ThemeArtPicture mPicture;
};

// A shield with a tower on it, size pixels wide, its top centre at (cx, top).
void DrawShield(Canvas& canvas, int32_t cx, int32_t top, int32_t size, Rgb rim, Rgb field, Rgb tower) {
    // All measures are whole-number fractions of size. For 110 at top 92 the shoulder is at 160
    // and the tip at 224; for the icon, 24 at top 3, they are 18 and 31, just inside 32 rows.
    const int32_t half = size / 2;
    const int32_t shoulder = top + size * 5 / 8;
    const int32_t tip = top + size * 6 / 5;
    canvas.FillPolygon({{cx - half, top}, {cx + half, top}, {cx + half, shoulder}, {cx, tip}, {cx - half, shoulder}},
                       rim);
    // The lower bounds of 1 here and for the merlons keep the rim and battlements visible at small
    // sizes.
    const int32_t inset = std::max(size / 12, 1);
    canvas.FillPolygon({{cx - half + inset, top + inset},
                        {cx + half - inset, top + inset},
                        {cx + half - inset, shoulder},
                        {cx, tip - inset * 2},
                        {cx - half + inset, shoulder}},
                       field);
    const int32_t towerWidth = size * 3 / 10;
    const int32_t towerTop = top + size / 4;
    const int32_t towerBottom = top + size * 17 / 20;
    canvas.FillRect(cx - towerWidth / 2, towerTop, towerWidth, towerBottom - towerTop, tower);
    const int32_t merlon = std::max(towerWidth / 5, 1);
    for (int32_t i = 0; i < 3; ++i) {
        // Merlons and gaps are equally wide: in the main picture they are 6 pixels, starting at
        // columns 128, 140 and 152.
        canvas.FillRect(cx - towerWidth / 2 + i * 2 * merlon, towerTop - merlon, merlon, merlon, tower);
    }
    canvas.FillRect(cx - merlon / 2, towerBottom - size / 6, std::max(merlon, 1), size / 6, field);
}

}  // namespace

ThemeArtPicture MakeMainPicture() {
    constexpr int32_t kWidth = 288;
    constexpr int32_t kHeight = 269;
    Canvas canvas(kWidth, kHeight, {10, 12, 40});
    canvas.VerticalGradient(0, 170, {12, 16, 58}, {196, 120, 62});
    // A fixed sequence, so the stars are the same on every run.
    uint32_t seed = 0x5EED;
    for (int32_t i = 0; i < 70; ++i) {
        // Unsigned arithmetic wraps by definition, so the sequence is the same everywhere. The
        // shift by 8 skips the lowest bits, which repeat quickly in a generator of this kind.
        seed = seed * 1103515245u + 12345u;
        const int32_t x = static_cast<int32_t>((seed >> 8) % kWidth);
        seed = seed * 1103515245u + 12345u;
        // Stars keep to rows 0 to 109, above the highest hilltop at 112.
        const int32_t y = static_cast<int32_t>((seed >> 8) % 110);
        const uint8_t light = static_cast<uint8_t>(170 + (seed >> 24) % 80);
        canvas.Set(x, y, {light, light, static_cast<uint8_t>(std::min(255, light + 20))});
    }
    // A crescent: the moon, then the sky again over most of it.
    canvas.FillDisc(226, 44, 18, {238, 230, 200});
    for (int32_t y = 38 - 16; y <= 38 + 16; ++y) {
        for (int32_t x = 234 - 16; x <= 234 + 16; ++x) {
            if ((x - 234) * (x - 234) + (y - 38) * (y - 38) <= 16 * 16) {
                // The same colours, row and height as the gradient above, so the covering disc
                // blends into the sky; a single flat colour would show as a patch.
                canvas.Set(x, y, Canvas::Mix({12, 16, 58}, {196, 120, 62}, y, 170));
            }
        }
    }
    canvas.FillPolygon({{0, 150}, {60, 118}, {118, 146}, {170, 112}, {236, 140}, {288, 122}, {288, 269}, {0, 269}},
                       {44, 40, 62});
    canvas.FillPolygon({{0, 190}, {84, 160}, {160, 186}, {230, 166}, {288, 182}, {288, 269}, {0, 269}},
                       {28, 30, 40});
    DrawShield(canvas, 144, 92, 110, {214, 180, 90}, {120, 26, 30}, {232, 224, 206});
    canvas.FillRect(0, 250, kWidth, 19, {18, 18, 26});
    return canvas.Take();
}

ThemeArtPicture MakePlayPicture() {
    Canvas canvas(16, 16, {kArtKeyRed, kArtKeyGreen, kArtKeyBlue});
    canvas.FillPolygon({{4, 2}, {13, 8}, {4, 14}}, {30, 110, 40});
    canvas.FillPolygon({{5, 4}, {11, 8}, {5, 12}}, {80, 200, 90});
    ThemeArtPicture picture = canvas.Take();
    // Set after Take, because the canvas starts every picture unkeyed. Neither triangle uses the
    // key colour, so only the ground is transparent.
    picture.keyed = true;
    return picture;
}

ThemeArtPicture MakeProgramIcon() {
    Canvas canvas(32, 32, {12, 16, 58});
    DrawShield(canvas, 16, 3, 24, {214, 180, 90}, {120, 26, 30}, {232, 224, 206});
    return canvas.Take();
}
