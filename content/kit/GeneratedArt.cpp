/*
 * Draws the kit's pictures in code, from an image record that names a generator. GenerateArt
 * clears the canvas to the key colour and then hands it to the drawing function for that name,
 * here or in the status mark, control panel and front end art. Shapes are painted back to front,
 * so the order of the calls decides what stays visible. Coordinates are whole numbers with y
 * growing downwards, and the one random sequence has a fixed seed, so a picture comes out the same
 * on each run.
 */
#include "content/kit/GeneratedArt.h"

#include "content/kit/ControlPanelArt.h"
#include "content/kit/FrontEndArt.h"
#include "content/kit/StatusMarkArt.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

constexpr ArtColour kOutline{0, 0, 0};
constexpr ArtColour kGold{214, 170, 60};
constexpr ArtColour kDeepRed{130, 24, 30};
constexpr ArtColour kStone{200, 200, 210};
constexpr ArtColour kStoneShade{150, 150, 165};
constexpr ArtColour kDoor{40, 20, 20};
// The hold picture is drawn at a third of its colours' strength.
constexpr int32_t kHoldDimming = 3;

// Unit vectors in thousandths, every 30 and every 45 degrees.
constexpr std::array<ArtPoint, 12> kTwelve = {{{1000, 0},
                                               {866, 500},
                                               {500, 866},
                                               {0, 1000},
                                               {-500, 866},
                                               {-866, 500},
                                               {-1000, 0},
                                               {-866, -500},
                                               {-500, -866},
                                               {0, -1000},
                                               {500, -866},
                                               {866, -500}}};
// Starts at the top and runs clockwise, which gives the busy cursor its direction of turning.
constexpr std::array<ArtPoint, 8> kEight = {
    {{0, -1000}, {707, -707}, {1000, 0}, {707, 707}, {0, 1000}, {-707, 707}, {-1000, 0}, {-707, -707}}};

// The emblem is designed on a 64 x 64 grid centred on (32, 32).
struct EmblemFrame {
    // x and y are the centre of the emblem on the canvas, and size is the edge its 64 grid units
    // are scaled to.
    int32_t x;
    int32_t y;
    int32_t size;
    // Multiplies before dividing, to lose less in whole numbers. With x = 100 and size = 128, u =
    // 60 gives 100 + 28 * 128 / 64 = 156.
    int32_t X(int32_t u) const { return x + (u - 32) * size / 64; }
    int32_t Y(int32_t v) const { return y + (v - 32) * size / 64; }
    // At least one pixel, so that small emblems keep the detail.
    int32_t L(int32_t length) const { return std::max<int32_t>(1, length * size / 64); }
    std::vector<ArtPoint> Polygon(std::initializer_list<ArtPoint> points) const {
        std::vector<ArtPoint> out;
        for (const ArtPoint& p : points) out.push_back({X(p.x), Y(p.y)});
        return out;
    }
    // Scales both edges and subtracts, instead of scaling the width, so that shapes sharing a grid
    // line meet on the same pixel. At size 40 a strip from 36 to 40 runs from x + 2 to x + 5,
    // three pixels; scaling its width alone would give 4 * 40 / 64 = 2 and leave a gap.
    void Rect(GeneratedArtCanvas& canvas, int32_t u, int32_t v, int32_t w, int32_t h, ArtColour c) const {
        canvas.FillRect(X(u), Y(v), X(u + w) - X(u), Y(v + h) - Y(v), c);
    }
};

// A small generator of our own, so star fields do not depend on the standard library's.
class ArtRandom {
public:
    // Unsigned arithmetic wraps by definition, so a seed gives the same sequence on every
    // platform. Seed 0 starts from state 1.
    explicit ArtRandom(uint32_t seed) : mState(seed * 2654435761u + 1) {}
    // Gives 0 to bound - 1; bound must not be 0. The lowest eight bits are dropped because the low
    // bits of such a generator repeat after very few steps.
    uint32_t Next(uint32_t bound) {
        mState = mState * 1664525u + 1013904223u;
        return (mState >> 8) % bound;
    }

private:
    uint32_t mState;
};

// The emblem takes a third of the shorter side: 160 pixels on a 640 x 480 canvas.
void DrawBackdrop(GeneratedArtCanvas& canvas) {
    const int32_t w = canvas.Width();
    const int32_t h = canvas.Height();
    canvas.DitheredGradient(0, 0, w, h, {20, 30, 60}, {60, 40, 80});
    canvas.Bevel(0, 0, w, h, 4, {120, 130, 170}, {10, 10, 25});
    canvas.Frame(8, 8, w - 16, h - 16, kGold);
    DrawEmblem(canvas, w / 2, h / 2, std::min(w, h) / 3);
}

// The number picks one of six hues and wraps round, so panel 8 has the hue of panel 2; it must not
// be negative, as it indexes the list. The other measures follow the shorter side, so narrow
// strips and large panels keep similar proportions.
void DrawPanel(GeneratedArtCanvas& canvas, int32_t number) {
    static constexpr ArtColour kHues[6] = {{70, 90, 140},  {120, 80, 50}, {60, 110, 80},
                                           {110, 60, 110}, {90, 90, 100}, {130, 100, 40}};
    const ArtColour hue = kHues[number % 6];
    const int32_t w = canvas.Width();
    const int32_t h = canvas.Height();
    const ArtColour light = MixArtColour(hue, {255, 255, 255}, 1, 3);
    const ArtColour dark = MixArtColour(hue, {0, 0, 0}, 1, 2);
    canvas.DitheredGradient(0, 0, w, h, light, dark);
    // A panel 48 pixels high gets a bevel of 3 and a disc of radius 8. The disc's centre is then
    // at x = 3 + 2 + 8 = 13, which leaves two pixels between it and the bevel.
    const int32_t bevel = std::max<int32_t>(1, std::min(w, h) / 16);
    canvas.Bevel(0, 0, w, h, bevel, MixArtColour(light, {255, 255, 255}, 1, 2), MixArtColour(dark, {0, 0, 0}, 1, 2));
    const int32_t radius = std::max<int32_t>(1, std::min(w, h) / 6);
    canvas.FillDisc(bevel + 2 + radius, h / 2, radius, kGold);
    // Two pixels smaller than the gold disc, which leaves a gold rim; the limit keeps the radius
    // of a tiny panel from going negative.
    canvas.FillDisc(bevel + 2 + radius, h / 2, std::max<int32_t>(0, radius - 2), kDeepRed);
}

// The emblem stands on the key colour, so what lies around the shield counts as transparent.
// Taking four pixels off the shorter side keeps a margin, except on tiny canvases, where the
// minimum of 8 applies.
void DrawBadge(GeneratedArtCanvas& canvas) {
    canvas.FillRect(0, 0, canvas.Width(), canvas.Height(), kArtKey);
    DrawEmblem(canvas, canvas.Width() / 2, canvas.Height() / 2,
               std::max<int32_t>(8, std::min(canvas.Width(), canvas.Height()) - 4));
}

// Paints sky, stars, hills, ground and emblem at full strength, then darkens the finished picture
// pixel by pixel. Anything added to the scene must be drawn before that last pass, or it stays
// bright.
void DrawHold(GeneratedArtCanvas& canvas) {
    const int32_t w = canvas.Width();
    const int32_t h = canvas.Height();
    canvas.DitheredGradient(0, 0, w, h, {12, 16, 48}, {70, 30, 70});
    ArtRandom random(486);
    // One star for every 3000 pixels: 640 x 480 gives 102.
    for (int32_t i = 0; i < w * h / 3000; ++i) {
        const int32_t x = static_cast<int32_t>(random.Next(static_cast<uint32_t>(w)));
        // Stars can fall down to two thirds of the height, while the hills rise to five eighths;
        // the hills are drawn later and cover those in the way. Each star draws x, y and colour in
        // this order, and changing it would change the whole field.
        const int32_t y = static_cast<int32_t>(random.Next(static_cast<uint32_t>(h * 2 / 3)));
        canvas.Set(x, y, random.Next(3) == 0 ? ArtColour{230, 230, 255} : ArtColour{150, 150, 200});
    }
    // The first six points are the ridge from left to right; the last two close the shape along
    // the bottom edge.
    canvas.FillPolygon({{0, h * 3 / 4},
                        {w / 5, h * 2 / 3},
                        {w * 2 / 5, h * 3 / 4 + h / 48},
                        {w * 3 / 5, h * 5 / 8},
                        {w * 4 / 5, h * 3 / 4},
                        {w, h * 2 / 3},
                        {w, h},
                        {0, h}},
                       {22, 32, 34});
    // The height is what remains below the start, not h / 8, so the strip reaches the last row for
    // any height: at h = 100 it starts at 87 and is 13 high, where h / 8 would give 12.
    canvas.FillRect(0, h * 7 / 8, w, h - h * 7 / 8, {12, 18, 18});

    const int32_t emblem = h / 3;
    const int32_t centreY = h * 2 / 5;
    // A ring of twelve discs around the shield. At h = 480 the emblem is 160 wide and the ring's
    // radius is 120, which clears the shield's corners, about 103 from the centre.
    for (const ArtPoint& v : kTwelve) {
        const int32_t radius = emblem * 3 / 4;
        canvas.FillDisc(w / 2 + v.x * radius / 1000, centreY + v.y * radius / 1000, std::max<int32_t>(2, h / 120),
                        {240, 210, 120});
    }
    // No banner below it: the picture shows while a screen is built, and a bare bar there
    // reads as a progress bar that never fills.
    DrawEmblem(canvas, w / 2, centreY, emblem);

    // It stands between a screen faded to black and the next one, so it stays dim: at full
    // strength it flashed like a splash. Each component keeps to a 5-bit level, as a 16-bit
    // screen shows it.
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const ArtColour p = canvas.At(x, y);
            auto dim = [](uint8_t c) {
                // The division comes first, then the shift: 240 / 3 = 80, and 80 >> 3 is level 10.
                // The next line widens that to eight bits by repeating its top bits at the bottom:
                // 80 | 2 = 82.
                const int32_t level = c / kHoldDimming >> 3;
                return static_cast<uint8_t>(level << 3 | level >> 2);
            };
            // Writing back in place works because a pixel depends on its own old colour alone.
            canvas.Set(x, y, {dim(p.r), dim(p.g), dim(p.b)});
        }
    }
}

// Draws one frame of a cursor with the top left corner of its cell at ox, oy. The shapes have
// fixed pixel coordinates and are not scaled to cursor.width and cursor.height, which bound the
// outline alone. frame matters to the busy cursor; the other shapes look the same in each frame.
void DrawCursorFrame(GeneratedArtCanvas& canvas, const CursorSource& cursor, int32_t ox, int32_t oy, int32_t frame) {
    // Moves points given relative to the cell to their place on the canvas.
    auto at = [&](std::initializer_list<ArtPoint> points) {
        std::vector<ArtPoint> out;
        for (const ArtPoint& p : points) out.push_back({ox + p.x, oy + p.y});
        return out;
    };
    const std::vector<ArtPoint> arrow = at({{1, 1}, {1, 22}, {6, 17}, {10, 26}, {13, 25}, {9, 16}, {16, 16}});
    if (cursor.shape == "arrow") {
        canvas.FillPolygon(arrow, {230, 230, 235});
    } else if (cursor.shape == "arrow-gold") {
        canvas.FillPolygon(arrow, {240, 200, 80});
    } else if (cursor.shape == "hand") {
        const ArtColour glove{235, 215, 180};
        canvas.FillDisc(ox + 9, oy + 3, 2, glove);
        // The raised finger, the three folded ones and the palm touch without gaps, the folded
        // ones each starting a pixel lower than the one before. Being one colour, they need the
        // dark creases added at the end.
        canvas.FillRect(ox + 7, oy + 3, 5, 12, glove);
        canvas.FillRect(ox + 12, oy + 10, 4, 6, glove);
        canvas.FillRect(ox + 16, oy + 11, 4, 5, glove);
        canvas.FillRect(ox + 20, oy + 12, 3, 5, glove);
        canvas.FillRect(ox + 5, oy + 15, 18, 11, glove);
        canvas.FillRect(ox + 1, oy + 15, 4, 6, glove);
    } else if (cursor.shape == "cross") {
        const ArtColour red{255, 80, 60};
        canvas.FillRing(ox + 15, oy + 15, 11, 9, red);
        // The four arms start five pixels from the centre at (15, 15) and end thirteen from it,
        // crossing the ring and leaving the middle open around a single dot.
        canvas.FillRect(ox + 15, oy + 2, 1, 9, red);
        canvas.FillRect(ox + 15, oy + 20, 1, 9, red);
        canvas.FillRect(ox + 2, oy + 15, 9, 1, red);
        canvas.FillRect(ox + 20, oy + 15, 9, 1, red);
        canvas.Set(ox + 15, oy + 15, red);
    } else if (cursor.shape == "no-target") {
        // A grey ring with a bar across: nothing to attack here.
        const ArtColour grey{175, 180, 190};
        canvas.FillRing(ox + 15, oy + 15, 11, 8, grey);
        // Three lines side by side make the bar thick enough to remain visible inside the outline.
        for (int32_t d = -1; d <= 1; ++d) canvas.Line(ox + 8 + d, oy + 8, ox + 22 + d, oy + 22, grey);
    } else if (cursor.shape == "move") {
        // Four green arrowheads pointing at the spot.
        const ArtColour green{90, 220, 90};
        // Each tip stops two pixels short of the centre at (15, 15), so the spot itself stays
        // open.
        canvas.FillPolygon(at({{15, 13}, {10, 3}, {20, 3}}), green);
        canvas.FillPolygon(at({{15, 17}, {10, 27}, {20, 27}}), green);
        canvas.FillPolygon(at({{13, 15}, {3, 10}, {3, 20}}), green);
        canvas.FillPolygon(at({{17, 15}, {27, 10}, {27, 20}}), green);
    } else if (cursor.shape == "patrol") {
        // A double-headed cyan arrow: there and back.
        const ArtColour cyan{80, 210, 230};
        canvas.FillRect(ox + 8, oy + 13, 14, 5, cyan);
        canvas.FillPolygon(at({{1, 15}, {9, 7}, {9, 24}}), cyan);
        canvas.FillPolygon(at({{29, 15}, {21, 7}, {21, 24}}), cyan);
    } else if (cursor.shape == "flag") {
        // A gold pennant on a pole: visit the site.
        const ArtColour pole{200, 190, 170};
        const ArtColour gold{245, 205, 70};
        canvas.FillRect(ox + 8, oy + 3, 2, 25, pole);
        canvas.FillPolygon(at({{10, 3}, {26, 8}, {10, 14}}), gold);
        canvas.FillRect(ox + 4, oy + 27, 10, 2, pole);
    } else if (cursor.shape == "hammer") {
        // A hammer: work, repair, board or garrison on the object.
        const ArtColour head{200, 205, 215};
        const ArtColour handle{180, 120, 60};
        canvas.FillPolygon(at({{18, 10}, {21, 13}, {9, 27}, {6, 24}}), handle);
        canvas.FillPolygon(at({{13, 9}, {20, 2}, {28, 10}, {21, 17}}), head);
    } else if (cursor.shape == "follow") {
        // Two blue chevrons one behind the other: go after it.
        const ArtColour blue{110, 150, 255};
        canvas.FillPolygon(at({{3, 6}, {9, 6}, {17, 15}, {9, 24}, {3, 24}, {11, 15}}), blue);
        canvas.FillPolygon(at({{13, 6}, {19, 6}, {27, 15}, {19, 24}, {13, 24}, {21, 15}}), blue);
    } else if (cursor.shape == "busy") {
        for (int32_t j = 0; j < 8; ++j) {
            // How many steps dot j trails the leading one, where j equals the frame. In frame 2,
            // dot 2 gives 0, dot 1 gives 1 and dot 3 gives 7. Adding 8 keeps the value from going
            // negative when j is larger than the frame.
            const int32_t behind = (frame - j + 8) % 8;
            const ArtColour colour = MixArtColour({250, 230, 120}, {90, 80, 60}, behind, 8);
            canvas.FillDisc(ox + 15 + kEight[j].x * 10 / 1000, oy + 15 + kEight[j].y * 10 / 1000, 3, colour);
        }
    }
    // Comes after the shape is complete, since it works from the boundary between drawn pixels and
    // the key colour.
    canvas.Outline(ox, oy, cursor.width, cursor.height, kArtKey, kOutline);
    if (cursor.shape == "hand") {
        // Creases between the folded fingers, which the outline alone would merge into the palm.
        canvas.FillRect(ox + 12, oy + 11, 1, 5, kOutline);
        canvas.FillRect(ox + 16, oy + 12, 1, 4, kOutline);
        canvas.FillRect(ox + 20, oy + 13, 1, 4, kOutline);
        canvas.FillRect(ox + 5, oy + 16, 1, 4, kOutline);
    }
}

// Must list the same names as the branches of DrawCursorFrame: a name accepted here without a
// branch there would leave an empty cursor and no message.
bool KnownCursorShape(const std::string& shape) {
    for (const char* known : {"arrow", "arrow-gold", "hand", "cross", "busy", "no-target", "move", "patrol", "flag",
                              "hammer", "follow"}) {
        if (shape == known) return true;
    }
    return false;
}

}  // namespace

// Paints a gold shield, a smaller red one that leaves a gold rim, and a stone tower on top.
// Measures are in grid units, so at size 64 one unit is one pixel.
void DrawEmblem(GeneratedArtCanvas& canvas, int32_t x, int32_t y, int32_t size) {
    const EmblemFrame e{x, y, size};
    canvas.FillPolygon(e.Polygon({{4, 2}, {60, 2}, {60, 30}, {54, 46}, {32, 62}, {10, 46}, {4, 30}}), kGold);
    canvas.FillPolygon(e.Polygon({{8, 6}, {56, 6}, {56, 30}, {51, 43}, {32, 58}, {13, 43}, {8, 30}}), kDeepRed);
    e.Rect(canvas, 24, 24, 16, 26, kStone);
    // Darkens the right quarter of the tower, so it must follow the full stone block.
    e.Rect(canvas, 36, 24, 4, 26, kStoneShade);
    // The three battlements end at 24, where the tower begins; the outer two reach two units
    // beyond its sides.
    e.Rect(canvas, 22, 16, 5, 8, kStone);
    e.Rect(canvas, 30, 16, 4, 8, kStone);
    e.Rect(canvas, 37, 16, 5, 8, kStone);
    e.Rect(canvas, 29, 41, 6, 9, kDoor);
    // Centred on the door's top edge with half its width as radius, which turns the rectangle into
    // a round arch.
    canvas.FillDisc(e.X(32), e.Y(41), e.L(3), kDoor);
    e.Rect(canvas, 31, 29, 2, 6, kDoor);
}

// The drawing functions rely on the size and key colour set here. A false result comes with a
// message in problem, and the canvas may then be partly drawn.
bool GenerateArt(const ImageSource& image, const std::vector<CursorSource>& cursors, GeneratedArtCanvas& canvas,
                 std::string& problem) {
    canvas = GeneratedArtCanvas(image.width, image.height, kArtKey);
    if (image.generator == "backdrop") {
        DrawBackdrop(canvas);
    } else if (image.generator == "panel") {
        DrawPanel(canvas, image.number);
    } else if (image.generator == "badge") {
        DrawBadge(canvas);
    } else if (image.generator == "hold") {
        DrawHold(canvas);
    } else if (IsStatusMarkArtGenerator(image.generator)) {
        DrawStatusMarkArt(image.generator, canvas);
    } else if (IsControlPanelArtGenerator(image.generator)) {
        DrawControlPanelArt(image.generator, image.number, canvas);
    } else if (IsFrontEndArtGenerator(image.generator)) {
        // Unlike the other drawing calls this one can fail, so its result and its message go
        // straight to the caller.
        return DrawFrontEndArt(image.generator, image.number, canvas, problem);
    } else if (image.generator == "glyphs") {
        // Left transparent: the placeholder fonts draw nothing.
    } else if (image.generator == "cursors") {
        // One image can hold several cursors; the image number selects them, and those of other
        // images are passed over.
        for (size_t i = 0; i < cursors.size(); ++i) {
            if (cursors[i].image != image.number) continue;
            // Checked before any frame is drawn, because DrawCursorFrame itself does not report a
            // shape it has no branch for.
            if (!KnownCursorShape(cursors[i].shape)) {
                problem = "cursor " + std::to_string(cursors[i].number) + " has the unknown shape \"" +
                          cursors[i].shape + "\"";
                return false;
            }
            for (int32_t frame = 0; frame < cursors[i].frames; ++frame) {
                int32_t x = 0;
                int32_t y = 0;
                CursorFrameOrigin(cursors, i, frame, x, y);
                DrawCursorFrame(canvas, cursors[i], x, y, frame);
            }
        }
    } else {
        problem = "image " + std::to_string(image.number) + " names the unknown generator \"" + image.generator + "\"";
        return false;
    }
    return true;
}
