// Missiles, effects, the interface pictures kept as sprites (panels, icons, digit glyphs), item
// pictures and the editor's markers. Glowing parts use the primary effect pixels, which these
// records blend half over the background.

#include "content/kit/SpriteArt.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Draw mode 13: primary effect pixels blend half and half over what lies below.
constexpr uint8_t kGlowMode = 13;

// 3 x 5 digit glyphs, one bit per pixel, rows top-down, bit 2 the left column.
constexpr uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};
// Glyphs after the digits: "/" between an army's count and limit, ":" between the clock's
// minutes and seconds, then "+", "-", "%", "x".
constexpr uint8_t kSymbols[6][5] = {
    {1, 1, 2, 4, 4}, {0, 2, 0, 2, 0}, {0, 2, 7, 2, 0}, {0, 0, 7, 0, 0}, {5, 1, 2, 4, 5}, {0, 5, 2, 5, 0},
};

// A glyph fills 3 * scale by 5 * scale pixels and leaves its zero bits untouched, so the ground
// shows through. The mask 4 >> col starts at the left column: row value 6 paints the left and
// middle ones.
void Glyph(SpriteCanvas& c, const uint8_t (&rows)[5], int32_t x, int32_t y, int32_t scale, uint8_t value) {
    for (int32_t row = 0; row < 5; ++row) {
        for (int32_t col = 0; col < 3; ++col) {
            if (rows[row] & (4 >> col)) c.FillRect(x + col * scale, y + row * scale, scale, scale, value);
        }
    }
}

void Bevel(SpriteCanvas& c, SpriteRamp hue, int32_t shade) {
    const int32_t w = c.Width();
    const int32_t h = c.Height();
    // The fill covers the whole frame, so Bevel has to come before any other drawing. The dark
    // strips go last and take the top right and bottom left corners from the light ones.
    c.FillRect(0, 0, w, h, RampIndex(hue, shade));
    c.FillRect(0, 0, w, 2, RampIndex(hue, shade + 2));
    c.FillRect(0, 0, 2, h, RampIndex(hue, shade + 2));
    c.FillRect(0, h - 2, w, 2, RampIndex(hue, shade - 2));
    c.FillRect(w - 2, 0, 2, h, RampIndex(hue, shade - 2));
}

// A simple emblem per index: star, disc, cross, diamond, crescent, bars, triangle, ring.
void Symbol(SpriteCanvas& c, int32_t which, uint8_t value) {
    const int32_t w = c.Width();
    const int32_t h = c.Height();
    const int32_t cx = w / 2;
    const int32_t cy = h / 2;
    const int32_t r = std::max(2, std::min(w, h) / 3);
    // The second modulo brings negative indices into range, so -1 picks 7, the ring, and callers
    // may count past 7 and start over.
    switch (((which % 8) + 8) % 8) {
    case 0:
        c.FillPolygon({{cx, cy - r}, {cx + r / 3, cy - r / 3}, {cx + r, cy}, {cx + r / 3, cy + r / 3}, {cx, cy + r},
                       {cx - r / 3, cy + r / 3}, {cx - r, cy}, {cx - r / 3, cy - r / 3}},
                      value);
        break;
    case 1: c.FillEllipse(cx, cy, r, r, value); break;
    case 2:
        c.FillRect(cx - r / 3, cy - r, 2 * (r / 3) + 1, 2 * r + 1, value);
        c.FillRect(cx - r, cy - r / 3, 2 * r + 1, 2 * (r / 3) + 1, value);
        break;
    case 3: c.FillPolygon({{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}}, value); break;
    case 4:
        c.FillEllipse(cx, cy, r, r, value);
        // A second disc, moved right and up, bites the crescent out by writing kSheetTransparent;
        // this clears whatever was drawn there before, not just the first disc.
        c.FillEllipse(cx + r / 2, cy - r / 3, r, r, kSheetTransparent);
        break;
    case 5:
        for (int32_t i = -1; i <= 1; ++i) c.FillRect(cx - r, cy + i * (r * 2 / 3) - 1, 2 * r + 1, std::max(1, r / 3), value);
        break;
    case 6: c.FillPolygon({{cx, cy - r}, {cx + r, cy + r}, {cx - r, cy + r}}, value); break;
    default: c.Ring(cx, cy, r, r, std::max(1, r / 3), value); break;
    }
}

// The on-map counters' icons, one per row: 0-3 the resources 0, 3, 1 and 2 (as the counters show
// them), 8 the army, 9 the clock, 10-17 a badge in player colour 0-7 (drawn without a team, so in
// fixed hues near the team ramps); the rows between are plain symbols.
void DrawCounterIcon(SpriteCanvas& c, int32_t row, SpriteRamp hue) {
    static constexpr SpriteRamp kResourceHues[4] = {SpriteRamp::kGold, SpriteRamp::kBlue, SpriteRamp::kWood,
                                                    SpriteRamp::kStone};
    static constexpr SpriteRamp kPlayerHues[8] = {SpriteRamp::kRed,      SpriteRamp::kBlue,   SpriteRamp::kLeaf,
                                                  SpriteRamp::kPurple,   SpriteRamp::kCharcoal, SpriteRamp::kOrange,
                                                  SpriteRamp::kLinen,    SpriteRamp::kGold};
    const int32_t w = c.Width();
    const int32_t h = c.Height();
    // The range tests come before the table lookups, so row is a valid index into kResourceHues
    // here, and row - 10 runs from 0 to 7 for the badges below.
    if (row >= 0 && row <= 3) {
        c.ShadedEllipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, kResourceHues[row], 2, 7);
        Symbol(c, row, RampIndex(kResourceHues[row], 7));
    } else if (row == 8) {
        // A shield: the army.
        c.FillPolygon({{2, 1}, {w - 3, 1}, {w - 3, h / 2}, {w / 2, h - 2}, {2, h / 2}}, RampIndex(SpriteRamp::kIron, 4));
        c.FillRect(w / 2 - 1, 3, 2, h - 7, RampIndex(SpriteRamp::kBone, 7));
        c.FillRect(4, h / 3, w - 8, 2, RampIndex(SpriteRamp::kBone, 7));
    } else if (row == 9) {
        // A clock face with its hands at ten to two.
        c.FillEllipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, RampIndex(SpriteRamp::kBone, 6));
        c.Ring(w / 2, h / 2, w / 2 - 1, h / 2 - 1, 1, RampIndex(SpriteRamp::kIron, 2));
        c.Line(w / 2, h / 2, w / 2 - 3, h / 2 - 4, 1, RampIndex(SpriteRamp::kIron, 1));
        c.Line(w / 2, h / 2, w / 2 + 4, h / 2 - 2, 1, RampIndex(SpriteRamp::kIron, 1));
    } else if (row >= 10 && row <= 17) {
        const SpriteRamp player = kPlayerHues[row - 10];
        c.FillRect(1, 1, w - 2, h - 2, RampIndex(player, 5));
        c.FillRect(1, 1, w - 2, 2, RampIndex(player, 7));
        c.FillRect(1, h - 3, w - 2, 2, RampIndex(player, 2));
    } else {
        c.ShadedEllipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, hue, 2, 7);
        Symbol(c, row, RampIndex(hue, 7));
    }
}

// Missile pictures have 16 facings (0-7 the directions clockwise from north, 8 + i halfway after
// i), or fewer for missiles that spin or keep one picture; steps of eight in each axis.
FacingStep MissileDirection(int32_t facing, int32_t facings) {
    // The vectors are about eight long, so callers divide by 8 after scaling. Entry 9, (7, -3),
    // lies between entries 1 and 2, (6, -6) and (8, 0).
    static constexpr FacingStep kSteps[16] = {{0, -8}, {6, -6}, {8, 0}, {6, 6}, {0, 8}, {-6, 6}, {-8, 0}, {-6, -6},
                                              {3, -7}, {7, -3}, {7, 3},  {3, 7}, {-3, 7}, {-7, 3}, {-7, -3}, {-3, -7}};
    // Fewer pictures are spread evenly over the eight directions: four facings map to 0, 2, 4 and
    // 6, eight map to themselves, and a single one to 0.
    if (facings < 16) return FacingDirection(facing * 8 / std::max(facings, 1));
    return kSteps[((facing % 16) + 16) % 16];
}

// A missile with more than five frames keeps its last five for the trail behind the head: ever
// smaller and dimmer sparks along the flight.
constexpr int32_t kTrailFrames = 5;

void DrawMissile(SpriteCanvas& c, const SpriteSource& source, int32_t frame, int32_t facing) {
    const int32_t facings = source.facings > 0 ? source.facings : 1;
    const FacingStep d = MissileDirection(facing, facings);
    const int32_t cx = c.Width() / 2;
    const int32_t cy = c.Height() / 2;
    const int32_t reach = c.Width() / 2 - 2;
    // Eight frames make three for the head and five for the trail; with one to five frames all of
    // them show the head.
    const int32_t headFrames = source.frames > kTrailFrames ? source.frames - kTrailFrames : source.frames;
    if (frame >= headFrames) {
        // Age runs from 0 to 4, so the radius goes 3, 3, 2, 2, 1 and the shade from 6 down to 2.
        // The spark sits at the centre whatever the facing.
        const int32_t age = frame - headFrames;
        const int32_t radius = std::max(1, 3 - age / 2);
        const SpriteRamp ramp = source.look == "arrow"   ? SpriteRamp::kBone
                                : source.look == "stone" ? SpriteRamp::kStone
                                : source.look == "fireball" ? SpriteRamp::kFire
                                                            : source.hue;
        c.FillEllipse(cx, cy, radius, radius, RampIndex(ramp, std::max(1, 6 - age)));
        if (source.look != "arrow" && source.look != "stone") c.FillEllipse(cx, cy, 1, 1, PrimaryEffectIndex(6 - age));
        return;
    }
    // In a 32 pixel frame reach is 14; for facing 2 of 16, with step (8, 0), the tip is at x 30
    // and the tail at 2, mirrored about the centre.
    const SpritePoint2 tip{cx + d.x * reach / 8, cy + d.y * reach / 8};
    const SpritePoint2 tail{cx - d.x * reach / 8, cy - d.y * reach / 8};
    if (source.look == "arrow") {
        c.Line(tail.x, tail.y, tip.x, tip.y, 1, RampIndex(SpriteRamp::kWood, 4));
        c.FillRect(tip.x - 1, tip.y - 1, 3, 3, RampIndex(SpriteRamp::kIron, 6));
        c.FillRect(tail.x - 1, tail.y - 1, 2, 2, RampIndex(SpriteRamp::kBone, 7));
    } else if (source.look == "stone") {
        c.ShadedEllipse(cx, cy, 5, 4 + facing % 2, SpriteRamp::kStone, 1, 6);
    } else {
        const SpriteRamp ramp = source.look == "fireball" ? SpriteRamp::kFire : source.hue;
        // The stroke covers only the rear half, then the head disc goes over its end, a little
        // forward along the flight. The bright core widens from 3 to 4 on odd frames, which makes
        // it flicker.
        c.Line(tail.x, tail.y, cx, cy, 3, RampIndex(ramp, 3));
        c.FillEllipse(cx + d.x / 4, cy + d.y / 4, 5, 5, RampIndex(ramp, 5));
        c.FillEllipse(cx + d.x / 4, cy + d.y / 4, 3 + frame % 2, 3, PrimaryEffectIndex(8));
    }
}

void DrawBurst(SpriteCanvas& c, const SpriteSource& source, int32_t frame, int32_t frames) {
    const int32_t w = c.Width();
    const int32_t h = c.Height();
    const int32_t cx = w / 2;
    const int32_t cy = h / 2;
    const int32_t reach = std::min(w, h) / 2 - 2;
    // With four frames the radius grows by about a quarter of reach at a time, and fade runs 8, 7,
    // 5, 3. In the last frame r is reach + 3, which can pass the frame's edge and be clipped.
    const int32_t r = 3 + reach * (frame + 1) / std::max(1, frames);
    const int32_t fade = 8 - 7 * frame / std::max(1, frames);
    if (source.look == "aura") {
        c.Ring(cx, cy + h / 6, reach, reach / 2, 2, RampIndex(source.hue, 4));
        for (int32_t i = 0; i < 6; ++i) {
            const FacingStep step = FacingDirection(i + frame);
            // Each spark takes the next direction and rises three pixels per frame, dropping back
            // to the ring after h / 2. The vertical divisor is twice the horizontal one because
            // the ring is half as tall as it is wide.
            c.FillEllipse(cx + step.x * reach / 10, cy + h / 6 + step.y * reach / 20 - (i * 5 + frame * 3) % (h / 2), 2,
                          2, PrimaryEffectIndex(4 + i % 4));
        }
        return;
    }
    if (source.look == "flame") {
        for (int32_t i = 0; i < 7; ++i) {
            // Seven ellipses stack from the foot upward, upper ones over lower ones: with w 42 the
            // half width falls from 14 to 2 before jitter. The jitter repeats every three frames
            // and the sideways sway every five, so a frame count that is a multiple of 15 loops
            // without a jump.
            const int32_t y = h - 6 - i * (h - 12) / 7;
            const int32_t half = (w / 3) * (7 - i) / 7 + ((frame + i) % 3) - 1;
            c.FillEllipse(cx + ((frame * 3 + i * 5) % 5) - 2, y, std::max(2, half), (h / 14) + 2, RampIndex(SpriteRamp::kFire, 2 + i / 2));
            c.FillEllipse(cx, y, std::max(1, half / 2), h / 20 + 1, PrimaryEffectIndex(3 + i % 6));
        }
        return;
    }
    c.Ring(cx, cy, r, r * 3 / 4, std::max(2, reach / 5), RampIndex(source.hue, 2 + fade / 2));
    // The core is left out of the last frame, so the burst ends as a bare ring with its sparks; a
    // burst of a single frame has no core either.
    if (frame < frames - 1) c.FillEllipse(cx, cy, std::max(1, r / 2), std::max(1, r * 3 / 8), PrimaryEffectIndex(fade));
    for (int32_t i = 0; i < 8; ++i) {
        const FacingStep step = FacingDirection(i);
        // 3 / 32 is 1 / 8 times the ring's 3 / 4 flattening, which keeps the sparks on the ring.
        c.FillRect(cx + step.x * r / 8, cy + step.y * r * 3 / 32, 2, 2, PrimaryEffectIndex(8));
    }
}

// The look picks the branch, and what frame and facing stand for differs between branches: a
// button's frame is its state, while for icons the facing is the row. A name that
// GenerateEffectSprite accepts as interface but that has no branch here would leave its frames
// undrawn with no error.
void DrawInterfacePicture(SpriteCanvas& c, const SpriteSource& source, int32_t frame, int32_t facing) {
    const std::string& look = source.look;
    const int32_t w = c.Width();
    const int32_t h = c.Height();
    if (look == "panel") {
        Bevel(c, source.hue, 2);
        c.FillRect(6, 6, w - 12, 18, RampIndex(source.hue, 4));
    } else if (look == "button") {
        // Frames: normal, under the pointer (lighter), pressed (darker, the cross pushed in).
        static constexpr int32_t kShades[3] = {3, 5, 1};
        const int32_t push = frame == 2 ? 1 : 0;
        Bevel(c, source.hue, kShades[frame % 3]);
        c.Line(5 + push, 5 + push, w - 6 + push, h - 6 + push, 2, GreyIndex(15));
        c.Line(w - 6 + push, 5 + push, 5 + push, h - 6 + push, 2, GreyIndex(15));
    } else if (look == "tabs") {
        // Frame 0 is a tab without spells (grey); 1-16 the glint running over the current tab.
        if (frame == 0) {
            c.FillRect(0, 0, w, h, GreyIndex(6));
            Symbol(c, 0, GreyIndex(9));
        } else {
            Bevel(c, source.hue, 2);
            Symbol(c, 0, RampIndex(SpriteRamp::kBone, 7));
            // With h 28 the strip moves two pixels a frame: frame 1 gives -2, clamped to row 0,
            // and frame 16 gives 28, just below the frame, so the strip is gone before the run
            // starts again.
            const int32_t glint = (frame - 1) * (h + 4) / 16 - 2;
            c.FillRect(2, std::max(0, glint), w - 4, 2, RampIndex(source.hue, 7));
        }
    } else if (look == "iconsheet" && source.facings <= 1) {
        // Two frames per school: a known spell's bright icon, then the dim one of an unknown spell.
        const bool known = frame % 2 == 0;
        Bevel(c, known ? source.hue : SpriteRamp::kStone, known ? 4 : 1);
        // Both frames of a pair share a symbol: frames 4 and 5 give 2, in gold on the row's hue or
        // in grey on stone.
        Symbol(c, frame / 2, known ? RampIndex(SpriteRamp::kGold, 7) : GreyIndex(8));
    } else if (look == "iconsheet" || look == "picture" || look == "weather") {
        Bevel(c, source.hue, 2 + facing % 2);
        if (look == "weather") {
            // The frame number holds two choices: 2 and up shows the pale disc, and odd numbers
            // add the slanted strokes. Frame 3 has both.
            const bool night = frame >= 2;
            c.FillEllipse(w / 2, h / 3, w / 5, w / 5, night ? RampIndex(SpriteRamp::kBone, 7) : RampIndex(SpriteRamp::kGold, 6));
            if (frame % 2 == 1) {
                for (int32_t x = 6; x < w - 4; x += 7) c.Line(x, h / 2, x - 4, h - 6, 1, RampIndex(SpriteRamp::kBlue, 6));
            }
        } else {
            // Each row starts three symbols later than the one above, so row 1 opens with the
            // diamond; Symbol wraps past 7.
            Symbol(c, frame + facing * 3, RampIndex(SpriteRamp::kGold, 6));
        }
    } else if (look == "icons") {
        // The facing is the icon's row here; frame is not passed on, so all frames of a row look
        // the same.
        DrawCounterIcon(c, facing, source.hue);
    } else if (look == "glyphs") {
        const uint8_t ink = RampIndex(SpriteRamp::kBone, 7);
        // Dividing by 4 and 6 leaves a margin around the 3 by 5 glyph: a 16 by 18 frame gets scale
        // 3, so a 9 by 15 glyph at (3, 1).
        const int32_t scale = std::max(1, std::min(w / 4, h / 6));
        if (frame < 10) {
            Glyph(c, kDigits[frame], (w - 3 * scale) / 2, (h - 5 * scale) / 2, scale, ink);
        } else if (frame - 10 < 6) {
            Glyph(c, kSymbols[frame - 10], (w - 3 * scale) / 2, (h - 5 * scale) / 2, scale, ink);
        }
    } else if (look == "productionpanel") {
        // The production panel's ground: nine 90x90 product cells at (41 + 100 column, 30 + 100
        // row), the description band below them and the close button's place at (339, 379).
        Bevel(c, source.hue, 3);
        c.FillRect(8, 6, w - 16, 16, RampIndex(source.hue, 5));
        for (int32_t cell = 0; cell < 9; ++cell) {
            const int32_t x = 41 + 100 * (cell % 3);
            const int32_t y = 30 + 100 * (cell / 3);
            // Three nested squares, largest first: a light rim of one pixel, a dark one of two,
            // then the 90 pixel cell. At 96 pixels with a pitch of 100, neighbours stay four
            // apart.
            c.FillRect(x - 3, y - 3, 96, 96, RampIndex(source.hue, 6));
            c.FillRect(x - 2, y - 2, 94, 94, RampIndex(source.hue, 0));
            c.FillRect(x, y, 90, 90, RampIndex(source.hue, 1));
        }
        c.FillRect(20, 328, 312, 46, RampIndex(source.hue, 1));
        c.FillRect(337, 377, 34, 34, RampIndex(source.hue, 0));
    } else if (look == "productmarks") {
        // Laid over a product's cell: 0 done (a tick), 1 out of reach (a cross), 2 being made
        // (an hourglass).
        const int32_t cx = w / 2;
        const int32_t cy = h / 2;
        const int32_t r = std::min(w, h) / 3;
        if (frame == 0) {
            c.Line(cx - r, cy, cx - r / 3, cy + r * 2 / 3, std::max(2, r / 4), RampIndex(SpriteRamp::kLeaf, 6));
            c.Line(cx - r / 3, cy + r * 2 / 3, cx + r, cy - r * 2 / 3, std::max(2, r / 4), RampIndex(SpriteRamp::kLeaf, 6));
        } else if (frame == 1) {
            c.Line(cx - r, cy - r, cx + r, cy + r, std::max(2, r / 4), RampIndex(SpriteRamp::kRed, 5));
            c.Line(cx + r, cy - r, cx - r, cy + r, std::max(2, r / 4), RampIndex(SpriteRamp::kRed, 5));
        } else {
            c.FillPolygon({{cx - r, cy - r}, {cx + r, cy - r}, {cx, cy}}, RampIndex(SpriteRamp::kGold, 6));
            c.FillPolygon({{cx, cy}, {cx + r, cy + r}, {cx - r, cy + r}}, RampIndex(SpriteRamp::kGold, 4));
            c.FillRect(cx - r - 2, cy - r - 3, 2 * r + 5, 3, RampIndex(SpriteRamp::kWood, 4));
            c.FillRect(cx - r - 2, cy + r, 2 * r + 5, 3, RampIndex(SpriteRamp::kWood, 4));
        }
        // Comes last so that the edge follows the finished mark and sets it off from the product
        // picture under it.
        c.Outline(GreyIndex(0));
    } else if (look == "condition") {
        // Shades cycle through 2 to 7 and symbols through eight, so the pairs repeat after 24
        // frames.
        c.FillEllipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, RampIndex(source.hue, 2 + frame % 6));
        Symbol(c, frame, GreyIndex(15));
    } else if (look == "messagebox") {
        // A dark plate in the row's hue for light text, framed in team shades so that the box
        // takes its player's colour; the wide boxes carry a team badge in the 30 pixels before
        // left-aligned text.
        c.Gradient(0, 0, w, h, source.hue, 2, 0);
        c.FillRect(0, 0, w, 2, TeamIndex(12));
        c.FillRect(0, 0, 2, h, TeamIndex(12));
        c.FillRect(0, h - 2, w, 2, TeamIndex(3));
        c.FillRect(w - 2, 0, 2, h, TeamIndex(3));
        c.FillRect(2, 2, w - 4, 1, TeamIndex(8));
        c.FillRect(2, h - 3, w - 4, 1, TeamIndex(6));
        // Both studs keep four pixels from their side: columns 4 to 6 and w - 7 to w - 5.
        for (const int32_t x : {4, w - 7}) c.FillRect(x, h / 2 - 1, 3, 3, RampIndex(SpriteRamp::kGold, 6));
        if (w > 400) {
            c.FillPolygon({{10, 6}, {22, 6}, {22, h - 11}, {16, h - 6}, {10, h - 11}}, TeamIndex(10));
            c.FillRect(14, 10, 5, 5, RampIndex(SpriteRamp::kGold, 7));
        }
    } else if (look == "banner") {
        DrawBannerPicture(c, source);
    } else if (look == "emblem") {
        c.FillPolygon({{2, 2}, {w - 3, 2}, {w - 3, h / 2}, {w / 2, h - 2}, {2, h / 2}}, RampIndex(source.hue, 3));
        // The smaller shield leaves a rim of about four pixels in the row's own hue; only the
        // inside follows the player.
        c.FillPolygon({{6, 6}, {w - 7, 6}, {w - 7, h / 2}, {w / 2, h - 7}, {6, h / 2}}, TeamIndex(8));
        // The fourth character of the code picks the symbol, wrapped by Symbol: '0' is 48 and
        // gives 0, the star, while 'A' is 65 and gives 1, the disc. The code therefore needs at
        // least four characters.
        Symbol(c, static_cast<int32_t>(source.code[3]), RampIndex(source.hue, 6));
        // Emblems of several frames follow the unit's facing or step: a bead runs round the rim.
        if (source.frames > 1) {
            const FacingStep d = FacingDirection(frame % 8);
            c.FillEllipse(w / 2 + d.x * (w / 2 - 5) / 8, h / 2 + d.y * (h / 2 - 5) / 8, 2, 2, RampIndex(source.hue, 7));
        }
    }
}

void DrawRemains(SpriteCanvas& c, const SpriteSource& source, int32_t facing) {
    const int32_t w = c.Width();
    const int32_t h = c.Height();
    const FacingStep d = FacingDirection(facing);
    if (source.look == "rubble") {
        for (int32_t i = 0; i < 14; ++i) {
            // Multipliers and remainders scatter the stones the same way on each run and for each
            // facing. In frames wider than 16 pixels x stays between 8 and w - 9; in narrower ones
            // max keeps the divisor above zero.
            const int32_t x = 8 + (i * 37 + 11) % std::max(1, w - 16);
            const int32_t y = h - 6 - (i * 23) % std::max(1, h / 2);
            c.ShadedEllipse(x, y, 4 + i % 4, 3 + i % 3, i % 4 == 0 ? SpriteRamp::kCharcoal : SpriteRamp::kStone, i % 3 / 2, 4);
        }
    } else {
        c.FillEllipse(w / 2, h / 2 + 2, w / 3, h / 4, RampIndex(source.hue == SpriteRamp::kBone ? SpriteRamp::kStone : SpriteRamp::kRed, 1));
        c.Line(w / 2 - d.x * w / 24, h / 2 - d.y * h / 24, w / 2 + d.x * w / 24, h / 2 + d.y * h / 24, 3,
               RampIndex(SpriteRamp::kBone, 6));
        // Dividing by 20 rather than 24 puts the disc beyond the end of the line: with w 48 and a
        // step of 8 that is 19 pixels out against 16.
        c.FillEllipse(w / 2 + d.x * w / 20, h / 2 + d.y * h / 20, 3, 3, RampIndex(SpriteRamp::kBone, 7));
    }
    c.Outline(GreyIndex(1));
}

void DrawItem(SpriteCanvas& c, const SpriteSource& source, int32_t frame, int32_t facing) {
    const int32_t w = c.Width();
    const int32_t h = c.Height();
    static constexpr SpriteRamp kVariants[5] = {SpriteRamp::kIron, SpriteRamp::kGold, SpriteRamp::kBlue, SpriteRamp::kRed,
                                                SpriteRamp::kPurple};
    const SpriteRamp hue = kVariants[frame % 5];
    if (source.look == "pile") {
        c.ShadedEllipse(w / 2, h - 7, w / 2 - 3, 5, SpriteRamp::kWood, 2, 6);
        c.ShadedEllipse(w / 2, h / 2, w / 4, h / 4, hue, 2, 6);
        c.FillRect(w / 2 - 1, h / 4 - 2, 3, 3, RampIndex(SpriteRamp::kGold, 6));
        c.Outline(GreyIndex(1));
        // The pile outlines itself and returns here because the grid pictures below fill their
        // whole frame, leaving no background for an edge.
        return;
    }
    // One picture per item type (row) and variant (column).
    c.FillRect(0, 0, w, h, RampIndex(SpriteRamp::kWood, 1));
    // Nine pictures, repeating from facing 9 on. Each uses hue somewhere, so the five variants of
    // a type differ in colour, while fixed parts keep gold or bone.
    switch (facing % 9) {
    case 0: c.Line(6, h - 6, w - 6, 6, 3, RampIndex(hue, 6)); c.Line(8, h - 12, 12, h - 8, 3, RampIndex(SpriteRamp::kGold, 5)); break;
    case 1: c.FillPolygon({{6, 5}, {w - 6, 5}, {w - 6, h / 2}, {w / 2, h - 4}, {6, h / 2}}, RampIndex(hue, 4)); break;
    case 2: c.ShadedEllipse(w / 2, h / 2, w / 3, h / 3, hue, 2, 7); c.FillRect(6, h / 2, w - 12, 4, RampIndex(hue, 4)); break;
    case 3: c.FillRect(8, 6, w - 16, h - 10, RampIndex(hue, 3)); c.FillRect(4, 6, w - 8, 6, RampIndex(hue, 4)); break;
    case 4: c.Ring(w / 2, h / 2, w / 4, h / 4, 3, RampIndex(SpriteRamp::kGold, 5)); c.FillEllipse(w / 2, h / 4, 3, 3, RampIndex(hue, 6)); break;
    case 5: c.Ring(w / 2, h / 3, w / 4, h / 5, 1, RampIndex(SpriteRamp::kGold, 5)); c.FillEllipse(w / 2, h * 2 / 3, 5, 5, RampIndex(hue, 5)); break;
    case 6: c.FillRect(8, 6, 8, h - 14, RampIndex(hue, 3)); c.FillRect(8, h - 10, 16, 6, RampIndex(hue, 3)); break;
    case 7: c.FillEllipse(w / 2, h * 2 / 3, w / 4, h / 4, RampIndex(hue, 4)); c.FillRect(w / 2 - 2, 5, 5, h / 3, RampIndex(SpriteRamp::kBone, 6)); break;
    default: c.FillRect(6, 8, w - 12, h - 16, RampIndex(SpriteRamp::kBone, 6)); c.FillRect(6, 8, w - 12, 2, RampIndex(hue, 4)); break;
    }
}

void DrawMarker(SpriteCanvas& c, const SpriteSource& source) {
    const int32_t w = c.Width();
    const int32_t h = c.Height();
    if (source.look == "startflag") {
        c.Line(6, h - 2, 6, 2, 2, RampIndex(SpriteRamp::kWood, 2));
        c.FillPolygon({{8, 3}, {w - 2, 10}, {8, 18}}, RampIndex(source.hue, 5));
        c.FillEllipse(6, h - 3, 5, 2, RampIndex(SpriteRamp::kStone, 2));
        return;
    }
    c.FillEllipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, RampIndex(source.hue, 3));
    c.Ring(w / 2, h / 2, w / 2 - 1, h / 2 - 1, 2, RampIndex(source.hue, 6));
    const char last = source.code[3];
    // Only a digit may index kDigits; any other character gets the diamond.
    if (last >= '0' && last <= '9') {
        // Scale 3 makes the glyph 9 by 15, and 4 and 7 are half of that rounded down, which
        // centres it.
        Glyph(c, kDigits[last - '0'], w / 2 - 4, h / 2 - 7, 3, GreyIndex(15));
    } else {
        Symbol(c, 3, GreyIndex(15));
    }
}

}  // namespace

bool GenerateEffectSprite(const SpriteSource& source, GeneratedSprite& sprite, std::string& problem) {
    const std::string& look = source.look;
    const int32_t frames = source.frames > 0 ? source.frames : 1;
    const int32_t facings = source.facings > 0 ? source.facings : 1;
    // Looks are matched by exact name. A new one has to be added both to a group here and to that
    // group's draw function.
    const bool missile = look == "arrow" || look == "bolt" || look == "fireball" || look == "stone";
    const bool glow = look == "burst" || look == "aura" || look == "flame";
    const bool remains = look == "remains" || look == "rubble";
    const bool interface = look == "panel" || look == "button" || look == "tabs" || look == "iconsheet" ||
                           look == "picture" || look == "weather" || look == "icons" || look == "glyphs" ||
                           look == "condition" || look == "banner" || look == "emblem" || look == "messagebox" ||
                           look == "productionpanel" || look == "productmarks";
    const bool item = look == "itemgrid" || look == "pile";
    const bool marker = look == "startflag" || look == "eventmark";
    if (!missile && !glow && !remains && !interface && !item && !marker) {
        // Refused before sprite is touched, so on failure the caller finds it unchanged.
        problem = "unknown look " + look;
        return false;
    }
    BeginSpriteAction(sprite, 0, source.frameWidth, source.frameHeight, frames, facings, false);
    // BeginSpriteAction has to run first: the lines below override draw mode, hot spot and frame
    // time in action 0, and FrameCanvas draws into its frames.
    AniAction& a = sprite.record.actions[0];
    if (glow || missile) a.drawModeA = kGlowMode;
    // Interface pictures are placed by their corner; map things by their middle or foot. An
    // emblem rides on its unit's hot spot, so it is centred there.
    if ((interface && look != "emblem") || look == "itemgrid") {
        a.hotSpotX = 0;
        a.hotSpotY = 0;
    } else if (look == "flame" || marker || look == "pile") {
        // Only the vertical part moves, to four pixels above the bottom edge: a 64 pixel frame
        // gets 60. Looks in neither branch, such as missiles, bursts and remains, keep the hot
        // spot as BeginSpriteAction left it.
        a.hotSpotY = static_cast<int16_t>(source.frameHeight - 4);
    }
    a.frameTimeMs = glow ? 80 : 0;
    for (int32_t facing = 0; facing < facings; ++facing) {
        for (int32_t frame = 0; frame < frames; ++frame) {
            SpriteCanvas canvas = FrameCanvas(sprite, 0, frame, facing);
            if (missile) {
                DrawMissile(canvas, source, frame, facing);
            } else if (glow) {
                DrawBurst(canvas, source, frame, frames);
            } else if (remains) {
                DrawRemains(canvas, source, facing);
            } else if (interface) {
                DrawInterfacePicture(canvas, source, frame, facing);
            } else if (item) {
                DrawItem(canvas, source, frame, facing);
            } else {
                // What is left must be a marker, as unknown looks were refused above. Markers
                // ignore frame and facing, so all their pictures are alike.
                DrawMarker(canvas, source);
            }
        }
    }
    return true;
}
