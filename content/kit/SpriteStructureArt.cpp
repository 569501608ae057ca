// Buildings and map features. A building has its standing look (action 0), its ruin (action 3),
// three construction stages (action 5) and its interface icons (action 8); a feature has one
// standing look, animated for waterfalls.

#include "content/kit/SpriteArt.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Marker sizes by marker kind: entry n of both arrays belongs together. Buildings look up kinds 2
// to 6 and features kind 1, so the arrays must stay the same length and in step.
constexpr int32_t kMarkerWidths[7] = {44, 65, 97, 141, 197, 300, 396};
constexpr int32_t kMarkerHeights[7] = {33, 49, 73, 105, 147, 228, 301};

// A small deterministic generator seeded by the code, for rubble and leaf scatter.
class CodeRandom {
public:
    // Folds the characters in by multiply-and-add from a non-zero start. The state is unsigned, so
    // overflow wraps in a defined way.
    explicit CodeRandom(const std::string& code) {
        for (unsigned char c : code) mState = mState * 31 + c;
    }
    // Returns 0 to range - 1. The upper 16 bits are used because the low bits of such a generator
    // repeat after short cycles. A range of zero or less gives 0 but still advances the state, so
    // later draws do not depend on whether a range was empty.
    int32_t Next(int32_t range) {
        mState = mState * 1103515245u + 12345u;
        return range > 0 ? static_cast<int32_t>((mState >> 16) % static_cast<uint32_t>(range)) : 0;
    }

private:
    uint32_t mState = 7;
};

// The ground rectangle a building stands on, in map cells and in canvas pixels. right and bottom
// are exclusive edges, which is why the last column and row are drawn at right - 1 and bottom - 1.
struct Footprint {
    int32_t cellsWide;
    int32_t cellsHigh;
    int32_t left;
    int32_t right;
    int32_t bottom;
    int32_t top;
};

// Reads the cells back from the frame size: 32 pixels of width and 56 of height are margin, the
// rest is 32 x 24 cells. A 128 x 128 frame gives 3 x 3 cells, left 16, right 112, bottom 120 and
// top 48. Frames too small for a cell still count as one. GenerateBuildingSprite repeats the cell
// sums, so change both together.
Footprint FootprintOf(const SpriteCanvas& c) {
    Footprint f;
    f.cellsWide = std::max(1, (c.Width() - 32) / 32);
    f.cellsHigh = std::max(1, (c.Height() - 56) / 24);
    f.left = 16;
    f.right = c.Width() - 16;
    f.bottom = c.Height() - 8;
    f.top = f.bottom - 24 * f.cellsHigh;
    return f;
}

// x, y is the foot of the pole, which rises twice the size. At size 8 the pole is 16 high and the
// pennant hangs from its top to half way down. The pennant uses a team shade, so it takes the
// owner's colour when drawn for a team.
void Flag(SpriteCanvas& c, int32_t x, int32_t y, int32_t size) {
    c.Line(x, y, x, y - size * 2, 1, RampIndex(SpriteRamp::kWood, 4));
    c.FillPolygon({{x + 1, y - size * 2}, {x + size + 4, y - size * 2 + size / 2}, {x + 1, y - size}}, TeamIndex(9));
}

// Walls from the footprint's back edge up to height, with a door and windows.
void Walls(SpriteCanvas& c, const Footprint& f, int32_t inset, int32_t height, SpriteRamp hue) {
    const int32_t x0 = f.left + inset;
    const int32_t x1 = f.right - inset;
    // The wall foot stands two pixels above the footprint's bottom edge. DrawBuilding works out
    // its roof base as bottom - 2 - wall, so this offset and that one must agree or a gap opens
    // under the eaves.
    const int32_t y1 = f.bottom - 2;
    const int32_t y0 = y1 - height;
    for (int32_t x = x0; x < x1; ++x) {
        const int32_t shade = 5 + 6 * (x1 - x) / std::max(1, x1 - x0);   // light from the left
        c.FillRect(x, y0, 1, y1 - y0, RampIndex(SpriteRamp::kStone, shade));
    }
    // Joints between the courses, every seven rows. They go on after the wall columns and before
    // the door and windows, which would otherwise be striped.
    for (int32_t y = y0 + 6; y < y1; y += 7) c.FillRect(x0, y, x1 - x0, 1, RampIndex(SpriteRamp::kStone, 4));
    const int32_t cx = (x0 + x1) / 2;
    c.FillRect(cx - 5, y1 - 14, 11, 14, RampIndex(SpriteRamp::kWood, 2));
    c.FillEllipse(cx, y1 - 14, 5, 3, RampIndex(SpriteRamp::kWood, 2));
    for (int32_t x = x0 + 8; x + 5 < x1 - 4; x += 18) {
        // Leaves out a window whose middle is within ten pixels of the door's. In a 128 wide frame
        // with inset 4 the wall runs from 20 to 108 and the door sits at 64, so windows land at
        // 28, 46 and 82, and the one at 64 is skipped.
        if (std::abs(x + 2 - cx) < 10) continue;
        c.FillRect(x, y0 + 6, 5, 6, RampIndex(hue, 2));
    }
}

// Paints the whole gable in the light shade, then covers its right half with a darker one, as the
// light comes from the left. The eaves stick out three pixels on both sides, and the line along
// them goes last so neither slope hides it.
void Roof(SpriteCanvas& c, int32_t x0, int32_t x1, int32_t base, int32_t height, SpriteRamp hue) {
    const int32_t cx = (x0 + x1) / 2;
    c.FillPolygon({{x0 - 3, base}, {cx, base - height}, {x1 + 3, base}}, RampIndex(hue, 7));
    c.FillPolygon({{cx, base - height}, {x1 + 3, base}, {cx, base}}, RampIndex(hue, 5));
    c.Line(x0 - 3, base, x1 + 3, base, 1, RampIndex(hue, 3));
}

// Draws one building stage: 0 is the staked-out ground, 1 the half-high shell under scaffolding, 2
// the finished building with flag or team mark. The standing look is stage 2 as well, so a change
// to that stage shows in action 0 and in the last frame of action 5.
void DrawBuilding(SpriteCanvas& c, const SpriteSource& source, int32_t stage) {
    const Footprint f = FootprintOf(c);
    // Three cells deep gives 12 * 3 + 10 = 46 pixels of wall, and 23 while half built.
    const int32_t fullWall = 12 * f.cellsHigh + 10;
    const int32_t wall = stage == 1 ? fullWall / 2 : fullWall;
    const int32_t cx = c.Width() / 2;
    if (stage == 0) {
        // Foundation: stakes and cords round the footprint.
        for (int32_t x : {f.left, f.right - 1}) {
            for (int32_t y : {f.top, f.bottom - 1}) c.Line(x, y, x, y - 8, 2, RampIndex(SpriteRamp::kWood, 6));
        }
        c.Line(f.left, f.top, f.right - 1, f.top, 1, RampIndex(SpriteRamp::kWood, 10));
        c.Line(f.left, f.bottom - 1, f.right - 1, f.bottom - 1, 1, RampIndex(SpriteRamp::kWood, 10));
        c.Line(f.left, f.top, f.left, f.bottom - 1, 1, RampIndex(SpriteRamp::kWood, 10));
        c.Line(f.right - 1, f.top, f.right - 1, f.bottom - 1, 1, RampIndex(SpriteRamp::kWood, 10));
        c.FillRect(f.left + 6, f.bottom - 8, f.right - f.left - 12, 4, RampIndex(SpriteRamp::kStone, 6));
        c.ShadowEllipse(cx + 4, f.bottom - 4, (f.right - f.left) / 2, 6);
        // The foundation is the same for every look, and it leaves before the outline and the
        // scaffolding.
        return;
    }
    const std::string& look = source.look;
    if (look == "tower") {
        // Widens with the footprint but never past it: three cells give 26 to either side, while a
        // single 32 pixel cell cuts 18 down to 16.
        const int32_t half = std::min(14 + 4 * f.cellsWide, (f.right - f.left) / 2);
        // At full wall height the cap takes effect only in frames less than 72 pixels high; in
        // taller ones wall + 30 is the smaller value.
        const int32_t height = std::min(c.Height() - 20, wall + 30);
        for (int32_t x = cx - half; x < cx + half; ++x) {
            // The loop body runs only when half is positive, so 2 * half cannot be zero here.
            const int32_t shade = 4 + 8 * (cx + half - x) / (2 * half);
            c.FillRect(x, f.bottom - height, 1, height, RampIndex(SpriteRamp::kStone, shade));
        }
        // Battlements: blocks four wide at a step of six leave gaps of two.
        for (int32_t x = cx - half; x < cx + half; x += 6) {
            c.FillRect(x, f.bottom - height - 4, 4, 4, RampIndex(SpriteRamp::kStone, 9));
        }
        c.FillRect(cx - 2, f.bottom - height + 10, 4, 8, GreyIndex(1));
        c.FillRect(cx - half, f.bottom - height + 4, 2 * half, 3, RampIndex(source.hue, 6));
        if (stage == 2) Flag(c, cx, f.bottom - height - 4, 8);
    } else if (look == "site") {
        c.ShadedEllipse(cx, f.bottom - wall / 2, (f.right - f.left) / 2, wall / 2 + 4, RampIndex(SpriteRamp::kStone, 3),
                        12);
        c.FillEllipse(cx, f.bottom - 8, 9, 10, GreyIndex(1));
        c.Line(cx - 10, f.bottom - 2, cx - 10, f.bottom - 20, 2, RampIndex(SpriteRamp::kWood, 6));
        c.Line(cx + 10, f.bottom - 2, cx + 10, f.bottom - 20, 2, RampIndex(SpriteRamp::kWood, 6));
        c.Line(cx - 12, f.bottom - 20, cx + 12, f.bottom - 20, 2, RampIndex(SpriteRamp::kWood, 8));
        // Seeded on every call, so the finished construction stage repeats the scatter of the
        // standing look.
        CodeRandom random(source.code);
        for (int32_t i = 0; i < 6; ++i) {
            c.ShadedEllipse(f.left + 8 + random.Next(f.right - f.left - 16), f.bottom - 4 - random.Next(wall / 2), 3,
                            2, RampIndex(source.hue, 8), 8);
        }
        if (stage == 2) Flag(c, f.right - 10, f.bottom - wall, 7);
    } else if (look == "special") {
        c.FillRect(f.left + 4, f.bottom - 8, f.right - f.left - 8, 6, RampIndex(SpriteRamp::kStone, 5));
        c.FillRect(f.left + 10, f.bottom - 14, f.right - f.left - 20, 6, RampIndex(SpriteRamp::kStone, 8));
        const int32_t height = std::min(c.Height() - 12, wall + 24);
        c.FillPolygon({{cx - 7, f.bottom - 14}, {cx - 3, f.bottom - height}, {cx + 3, f.bottom - height},
                       {cx + 7, f.bottom - 14}},
                      RampIndex(source.hue, 6));
        c.FillEllipse(cx, f.bottom - height - 3, 4, 4, SecondaryEffectIndex(7));
        if (stage == 2) c.FillRect(cx - 3, f.bottom - height / 2, 6, 6, TeamIndex(9));
    } else {
        Walls(c, f, 4, wall, source.hue);
        if (look == "keep") {
            // Corner towers, 14 wide and set two pixels in from either side. They start 16 above
            // bottom - wall and are wall + 14 high, so their feet end level with the wall's. The
            // main roof is drawn after them and overlaps them.
            for (int32_t side : {f.left + 2, f.right - 16}) {
                const int32_t towerTop = f.bottom - wall - 16;
                c.FillRect(side, towerTop, 14, wall + 14, RampIndex(SpriteRamp::kStone, 9));
                if (stage == 2) Roof(c, side, side + 14, towerTop, 14, source.hue);
            }
        }
        if (stage == 2) {
            // The second limit keeps the roof's apex at row 2 or lower on the canvas. With a 128
            // pixel frame and 46 of wall the limits are 28 and 70, so the roof is 28 high and its
            // apex, where the flagpole starts, is at row 44.
            const int32_t roofHeight = std::min(10 + 6 * f.cellsHigh, f.bottom - wall - 4);
            Roof(c, f.left + 4, f.right - 4, f.bottom - 2 - wall, roofHeight, source.hue);
            Flag(c, cx, f.bottom - 2 - wall - roofHeight, 8);
        }
    }
    if (stage == 1) {
        // Scaffolding over the half-built walls.
        for (int32_t x = f.left + 2; x < f.right; x += 12) {
            c.Line(x, f.bottom - 2, x, f.bottom - fullWall, 1, RampIndex(SpriteRamp::kWood, 9));
        }
        c.Line(f.left + 2, f.bottom - fullWall, f.right - 2, f.bottom - fullWall, 1, RampIndex(SpriteRamp::kWood, 9));
    }
    // The outline is made before the shadow below is added, so at this point the canvas holds
    // nothing but the building.
    c.Outline(GreyIndex(1));
    c.ShadowEllipse(cx + 6, f.bottom - 6, (f.right - f.left) / 2 + 2, 12 * f.cellsHigh / 2 + 6);
}

void DrawRuin(SpriteCanvas& c, const SpriteSource& source) {
    const Footprint f = FootprintOf(c);
    CodeRandom random(source.code);
    c.ShadowEllipse(c.Width() / 2 + 4, f.bottom - 6, (f.right - f.left) / 2 + 2, 12 * f.cellsHigh / 2 + 4);
    // Two stumps of wall of unequal height, 16 and 10, both ending two pixels above the
    // footprint's bottom like the standing walls.
    c.FillRect(f.left + 6, f.bottom - 18, 6, 16, RampIndex(SpriteRamp::kStone, 5));
    c.FillRect(f.right - 14, f.bottom - 12, 6, 10, RampIndex(SpriteRamp::kStone, 4));
    // Rubble grows with the area: a 3 x 3 cell building leaves 10 + 4 * 9 = 46 stones.
    const int32_t stones = 10 + 4 * f.cellsWide * f.cellsHigh;
    for (int32_t i = 0; i < stones; ++i) {
        const int32_t x = f.left + 4 + random.Next(f.right - f.left - 8);
        // Keeps the stones to the front two thirds of the footprint, 48 of 72 rows for three
        // cells. The floor of 1 keeps the range valid.
        const int32_t y = f.bottom - 4 - random.Next(std::max(1, (f.bottom - f.top) * 2 / 3));
        // About one stone in three is drawn blackened.
        const bool charred = random.Next(3) == 0;
        c.ShadedEllipse(x, y, 3 + random.Next(4), 2 + random.Next(3),
                        charred ? GreyIndex(1) : RampIndex(SpriteRamp::kStone, 2 + random.Next(3)), charred ? 4 : 9);
    }
    c.Outline(GreyIndex(1));
}

void DrawBuildingIcon(SpriteCanvas& c, const SpriteSource& source, int32_t frame) {
    const int32_t w = c.Width();
    const int32_t h = c.Height();
    // The background covers the whole picture, so it must come first. Frames 2 and 4 get a darker
    // one; the house itself is the same in all frames.
    c.FillRect(0, 0, w, h, RampIndex(source.hue, frame == 2 || frame == 4 ? 2 : 4));
    // Everything is measured from the shorter side, so the house keeps its shape in a wide or tall
    // picture. At 60 x 60 the base is at row 50, the walls run from column 10 to 50 and from row
    // 30 down, and the roof peaks at row 10.
    const int32_t size = std::min(w, h);
    const int32_t cx = w / 2;
    const int32_t base = h / 2 + size / 3;
    const int32_t half = size / 3;
    c.FillRect(cx - half, base - size / 3, 2 * half, size / 3, RampIndex(SpriteRamp::kStone, 9));
    c.FillPolygon({{cx - half - 2, base - size / 3}, {cx, base - size * 2 / 3}, {cx + half + 2, base - size / 3}},
                  RampIndex(source.hue, 8));
    c.FillRect(cx - size / 12, base - size / 6, size / 6 + 1, size / 6, RampIndex(SpriteRamp::kWood, 2));
    c.FillRect(cx + half - 3, base - size * 2 / 3, 3, size / 6, TeamIndex(10));
}

// Features -------------------------------------------------------------------------------------

void DrawTree(SpriteCanvas& c, const SpriteSource& source, CodeRandom& random) {
    const int32_t cx = c.Width() / 2;
    const int32_t base = c.Height() - 6;
    // This is the first draw from the generator, so adding another before it would change the
    // shape of all existing trees.
    const int32_t trunk = c.Height() / 3 + random.Next(6);
    c.ShadowEllipse(cx + 6, base, c.Width() / 3, 5);
    c.FillRect(cx - 2, base - trunk, 5, trunk, RampIndex(SpriteRamp::kWood, 5));
    if (source.look == "pine") {
        // Tiers go from the lowest up, each narrower, lighter and painted over the one below. In a
        // 48 x 64 frame the half widths are 20, 15 and 10; tiers are 21 high but only 12 apart, so
        // they overlap by nine rows. The right half is two shades darker.
        for (int32_t tier = 0; tier < 3; ++tier) {
            const int32_t y = base - trunk / 2 - tier * (c.Height() / 5);
            const int32_t half = c.Width() / 2 - 4 - tier * 5;
            c.FillPolygon({{cx - half, y}, {cx, y - c.Height() / 3}, {cx + half, y}}, RampIndex(source.hue, 5 + tier));
            c.FillPolygon({{cx, y - c.Height() / 3}, {cx + half, y}, {cx, y}}, RampIndex(source.hue, 3 + tier));
        }
    } else if (source.look == "leafy") {
        for (int32_t i = 0; i < 5; ++i) {
            const int32_t x = cx - c.Width() / 4 + random.Next(c.Width() / 2);
            const int32_t y = base - trunk - c.Height() / 6 - random.Next(c.Height() / 4);
            c.ShadedEllipse(x, y, c.Width() / 4, c.Height() / 7, RampIndex(source.hue, 3), 11);
        }
    } else {
        for (int32_t i = 0; i < 5; ++i) {
            const int32_t y = base - trunk / 2 - random.Next(trunk);
            // Branches alternate sides, left for even i and right for odd, so a bare tree cannot
            // end up with all of them on one side.
            const int32_t dx = (i % 2 ? 1 : -1) * (6 + random.Next(c.Width() / 3));
            c.Line(cx, y, cx + dx, y - 6 - random.Next(10), 2, RampIndex(SpriteRamp::kWood, 3));
        }
        // Carries the trunk on above its thick part, two pixels from row to row narrower than
        // nothing else but the lower trunk by one pixel.
        c.FillRect(cx - 2, base - trunk - c.Height() / 4, 4, c.Height() / 4, RampIndex(SpriteRamp::kWood, 4));
    }
}

// The look picks the drawing for shrubs, rocks and waterfalls; for other looks the first three
// letters of the code decide, and codes that match none become ruins and debris. The table parser
// has already insisted on four characters, which the substr and code[1] reads rely on.
void DrawProp(SpriteCanvas& c, const SpriteSource& source, CodeRandom& random, int32_t frame) {
    const int32_t w = c.Width();
    const int32_t h = c.Height();
    const int32_t cx = w / 2;
    const int32_t base = h - 6;
    const std::string kind = source.code.substr(0, 3);
    c.ShadowEllipse(cx + 4, base, w / 3, 5);
    if (source.look == "shrub") {
        for (int32_t i = 0; i < 4; ++i) {
            c.ShadedEllipse(cx - w / 4 + random.Next(w / 2), base - 6 - random.Next(h / 3), w / 5, h / 6,
                            RampIndex(SpriteRamp::kLeaf, 2), 10);
        }
        // The bush is green whatever the hue; a different hue adds eight small flecks of that
        // colour. A "-" in the table leaves the hue at stone, so such a shrub gets stone-coloured
        // flecks.
        if (source.hue != SpriteRamp::kLeaf) {
            for (int32_t i = 0; i < 8; ++i) {
                c.FillRect(cx - w / 3 + random.Next(w * 2 / 3), base - 4 - random.Next(h / 2), 2, 2,
                           RampIndex(source.hue, 11));
            }
        }
    } else if (source.look == "rock") {
        const int32_t rx = w / 2 - 6;
        const int32_t ry = h / 3;
        c.ShadedEllipse(cx, base - ry, rx, ry, RampIndex(SpriteRamp::kStone, 3), 12);
        // These tests add to the boulder and can combine: a code starting with "FRM" has R as its
        // second letter, so it gets the second boulder as well as the moss, and "FSO" and "FSC"
        // get it with the standing stone.
        if (source.code[1] == 'S' || source.code[1] == 'R') {
            c.ShadedEllipse(cx + rx / 3, base - ry - ry / 2, rx / 2, ry / 2, RampIndex(SpriteRamp::kStone, 5), 10);
        }
        if (source.code.substr(0, 3) == "FRM") {
            for (int32_t i = 0; i < 6; ++i) c.FillEllipse(cx - rx / 2 + random.Next(rx), base - ry - random.Next(ry), 3, 2,
                                                      RampIndex(SpriteRamp::kLeaf, 6));
        }
        if (source.code.substr(0, 3) == "FSO" || source.code.substr(0, 3) == "FSC") {
            c.FillPolygon({{cx - 6, base}, {cx - 3, 6}, {cx + 3, 6}, {cx + 6, base}}, RampIndex(SpriteRamp::kStone, 8));
        }
    } else if (source.look == "waterfall") {
        c.ShadedEllipse(cx, base - h / 2, w / 2 - 2, h / 2 - 4, RampIndex(SpriteRamp::kStone, 2), 10);
        for (int32_t x = cx - w / 5; x < cx + w / 5; x += 3) {
            // Streaks six high repeat every nine rows, and a frame moves them on by five, modulo
            // nine. Column 30 starts at row 11 in frame 0, 16 in frame 1 and 12 in frame 2; the
            // pattern comes round after nine frames.
            for (int32_t y = 8 + (x + frame * 5) % 9; y < base - 6; y += 9) {
                c.FillRect(x, y, 2, 6, RampIndex(SpriteRamp::kTeal, 9 + (x / 3) % 5));
            }
        }
        c.FillEllipse(cx, base - 4, w / 4, 4, RampIndex(SpriteRamp::kBone, 14));
    } else if (kind == "FSF") {
        for (int32_t x = 4; x < w - 4; x += 10) c.FillRect(x, base - 16, 3, 16, RampIndex(SpriteRamp::kWood, 6));
        c.FillRect(2, base - 13, w - 4, 2, RampIndex(SpriteRamp::kWood, 9));
        c.FillRect(2, base - 6, w - 4, 2, RampIndex(SpriteRamp::kWood, 9));
    } else if (kind == "FSH") {
        for (int32_t i = 0; i < 5; ++i) {
            const int32_t x = 6 + random.Next(w - 12);
            const int32_t y = base - 2 - random.Next(10);
            c.Line(x, y, x + 5 - random.Next(10), y - random.Next(4), 2, RampIndex(SpriteRamp::kBone, 13));
        }
        c.ShadedEllipse(cx, base - 6, 4, 3, RampIndex(SpriteRamp::kBone, 8), 8);
    } else if (kind == "FST" || kind == "FML") {
        // Both share one ellipse: the log is long and low with its cut end at the right, the other
        // is round with the cut on top.
        const bool log = kind == "FML";
        c.ShadedEllipse(cx, base - 6, log ? w / 2 - 6 : 7, log ? 5 : 7, RampIndex(SpriteRamp::kWood, 4), 9);
        c.FillEllipse(log ? w - 10 : cx, base - (log ? 6 : 10), 4, 3, RampIndex(SpriteRamp::kWood, 11));
    } else if (kind == "FMW") {
        c.Ring(cx, base - 8, 11, 6, 3, RampIndex(SpriteRamp::kStone, 8));
        c.Line(cx - 10, base - 8, cx - 10, base - 30, 2, RampIndex(SpriteRamp::kWood, 6));
        c.Line(cx + 10, base - 8, cx + 10, base - 30, 2, RampIndex(SpriteRamp::kWood, 6));
        // The roof's edge is two rows below the post tops and it is painted later, so it hides
        // them.
        c.FillPolygon({{cx - 14, base - 28}, {cx, base - 38}, {cx + 14, base - 28}}, RampIndex(SpriteRamp::kRed, 6));
    } else if (kind == "FSA" || kind == "FMM" || kind == "FSS" || kind == "FMG") {
        // The shaft normally reaches up to row 8 whatever the frame height; "FMG" stops 20 above
        // the base and gets a crossbar. In both cases its height is worked out to end on the
        // plinth.
        const int32_t top = kind == "FMG" ? base - 20 : 8;
        c.FillRect(cx - 8, base - 8, 17, 8, RampIndex(SpriteRamp::kStone, 6));
        c.FillRect(cx - 4, top, 9, base - 8 - top, RampIndex(SpriteRamp::kStone, 9));
        if (kind == "FMG") c.FillRect(cx - 8, top + 5, 17, 3, RampIndex(SpriteRamp::kStone, 9));
        if (kind == "FSA") c.ShadedEllipse(cx, top, 5, 5, RampIndex(SpriteRamp::kStone, 8), 7);
    } else {
        // Ruins and debris: broken wall pieces and scattered stones.
        for (int32_t i = 0; i < 3; ++i) {
            // Pieces are eight wide, so stopping the range at w - 18 keeps them clear of the right
            // edge.
            const int32_t x = 6 + random.Next(std::max(1, w - 18));
            const int32_t height = 6 + random.Next(h / 2);
            c.FillRect(x, base - height, 8, height, RampIndex(SpriteRamp::kStone, 5 + i));
        }
        for (int32_t i = 0; i < 6; ++i) {
            c.ShadedEllipse(4 + random.Next(w - 8), base - 2 - random.Next(8), 3, 2, RampIndex(SpriteRamp::kStone, 3), 8);
        }
    }
}

}  // namespace

// Checks the look before touching the sprite, so on failure only problem is written. Then it sets
// up and draws the standing look, the ruin, the three construction stages and the interface
// pictures. Frame counts are fixed here; the table's frames and facings are not read.
bool GenerateBuildingSprite(const SpriteSource& source, GeneratedSprite& sprite, std::string& problem) {
    static const char* const kLooks[] = {"keep", "hall", "tower", "site", "special"};
    if (std::none_of(std::begin(kLooks), std::end(kLooks), [&](const char* l) { return source.look == l; })) {
        problem = "unknown building look " + source.look;
        return false;
    }
    const int32_t w = source.frameWidth;
    const int32_t h = source.frameHeight;
    const int32_t cellsWide = std::max(1, (w - 32) / 32);
    const int32_t cellsHigh = std::max(1, (h - 56) / 24);
    // The longer side in cells picks the marker, kept within 2 to 6 so the lookups below stay
    // inside the arrays.
    const int32_t kind = std::clamp(std::max(cellsWide, cellsHigh), 2, 6);
    // Sets up an action before its frames are drawn. The fields are filled in after
    // BeginSpriteAction, so they are the last word on their values.
    auto setUp = [&](int16_t action, int32_t frames) {
        BeginSpriteAction(sprite, action, w, h, frames, 1, true);
        AniAction& a = sprite.record.actions[action];
        a.hotSpotX = static_cast<int16_t>(w / 2);
        // The middle of the footprint, half its depth above its bottom edge. A 128 pixel high
        // frame with three cells gives 128 - 8 - 36 = 84, half way between rows 48 and 120.
        a.hotSpotY = static_cast<int16_t>(h - 8 - 12 * cellsHigh);
        a.effectOffsetY = static_cast<int16_t>(12 * cellsHigh + 10);
        a.markerKind = static_cast<uint16_t>(kind);
        a.markerOffsetX = static_cast<int16_t>(kMarkerWidths[kind] / 2);
        a.markerOffsetY = static_cast<int16_t>(kMarkerHeights[kind] / 2);
        a.extraValue = 3;
    };
    setUp(0, 1);
    SpriteCanvas standing = FrameCanvas(sprite, 0, 0, 0);
    DrawBuilding(standing, source, 2);
    setUp(3, 1);
    SpriteCanvas ruin = FrameCanvas(sprite, 3, 0, 0);
    DrawRuin(ruin, source);
    setUp(5, 3);
    for (int32_t stage = 0; stage < 3; ++stage) {
        SpriteCanvas canvas = FrameCanvas(sprite, 5, stage, 0);
        DrawBuilding(canvas, source, stage);
    }
    DrawInterfacePictures(sprite, [&](SpriteCanvas& canvas, int32_t frame) { DrawBuildingIcon(canvas, source, frame); });
    return true;
}

bool GenerateFeatureSprite(const SpriteSource& source, GeneratedSprite& sprite, std::string& problem) {
    static const char* const kLooks[] = {"pine", "leafy", "deadtree", "shrub", "rock", "prop", "waterfall"};
    if (std::none_of(std::begin(kLooks), std::end(kLooks), [&](const char* l) { return source.look == l; })) {
        problem = "unknown feature look " + source.look;
        return false;
    }
    // The table stores "-" as -1, which here means a single frame; facings follow the same rule.
    const int32_t frames = source.frames > 0 ? source.frames : 1;
    const int32_t facings = source.facings > 0 ? source.facings : 1;
    BeginSpriteAction(sprite, 0, source.frameWidth, source.frameHeight, frames, facings, true);
    AniAction& a = sprite.record.actions[0];
    a.hotSpotX = static_cast<int16_t>(source.frameWidth / 2);
    // The same six pixels that DrawTree and DrawProp leave below their base line, so the hot spot
    // lies on the ground the feature stands on.
    a.hotSpotY = static_cast<int16_t>(source.frameHeight - 6);
    a.effectOffsetY = static_cast<int16_t>(source.frameHeight / 2);
    a.markerKind = 1;
    a.markerOffsetX = static_cast<int16_t>(kMarkerWidths[1] / 2);
    a.markerOffsetY = static_cast<int16_t>(kMarkerHeights[1] / 2);
    a.frameTimeMs = frames > 1 ? 120 : 0;
    for (int32_t facing = 0; facing < facings; ++facing) {
        for (int32_t frame = 0; frame < frames; ++frame) {
            SpriteCanvas canvas = FrameCanvas(sprite, 0, frame, facing);
            // Seeded again for each frame, so the scatter repeats and only what depends on the
            // frame number moves. The facing is not passed to the drawing, so facings look alike.
            CodeRandom random(source.code);
            if (source.look == "pine" || source.look == "leafy" || source.look == "deadtree") {
                DrawTree(canvas, source, random);
            } else {
                DrawProp(canvas, source, random, frame);
            }
            canvas.Outline(GreyIndex(1));
        }
    }
    return true;
}
