#pragma once
// Small sprite sheets for the drawing tests: a grid of cells that a test writes by hand or fills
// at random, encoded into run-length or 8-bit pictures by a plain encoder of the tests' own, and
// the reference that draws one cell over one background pixel by the draw-mode rules.

#include "engine/sprites/PixelEffects.h"
#include "engine/sprites/SpriteSet.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace sprite_test {

inline constexpr int kTransparent = -1;
inline constexpr int kShadow = -2;

struct TestSheet {
    int width = 0;
    int height = 0;
    bool shadows = false;      // "RS"
    std::vector<int> cells;    // kTransparent, kShadow or a palette index

    TestSheet(int w, int h, bool rs) : width(w), height(h), shadows(rs), cells(static_cast<size_t>(w * h), kTransparent) {}
    int& At(int x, int y) { return cells[static_cast<size_t>(y * width + x)]; }
    int At(int x, int y) const { return cells[static_cast<size_t>(y * width + x)]; }
};

// Bytes of one row from column `from` to the row's end. Runs are cut at 254; zeroRuns sprinkles
// runs of length 0, which a decoder must step over.
inline void EncodeRow(const TestSheet& sheet, int y, int from, bool zeroRuns, std::vector<uint8_t>& out) {
    int x = from;
    while (x < sheet.width) {
        const int cell = sheet.At(x, y);
        if (zeroRuns && (x * 7 + y) % 11 == 0) {
            out.push_back(255);
            out.push_back(0);
            if (sheet.shadows) {
                out.push_back(250);
                out.push_back(0);
            }
        }
        if (cell >= 0) {
            out.push_back(static_cast<uint8_t>(cell));
            ++x;
            continue;
        }
        int end = x;
        while (end < sheet.width && sheet.At(end, y) == cell) ++end;
        if (cell == kTransparent && end == sheet.width) break;   // the end code says the rest
        for (int left = end - x; left > 0;) {
            const int n = left > 254 ? 254 : left;
            out.push_back(cell == kTransparent ? 255 : 250);
            out.push_back(static_cast<uint8_t>(n));
            left -= n;
        }
        x = end;
    }
    out.push_back(255);
    out.push_back(255);
}

// The data block: an offset per (strip, row), then each stream from its strip's left edge.
inline std::vector<uint8_t> EncodeRunLength(const TestSheet& sheet, bool zeroRuns = false) {
    const int strips = (sheet.width + 127) / 128;
    std::vector<uint8_t> data(static_cast<size_t>(strips * sheet.height * 4));
    for (int s = 0; s < strips; ++s) {
        for (int y = 0; y < sheet.height; ++y) {
            const uint32_t offset = static_cast<uint32_t>(data.size());
            const size_t entry = static_cast<size_t>(s * sheet.height + y) * 4;
            for (int b = 0; b < 4; ++b) data[entry + b] = static_cast<uint8_t>(offset >> (8 * b));
            EncodeRow(sheet, y, s * 128, zeroRuns, data);
        }
    }
    return data;
}

// Palette p entry i is a distinct colour per palette, so a draw with the wrong palette shows.
inline uint16_t TestColour(int palette, int index) {
    return static_cast<uint16_t>((index * 2654435761u + palette * 40503u) >> 8);
}

// A whole run-length picture file ("RL" or "RS") of a sheet, its palettes stored 5-6-5.
inline std::vector<uint8_t> RunLengthFile(const TestSheet& sheet, bool zeroRuns = false) {
    const std::vector<uint8_t> data = EncodeRunLength(sheet, zeroRuns);
    std::vector<uint8_t> out;
    out.push_back('R');
    out.push_back(sheet.shadows ? 'S' : 'L');
    const uint32_t size = static_cast<uint32_t>(data.size());
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(size >> (8 * b)));
    for (int value : {sheet.width, sheet.height}) {
        out.push_back(static_cast<uint8_t>(value));
        out.push_back(static_cast<uint8_t>(value >> 8));
    }
    for (int p = 0; p < 8; ++p) {
        for (int i = 0; i < 256; ++i) {
            const uint16_t colour = TestColour(p, i);
            out.push_back(static_cast<uint8_t>(colour));
            out.push_back(static_cast<uint8_t>(colour >> 8));
        }
    }
    out.insert(out.end(), 12, 0);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

inline std::unique_ptr<SpritePicture> MakePicture(const TestSheet& sheet, bool indexed, bool zeroRuns = false) {
    auto picture = std::make_unique<SpritePicture>();
    picture->width = sheet.width;
    picture->height = sheet.height;
    std::vector<uint8_t> data;
    if (indexed) {
        for (int cell : sheet.cells) data.push_back(cell < 0 ? 255 : static_cast<uint8_t>(cell));
        picture->format = kSpriteFormatIndexed;
    } else {
        data = EncodeRunLength(sheet, zeroRuns);
        picture->format = sheet.shadows ? kSpriteFormatRunLengthShadow : kSpriteFormatRunLength;
    }
    picture->dataSize = static_cast<int32_t>(data.size());
    picture->pixels = std::make_unique<uint8_t[]>(data.size());
    std::memcpy(picture->pixels.get(), data.data(), data.size());
    for (int p = 0; p < 8; ++p) {
        for (int i = 0; i < 256; ++i) picture->palettes[p][i] = TestColour(p, i);
    }
    return picture;
}

// A sheet of every kind of cell: pixels of every value class (plain, team, both effect ranges),
// transparent and shadow runs of many lengths, some crossing the 128-pixel strip edge.
inline TestSheet RandomSheet(int width, int height, bool rs, uint32_t seed) {
    TestSheet sheet(width, height, rs);
    for (int y = 0; y < height; ++y) {
        int x = 0;
        while (x < width) {
            seed = seed * 1664525u + 1013904223u;
            const int kind = static_cast<int>(seed >> 28);
            int length = 1 + static_cast<int>((seed >> 8) % (kind < 5 ? 40u : 6u));
            int cell = -100;   // pixels, chosen one by one below
            if (kind < 3) {
                cell = kTransparent;
            } else if (kind < 5) {
                cell = rs ? kShadow : kTransparent;
            } else if (kind >= 14) {
                // Now and then a run longer than a strip.
                length = 130 + static_cast<int>((seed >> 8) % 270u);
                cell = kind == 15 && rs ? kShadow : kTransparent;
            }
            for (int i = 0; i < length && x < width; ++i, ++x) {
                if (cell != -100) {
                    sheet.At(x, y) = cell;
                    continue;
                }
                seed = seed * 1664525u + 1013904223u;
                // A third of the pixels are effect pixels.
                int v = seed % 3 == 0 ? 239 + static_cast<int>((seed >> 8) % 16) : static_cast<int>(seed >> 24);
                if (v == 255 || (rs && v == 250)) v = 239 + static_cast<int>((seed >> 4) % 8);
                sheet.At(x, y) = v;
            }
        }
    }
    return sheet;
}

// The operations of the draw modes, listed here independently of the decoder's own table.
struct Ops {
    SpriteLevelOp level[8];       // modes 1-7
    SpritePixelOp perPixel[16];   // modes 11-15
    SpritePixelOp blend[17];      // by weight
    uint16_t halveMask;
};

inline const Ops kOps555 = {
    {nullptr, DarkenPixel555, WhitenPixel555, WarmPixel555, GreenPixel555, CoolPixel555, PurplePixel555,
     YellowPixel555},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, DoNothing,
     Blend11Pixel555, Blend8Pixel555, Blend5Pixel555, GradedBlendPixel555},
    {nullptr, nullptr, Blend2Pixel555, Blend3Pixel555, Blend4Pixel555, Blend5Pixel555, Blend6Pixel555,
     Blend7Pixel555, Blend8Pixel555, Blend9Pixel555, Blend10Pixel555, Blend11Pixel555, Blend12Pixel555,
     Blend13Pixel555, Blend14Pixel555, Blend15Pixel555, nullptr},
    0x3DEF};
inline const Ops kOps565 = {
    {nullptr, DarkenPixel565, WhitenPixel565, WarmPixel565, GreenPixel565, CoolPixel565, PurplePixel565,
     YellowPixel565},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, DoNothing,
     Blend11Pixel565, Blend8Pixel565, Blend5Pixel565, GradedBlendPixel565},
    {nullptr, nullptr, Blend2Pixel565, Blend3Pixel565, Blend4Pixel565, Blend5Pixel565, Blend6Pixel565,
     Blend7Pixel565, Blend8Pixel565, Blend9Pixel565, Blend10Pixel565, Blend11Pixel565, Blend12Pixel565,
     Blend13Pixel565, Blend14Pixel565, Blend15Pixel565, nullptr},
    0x7BEF};

// The weight of a whole-sprite mode, or 0 when the draw has none.
inline int WholeWeight(int a, int b, bool indexed) {
    const int fixed[] = {11, 8, 5};
    if (a >= 8 && a <= 10) return fixed[a - 8];
    if (b >= 8 && b <= 10) return fixed[b - 8];
    if (indexed) return 0;
    if (a >= 16) return 31 - a;
    if (b >= 16) return 31 - b;
    return 0;
}

inline uint16_t ReferencePixel(int cell, uint16_t background, int a, int b, const SpritePicture& picture, int palette,
                        const Ops& ops) {
    const uint16_t* colours = picture.palettes[palette];
    const bool indexed = picture.format == kSpriteFormatIndexed;
    if (cell == kTransparent) return background;
    if (cell == kShadow) {
        if (a == 0 && b == 0) return colours[250];
        if (a == 1) return static_cast<uint16_t>((background >> 1) & ops.halveMask);
        return background;
    }
    const uint8_t v = static_cast<uint8_t>(cell);
    if (!indexed && a == 0 && b == 0) return colours[v];
    uint16_t p = background;
    if (v >= 247 && a >= 1 && a <= 7) {
        ops.level[a](&p, v, v - 246);
        return p;
    }
    if (v >= 247 && a >= 11 && a <= 15) {
        ops.perPixel[a](&p, v, &picture);
        return p;
    }
    if (v >= 239 && v < 247 && b >= 1 && b <= 7) {
        ops.level[b](&p, v, v - 238);
        return p;
    }
    if (v >= 239 && v < 247 && b >= 11 && b <= 15) {
        ops.perPixel[b](&p, v, &picture);
        return p;
    }
    const int w = WholeWeight(a, b, indexed);
    if (w == 0) return colours[v];
    ops.blend[w](&p, v, &picture);
    return p;
}

}  // namespace sprite_test
