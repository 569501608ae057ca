// The banners over the map view: the waiting banner of a network game and the victory and defeat
// banners. Each says in a word or two what it means, large enough to read at a glance, and tells
// the player how to go on.

#include "content/kit/FontWriter.h"
#include "content/kit/SpriteArt.h"
#include "platform/font/FontRasterizer.h"

#include <algorithm>
#include <string>

namespace {

int32_t TextWidth(const FontRasterizer& font, const std::string& text) {
    int32_t width = 0;
    for (char c : text) width += font.Render(static_cast<unsigned char>(c), GlyphRendering::Monochrome).advance;
    return width;
}

// One-bit letters inside a ring of the given thickness, centred on centreX, their tops at top.
// Letters that would come nearer than margin to the frame's sides step down in size until they
// fit.
void BannerText(SpriteCanvas& c, int32_t centreX, int32_t top, const std::string& text, int32_t size, uint8_t ink,
                uint8_t ring, int32_t ringWidth, int32_t margin = 12) {
    const FontRasterizer* font = KitHeadingFont(size);
    while (font != nullptr && size > 8 && TextWidth(*font, text) > c.Width() - 2 * margin) {
        font = KitHeadingFont(--size);
    }
    if (font == nullptr) return;
    int32_t pen = centreX - TextWidth(*font, text) / 2;
    const int32_t baseline = top + font->Ascender();
    for (int32_t pass = 0; pass < 2; ++pass) {
        int32_t x0 = pen;
        for (char ch : text) {
            const GlyphBitmap glyph = font->Render(static_cast<unsigned char>(ch), GlyphRendering::Monochrome);
            const int32_t left = x0 + glyph.left;
            const int32_t glyphTop = baseline - glyph.top;
            for (int32_t y = 0; y < glyph.height; ++y) {
                for (int32_t x = 0; x < glyph.width; ++x) {
                    if (glyph.At(x, y) < 128) continue;
                    if (pass == 0) {
                        c.FillRect(left + x - ringWidth, glyphTop + y - ringWidth, 2 * ringWidth + 1, 2 * ringWidth + 1,
                                   ring);
                    } else {
                        c.Set(left + x, glyphTop + y, ink);
                    }
                }
            }
            x0 += glyph.advance;
        }
    }
}

void Border(SpriteCanvas& c, uint8_t outer, uint8_t inner) {
    const int32_t w = c.Width();
    const int32_t h = c.Height();
    c.FillRect(0, 0, w, 6, outer);
    c.FillRect(0, h - 6, w, 6, outer);
    c.FillRect(0, 0, 6, h, outer);
    c.FillRect(w - 6, 0, 6, h, outer);
    c.FillRect(8, 8, w - 16, 1, inner);
    c.FillRect(8, h - 9, w - 16, 1, inner);
    c.FillRect(8, 8, 1, h - 16, inner);
    c.FillRect(w - 9, 8, 1, h - 16, inner);
}

// A shield with a crown above it, between two laurel branches.
void VictoryCrest(SpriteCanvas& c, int32_t cx, int32_t top) {
    const uint8_t gold = RampIndex(SpriteRamp::kGold, 6);
    const uint8_t darkGold = RampIndex(SpriteRamp::kGold, 3);
    for (int32_t side : {-1, 1}) {
        for (int32_t i = 0; i < 7; ++i) {
            const int32_t x = cx + side * (70 - i * 3);
            const int32_t y = top + 40 + i * 18;
            c.FillEllipse(x, y, 9, 5, RampIndex(SpriteRamp::kLeaf, 5 - i % 2));
            c.FillEllipse(x + side * 12, y + 6, 7, 4, RampIndex(SpriteRamp::kLeaf, 4));
        }
    }
    c.FillPolygon(
        {{cx - 50, top + 40}, {cx + 50, top + 40}, {cx + 50, top + 100}, {cx, top + 150}, {cx - 50, top + 100}},
        darkGold);
    c.FillPolygon({{cx - 44, top + 46}, {cx + 44, top + 46}, {cx + 44, top + 98}, {cx, top + 142}, {cx - 44, top + 98}},
                  RampIndex(SpriteRamp::kBlue, 5));
    c.FillPolygon({{cx, top + 56},
                   {cx + 10, top + 82},
                   {cx + 36, top + 84},
                   {cx + 15, top + 100},
                   {cx + 22, top + 126},
                   {cx, top + 110},
                   {cx - 22, top + 126},
                   {cx - 15, top + 100},
                   {cx - 36, top + 84},
                   {cx - 10, top + 82}},
                  gold);
    c.FillPolygon({{cx - 36, top + 32},
                   {cx - 36, top + 4},
                   {cx - 18, top + 18},
                   {cx, top},
                   {cx + 18, top + 18},
                   {cx + 36, top + 4},
                   {cx + 36, top + 32}},
                  gold);
    c.FillRect(cx - 36, top + 28, 73, 6, darkGold);
}

// A broken sword over a dark field, its blade snapped and the tip fallen aside.
void DefeatCrest(SpriteCanvas& c, int32_t cx, int32_t top) {
    c.FillEllipse(cx, top + 75, 72, 72, RampIndex(SpriteRamp::kCharcoal, 1));
    c.Ring(cx, top + 75, 72, 72, 4, RampIndex(SpriteRamp::kRed, 3));
    const uint8_t steel = RampIndex(SpriteRamp::kIron, 6);
    const uint8_t edge = RampIndex(SpriteRamp::kIron, 3);
    // The hilt and the blade's stump, standing.
    c.FillRect(cx - 5, top + 95, 11, 40, RampIndex(SpriteRamp::kLeather, 3));
    c.FillRect(cx - 30, top + 88, 61, 9, RampIndex(SpriteRamp::kGold, 4));
    c.FillEllipse(cx, top + 138, 8, 8, RampIndex(SpriteRamp::kGold, 5));
    c.FillPolygon({{cx - 8, top + 88}, {cx + 8, top + 88}, {cx + 8, top + 40}, {cx - 2, top + 50}, {cx - 8, top + 36}},
                  steel);
    c.Line(cx, top + 86, cx, top + 46, 1, edge);
    // The tip, fallen to the right.
    c.FillPolygon({{cx + 20, top + 30}, {cx + 30, top + 22}, {cx + 62, top + 60}, {cx + 56, top + 64}}, steel);
    c.Line(cx + 26, top + 27, cx + 58, top + 61, 1, edge);
}

// An hourglass: what is waited for.
void Hourglass(SpriteCanvas& c, int32_t cx, int32_t cy) {
    const uint8_t frame = RampIndex(SpriteRamp::kWood, 2);
    const uint8_t glass = RampIndex(SpriteRamp::kBone, 6);
    const uint8_t sand = RampIndex(SpriteRamp::kGold, 5);
    c.FillRect(cx - 20, cy - 34, 41, 6, frame);
    c.FillRect(cx - 20, cy + 29, 41, 6, frame);
    c.FillPolygon(
        {{cx - 16, cy - 28}, {cx + 16, cy - 28}, {cx + 2, cy}, {cx + 16, cy + 28}, {cx - 16, cy + 28}, {cx - 2, cy}},
        glass);
    c.FillPolygon({{cx - 8, cy - 12}, {cx + 8, cy - 12}, {cx, cy - 2}}, sand);
    c.FillPolygon({{cx, cy + 14}, {cx + 14, cy + 27}, {cx - 14, cy + 27}}, sand);
    c.Line(cx, cy - 2, cx, cy + 20, 1, sand);
}

}  // namespace

void DrawBannerPicture(SpriteCanvas& c, const SpriteSource& source) {
    const std::lock_guard<std::recursive_mutex> lock(KitHeadingFontLock());
    const int32_t w = c.Width();
    const int32_t h = c.Height();
    const int32_t cx = w / 2;
    const uint8_t dark = GreyIndex(0);
    if (source.code == "EZDV") {
        c.Gradient(0, 0, w, h, SpriteRamp::kBlue, 4, 1);
        Border(c, RampIndex(SpriteRamp::kGold, 5), RampIndex(SpriteRamp::kGold, 7));
        BannerText(c, cx, 22, "VICTORY", 56, RampIndex(SpriteRamp::kGold, 7), dark, 2);
        VictoryCrest(c, cx, 108);
        BannerText(c, cx, 290, "The field is yours", 22, RampIndex(SpriteRamp::kBone, 7), dark, 1);
        c.FillRect(40, 346, w - 80, 34, RampIndex(SpriteRamp::kBlue, 0));
        BannerText(c, cx, 352, "Click to continue", 17, RampIndex(SpriteRamp::kBone, 6), dark, 1);
    } else if (source.code == "EZDD") {
        c.Gradient(0, 0, w, h, SpriteRamp::kRed, 3, 0);
        Border(c, RampIndex(SpriteRamp::kIron, 3), RampIndex(SpriteRamp::kIron, 6));
        BannerText(c, cx, 22, "DEFEAT", 56, RampIndex(SpriteRamp::kBone, 7), dark, 2);
        DefeatCrest(c, cx, 108);
        BannerText(c, cx, 290, "Your army has fallen", 22, RampIndex(SpriteRamp::kBone, 7), dark, 1);
        c.FillRect(40, 346, w - 80, 34, RampIndex(SpriteRamp::kCharcoal, 0));
        BannerText(c, cx, 352, "Click to continue", 17, RampIndex(SpriteRamp::kBone, 6), dark, 1);
    } else {
        // The waiting banner, and any other banner code: a plate that asks the player to wait.
        c.Gradient(0, 0, w, h, source.hue, 4, 1);
        Border(c, RampIndex(SpriteRamp::kWood, 2), RampIndex(SpriteRamp::kGold, 7));
        // The hourglasses stand at the ends, clear of the words between them.
        Hourglass(c, 36, h / 2);
        Hourglass(c, w - 37, h / 2);
        BannerText(c, cx, h / 2 - 46, "PLEASE WAIT", 34, RampIndex(SpriteRamp::kBone, 7), dark, 2, 64);
        BannerText(c, cx, h / 2 + 14, "for the other players", 18, RampIndex(SpriteRamp::kBone, 7), dark, 1, 64);
    }
}
