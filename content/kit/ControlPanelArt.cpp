/*
 * Paints the control panel's pictures from rectangles, discs, rings and polygons, with hashes of
 * positions in place of random numbers, so the same request gives the same pixels.
 * DrawControlPanelArt picks a painter by generator name and fits the result to the size it was
 * given. Painters take a race's material pixel by pixel from Surface and its colours from
 * RacePanelArt; signs go through StampSign, which draws them in a cell of their own first. kArtKey
 * marks undrawn pixels throughout, so painting with it cuts a hole instead of adding a colour.
 */
#include "content/kit/ControlPanelArt.h"

#include "content/kit/ControlPanelArtTables.h"
#include "content/kit/StatusMarkArt.h"

#include <algorithm>
#include <array>

namespace {

constexpr ArtColour kInk{16, 14, 12};
constexpr ArtColour kWhite{250, 250, 250};
constexpr ArtColour kBlack{0, 0, 0};
constexpr ArtColour kGoldInk{240, 204, 96};
// The neutral material of the pictures every race shares (queue ground, small buttons).
constexpr ArtColour kNeutralBody{96, 84, 72};
constexpr ArtColour kNeutralTrim{200, 168, 96};
constexpr ArtColour kNeutralWell{30, 26, 22};

// Unsigned arithmetic wraps, so overflow is defined and the result depends on the three inputs
// alone. The closing shifts carry high bits into the low ones, which matters because callers take
// small remainders. Each use has its own seed, so two patterns over the same coordinates do not
// line up; a new pattern should bring a new seed.
uint32_t Hash(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Shading above 100 percent can leave the byte range: 200 at 150 percent is 300, which is held at
// 255 where a bare cast would wrap to 44.
uint8_t Clamp(int32_t v) { return static_cast<uint8_t>(std::clamp<int32_t>(v, 0, 255)); }

ArtColour Shade(ArtColour c, int32_t percent) {
    return {Clamp(c.r * percent / 100), Clamp(c.g * percent / 100), Clamp(c.b * percent / 100)};
}

// The weights 30, 59 and 11 add up to 100 and give the colour's brightness, which percent then
// dims. kGoldInk {240, 204, 96} at 60 percent: 20292 / 100 = 202, then 202 * 60 / 100 = 121 for
// each channel.
ArtColour Grey(ArtColour c, int32_t percent) {
    const int32_t level = (c.r * 30 + c.g * 59 + c.b * 11) / 100 * percent / 100;
    return {Clamp(level), Clamp(level), Clamp(level)};
}

// The race's surface at a picture point.
ArtColour Surface(const RacePanelArt& art, int32_t x, int32_t y) {
    // The point is relative to the pattern's origin and should not be negative, because division
    // and remainder round toward zero and would mirror the pattern there. Only the body and trim
    // colours and the motif are read, so callers may leave the art's texts empty.
    const ArtColour b = art.body;
    const uint32_t n = Hash(x, y, 7);
    switch (art.motif) {
        case PanelMotif::kStone: {
            // Courses are 12 high and blocks 24 wide, with odd courses moved by half a block. The
            // point (30, 14) lies in row 1, at (30 + 12) % 24 = 18 within block 1.
            const int32_t row = y / 12;
            const int32_t bx = (x + (row % 2) * 12) % 24;
            const int32_t block = (x + (row % 2) * 12) / 24;
            if (bx == 0 || y % 12 == 0) return Shade(b, 58);
            if (bx == 1 || y % 12 == 1) return Shade(b, 118);
            // The first hash takes block and row, so a whole block shares one tone from 88 to 103;
            // the per-pixel part adds at most 4 as grain.
            return Shade(b, 88 + static_cast<int32_t>(Hash(block, row, 3) % 16) + static_cast<int32_t>(n % 5));
        }
        case PanelMotif::kIron: {
            const int32_t px = x % 32;
            const int32_t py = y % 24;
            if (px == 0 || py == 0) return Shade(b, 55);
            if (px == 1 || py == 1) return Shade(b, 125);
            // Plates are 32 by 24 with a rivet near each corner. A squared distance of at most 2
            // covers a 3 by 3 square, and the three pixels with dx + dy below zero, up and to the
            // left, are the lit ones.
            for (const ArtPoint rivet : {ArtPoint{4, 4}, ArtPoint{28, 4}, ArtPoint{4, 20}, ArtPoint{28, 20}}) {
                const int32_t dx = px - rivet.x;
                const int32_t dy = py - rivet.y;
                if (dx * dx + dy * dy <= 2) return dx + dy < 0 ? Shade(art.trim, 120) : art.trim;
            }
            // Leaving y out of the hash gives each column one tone, which reads as vertical
            // brushing.
            return Shade(b, 90 + static_cast<int32_t>(Hash(x, 0, 5) % 12));
        }
        case PanelMotif::kBone:
            // The hash takes thirds of the coordinates, so pits are 3 by 3 squares, about one
            // square in 29; the mottling below works on 2 by 2 squares in the same way.
            if (Hash(x / 3, y / 3, 11) % 29 == 0) return Shade(b, 45);
            return Shade(b, 84 + static_cast<int32_t>(Hash(x / 2, y / 2, 13) % 26));
        case PanelMotif::kTimber: {
            const int32_t plank = x / 18;
            if (x % 18 == 0) return Shade(b, 50);
            // Four tones in bands 5 pixels high. Moving one pixel right counts like moving three
            // down, so the bands slant, and the hash shifts each plank by 0 to 39 pixels so the
            // grain breaks at the joints.
            const int32_t grain = (y + static_cast<int32_t>(Hash(plank, 0, 17) % 40) + (x % 18) * 3) / 5 % 4;
            return Shade(b, 86 + grain * 6 + static_cast<int32_t>(n % 4));
        }
        case PanelMotif::kBronze:
            if (y % 10 == 0) return Shade(b, 60);
            if (y % 10 == 1) return Shade(b, 130);
            return n % 9 == 0 ? Shade(b, 124) : Shade(b, 96 + static_cast<int32_t>(n % 8));
        case PanelMotif::kCrude:
            // Two sets of crossing scratches, one every 14 along x + y and one every 28 along x -
            // y. The added 1400 is 50 whole periods of 28, so it keeps the difference positive
            // without moving the lines.
            if ((x + y) % 14 == 0 || (x - y + 1400) % 28 == 0) return Shade(b, 52);
            return Shade(b, 78 + static_cast<int32_t>(Hash(x / 4, y / 4, 19) % 36));
        case PanelMotif::kMarble: {
            // The sum is constant along a slanted line, and one value in 61 becomes vein. The
            // offset of 0 to 15, shared by an 8 by 8 square, breaks the straight lines into jagged
            // pieces.
            const int32_t vein = (x * 3 + y * 7 + static_cast<int32_t>(Hash(x / 8, y / 8, 23) % 16)) % 61;
            if (vein == 0) return Shade(art.trim, 90);
            return Shade(b, 94 + static_cast<int32_t>(n % 8));
        }
        case PanelMotif::kLeaf: {
            // Offsets from the middle of a 12 by 10 cell. The test below keeps an oval 9 pixels
            // wide and 7 high: 4 across gives 32 and 3 down gives 36, while 5 across gives 50 and
            // is out. Neighbouring cells alternate between two tones.
            const int32_t cx = x % 12 - 6;
            const int32_t cy = y % 10 - 5;
            const bool odd = (x / 12 + y / 10) % 2 != 0;
            if (cx * cx * 2 + cy * cy * 4 < 50) return Shade(b, odd ? 124 : 110);
            return Shade(b, 78 + static_cast<int32_t>(n % 10));
        }
        case PanelMotif::kThorn:
            // Both diagonals repeat every 20 pixels, and 2000 is a whole number of periods.
            // Crossing, they leave a lattice of trim-coloured lines over the body.
            if ((x - y + 2000) % 20 == 0 || (x + y) % 20 == 10) return Shade(art.trim, 60);
            return Shade(b, 84 + static_cast<int32_t>(n % 14));
    }
    // Each listed motif returns inside the switch; a value outside the list gets the plain body
    // colour.
    return b;
}

// The origin decides how the pattern runs on. With 0, 0 it is continuous over the picture; with a
// cell's own corner it starts afresh in each cell, so cells of one strip look the same whatever
// their place.
void FillSurface(GeneratedArtCanvas& c, const RacePanelArt& art, int32_t x, int32_t y, int32_t w, int32_t h,
                 int32_t originX, int32_t originY) {
    for (int32_t py = y; py < y + h; ++py) {
        for (int32_t px = x; px < x + w; ++px) c.Set(px, py, Surface(art, px - originX, py - originY));
    }
}

// A recess: the trim around it, a dark upper-left edge and a light lower-right one, the well.
void DrawRecess(GeneratedArtCanvas& c, const RacePanelArt& art, int32_t x, int32_t y, int32_t w, int32_t h) {
    // The rectangle is the inner well. The ink, trim and bevel lie outside it and take 4 pixels on
    // each side, so neighbouring areas need that much room. The well is filled last and covers the
    // whole rectangle, including anything drawn there before.
    c.Frame(x - 4, y - 4, w + 8, h + 8, kInk);
    c.Frame(x - 3, y - 3, w + 6, h + 6, art.trim);
    c.Bevel(x - 2, y - 2, w + 4, h + 4, 2, Shade(art.well, 60), Shade(art.body, 140));
    c.FillRect(x, y, w, h, art.well);
}

// The signs, drawn on a 32-unit grid scaled to side pixels.
class SignPen {
public:
    SignPen(GeneratedArtCanvas& canvas, int32_t x, int32_t y, int32_t side) : c(canvas), ox(x), oy(y), s(side) {}
    int32_t X(int32_t u) const { return ox + u * s / 32; }
    int32_t Y(int32_t v) const { return oy + v * s / 32; }
    // Held to at least 1, so a small disc does not vanish on a small icon: a radius of 1 on a side
    // of 16 would scale to 0.
    int32_t L(int32_t n) const { return std::max<int32_t>(1, n * s / 32); }
    void R(int32_t u, int32_t v, int32_t w, int32_t h, ArtColour col) const {
        // The size is the distance between two scaled edges and not a scaled width, so shapes that
        // touch on the grid also touch in pixels. On a side of 28, u 5 and w 2 run from pixel 4 to
        // 6, 2 wide; scaling the width alone would give 1.
        c.FillRect(X(u), Y(v), std::max(1, X(u + w) - X(u)), std::max(1, Y(v + h) - Y(v)), col);
    }
    void D(int32_t u, int32_t v, int32_t r, ArtColour col) const { c.FillDisc(X(u), Y(v), L(r), col); }
    void Ring(int32_t u, int32_t v, int32_t outer, int32_t inner, ArtColour col) const {
        c.FillRing(X(u), Y(v), L(outer), inner * s / 32, col);
    }
    void P(std::initializer_list<ArtPoint> points, ArtColour col) const {
        std::vector<ArtPoint> out;
        for (const ArtPoint& p : points) out.push_back({X(p.x), Y(p.y)});
        c.FillPolygon(out, col);
    }

    // A reference, so the canvas must outlive the pen. It is also why the const drawing methods
    // can still paint.
    GeneratedArtCanvas& c;
    int32_t ox;
    int32_t oy;
    int32_t s;
};

// u is the figure's middle and v its top, with sizes in quarters of scale. At scale 4 the head is
// a disc of radius 3, the body 6 by 9 from v + 7 and the legs 6 high from v + 16, which makes 22
// units in height. Other scales round down part by part.
void DrawFigure(const SignPen& p, int32_t u, int32_t v, int32_t scale, ArtColour col) {
    p.D(u, v + 3 * scale / 4, 3 * scale / 4, col);
    p.R(u - 3 * scale / 4, v + 7 * scale / 4, 6 * scale / 4, 9 * scale / 4, col);
    p.R(u - 3 * scale / 4, v + 16 * scale / 4, 2 * scale / 4, 6 * scale / 4, col);
    p.R(u + 1 * scale / 4, v + 16 * scale / 4, 2 * scale / 4, 6 * scale / 4, col);
}

// Where the units of formation n stand, eight dots each.
constexpr ArtPoint kFormationDots[8][8] = {
    {{4, 16}, {8, 16}, {12, 16}, {16, 16}, {20, 16}, {24, 16}, {28, 16}, {16, 16}},
    {{16, 4}, {16, 8}, {16, 12}, {16, 16}, {16, 20}, {16, 24}, {16, 28}, {16, 16}},
    {{16, 6}, {12, 11}, {20, 11}, {8, 16}, {24, 16}, {4, 21}, {28, 21}, {16, 6}},
    {{9, 9}, {16, 9}, {23, 9}, {9, 16}, {23, 16}, {9, 23}, {16, 23}, {23, 23}},
    {{16, 5}, {24, 8}, {27, 16}, {24, 24}, {16, 27}, {8, 24}, {5, 16}, {8, 8}},
    {{6, 11}, {12, 11}, {20, 11}, {26, 11}, {6, 21}, {12, 21}, {20, 21}, {26, 21}},
    {{5, 7}, {19, 5}, {11, 13}, {26, 12}, {7, 21}, {17, 19}, {24, 25}, {12, 27}},
    {{4, 8}, {8, 13}, {12, 18}, {16, 23}, {20, 18}, {24, 13}, {28, 8}, {16, 23}},
};

// Shapes are painted in order and later ones cover earlier ones, so their sequence is part of each
// sign. The variant counts only for abilities, formations and morphs. Signs that paint in kArtKey
// rely on a keyed ground, which StampSign provides; drawn straight onto a picture they would punch
// holes into it.
void DrawSign(GeneratedArtCanvas& c, Pictogram sign, int32_t variant, int32_t x, int32_t y, int32_t side,
              ArtColour col) {
    const SignPen p(c, x, y, side);
    const ArtColour light = MixArtColour(col, kWhite, 1, 2);
    const ArtColour dark = Shade(col, 55);
    switch (sign) {
        case Pictogram::kStop:
            p.P({{10, 3}, {22, 3}, {29, 10}, {29, 22}, {22, 29}, {10, 29}, {3, 22}, {3, 10}}, col);
            p.R(8, 14, 16, 4, kWhite);
            break;
        case Pictogram::kMove:
            p.R(3, 13, 15, 6, col);
            p.P({{17, 6}, {29, 16}, {17, 26}}, col);
            break;
        case Pictogram::kAttack:
            p.P({{25, 3}, {29, 3}, {29, 7}, {12, 24}, {8, 20}}, kWhite);
            p.P({{4, 17}, {7, 14}, {18, 25}, {15, 28}}, col);
            p.R(3, 25, 5, 5, dark);
            break;
        case Pictogram::kPatrol:
            p.R(4, 8, 16, 4, col);
            p.P({{19, 4}, {28, 10}, {19, 16}}, col);
            p.R(12, 20, 16, 4, col);
            p.P({{13, 16}, {4, 22}, {13, 28}}, col);
            break;
        case Pictogram::kFollow:
            DrawFigure(p, 23, 5, 4, light);
            p.R(3, 14, 10, 4, col);
            p.P({{12, 9}, {18, 16}, {12, 23}}, col);
            break;
        case Pictogram::kConvert:
            p.Ring(16, 10, 7, 4, col);
            p.R(14, 16, 4, 13, col);
            p.R(9, 20, 14, 3, col);
            break;
        case Pictogram::kProduction:
            p.P({{3, 10}, {29, 10}, {24, 16}, {8, 16}}, kWhite);
            p.R(12, 16, 8, 6, Grey(kWhite, 70));
            p.R(7, 22, 18, 5, Grey(kWhite, 60));
            p.D(24, 5, 2, col);
            p.D(19, 3, 1, col);
            break;
        case Pictogram::kBook:
            p.R(5, 5, 22, 22, col);
            p.R(7, 7, 8, 18, kWhite);
            p.R(17, 7, 8, 18, kWhite);
            p.R(15, 5, 2, 22, dark);
            for (int32_t line = 0; line < 4; ++line) {
                p.R(8, 10 + 4 * line, 6, 1, dark);
                p.R(18, 10 + 4 * line, 6, 1, dark);
            }
            break;
        case Pictogram::kStar:
            p.P({{16, 2}, {20, 12}, {30, 12}, {22, 18}, {25, 29}, {16, 22}, {7, 29}, {10, 18}, {2, 12}, {12, 12}}, col);
            break;
        case Pictogram::kSkull:
            p.D(16, 13, 10, col);
            p.R(10, 19, 12, 9, col);
            p.D(12, 13, 3, kInk);
            p.D(20, 13, 3, kInk);
            p.R(13, 24, 1, 4, kInk);
            p.R(16, 24, 1, 4, kInk);
            p.R(19, 24, 1, 4, kInk);
            break;
        case Pictogram::kAbility: {
            p.Ring(16, 16, 13, 9, col);
            static constexpr ArtPoint kRays[12] = {{16, 3},  {23, 5},  {27, 9},  {29, 16}, {27, 23}, {23, 27},
                                                   {16, 29}, {9, 27},  {5, 23},  {3, 16},  {5, 9},   {9, 5}};
            // The variant gives 3 to 6 dots and one of three cores, and turns the dots around the
            // rim. Variant 5 has 4 dots at places 5, 8, 11 and 2, and core 1, the diamond. Variant
            // 12 looks like variant 0 again, so there are twelve different looks. A negative
            // variant would index before the table.
            const int32_t rays = 3 + variant % 4;
            for (int32_t i = 0; i < rays; ++i) {
                const ArtPoint r = kRays[(i * 12 / rays + variant) % 12];
                p.D(r.x, r.y, 2, light);
            }
            const int32_t core = variant / 4 % 3;
            if (core == 0) p.D(16, 16, 4, light);
            if (core == 1) p.P({{16, 10}, {22, 16}, {16, 22}, {10, 16}}, light);
            if (core == 2) {
                p.R(11, 15, 10, 3, light);
                p.R(15, 11, 3, 10, light);
            }
            break;
        }
        case Pictogram::kCrystal:
            p.P({{16, 2}, {26, 13}, {16, 30}, {6, 13}}, col);
            p.P({{16, 4}, {21, 13}, {16, 13}}, kWhite);
            break;
        case Pictogram::kRaise:
            p.R(2, 25, 28, 5, Shade(kWhite, 45));
            p.R(12, 11, 8, 14, col);
            p.R(10, 5, 2, 7, col);
            p.R(13, 3, 2, 9, col);
            p.R(16, 3, 2, 9, col);
            p.R(19, 6, 2, 6, col);
            break;
        case Pictogram::kBack:
            p.P({{3, 16}, {14, 5}, {14, 12}, {29, 12}, {29, 20}, {14, 20}, {14, 27}}, col);
            break;
        case Pictogram::kRepair:
            p.R(5, 4, 17, 8, Grey(kWhite, 80));
            p.P({{11, 12}, {16, 12}, {27, 26}, {23, 29}}, col);
            break;
        case Pictogram::kFormationMenu:
            for (int32_t i = 0; i < 3; ++i) {
                for (int32_t j = 0; j < 3; ++j) p.D(8 + 8 * i, 8 + 8 * j, 3, (i + j) % 2 == 0 ? col : light);
            }
            break;
        case Pictogram::kRally:
            p.R(8, 3, 3, 25, Grey(kWhite, 80));
            p.P({{11, 4}, {27, 10}, {11, 17}}, col);
            p.R(4, 27, 11, 3, Grey(kWhite, 60));
            break;
        case Pictogram::kCoin:
            p.D(16, 16, 12, col);
            p.Ring(16, 16, 9, 7, dark);
            p.R(14, 10, 4, 12, light);
            break;
        case Pictogram::kShield:
            p.P({{4, 4}, {28, 4}, {28, 16}, {16, 29}, {4, 16}}, col);
            p.R(14, 6, 4, 19, light);
            p.R(6, 11, 20, 4, light);
            break;
        case Pictogram::kMug:
            p.R(7, 10, 14, 18, col);
            p.Ring(22, 18, 6, 3, col);
            p.D(10, 8, 3, kWhite);
            p.D(15, 7, 3, kWhite);
            p.D(19, 8, 3, kWhite);
            p.R(10, 13, 2, 12, light);
            break;
        case Pictogram::kSun: {
            p.D(16, 16, 7, col);
            static constexpr ArtPoint kRim[8] = {{16, 3}, {25, 7}, {29, 16}, {25, 25},
                                                 {16, 29}, {7, 25}, {3, 16}, {7, 7}};
            for (const ArtPoint r : kRim) p.D(r.x, r.y, 2, col);
            break;
        }
        case Pictogram::kMoon:
            p.D(15, 16, 12, col);
            // Erases a bite from the disc with the key colour, which leaves the crescent.
            p.D(21, 12, 10, kArtKey);
            break;
        case Pictogram::kDrop:
            p.P({{16, 2}, {24, 17}, {8, 17}}, col);
            p.D(16, 20, 8, col);
            p.D(13, 19, 2, light);
            break;
        case Pictogram::kWorker:
            DrawFigure(p, 14, 3, 6, col);
            p.P({{21, 6}, {28, 4}, {29, 6}, {23, 9}}, Grey(kWhite, 80));
            p.R(23, 7, 2, 14, Shade(col, 70));
            break;
        case Pictogram::kNextWorker:
            DrawFigure(p, 9, 5, 5, col);
            p.R(16, 14, 8, 4, kWhite);
            p.P({{23, 9}, {30, 16}, {23, 23}}, kWhite);
            break;
        case Pictogram::kCycle:
            p.Ring(16, 16, 12, 8, col);
            p.P({{20, 1}, {28, 6}, {20, 11}}, light);
            p.P({{12, 21}, {4, 26}, {12, 31}}, light);
            break;
        case Pictogram::kBuild:
            p.P({{3, 15}, {16, 3}, {29, 15}}, col);
            p.R(7, 15, 18, 13, Grey(kWhite, 80));
            p.R(14, 20, 5, 8, kInk);
            break;
        case Pictogram::kUnload:
            p.R(13, 3, 6, 12, col);
            p.P({{6, 14}, {26, 14}, {16, 24}}, col);
            p.R(4, 26, 24, 3, light);
            break;
        case Pictogram::kWall:
            p.R(3, 15, 19, 13, col);
            for (int32_t i = 0; i < 3; ++i) p.R(3 + 7 * i, 11, 5, 4, col);
            p.R(21, 5, 8, 23, light);
            p.R(21, 2, 3, 3, light);
            p.R(26, 2, 3, 3, light);
            p.R(10, 20, 1, 8, dark);
            break;
        case Pictogram::kFormation:
            // The mask keeps the index within the eight formations. Patterns with fewer than eight
            // places repeat one of them in the table, which paints the same dot twice. The first
            // entry is then drawn again, larger and white, so the order within a row matters for
            // that one.
            for (const ArtPoint d : kFormationDots[variant & 7]) p.D(d.x, d.y, 2, col);
            p.D(kFormationDots[variant & 7][0].x, kFormationDots[variant & 7][0].y, 3, kWhite);
            break;
        case Pictogram::kTurnRight:
        case Pictogram::kTurnLeft: {
            const bool right = sign == Pictogram::kTurnRight;
            p.Ring(16, 17, 12, 8, col);
            // Cuts the lower quarter out of the ring on the side away from the arrowhead; the head
            // is added afterwards so that the cut cannot touch it.
            p.R(right ? 3 : 16, 18, 13, 12, kArtKey);
            if (right) {
                p.P({{22, 17}, {31, 17}, {26, 25}}, col);
            } else {
                p.P({{1, 17}, {10, 17}, {5, 25}}, col);
            }
            break;
        }
        case Pictogram::kMorph:
            p.D(5, 16, 3, Grey(kWhite, 70));
            p.R(9, 15, 5, 3, kWhite);
            p.P({{13, 11}, {18, 16}, {13, 21}}, kWhite);
            // Each variant stands one unit lower and the scale alternates between 5 and 4: variant
            // 0 is at 4 with scale 5, variant 1 at 5 with scale 4. Variants 2 and 4 also get a
            // mark of their own below.
            DrawFigure(p, 24, 4 + variant, 5 - variant % 2, col);
            if (variant == 2) p.P({{19, 9}, {31, 6}, {29, 14}}, light);
            if (variant == 4) p.R(19, 5, 10, 2, light);
            break;
        case Pictogram::kBolt:
            p.P({{19, 2}, {7, 18}, {15, 18}, {11, 30}, {25, 12}, {17, 12}, {23, 2}}, col);
            break;
        case Pictogram::kHalo:
            p.Ring(16, 7, 9, 6, col);
            DrawFigure(p, 16, 11, 5, light);
            break;
        case Pictogram::kHorn:
            p.P({{3, 27}, {10, 25}, {20, 17}, {26, 5}, {29, 9}, {25, 21}, {12, 29}}, col);
            p.R(3, 25, 4, 5, dark);
            break;
        case Pictogram::kKeep:
            p.R(9, 9, 14, 20, col);
            for (int32_t i = 0; i < 3; ++i) p.R(9 + 5 * i, 5, 4, 4, col);
            p.R(14, 20, 4, 9, kInk);
            p.R(14, 12, 4, 4, kInk);
            break;
        case Pictogram::kHouse:
            p.P({{4, 15}, {16, 5}, {28, 15}}, dark);
            p.R(7, 15, 18, 14, col);
            p.R(10, 19, 4, 4, kInk);
            p.R(18, 19, 4, 10, kInk);
            break;
        case Pictogram::kBow:
            p.Ring(10, 16, 14, 11, col);
            // Removes the ring's left part with the key, so only the right-hand arc remains; the
            // string then runs down the cut edge.
            p.R(0, 0, 10, 32, kArtKey);
            p.R(10, 2, 1, 28, kWhite);
            break;
        case Pictogram::kArrow:
            p.P({{5, 25}, {7, 27}, {24, 10}, {22, 8}}, Grey(kWhite, 85));
            p.P({{18, 5}, {28, 4}, {27, 14}}, col);
            p.P({{4, 22}, {10, 28}, {5, 30}, {2, 27}}, col);
            break;
        case Pictogram::kArmour:
            p.P({{6, 5}, {12, 5}, {16, 9}, {20, 5}, {26, 5}, {28, 12}, {24, 14}, {24, 28}, {8, 28}, {8, 14}, {4, 12}},
                col);
            p.R(15, 10, 2, 17, dark);
            break;
        case Pictogram::kScroll:
            p.R(7, 7, 18, 18, Grey(kWhite, 90));
            p.R(5, 4, 22, 4, col);
            p.R(5, 24, 22, 4, col);
            for (int32_t line = 0; line < 3; ++line) p.R(10, 11 + 4 * line, 12, 1, kInk);
            break;
    }
}

// Draws a sign on a keyed square with a dark edge, then copies its drawn pixels onto the canvas.
void StampSign(GeneratedArtCanvas& c, Pictogram sign, int32_t variant, int32_t x, int32_t y, int32_t side,
               ArtColour col, int32_t greyPercent) {
    // The separate cell lets the outline see only this sign's pixels, not what the canvas already
    // holds, and lets signs cut holes without harming the picture.
    GeneratedArtCanvas cell(side, side, kArtKey);
    DrawSign(cell, sign, variant, 0, 0, side, col);
    cell.Outline(0, 0, side, side, kArtKey, kInk);
    for (int32_t py = 0; py < side; ++py) {
        for (int32_t px = 0; px < side; ++px) {
            const ArtColour v = cell.At(px, py);
            if (v == kArtKey) continue;
            // A percent of 0 means full colour. Greying comes after the outline, so the edge goes
            // through it too; undrawn pixels were skipped above and stay undrawn.
            c.Set(x + px, y + py, greyPercent > 0 ? Grey(v, greyPercent) : v);
        }
    }
}

// Which sign shows an upgrade code; a digit at its end is the level, shown as pips.
Pictogram UpgradeSign(const std::string& code) {
    // The first match wins: building heads, then any code starting with R, then the prefix table,
    // and last the ability sign, the one whose look changes with the variant. Codes shorter than
    // three characters are fine here, as substr takes what there is.
    const std::string head = code.substr(0, 3);
    if (head == "BKP" || head == "BKH" || head == "BKT") return Pictogram::kKeep;
    if (head == "BAE") return Pictogram::kHouse;
    if (code[0] == 'R') return Pictogram::kScroll;
    struct Named {
        const char* prefix;
        Pictogram sign;
    };
    static constexpr Named kNamed[] = {
        {"PWE", Pictogram::kAttack}, {"PWF", Pictogram::kAttack}, {"PWA", Pictogram::kAttack},
        {"PAR", Pictogram::kArmour}, {"PIB", Pictogram::kShield}, {"PIR", Pictogram::kShield},
        {"PBOW", Pictogram::kBow},   {"PFLE", Pictogram::kArrow}, {"PFLA", Pictogram::kArrow},
        {"PDRU", Pictogram::kMug},   {"PZOM", Pictogram::kRaise}, {"PHOL", Pictogram::kHalo},
        {"PROD", Pictogram::kStar},  {"PELC", Pictogram::kSun},   {"PDKC", Pictogram::kMoon},
        {"PSAC", Pictogram::kDrop},  {"PFAN", Pictogram::kBolt},  {"PTHA", Pictogram::kHorn},
        {"PWSP", Pictogram::kCrystal}, {"PTRA", Pictogram::kMove}, {"PMAS", Pictogram::kRepair},
        {"PENG", Pictogram::kWall},  {"PSIE", Pictogram::kWall},  {"PVAM", Pictogram::kDrop},
        {"PTOM", Pictogram::kSkull}, {"PBUR", Pictogram::kSkull},
    };
    for (const Named& n : kNamed) {
        // rfind with position 0 tests the start alone and does not search the rest. No prefix in
        // the table begins another; if a shorter one is added, it has to stand after the longer
        // ones it begins.
        if (code.rfind(n.prefix, 0) == 0) return n.sign;
    }
    return Pictogram::kAbility;
}

// The hue depends on the code's text alone, so an upgrade keeps it in both sizes and for any race.
// Raising the last character by one raises the hash by one, so codes that differ only in a final
// digit step through neighbouring hues.
ArtColour UpgradeColour(const std::string& code) {
    static constexpr ArtColour kHues[8] = {{236, 196, 72}, {96, 160, 255}, {210, 60, 48},  {72, 200, 84},
                                           {176, 96, 232}, {80, 216, 232}, {240, 140, 48}, {220, 220, 230}};
    uint32_t h = 0;
    for (const char ch : code) h = h * 31 + static_cast<uint8_t>(ch);
    return kHues[h % 8];
}

int32_t UpgradeLevel(const std::string& code) {
    const char last = code.empty() ? ' ' : code.back();
    // The digits 0 to 4 become levels 1 to 5, so a code ending in 2 shows three pips. Any other
    // ending, or an empty code, gives 0 and no pips.
    return last >= '0' && last <= '4' ? last - '0' + 1 : 0;
}

void DrawUpgradeCell(GeneratedArtCanvas& c, const RacePanelArt& art, const std::string& code, int32_t x, int32_t y,
                     int32_t w, int32_t h, bool greyed) {
    // The cell's width alone chooses between the large and the small layout.
    const bool large = w >= kPowerupSide;
    const int32_t grey = greyed ? 60 : 0;
    // Greys the parts drawn directly, with the same 60 percent that StampSign receives through
    // grey, so the sign and its cell fade alike.
    auto tone = [&](ArtColour col) { return greyed ? Grey(col, 60) : col; };
    c.FillRect(x, y, w, h, tone(art.well));
    for (int32_t py = 2; py < h - 2; ++py) {
        // One row at a time, with a mix that moves by one step in h for each row, which makes a
        // vertical gradient inside the 2-pixel border.
        c.FillRect(x + 2, y + py, w - 4, 1, tone(MixArtColour(Shade(art.body, 70), art.well, py, h)));
    }
    c.Frame(x, y, w, h, tone(kInk));
    c.Frame(x + 1, y + 1, w - 2, h - 2, tone(art.trim));
    const int32_t side = large ? 60 : 28;
    // Needs a code of at least three characters: reading index 3 of such a string yields its
    // terminating zero, but a shorter one would be read past its end. Only the ability sign makes
    // use of the result, which lies in 0 to 11, exactly its range of different looks.
    const int32_t variant = static_cast<int32_t>(Hash(code[1], code[2] * 7 + code[3], 29) % 12);
    StampSign(c, UpgradeSign(code), variant, x + (w - side) / 2, y + (large ? 6 : 3), side, UpgradeColour(code), grey);
    const int32_t scale = large ? 2 : 1;
    const int32_t labelY = y + h - (large ? 14 : 9);
    DrawPanelLabel(c, x + (w - PanelLabelWidth(code, scale)) / 2, labelY, code, scale, tone(kGoldInk));
    const int32_t level = UpgradeLevel(code);
    const int32_t pip = large ? 4 : 2;
    for (int32_t i = 0; i < level; ++i) {
        // Pips fill from the right edge leftward. In a large cell each takes 4 pixels and a gap of
        // 2, so the first starts at x + w - 10 and the second at x + w - 16.
        const int32_t px = x + w - 4 - (pip + 2) * (i + 1);
        c.FillRect(px, y + 4, pip, pip, tone(art.accent));
    }
}

void DrawButtonWell(GeneratedArtCanvas& c, const RacePanelArt& art, int32_t x, int32_t y, int32_t look) {
    // look 0 plain, 1 lit for hover, 2 lit and pressed in
    const int32_t bx = x - 2;
    // The caller passes the icon's corner. The bevelled well starts 2 pixels up and left of it and
    // is 40 wide, and the ink frame adds one more pixel all round.
    const int32_t by = y - 2;
    c.Frame(bx - 1, by - 1, 42, 42, kInk);
    if (look == 2) {
        // Swapping the dark and light edges makes the well look sunk; the two other looks share
        // the raised bevel.
        c.Bevel(bx, by, 40, 40, 2, Shade(art.well, 50), Shade(art.body, 150));
    } else {
        c.Bevel(bx, by, 40, 40, 2, Shade(art.body, 150), Shade(art.well, 70));
    }
    c.FillRect(bx + 2, by + 2, 36, 36, look == 0 ? Shade(art.well, 160) : MixArtColour(art.well, art.accent, 1, 3));
    if (look != 0) {
        // Painted over the ink frame from above, so lighting a button changes its colours but not
        // its size.
        c.Frame(bx - 1, by - 1, 42, 42, art.accent);
        c.Frame(bx + 2, by + 2, 36, 36, MixArtColour(art.accent, kWhite, 1, 2));
    }
}

// The empty-slot frame: the icon's place shut by a dark plate.
void DrawEmptySlotFrame(GeneratedArtCanvas& c, const RacePanelArt& art, int32_t x, int32_t y) {
    c.FillRect(x, y, kEmptySlotSide, kEmptySlotSide, Shade(art.well, 80));
    c.Frame(x, y, kEmptySlotSide, kEmptySlotSide, kInk);
    c.Frame(x + 1, y + 1, kEmptySlotSide - 2, kEmptySlotSide - 2, Shade(art.trim, 60));
    // Both strokes keep 6 pixels from the edges. The last pixel is at side - 1, which is why the
    // far ends use side - 7.
    c.Line(x + 6, y + 6, x + kEmptySlotSide - 7, y + kEmptySlotSide - 7, Shade(art.trim, 45));
    c.Line(x + kEmptySlotSide - 7, y + 6, x + 6, y + kEmptySlotSide - 7, Shade(art.trim, 45));
}

void DrawCrest(GeneratedArtCanvas& c, const RacePanelArt& art, int32_t x, int32_t width) {
    // The crest reaches 10 pixels past the area on both sides. Its outlines are built from left,
    // right and mid, with the base on the panel's upper edge, so they stretch with the area's
    // width.
    const int32_t left = x - 10;
    const int32_t right = x + width + 10;
    const int32_t mid = (left + right) / 2;
    const int32_t bottom = kPanelArtMargin;
    std::vector<ArtPoint> shape;
    switch (art.motif) {
        case PanelMotif::kStone:
        case PanelMotif::kMarble:
            shape = {{left, bottom}, {left + 12, 22}, {mid - 24, 14}, {mid, 10}, {mid + 24, 14}, {right - 12, 22},
                     {right, bottom}};
            break;
        case PanelMotif::kIron:
        case PanelMotif::kBronze:
            shape = {{left, bottom}, {left, 24}, {left + 16, 24}, {left + 16, 16}, {right - 16, 16},
                     {right - 16, 24}, {right, 24}, {right, bottom}};
            break;
        case PanelMotif::kBone:
        case PanelMotif::kCrude:
        case PanelMotif::kThorn:
            shape = {{left, bottom}, {left + 8, 20}, {left + 20, 30}, {mid - 20, 12}, {mid, 24}, {mid + 20, 12},
                     {right - 20, 30}, {right - 8, 20}, {right, bottom}};
            break;
        case PanelMotif::kTimber:
        case PanelMotif::kLeaf:
            shape = {{left, bottom}, {left + 10, 26}, {mid - 30, 18}, {mid - 12, 8}, {mid, 16}, {mid + 12, 8},
                     {mid + 30, 18}, {right - 10, 26}, {right, bottom}};
            break;
    }
    // The shape is filled on a mask first because FillPolygon paints one flat colour; the mask
    // then tells which pixels take the race's surface.
    GeneratedArtCanvas mask(c.Width(), kPanelArtMargin, kArtKey);
    mask.FillPolygon(shape, kWhite);
    for (int32_t py = 0; py < kPanelArtMargin; ++py) {
        for (int32_t px = std::max(0, left); px < std::min(c.Width(), right + 1); ++px) {
            // Uses picture coordinates, the same origin DrawRacePanel uses for its fill, so the
            // pattern runs from the panel into the crest without a seam.
            if (mask.At(px, py) == kWhite) c.Set(px, py, Surface(art, px, py));
        }
    }
    // Follows the surface pixels because it looks for the border between drawn and keyed ones. The
    // ornament comes after it, so the disc and ring get no ink edge.
    c.Outline(std::max(0, left - 1), 0, right - left + 3, kPanelArtMargin - 2, kArtKey, kInk);
    c.FillDisc(mid, 22, 4, art.accent);
    c.FillRing(mid, 22, 6, 4, art.trim);
}

void DrawCommandIcons(GeneratedArtCanvas& c) {
    c.FillRect(0, 0, c.Width(), c.Height(), kArtKey);
    for (int32_t icon = 1; icon <= kCommandIconCount; ++icon) {
        // Icons are numbered from 1, the table and the columns from 0: icon 5 uses entry 4 and
        // starts at four icon widths. The rows from top to bottom are normal, pressed and greyed.
        const CommandIconArt& art = kCommandIconArt[static_cast<size_t>(icon - 1)];
        const int32_t x = (icon - 1) * kCommandIconSide;
        StampSign(c, art.sign, art.variant, x, 0, kCommandIconSide, art.colour, 0);
        // Pressed: a pixel lower and to the right, a little darker.
        GeneratedArtCanvas pressed(kCommandIconSide, kCommandIconSide, kArtKey);
        // One pixel smaller as well as one pixel offset, so the moved sign still ends inside its
        // cell and cannot reach the next icon.
        StampSign(pressed, art.sign, art.variant, 1, 1, kCommandIconSide - 1, Shade(art.colour, 80), 0);
        for (int32_t py = 0; py < kCommandIconSide; ++py) {
            for (int32_t px = 0; px < kCommandIconSide; ++px) {
                const ArtColour v = pressed.At(px, py);
                if (!(v == kArtKey)) c.Set(x + px, kCommandIconSide + py, v);
            }
        }
        StampSign(c, art.sign, art.variant, x, 2 * kCommandIconSide, kCommandIconSide, art.colour, 55);
    }
}

void DrawQueueBackground(GeneratedArtCanvas& c) {
    // The two texts stay empty because nothing drawn here reads them.
    const RacePanelArt art{"", "", kNeutralBody, kNeutralTrim, kNeutralWell, {255, 200, 96}, PanelMotif::kBronze};
    FillSurface(c, art, 0, 0, c.Width(), c.Height(), 0, 0);
    c.Bevel(0, 0, c.Width(), c.Height(), 2, Shade(art.body, 150), Shade(art.well, 70));
    // The five cells, relative to the background's corner: the current product first.
    static constexpr int32_t kCellX[5] = {12, 72, 132, 193, 254};
    // The cells step by 60, 60, 61 and 61 pixels, which is why their places come from a table. An
    // ink plate of 36 by 54 leaves a 2-pixel rim around each well of 32 by 50, and the first cell
    // gets a trim frame over that rim.
    for (int32_t i = 0; i < 5; ++i) {
        c.FillRect(kCellX[i] - 2, 12, 36, 54, kInk);
        c.FillRect(kCellX[i], 14, 32, 50, art.well);
        if (i == 0) c.Frame(kCellX[i] - 2, 12, 36, 54, art.trim);
    }
    // An arrowhead pointing right in the gap between the first two cells: the first plate ends at
    // 46 and the second starts at 70. Its tip is at y 39, the middle of the wells.
    c.FillPolygon({{48, 33}, {56, 39}, {48, 45}}, art.trim);
}

void DrawProgressCircle(GeneratedArtCanvas& c) {
    c.FillRect(0, 0, c.Width(), c.Height(), kArtKey);
    // Discs share one centre and go from large to small, since each covers the middle of the one
    // before; what stays visible of the first is a dark rim one pixel wide.
    c.FillDisc(18, 18, 17, kInk);
    c.FillDisc(18, 18, 16, kNeutralTrim);
    c.FillDisc(18, 18, 13, {64, 200, 96});
    c.FillRing(18, 18, 9, 7, {160, 240, 170});
    c.FillDisc(18, 18, 3, kWhite);
}

void DrawHeroPage(GeneratedArtCanvas& c, int32_t page) {
    const RacePanelArt art{"", "", {84, 72, 96}, kNeutralTrim, {26, 22, 34}, {200, 160, 255}, PanelMotif::kMarble};
    FillSurface(c, art, 0, 0, c.Width(), c.Height(), 0, 0);
    c.Frame(0, 0, c.Width(), c.Height(), kInk);
    c.Frame(1, 1, c.Width() - 2, c.Height() - 2, art.trim);
    struct Field {
        int32_t x;
        int32_t y;
        const char* label;
        ArtColour gem;
    };
    // A field where a value is drawn; its label (or gem, for an unnamed value) just left of it.
    std::vector<Field> fields;
    // Page 1 and 2 have their own layouts and any other number gets the third, so the caller has
    // to keep the number in range for the caption at the bottom to make sense.
    if (page == 1) {
        fields = {{84, 13, "", {210, 60, 48}}, {35, 40, "", {72, 200, 84}}, {84, 61, "", {96, 160, 255}},
                  {35, 88, "", {236, 196, 72}}};
    } else if (page == 2) {
        fields = {{25, 19, "CMB", {}}, {25, 39, "", {210, 60, 48}}, {25, 59, "ARM", {}}, {25, 79, "CMD", {}},
                  {25, 99, "", {72, 200, 84}}, {76, 19, "SPL", {}}, {76, 39, "RES", {}}, {76, 59, "SUM", {}},
                  {76, 79, "", {96, 160, 255}}, {76, 99, "CHA", {}}};
    } else {
        static constexpr ArtColour kSchools[9] = {{250, 250, 250}, {210, 60, 48},  {96, 160, 255},
                                                  {72, 200, 84},   {236, 196, 72}, {176, 96, 232},
                                                  {80, 216, 232},  {240, 140, 48}, {120, 120, 120}};
        static constexpr ArtPoint kPlaces[9] = {{78, 12}, {27, 23}, {27, 45}, {27, 67}, {27, 89},
                                                {78, 34}, {78, 56}, {78, 78}, {78, 100}};
        for (int32_t school = 0; school < 9; ++school) {
            fields.push_back({kPlaces[school].x, kPlaces[school].y, "", kSchools[school]});
        }
    }
    for (const Field& f : fields) {
        // The coordinates mark where the value goes; its well starts one pixel up and left of
        // that, with the frame another pixel outside.
        c.FillRect(f.x - 1, f.y - 1, 22, 12, art.well);
        c.Frame(f.x - 2, f.y - 2, 24, 14, Shade(art.trim, 70));
        const std::string label = f.label;
        if (!label.empty()) {
            // Aligned by its right end, 3 pixels before the value. "CMB" is 3 * 4 - 1 = 11 wide,
            // so for a field at x 25 it starts at 25 - 3 - 11 = 11.
            DrawPanelLabel(c, f.x - 3 - PanelLabelWidth(label, 1), f.y + 2, label, 1, kGoldInk);
        } else {
            c.FillDisc(f.x - 8, f.y + 4, 4, kInk);
            // The gem colour is read only here, so labelled fields can leave it empty.
            c.FillDisc(f.x - 8, f.y + 4, 3, f.gem);
        }
    }
    DrawPanelLabel(c, 4, c.Height() - 9, std::to_string(page) + "/3", 1, kGoldInk);
}

void DrawSmallButtons(GeneratedArtCanvas& c) {
    const RacePanelArt art{"", "", kNeutralBody, kNeutralTrim, kNeutralWell, {255, 220, 120}, PanelMotif::kIron};
    for (int32_t row = 0; row < 2; ++row) {
        // The columns are plain, lit, pressed and greyed. Both rows share the frame and bevel code
        // and differ only in the sign on the button.
        for (int32_t look = 0; look < 4; ++look) {
            const int32_t x = 41 * look;
            const int32_t y = 41 * row;
            const bool pressed = look == 2;
            FillSurface(c, art, x, y, 41, 41, x, y);
            c.Frame(x, y, 41, 41, kInk);
            if (pressed) {
                c.Bevel(x + 1, y + 1, 39, 39, 2, Shade(art.well, 60), Shade(art.body, 150));
            } else {
                c.Bevel(x + 1, y + 1, 39, 39, 2, Shade(art.body, 150), Shade(art.well, 70));
            }
            if (look == 1) c.Frame(x + 1, y + 1, 39, 39, art.accent);
            // Moves the sign with the bevel by one pixel, so a pressed button seems to sink as a
            // whole.
            const int32_t shift = pressed ? 1 : 0;
            const int32_t grey = look == 3 ? 55 : 0;
            if (row == 0) {
                // The coin goes first because the arrow overlaps its lower right corner.
                StampSign(c, Pictogram::kCoin, 0, x + 5 + shift, y + 7 + shift, 24, {236, 196, 72}, grey);
                StampSign(c, Pictogram::kMove, 0, x + 18 + shift, y + 17 + shift, 20, {72, 200, 84}, grey);
            } else {
                for (int32_t bar = 0; bar < 3; ++bar) {
                    const ArtColour ink = look == 3 ? Grey(kWhite, 50) : kWhite;
                    // A dark bar one pixel larger on each side than the light one, which gives the
                    // bars the edge that StampSign gives to signs.
                    c.FillRect(x + 10 + shift, y + 11 + 8 * bar + shift, 21, 4, kInk);
                    c.FillRect(x + 11 + shift, y + 12 + 8 * bar + shift, 19, 2, ink);
                }
            }
        }
    }
}

// Image 321's small icons; the cells are those the panel's drawing reads.
void DrawPanelIcons(GeneratedArtCanvas& c) {
    // Runs before the rest, so the icons below are painted over whatever it draws.
    DrawStatusMarkArt("groupdigits", c);
    // 6x8 digits at (184 + 6 d, 25).
    for (int32_t d = 0; d < 10; ++d) {
        const int32_t x = 184 + 6 * d;
        c.FillRect(x, 25, 6, 8, kInk);
        DrawPanelLabel(c, x + 1, 26, std::string(1, static_cast<char>('0' + d)), 1, kWhite);
        // The same digit again, one pixel to the right, thickens its strokes. Letters are 3 wide,
        // so the pair covers 4 of the cell's 6 pixels and leaves one free on each side.
        DrawPanelLabel(c, x + 2, 26, std::string(1, static_cast<char>('0' + d)), 1, kWhite);
    }
    // Status icons, 16x16 at y 0.
    struct Status {
        int32_t x;
        Pictogram sign;
        ArtColour colour;
    };
    static constexpr Status kStatus[] = {{200, Pictogram::kShield, {96, 160, 255}}, {216, Pictogram::kDrop, {72, 200, 84}},
                                         {232, Pictogram::kStar, {236, 196, 72}},   {248, Pictogram::kMoon, {176, 96, 232}},
                                         {264, Pictogram::kSkull, {230, 222, 190}}, {280, Pictogram::kSun, {240, 140, 48}}};
    for (const Status& s : kStatus) StampSign(c, s.sign, 0, s.x, 0, 16, s.colour, 0);
    // Quest marks: offered, counting down, taken.
    auto quest = [&](int32_t x, int32_t w, ArtColour seal) {
        c.FillRect(x + 2, 21, w - 4, 17, {232, 220, 180});
        c.FillRect(x, 19, w, 3, {150, 110, 60});
        c.FillRect(x, 37, w, 3, {150, 110, 60});
        c.FillDisc(x + w - 6, 33, 3, seal);
        c.Outline(x, 19, w, 21, kArtKey, kInk);
    };
    quest(260, 18, {236, 196, 72});
    quest(278, 18, {96, 160, 255});
    quest(296, 18, {72, 200, 84});
    c.FillRect(314, 24, 4, 10, {72, 200, 84});
    c.FillRect(318, 30, 7, 4, {72, 200, 84});
    // The mana column (17 x 20 at (306, 74)), the worker mark at (323, 74), the level star at (306, 96).
    for (int32_t row = 0; row < 20; ++row) {
        // One row per call, so the colour moves in 20 steps from the first to the second.
        c.FillRect(306, 74 + row, 17, 1, MixArtColour({150, 200, 255}, {30, 60, 200}, row, 20));
    }
    c.Frame(306, 74, 17, 20, {20, 30, 90});
    StampSign(c, Pictogram::kRepair, 0, 323, 74, 17, {184, 128, 72}, 0);
    StampSign(c, Pictogram::kStar, 0, 306, 96, 12, {255, 216, 64}, 0);
    // Resources 0 gold, 3 crystal, 1 timber, 2 stone on the first row; mana, the counters and the
    // crew on the second.
    struct Small {
        int32_t x;
        int32_t y;
        Pictogram sign;
        ArtColour colour;
    };
    static constexpr Small kSmall[] = {
        {170, 108, Pictogram::kCoin, {236, 196, 72}},     {186, 108, Pictogram::kCrystal, {80, 216, 232}},
        {202, 108, Pictogram::kHouse, {160, 110, 60}},    {218, 108, Pictogram::kWall, {170, 170, 180}},
        {170, 125, Pictogram::kDrop, {80, 130, 255}},     {186, 125, Pictogram::kAbility, {240, 140, 48}},
        {202, 125, Pictogram::kWorker, {184, 128, 72}},   {218, 125, Pictogram::kSkull, {230, 222, 190}},
    };
    for (const Small& s : kSmall) StampSign(c, s.sign, 0, s.x, s.y, 16, s.colour, 0);
    // Stance rows 0-4 and the cancel row 6 (row 5 is the list's gap), plain at y 108, lit at y 125.
    static constexpr Pictogram kStances[7] = {Pictogram::kAttack, Pictogram::kShield, Pictogram::kStop,
                                              Pictogram::kMove,   Pictogram::kHalo,   Pictogram::kAbility,
                                              Pictogram::kBack};
    for (int32_t row = 0; row < 7; ++row) {
        // The table keeps an entry for the gap so that rows and entries share one index; row 6
        // still lands at 234 + 17 * 6 = 336.
        if (row == 5) continue;
        const int32_t x = 234 + 17 * row;
        StampSign(c, kStances[row], 0, x, 108, 17, {200, 200, 210}, 0);
        // The lit copy gets a filled ground, while the plain one above leaves the pixels around
        // its sign untouched.
        c.FillRect(x, 125, 17, 17, {90, 70, 20});
        StampSign(c, kStances[row], 0, x, 125, 17, {255, 216, 64}, 0);
    }
    // Attack kinds 0-4, 17x14 at y 128.
    // Pierce, crush, slash, fire, magic.
    static constexpr Pictogram kKinds[5] = {Pictogram::kArrow, Pictogram::kRepair, Pictogram::kAttack, Pictogram::kSun,
                                            Pictogram::kBolt};
    static constexpr ArtColour kKindColours[5] = {
        {220, 220, 230}, {184, 128, 72}, {220, 220, 230}, {240, 140, 48}, {176, 96, 232}};
    for (int32_t kind = 0; kind < 5; ++kind) {
        // The sign is 15 high and starts at y -1, so its first row falls outside the 14-row cell.
        // Drawing into a cell of its own keeps the cut clean and the rows above on the canvas
        // untouched.
        GeneratedArtCanvas cell(17, 14, kArtKey);
        StampSign(cell, kKinds[kind], 0, 1, -1, 15, kKindColours[kind], 0);
        for (int32_t py = 0; py < 14; ++py) {
            for (int32_t px = 0; px < 17; ++px) {
                if (!(cell.At(px, py) == kArtKey)) c.Set(45 + 17 * kind + px, 128 + py, cell.At(px, py));
            }
        }
    }
    // Spell mastery marks, 14 each, from (130, 128).
    for (int32_t mark = 0; mark < 2; ++mark) {
        StampSign(c, Pictogram::kStar, 0, 130 + 14 * mark, 128, 14, {200, 160, 255}, 0);
    }
    // Resistance bars, 45x6 per level 0-9 from (0, 108).
    for (int32_t level = 0; level < 10; ++level) {
        const int32_t y = 108 + 6 * level;
        c.FillRect(0, y, 45, 6, kInk);
        c.FillRect(1, y + 1, 43, 4, {40, 36, 44});
        // Level 9 fills the full 43 pixels and level 5 fills 43 * 5 / 9 = 23. Level 0 gives 0, for
        // which the check below skips the fill and only the dark track shows.
        const int32_t filled = 43 * level / 9;
        if (filled > 0) c.FillRect(1, y + 1, filled, 4, MixArtColour({220, 60, 40}, {80, 220, 90}, level, 9));
    }
    // Level badges 1-8, 40x32 at (40 l + 5, 142).
    for (int32_t level = 1; level <= 8; ++level) {
        const int32_t x = 40 * level + 5;
        c.FillPolygon({{x + 4, 143}, {x + 36, 143}, {x + 36, 158}, {x + 20, 173}, {x + 4, 158}}, {150, 110, 40});
        // Laid inside the darker shield, so a rim of it stays visible.
        c.FillPolygon({{x + 7, 146}, {x + 33, 146}, {x + 33, 157}, {x + 20, 169}, {x + 7, 157}}, {236, 196, 72});
        // At scale 2 a digit is 6 wide, so starting at x + 17 centres it in the 40-pixel badge.
        // One digit is enough, as levels end at 8.
        DrawPanelLabel(c, x + 17, 150, std::to_string(level), 2, kInk);
        c.Outline(x, 142, 40, 32, kArtKey, kInk);
    }
}

// Image 109: the minimap's alert box, 64x64 frames 0-17: a ring that closes in on the place for
// frames 1-16; frames 0 and 17 are clear, so the last one erases the box.
void DrawMinimapFlash(GeneratedArtCanvas& c) {
    // Clearing the whole strip also makes frames 0 and 17, which the loop leaves out.
    c.FillRect(0, 0, c.Width(), c.Height(), kArtKey);
    for (int32_t frame = 1; frame <= 16; ++frame) {
        const int32_t cx = 64 * frame + 32;
        // The radius falls from 30 in frame 1 to 6 in frame 16, rounding in between: frame 8 has
        // 30 - 7 * 24 / 15 = 19. The colours swap from frame to frame, so the closing ring also
        // blinks.
        const int32_t r = 30 - (frame - 1) * 24 / 15;
        const ArtColour colour = frame % 2 == 0 ? ArtColour{255, 232, 96} : ArtColour{255, 64, 40};
        c.FillRing(cx, 32, r, std::max(0, r - 2), colour);
        c.FillRect(cx - 1, 31, 2, 2, colour);
    }
}

}  // namespace

const RacePanelArt& RacePanel(int32_t race) {
    // A race outside the table falls back to the first one, so the reference returned is valid for
    // any number. The entry names below go through here and inherit that.
    return kRacePanels[static_cast<size_t>(race >= 0 && race < kRaceCount ? race : 0)];
}

std::string RacePanelEntry(int32_t race, int32_t displayWidth) {
    // Only a width of exactly 1024 gets the wide name; any other width takes the 800 one, the same
    // test PanelArtAreas makes.
    return std::string("ControlPanel_") + RacePanel(race).code + (displayWidth == 1024 ? "_1024.bmp" : "_800.bmp");
}

std::string RaceButtonsEntry(int32_t race) { return std::string("Buttons_") + RacePanel(race).code + ".bmp"; }

std::string RacePowerupsEntry(int32_t race, bool small) {
    // Built from the race's name, where the panel and button entries use its code.
    return std::string("Powerups") + RacePanel(race).name + (small ? "_Small.bmp" : ".bmp");
}

// The order of the list is part of its meaning. DrawRacePanel takes the button grid, minimap and
// hero box by index 0, 1 and 2, and the portrait window has to follow the selection box it lies
// in.
std::vector<PanelArtRect> PanelArtAreas(int32_t displayWidth) {
    // The layout's screen places, moved into the picture: picture y = screen y - panel top + 39.
    const bool wide = displayWidth == 1024;
    const int32_t top = wide ? 618 : 450;
    // Half the difference between 1024 and 800, so the narrow layout is the wide one moved to the
    // centre. The portrait window moves by 113, not 112, and therefore has its two places written
    // out.
    const int32_t shift = wide ? 0 : 112;
    // With the wide layout, screen row 620 becomes 620 - 618 + 39 = 41, two rows below the panel's
    // upper edge.
    auto y = [&](int32_t screenY) { return screenY - top + kPanelArtMargin; };
    std::vector<PanelArtRect> areas = {
        {"button grid", 762 - shift, y(top + 2), 134, 134},
        {"minimap", 133 - shift, y(top + 8), 128, 128},
        {"hero box", 293 - shift, y(top + 14), 104, 120},
        {"selection box", 416 - shift, kPanelArtMargin + 2, 342, 144},
        {"portrait window", wide ? 465 : 352, y(top + 22), 110, 110},
        {"send resources", 714 - shift, y(top + 10), 41, 41},
        {"game menu", 714 - shift, y(top + 108), 41, 41},
    };
    if (wide) {
        // These two lie near the outer ends of the 1024-pixel panel, space the narrow layout does
        // not have.
        areas.push_back({"hover box", 915, kPanelArtMargin + 5, 100, 135});
        areas.push_back({"pinned box", 9, kPanelArtMargin + 5, 100, 135});
    }
    return areas;
}

void DrawRacePanel(GeneratedArtCanvas& c, int32_t race, int32_t displayWidth) {
    const RacePanelArt& art = RacePanel(race);
    // Replaces the caller's canvas, size included, so whatever it held is gone. The rows above the
    // panel stay in the key colour except where the crests rise into them.
    c = GeneratedArtCanvas(displayWidth, kRacePanelHeight, kArtKey);
    FillSurface(c, art, 0, kPanelArtMargin - 4, displayWidth, kRacePanelHeight - kPanelArtMargin + 4, 0, 0);
    // The trim the map's edge meets.
    c.FillRect(0, kPanelArtMargin - 4, displayWidth, 1, kInk);
    c.FillRect(0, kPanelArtMargin - 3, displayWidth, 2, art.trim);
    c.FillRect(0, kPanelArtMargin - 1, displayWidth, 1, kInk);
    const std::vector<PanelArtRect> areas = PanelArtAreas(displayWidth);
    // The crests come after the trim lines because they cover them where they stand; drawn
    // earlier, they would be crossed by the lines.
    DrawCrest(c, art, areas[1].x, areas[1].width);
    DrawCrest(c, art, areas[0].x, areas[0].width);
    c.Bevel(0, kPanelArtMargin, displayWidth, kRacePanelHeight - kPanelArtMargin, 2, Shade(art.body, 140),
            Shade(art.body, 50));
    for (const PanelArtRect& area : areas) {
        const std::string what = area.what;
        if (what == "portrait window") {
            // The window sits inside the selection box, whose recess has just filled that ground.
            // It gets a thin frame in place of a full recess and must come later in the list, or
            // the box would paint over it.
            c.Frame(area.x - 1, area.y - 1, area.width + 2, area.height + 2, Shade(art.trim, 60));
            c.FillRect(area.x, area.y, area.width, area.height, Shade(art.well, 70));
            continue;
        }
        DrawRecess(c, art, area.x, area.y, area.width, area.height);
        // The minimap's well goes from the race's colour to black; the recess around it stays.
        if (what == "minimap") c.FillRect(area.x, area.y, area.width, area.height, kBlack);
    }
    // The race's mark between the minimap and the hero box.
    const int32_t markX = (areas[1].x + areas[1].width + areas[2].x) / 2;
    c.FillDisc(markX, kPanelArtMargin + 75, 7, kInk);
    c.FillDisc(markX, kPanelArtMargin + 75, 6, art.trim);
    c.FillDisc(markX, kPanelArtMargin + 75, 3, art.accent);
}

void DrawRaceButtons(GeneratedArtCanvas& c, int32_t race) {
    const RacePanelArt& art = RacePanel(race);
    c = GeneratedArtCanvas(kButtonsWidth, kButtonsHeight, kArtKey);
    // Column 0 lights no button and column n lights button n - 1; the first row shows it as
    // hovered, the second as pressed. In column 5 that is button 4, the middle of the grid. Each
    // cell is a full picture of the grid, so one copy shows any single state.
    for (int32_t column = 0; column < 10; ++column) {
        for (int32_t pressed = 0; pressed < 2; ++pressed) {
            const int32_t ox = kButtonGridSide * column;
            const int32_t oy = kButtonGridSide * pressed;
            FillSurface(c, art, ox, oy, kButtonGridSide, kButtonGridSide, ox, oy);
            for (int32_t button = 0; button < 9; ++button) {
                const int32_t bx = ox + kButtonPitch * (button % 3) + kButtonInset;
                const int32_t by = oy + kButtonPitch * (button / 3) + kButtonInset;
                const bool lit = column == button + 1;
                // Turns the row into the well's look: 1 for hover, 2 for pressed, and 0 for the
                // buttons that are not this column's.
                DrawButtonWell(c, art, bx, by, lit ? 1 + pressed : 0);
            }
        }
    }
    for (int32_t button = 0; button < 9; ++button) {
        // Nine separate plates in the first column, placed on the same pitch as the buttons but
        // measured down from kEmptySlotTop.
        DrawEmptySlotFrame(c, art, kButtonPitch * (button % 3) + kButtonInset,
                           kButtonPitch * (button / 3) + kEmptySlotTop);
    }
}

void DrawRacePowerups(GeneratedArtCanvas& c, int32_t race, bool small) {
    const RacePanelArt& art = RacePanel(race);
    const std::vector<std::string>& codes = RaceUpgradeCodes(race);
    // The strip's width follows the number of codes, and cell i belongs to code i, so reordering
    // the codes reorders the picture.
    const int32_t count = static_cast<int32_t>(codes.size());
    if (small) {
        c = GeneratedArtCanvas(kSmallPowerupWidth * count, kSmallPowerupHeight, kArtKey);
        for (int32_t i = 0; i < count; ++i) {
            DrawUpgradeCell(c, art, codes[static_cast<size_t>(i)], kSmallPowerupWidth * i, 0, kSmallPowerupWidth,
                            kSmallPowerupHeight, false);
        }
        return;
    }
    c = GeneratedArtCanvas(kPowerupSide * count, kPowerupSide * 2, kArtKey);
    for (int32_t i = 0; i < count; ++i) {
        // The large strip has a second row with the same cells greyed; the small one returned
        // above has a single row in colour.
        for (int32_t grey = 0; grey < 2; ++grey) {
            DrawUpgradeCell(c, art, codes[static_cast<size_t>(i)], kPowerupSide * i, kPowerupSide * grey, kPowerupSide,
                            kPowerupSide, grey != 0);
        }
    }
}

bool IsControlPanelArtGenerator(const std::string& generator) {
    static constexpr const char* kNames[] = {"racepanel",   "racebuttons",    "powerups", "powerupssmall",
                                             "commandicons", "queueback",     "progresscircle", "heropage",
                                             "smallbuttons", "panelicons",  "minimapflash",   "minimapblank"};
    // This list and the branches in DrawControlPanelArt have to name the same generators. A name
    // accepted here but not handled there would leave the canvas as it came.
    for (const char* name : kNames) {
        if (generator == name) return true;
    }
    return false;
}

void DrawControlPanelArt(const std::string& generator, int32_t number, GeneratedArtCanvas& canvas) {
    // Saved up front because the race painters replace the canvas with one of their own size; the
    // check at the end needs the size that was asked for.
    const int32_t width = canvas.Width();
    const int32_t height = canvas.Height();
    if (generator == "racepanel") {
        // The race pictures are drawn for race 0 here, with the canvas width choosing between the
        // wide and the narrow layout.
        DrawRacePanel(canvas, 0, width);
    } else if (generator == "racebuttons") {
        DrawRaceButtons(canvas, 0);
    } else if (generator == "powerups" || generator == "powerupssmall") {
        DrawRacePowerups(canvas, 0, generator == "powerupssmall");
    } else if (generator == "commandicons") {
        DrawCommandIcons(canvas);
    } else if (generator == "queueback") {
        DrawQueueBackground(canvas);
    } else if (generator == "progresscircle") {
        DrawProgressCircle(canvas);
    } else if (generator == "heropage") {
        // Picture numbers 325, 326 and 327 give pages 1, 2 and 3; numbers beyond either end are
        // held to the nearest page.
        DrawHeroPage(canvas, std::clamp(number - 324, 1, 3));
    } else if (generator == "smallbuttons") {
        DrawSmallButtons(canvas);
    } else if (generator == "panelicons") {
        DrawPanelIcons(canvas);
    } else if (generator == "minimapflash") {
        DrawMinimapFlash(canvas);
    } else if (generator == "minimapblank") {
        canvas.FillRect(0, 0, width, height, kArtKey);
    }
    // The catalogue's size wins: a picture drawn at another size is cut or padded with the key.
    if (canvas.Width() != width || canvas.Height() != height) {
        GeneratedArtCanvas sized(width, height, kArtKey);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                // Only points inside both pictures are copied: a larger drawing loses its right
                // and lower parts, and a smaller one keeps the key colour around it.
                if (x < canvas.Width() && y < canvas.Height()) sized.Set(x, y, canvas.At(x, y));
            }
        }
        canvas = std::move(sized);
    }
}

void DrawPanelLabel(GeneratedArtCanvas& canvas, int32_t x, int32_t y, const std::string& text, int32_t scale,
                    ArtColour ink) {
    for (size_t i = 0; i < text.size(); ++i) {
        const std::array<uint8_t, 5>& rows = PanelLetterRows(text[i]);
        // Letters are 3 units wide with a gap of 1, hence 4 units from one to the next; scale
        // turns a unit into a square of that many pixels.
        const int32_t cx = x + static_cast<int32_t>(i) * 4 * scale;
        for (int32_t row = 0; row < 5; ++row) {
            for (int32_t col = 0; col < 3; ++col) {
                // Bit 2 is the left column and bit 0 the right one, so a row of 5, binary 101,
                // paints the two outer squares. Unset bits are skipped, which leaves the ground
                // under the text as it was.
                if ((rows[static_cast<size_t>(row)] >> (2 - col) & 1) == 0) continue;
                canvas.FillRect(cx + col * scale, y + row * scale, scale, scale, ink);
            }
        }
    }
}

int32_t PanelLabelWidth(const std::string& text, int32_t scale) {
    // The gap after the last letter does not count: three letters at scale 2 are (12 - 1) * 2 = 22
    // wide. An empty text needs its own case, as the formula would give a negative width.
    return text.empty() ? 0 : (static_cast<int32_t>(text.size()) * 4 - 1) * scale;
}
