// Map features: trees, shrubs, rocks, props and waterfalls, each one standing look (waterfalls
// animated), drawn straight onto the canvas.

#include "content/kit/SpriteArt.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Indexed in step with kMarkerHeights: entry 1 of the two is a marker 65 wide and 49 high, the
// pair GenerateFeatureSprite uses.
constexpr int32_t kMarkerWidths[7] = {44, 65, 97, 141, 197, 300, 396};
constexpr int32_t kMarkerHeights[7] = {33, 49, 73, 105, 147, 228, 301};

// A small deterministic generator seeded by the code, for rubble and leaf scatter.
class CodeRandom {
public:
    explicit CodeRandom(const std::string& code) {
        // Bytes are read unsigned, so a code with bytes above 127 gives the same seed whether or
        // not char is signed. Order counts: "AB" gives (7 * 31 + 65) * 31 + 66 = 8808, "BA" gives
        // 8838.
        for (unsigned char c : code) mState = mState * 31 + c;
    }
    int32_t Next(int32_t range) {
        // The state steps on even when range is zero or less, so such a call still shifts the
        // later draws.
        mState = mState * 1103515245u + 12345u;
        // The low bits of this kind of generator repeat quickly, so the upper 16 are used. The
        // result runs from 0 to range - 1 and cannot pass 65535.
        return range > 0 ? static_cast<int32_t>((mState >> 16) % static_cast<uint32_t>(range)) : 0;
    }

private:
    uint32_t mState = 7;
};

// The number and order of draws from random fix the shape, so an extra call early on changes what
// follows it.
void DrawTree(SpriteCanvas& c, const SpriteSource& source, CodeRandom& random) {
    const int32_t cx = c.Width() / 2;
    const int32_t base = c.Height() - 6;
    const int32_t trunk = c.Height() / 3 + random.Next(6);
    c.ShadowEllipse(cx + 6, base, c.Width() / 3, 5);
    c.FillRect(cx - 2, base - trunk, 5, trunk, RampIndex(SpriteRamp::kWood, 2));
    if (source.look == "pine") {
        for (int32_t tier = 0; tier < 3; ++tier) {
            // With a height of 60 and a trunk of 20, base is 54 and the tiers stand at y 44, 32
            // and 20, their tips 20 pixels higher. Each later tier is narrower and covers the tip
            // of the one below.
            const int32_t y = base - trunk / 2 - tier * (c.Height() / 5);
            const int32_t half = c.Width() / 2 - 4 - tier * 5;
            c.FillPolygon({{cx - half, y}, {cx, y - c.Height() / 3}, {cx + half, y}}, RampIndex(source.hue, 3 + tier));
            // Repaints the right half two ramp steps lower than the whole triangle, which makes
            // the shaded side, so it has to come second.
            c.FillPolygon({{cx, y - c.Height() / 3}, {cx + half, y}, {cx, y}}, RampIndex(source.hue, 1 + tier));
        }
    } else if (source.look == "leafy") {
        for (int32_t i = 0; i < 5; ++i) {
            const int32_t x = cx - c.Width() / 4 + random.Next(c.Width() / 2);
            const int32_t y = base - trunk - c.Height() / 6 - random.Next(c.Height() / 4);
            c.ShadedEllipse(x, y, c.Width() / 4, c.Height() / 7, source.hue, 1, 6);
        }
    } else {
        for (int32_t i = 0; i < 5; ++i) {
            const int32_t y = base - trunk / 2 - random.Next(trunk);
            // Even branches go left and odd ones right. At a width of 48 the reach is 6 to 21
            // pixels.
            const int32_t dx = (i % 2 ? 1 : -1) * (6 + random.Next(c.Width() / 3));
            c.Line(cx, y, cx + dx, y - 6 - random.Next(10), 2, RampIndex(SpriteRamp::kWood, 1));
        }
        c.FillRect(cx - 2, base - trunk - c.Height() / 4, 4, c.Height() / 4, RampIndex(SpriteRamp::kWood, 2));
    }
}

// The look is tested before the code: shrub, rock and waterfall ignore kind, and what is left is
// chosen by the first three letters, with ruins as the fallback. Only the waterfall reads frame.
void DrawProp(SpriteCanvas& c, const SpriteSource& source, CodeRandom& random, int32_t frame) {
    const int32_t w = c.Width();
    const int32_t h = c.Height();
    const int32_t cx = w / 2;
    const int32_t base = h - 6;
    const std::string kind = source.code.substr(0, 3);
    c.ShadowEllipse(cx + 4, base, w / 3, 5);
    if (source.look == "shrub") {
        for (int32_t i = 0; i < 4; ++i) {
            c.ShadedEllipse(cx - w / 4 + random.Next(w / 2), base - 6 - random.Next(h / 3), w / 5, h / 6, SpriteRamp::kLeaf, 1, 5);
        }
        // The body stays kLeaf whatever the hue; another hue only adds eight small dots over it.
        if (source.hue != SpriteRamp::kLeaf) {
            for (int32_t i = 0; i < 8; ++i) {
                c.FillRect(cx - w / 3 + random.Next(w * 2 / 3), base - 4 - random.Next(h / 2), 2, 2,
                           RampIndex(source.hue, 5));
            }
        }
    } else if (source.look == "rock") {
        const int32_t rx = w / 2 - 6;
        const int32_t ry = h / 3;
        // The centre is raised by ry so that the stone's foot rests on base.
        c.ShadedEllipse(cx, base - ry, rx, ry, SpriteRamp::kStone, 1, 7);
        if (source.code[1] == 'S' || source.code[1] == 'R') {
            c.ShadedEllipse(cx + rx / 3, base - ry - ry / 2, rx / 2, ry / 2, SpriteRamp::kStone, 2, 7);
        }
        // FRM, like FSO and FSC below, has already met the test on the second letter, so its marks
        // go over both stones.
        if (source.code.substr(0, 3) == "FRM") {
            for (int32_t i = 0; i < 6; ++i) c.FillEllipse(cx - rx / 2 + random.Next(rx), base - ry - random.Next(ry), 3, 2,
                                                      RampIndex(SpriteRamp::kLeaf, 3));
        }
        if (source.code.substr(0, 3) == "FSO" || source.code.substr(0, 3) == "FSC") {
            c.FillPolygon({{cx - 6, base}, {cx - 3, 6}, {cx + 3, 6}, {cx + 6, base}}, RampIndex(SpriteRamp::kStone, 4));
        }
    } else if (source.look == "waterfall") {
        c.ShadedEllipse(cx, base - h / 2, w / 2 - 2, h / 2 - 4, SpriteRamp::kStone, 1, 5);
        for (int32_t x = cx - w / 5; x < cx + w / 5; x += 3) {
            // Streaks are 6 pixels long and 9 apart. At x = 30 the first starts at y 11 in frame 0
            // and at 16 in frame 1; the pattern comes round after nine frames. x is not negative
            // here, so the remainder is not either.
            for (int32_t y = 8 + (x + frame * 5) % 9; y < base - 6; y += 9) {
                // x moves by 3, so neighbouring columns cycle through shades 4, 5 and 6.
                c.FillRect(x, y, 2, 6, RampIndex(SpriteRamp::kTeal, 4 + (x / 3) % 3));
            }
        }
        c.FillEllipse(cx, base - 4, w / 4, 4, RampIndex(SpriteRamp::kBone, 7));
    } else if (kind == "FSF") {
        for (int32_t x = 4; x < w - 4; x += 10) c.FillRect(x, base - 16, 3, 16, RampIndex(SpriteRamp::kWood, 3));
        c.FillRect(2, base - 13, w - 4, 2, RampIndex(SpriteRamp::kWood, 4));
        c.FillRect(2, base - 6, w - 4, 2, RampIndex(SpriteRamp::kWood, 4));
    } else if (kind == "FSH") {
        for (int32_t i = 0; i < 5; ++i) {
            const int32_t x = 6 + random.Next(w - 12);
            const int32_t y = base - 2 - random.Next(10);
            c.Line(x, y, x + 5 - random.Next(10), y - random.Next(4), 2, RampIndex(SpriteRamp::kBone, 6));
        }
        c.ShadedEllipse(cx, base - 6, 4, 3, SpriteRamp::kBone, 4, 7);
    } else if (kind == "FST" || kind == "FML") {
        const bool log = kind == "FML";
        c.ShadedEllipse(cx, base - 6, log ? w / 2 - 6 : 7, log ? 5 : 7, SpriteRamp::kWood, 2, 6);
        c.FillEllipse(log ? w - 10 : cx, base - (log ? 6 : 10), 4, 3, RampIndex(SpriteRamp::kWood, 5));
    } else if (kind == "FMW") {
        c.Ring(cx, base - 8, 11, 6, 3, RampIndex(SpriteRamp::kStone, 4));
        c.Line(cx - 10, base - 8, cx - 10, base - 30, 2, RampIndex(SpriteRamp::kWood, 3));
        c.Line(cx + 10, base - 8, cx + 10, base - 30, 2, RampIndex(SpriteRamp::kWood, 3));
        // Drawn after the uprights so that it covers their top two pixels.
        c.FillPolygon({{cx - 14, base - 28}, {cx, base - 38}, {cx + 14, base - 28}}, RampIndex(SpriteRamp::kRed, 3));
    } else if (kind == "FSA" || kind == "FMM" || kind == "FSS" || kind == "FMG") {
        // FMG is a fixed 20 pixels tall; the others reach up to y 8 and so grow with the canvas.
        const int32_t top = kind == "FMG" ? base - 20 : 8;
        c.FillRect(cx - 8, base - 8, 17, 8, RampIndex(SpriteRamp::kStone, 3));
        c.FillRect(cx - 4, top, 9, base - 8 - top, RampIndex(SpriteRamp::kStone, 4));
        if (kind == "FMG") c.FillRect(cx - 8, top + 5, 17, 3, RampIndex(SpriteRamp::kStone, 4));
        if (kind == "FSA") c.ShadedEllipse(cx, top, 5, 5, SpriteRamp::kStone, 4, 7);
    } else {
        // Ruins and debris: broken wall pieces and scattered stones.
        for (int32_t i = 0; i < 3; ++i) {
            // x is at most w - 13 on a canvas wider than 18, so a piece 8 wide stops short of the
            // right edge.
            const int32_t x = 6 + random.Next(std::max(1, w - 18));
            const int32_t height = 6 + random.Next(h / 2);
            c.FillRect(x, base - height, 8, height, RampIndex(SpriteRamp::kStone, 2 + i));
        }
        for (int32_t i = 0; i < 6; ++i) {
            c.ShadedEllipse(4 + random.Next(w - 8), base - 2 - random.Next(8), 3, 2, SpriteRamp::kStone, 1, 5);
        }
    }
}

}  // namespace

// An unknown look returns false with problem set, before sprite is touched. A look added to kLooks
// also needs a branch in DrawTree or DrawProp, or it is drawn by its code's prefix.
bool GenerateFeatureSprite(const SpriteSource& source, GeneratedSprite& sprite, std::string& problem) {
    static const char* const kLooks[] = {"pine", "leafy", "deadtree", "shrub", "rock", "prop", "waterfall"};
    if (std::none_of(std::begin(kLooks), std::end(kLooks), [&](const char* l) { return source.look == l; })) {
        problem = "unknown feature look " + source.look;
        return false;
    }
    const int32_t frames = source.frames > 0 ? source.frames : 1;
    const int32_t facings = source.facings > 0 ? source.facings : 1;
    BeginSpriteAction(sprite, 0, source.frameWidth, source.frameHeight, frames, facings, true);
    AniAction& a = sprite.record.actions[0];
    a.hotSpotX = static_cast<int16_t>(source.frameWidth / 2);
    // The same 6 pixels as base in DrawTree and DrawProp, so the hot spot lies on the ground line;
    // change them together.
    a.hotSpotY = static_cast<int16_t>(source.frameHeight - 6);
    a.effectOffsetY = static_cast<int16_t>(source.frameHeight / 2);
    a.markerKind = 1;
    // Integer halves of 65 and 49: offsets 32 and 24.
    a.markerOffsetX = static_cast<int16_t>(kMarkerWidths[1] / 2);
    a.markerOffsetY = static_cast<int16_t>(kMarkerHeights[1] / 2);
    a.frameTimeMs = frames > 1 ? 120 : 0;
    for (int32_t facing = 0; facing < facings; ++facing) {
        for (int32_t frame = 0; frame < frames; ++frame) {
            SpriteCanvas canvas = FrameCanvas(sprite, 0, frame, facing);
            // Seeded afresh for each picture. One generator shared by the loop would scatter the
            // leaves and stones differently in each frame and facing.
            CodeRandom random(source.code);
            if (source.look == "pine" || source.look == "leafy" || source.look == "deadtree") {
                DrawTree(canvas, source, random);
            } else {
                DrawProp(canvas, source, random, frame);
            }
            // Comes after all drawing, so that it works on the finished shape.
            canvas.Outline(GreyIndex(1));
        }
    }
    return true;
}
