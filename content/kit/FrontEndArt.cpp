/*
 * Draws the front end's pictures in code: menu and hero roster buttons, the title sheet, hero
 * portraits, panels and the frames of short clips. DrawFrontEndArt takes a generator name and an
 * image number, finds the matching table row or fixed number, and hands the canvas to a drawing
 * function; a pair it doesn't know ends in a problem text. The position of a row in kMenuButtons
 * or kRosterButtons is the button number used by the icon switches, the strip functions and
 * SecondStripEntries, so rows and cases must be reordered together. Strip and portrait functions
 * replace the canvas with one of their own size, while the other pictures fill the canvas as the
 * caller sized it. Pictures depend only on their arguments and the constants here, apart from the
 * lettering, which needs the shared heading face and its lock.
 */
#include "content/kit/FrontEndArt.h"

#include "content/kit/FontWriter.h"
#include "content/kit/GeneratedArt.h"
#include "platform/font/FontRasterizer.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <utility>

namespace {

constexpr ArtColour kBlack{0, 0, 0};
constexpr ArtColour kGold{232, 196, 96};
constexpr ArtColour kPale{240, 230, 200};
constexpr ArtColour kInk{24, 16, 8};

// One row per menu button. The first number is answered under the "menustrip" generator and the
// second under "menubutton"; asking for 540 as a "menustrip" fails although the row exists.
struct MenuButtonArt {
    int32_t image;
    int32_t stillImage;
    const char* caption;
    ArtColour hue;
    // Not drawn from DrawFrontEndArt: SecondStripEntries passes this name on beside the button
    // number, for the strip that goes with the button's other state.
    const char* pressedEntry;
};

// Image numbers of the strips (the menu's table) and of the still pictures (the kit's own).
constexpr MenuButtonArt kMenuButtons[] = {
    {285, 540, "Campaign", {150, 40, 40}, "butt_camp2anim.bmp"},
    {301, 541, "Skirmish", {170, 110, 40}, "butt_skirm2anim.bmp"},
    {295, 542, "Multiplayer", {60, 110, 160}, "butt_multi2anim.bmp"},
    {304, 543, "Tutorial", {70, 140, 80}, "butt_tute2anim.bmp"},
    {289, 544, "Editor", {120, 90, 150}, "butt_edit2anim.bmp"},
    {296, 545, "Options", {110, 110, 120}, "butt_options2anim.bmp"},
    {292, 546, "Exit", {90, 50, 40}, "butt_exit2anim.bmp"},
};

// Like a menu row but without a still picture, so a roster button is reachable by one image number
// only.
struct RosterButtonArt {
    int32_t image;
    const char* caption;
    ArtColour hue;
    const char* hoverEntry;
};

// Row order matters: DrawRosterIcon picks its shape by the index here, with the last row, 5,
// falling to its default case. A row added at the end would get the same cross as "Back" until it
// has a case of its own.
constexpr RosterButtonArt kRosterButtons[] = {
    {309, "Continue", {60, 130, 70}, "butt_continue2anim.bmp"},
    {313, "New hero", {150, 110, 40}, "butt_newhero2anim.bmp"},
    {317, "Previous", {70, 90, 150}, "butt_previous2anim.bmp"},
    {315, "Next", {70, 90, 150}, "butt_next2anim.bmp"},
    {311, "Load game", {110, 80, 140}, "butt_load2anim.bmp"},
    {329, "Back", {140, 50, 40}, "butt_cancel2anim.bmp"},
};

// The numbers below are the single image that "titlesheet", "heroportrait", "heropanel" and
// "attributebar" each answer to; another number under those names is refused.
constexpr int32_t kTitleSheetImage = 530;
// Where the title clips play inside the 800 x 400 title band: the menu plays them at (168, 112)
// on a band that starts at y 100.
constexpr int32_t kTitleClipX = 168;
// Relative to the band, not the screen: 112 - 100 = 12. The x needs no such step, as the band
// starts at the left edge.
constexpr int32_t kTitleClipY = 12;
constexpr int32_t kCardPortraitImage = 320;
constexpr int32_t kPanelPortraitImage = 324;
constexpr int32_t kAttributeBarImage = 565;

// Cells of the title sheet: the idle title, the seven choices, the blank title. All stand on one
// sky: the title clips play over the blank and the choices' pictures too, and must meet whichever
// is around them.
struct TitleCell {
    // Top left corner of the cell on the sheet, in pixels; a cell is 800 x 400.
    int32_t x;
    int32_t y;
    // Null marks the blank title: DrawTitleSheet then leaves the bare sky and never reads the
    // subtitle.
    const char* heading;
    const char* subtitle;
};
// Used by both DrawTitleSheet and DrawClipFrames. The hue and seed must stay the same for both, or
// the clips would show a visible seam against the picture around them.
constexpr ArtColour kTitleSkyHue{60, 50, 110};
constexpr uint32_t kTitleSkySeed = 1;

// Two columns at x 0 and 800. The left one runs down to 1600 + 400, so the canvas has to be 1600 x
// 2000 to hold them all; the place at (800, 1600) isn't drawn.
constexpr TitleCell kTitleCells[] = {
    {0, 0, "SKARNHOLD", "a realm of nine peoples"},
    {0, 400, "Campaign", "follow your hero through the chapters"},
    {0, 800, "Skirmish", "one battle against the computer"},
    {0, 1200, "Multiplayer", "battle other players"},
    {0, 1600, "Tutorial", "learn the ways of war"},
    {800, 0, "Scenario editor", "shape lands of your own"},
    {800, 400, "Options", "sound, pictures and play"},
    {800, 800, "Exit", "until the next battle"},
    {800, 1200, nullptr, nullptr},
};

// ---- Text --------------------------------------------------------------------------------------

int32_t TextWidth(const std::string& text, int32_t size) {
    // DrawText already holds this lock when it calls here, which works only because the mutex is
    // recursive. With a plain mutex the thread would block on itself.
    const std::lock_guard<std::recursive_mutex> hold(KitHeadingFontLock());
    const FontRasterizer* font = KitHeadingFont(size);
    // Without the face the width is 0, and DrawText draws nothing: pictures still come out, just
    // without lettering.
    if (font == nullptr) return 0;
    int32_t width = 0;
    // The sum of the advances, not of the inked pixels. The cast keeps a character above 127 from
    // turning into a negative code where char is signed.
    for (char c : text) width += font->Render(static_cast<unsigned char>(c), GlyphRendering::Monochrome).advance;
    return width;
}

// One-bit letters with a one-pixel dark ring, centred on centreX, their tops at top.
void DrawText(GeneratedArtCanvas& canvas, int32_t centreX, int32_t top, const std::string& text, int32_t size,
              ArtColour colour, ArtColour ring) {
    // Held until the last glyph is drawn, since the face belongs to one thread at a time and is
    // used throughout the loop.
    const std::lock_guard<std::recursive_mutex> hold(KitHeadingFontLock());
    const FontRasterizer* font = KitHeadingFont(size);
    if (font == nullptr) return;
    int32_t pen = centreX - TextWidth(text, size) / 2;
    // Glyph tops are measured upwards from the baseline, so the baseline is placed one ascender
    // below top. Letters lower than the ascender therefore start somewhat below top.
    const int32_t baseline = top + font->Ascender();
    for (char c : text) {
        const GlyphBitmap glyph = font->Render(static_cast<unsigned char>(c), GlyphRendering::Monochrome);
        const int32_t left = pen + glyph.left;
        const int32_t glyphTop = baseline - glyph.top;
        // Two passes per glyph: the ring pass paints a 3 x 3 block around each set pixel, covering
        // the pixel itself and its neighbours, so the letter colour has to come second or the ring
        // would hide it.
        for (int32_t pass = 0; pass < 2; ++pass) {
            for (int32_t y = 0; y < glyph.height; ++y) {
                for (int32_t x = 0; x < glyph.width; ++x) {
                    if (glyph.At(x, y) < 128) continue;
                    if (pass == 0) {
                        for (int32_t dy = -1; dy <= 1; ++dy) {
                            for (int32_t dx = -1; dx <= 1; ++dx) canvas.Set(left + x + dx, glyphTop + y + dy, ring);
                        }
                    } else {
                        canvas.Set(left + x, glyphTop + y, colour);
                    }
                }
            }
        }
        pen += glyph.advance;
    }
}

// ---- Buttons -----------------------------------------------------------------------------------

// How strongly frame f of a strip glows, 0-8 and back.
int32_t Glow(int32_t frame) { return frame <= 8 ? frame : 16 - frame; }

// Draws the icon around (cx, cy) in one colour. The button number is the row in kMenuButtons; row
// 6, "Exit", is the default case.
void DrawMenuIcon(GeneratedArtCanvas& canvas, int32_t button, int32_t cx, int32_t cy, ArtColour colour) {
    switch (button) {
    case 0:   // a banner on its pole
        canvas.FillRect(cx - 14, cy - 16, 3, 34, colour);
        // The cloth starts at cx - 11, right where the three pixel wide pole from cx - 14 ends.
        canvas.FillPolygon({{cx - 11, cy - 16}, {cx + 16, cy - 10}, {cx - 11, cy - 2}}, colour);
        break;
    case 1:   // crossed blades
        // Three lines side by side, shifted by -1, 0 and 1 in x, make each blade thicker than a
        // single line.
        for (int32_t t = -1; t <= 1; ++t) {
            canvas.Line(cx - 14 + t, cy - 14, cx + 14 + t, cy + 14, colour);
            canvas.Line(cx + 14 + t, cy - 14, cx - 14 + t, cy + 14, colour);
        }
        break;
    case 2:   // three shields
        for (int32_t i = -1; i <= 1; ++i) canvas.FillDisc(cx + 13 * i, cy, 7, colour);
        break;
    case 3:   // an open book
        canvas.FillPolygon({{cx - 16, cy - 10}, {cx, cy - 6}, {cx, cy + 12}, {cx - 16, cy + 8}}, colour);
        canvas.FillPolygon({{cx + 16, cy - 10}, {cx + 1, cy - 6}, {cx + 1, cy + 12}, {cx + 16, cy + 8}}, colour);
        break;
    case 4:   // a map grid
        canvas.Frame(cx - 15, cy - 12, 30, 24, colour);
        canvas.Line(cx - 5, cy - 12, cx - 5, cy + 11, colour);
        canvas.Line(cx + 5, cy - 12, cx + 5, cy + 11, colour);
        canvas.Line(cx - 15, cy, cx + 14, cy, colour);
        break;
    case 5:   // a cog
        canvas.FillRect(cx - 2, cy - 17, 5, 34, colour);
        canvas.FillRect(cx - 17, cy - 2, 34, 5, colour);
        canvas.FillRing(cx, cy, 13, 6, colour);
        break;
    default:  // a door
        canvas.Frame(cx - 10, cy - 15, 21, 31, colour);
        canvas.FillRect(cx - 7, cy - 12, 15, 25, MixArtColour(colour, kBlack, 2, 3));
        canvas.FillDisc(cx + 4, cy, 2, colour);
        break;
    }
}

// Draws the button's ground for one strip frame starting at x left. Glow runs from 0 to 8 and
// raises the light share from 2/14 to 10/14; pressed darkens the lower colour and moves the face
// by two pixels.
void DrawPlaque(GeneratedArtCanvas& canvas, int32_t left, ArtColour hue, int32_t glow, bool pressed) {
    const ArtColour light = MixArtColour(hue, kPale, 2 + glow, 14);
    const ArtColour dark = MixArtColour(hue, kBlack, pressed ? 3 : 1, 4);
    const int32_t shift = pressed ? 2 : 0;
    // Covers the whole frame first, so the strip along the top and left that a pressed face moves
    // away from shows a dark edge instead of the canvas ground.
    canvas.FillRect(left, 0, kArtButtonWidth, kArtButtonHeight, MixArtColour(hue, kBlack, 3, 4));
    canvas.VerticalGradient(left + 4 + shift, 4 + shift, kArtButtonWidth - 8, kArtButtonHeight - 8, light, dark);
    // The shift of 2 is the most that fits: pressed, the bevel starts at left + 4 and is
    // kArtButtonWidth - 4 wide, ending exactly at the frame's right edge. A larger shift would
    // spill into the next frame of the strip.
    canvas.Bevel(left + 2 + shift, 2 + shift, kArtButtonWidth - 4, kArtButtonHeight - 4, 2,
                 MixArtColour(kGold, kPale, glow, 8), MixArtColour(hue, kBlack, 3, 4));
}

void DrawMenuButtonFrame(GeneratedArtCanvas& canvas, int32_t left, int32_t button, int32_t glow, bool pressed) {
    const MenuButtonArt& art = kMenuButtons[button];
    DrawPlaque(canvas, left, art.hue, glow, pressed);
    // Must equal the shift in DrawPlaque, so that icon and caption move with the pressed face.
    const int32_t shift = pressed ? 2 : 0;
    const ArtColour icon = MixArtColour(kGold, kPale, glow, 8);
    DrawMenuIcon(canvas, button, left + kArtButtonWidth / 2 + shift, 54 + shift, icon);
    // The same blend as the icon's, written from the other end: the icon passes glow of 8 from
    // gold to pale, the caption 8 - glow of 8 from pale to gold.
    DrawText(canvas, left + kArtButtonWidth / 2 + shift, 8 + shift, art.caption, 13,
             MixArtColour(kPale, kGold, 8 - glow, 8), kInk);
}

// Works as DrawMenuIcon does, with the row in kRosterButtons as the button number.
void DrawRosterIcon(GeneratedArtCanvas& canvas, int32_t button, int32_t cx, int32_t cy, ArtColour colour) {
    switch (button) {
    case 0:   // onwards
        canvas.FillPolygon({{cx - 12, cy - 14}, {cx + 14, cy}, {cx - 12, cy + 14}}, colour);
        break;
    case 1:   // a plus
        canvas.FillRect(cx - 3, cy - 14, 7, 29, colour);
        canvas.FillRect(cx - 14, cy - 3, 29, 7, colour);
        break;
    case 2:   // back one: the mirror of on one, so the pair reads as a pair
        canvas.FillPolygon({{cx + 12, cy - 14}, {cx - 14, cy}, {cx + 12, cy + 14}}, colour);
        canvas.FillRect(cx - 17, cy - 14, 3, 29, colour);
        break;
    case 3:   // on one
        canvas.FillPolygon({{cx - 12, cy - 14}, {cx + 14, cy}, {cx - 12, cy + 14}}, colour);
        canvas.FillRect(cx + 14, cy - 14, 3, 29, colour);
        break;
    case 4:   // a scroll
        canvas.FillRect(cx - 12, cy - 12, 24, 24, colour);
        canvas.FillDisc(cx - 12, cy - 12, 4, colour);
        canvas.FillDisc(cx + 12, cy + 12, 4, colour);
        break;
    default:  // leave
        for (int32_t t = -1; t <= 1; ++t) {
            canvas.Line(cx - 12 + t, cy - 12, cx + 12 + t, cy + 12, colour);
            canvas.Line(cx + 12 + t, cy - 12, cx - 12 + t, cy + 12, colour);
        }
        break;
    }
}

// Roster buttons have no pressed look, so nothing is shifted, and the caption keeps its colour
// while plaque and icon glow.
void DrawRosterButtonFrame(GeneratedArtCanvas& canvas, int32_t left, int32_t button, int32_t glow) {
    const RosterButtonArt& art = kRosterButtons[button];
    DrawPlaque(canvas, left, art.hue, glow, false);
    DrawRosterIcon(canvas, button, left + kArtButtonWidth / 2, 54, MixArtColour(kGold, kPale, glow, 8));
    DrawText(canvas, left + kArtButtonWidth / 2, 8, art.caption, 13, kPale, kInk);
}

// ---- The title sheet ---------------------------------------------------------------------------

void DrawSky(GeneratedArtCanvas& canvas, int32_t x, int32_t y, int32_t w, int32_t h, ArtColour hue, uint32_t seed) {
    canvas.VerticalGradient(x, y, w, h, MixArtColour(hue, kBlack, 2, 3), MixArtColour(hue, kPale, 1, 3));
    // A linear congruential generator on 32-bit unsigned wraparound. Star places are offsets from
    // x and y, so two skies of equal size, hue and seed are identical wherever they're drawn; the
    // title clips rely on this.
    uint32_t state = seed * 2654435761u + 7;
    for (int32_t i = 0; i < w * h / 2500; ++i) {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short cycles, so the lowest eight are
        // dropped before the remainder is taken.
        const int32_t sx = x + static_cast<int32_t>((state >> 8) % static_cast<uint32_t>(w));
        state = state * 1664525u + 1013904223u;
        // Stars fall in the upper half only, above the mountains. An 800 x 400 sky draws 800 * 400
        // / 2500 = 128 of them with y offsets from 0 to 199; some may share a pixel.
        const int32_t sy = y + static_cast<int32_t>((state >> 8) % static_cast<uint32_t>(h / 2));
        canvas.Set(sx, sy, {220, 220, 250});
    }
    // The mountain ridge, drawn after the stars and down to the bottom edge. For a height of 400
    // its points lie at 300, 250, 300, 225 and 300.
    canvas.FillPolygon({{x, y + h * 3 / 4},
                        {x + w / 4, y + h * 5 / 8},
                        {x + w / 2, y + h * 3 / 4},
                        {x + w * 3 / 4, y + h * 9 / 16},
                        {x + w, y + h * 3 / 4},
                        {x + w, y + h},
                        {x, y + h}},
                       MixArtColour(hue, kBlack, 3, 4));
}

void DrawTitleSheet(GeneratedArtCanvas& canvas) {
    for (const TitleCell& cell : kTitleCells) {
        // The sky fills the whole cell, so it has to come before the emblem and the text.
        DrawSky(canvas, cell.x, cell.y, 800, 400, kTitleSkyHue, kTitleSkySeed);
        if (cell.heading == nullptr) continue;
        DrawEmblem(canvas, cell.x + 400, cell.y + 150, 150);
        DrawText(canvas, cell.x + 400, cell.y + 240, cell.heading, 48, kGold, kInk);
        DrawText(canvas, cell.x + 400, cell.y + 310, cell.subtitle, 20, kPale, kInk);
    }
}

// ---- Portraits ---------------------------------------------------------------------------------

struct PortraitLook {
    ArtColour ground;
    ArtColour skin;
    ArtColour gear;
};

// Derives a portrait's colours from its number alone, so the same number gives the same face each
// time.
PortraitLook LookOf(int32_t n) {
    static constexpr ArtColour kSkins[] = {{230, 190, 160}, {200, 150, 110}, {170, 200, 170}, {140, 120, 160},
                                           {120, 90, 70},   {210, 210, 200}, {110, 150, 90}};
    static constexpr ArtColour kGear[] = {{150, 150, 165}, {160, 110, 50}, {60, 90, 140}, {120, 40, 40},
                                          {60, 110, 70},   {90, 60, 110}};
    // Multiplying by a large odd number spreads neighbouring numbers apart. For n = 1 the product
    // is 2654435761: shifted by 8 and taken modulo 7 it gives skin 6, shifted by 16 and modulo 6
    // it gives gear 3. For n = 0 both are 0.
    const uint32_t h = static_cast<uint32_t>(n) * 2654435761u;
    // For n of 0 or more the channels reach at most 94, 58 and 93, so the casts lose nothing. The
    // three remainders together repeat after 140 numbers.
    const ArtColour ground{static_cast<uint8_t>(40 + 9 * (n % 7)), static_cast<uint8_t>(30 + 7 * (n % 5)),
                           static_cast<uint8_t>(60 + 11 * (n % 4))};
    return {MixArtColour(ground, kBlack, 1, 3),
            kSkins[(h >> 8) % 7], kGear[(h >> 16) % 6]};
}

// Paints back to front: ground, shoulders, neck, head, face, headgear, and the bevel last over
// anything at the border. Apart from the shoulders' lower edge and the frame, the coordinates are
// fixed pixels and don't scale with kPortraitSize.
void DrawPortraitInto(GeneratedArtCanvas& canvas, int32_t n) {
    const int32_t s = kPortraitSize;
    const PortraitLook look = LookOf(n);
    canvas.VerticalGradient(0, 0, s, s, MixArtColour(look.ground, kPale, 1, 4), look.ground);
    // Shoulders and mail.
    canvas.FillPolygon({{40, s}, {90, 290}, {310, 290}, {360, s}}, look.gear);
    canvas.FillPolygon({{120, 290}, {200, 330}, {280, 290}}, MixArtColour(look.gear, kPale, 1, 3));
    // Neck and head.
    canvas.FillRect(170, 230, 60, 70, MixArtColour(look.skin, kBlack, 1, 5));
    // The radius is 80, 74 or 68. The ring for n % 4 == 1 repeats this expression as its inner
    // radius so that the hood meets the head; change both together.
    canvas.FillDisc(200, 170, 80 - (n % 3) * 6, look.skin);
    // Eyes and mouth.
    canvas.FillDisc(170, 160, 7, kInk);
    canvas.FillDisc(230, 160, 7, kInk);
    canvas.FillRect(175, 205 + (n % 2) * 4, 50, 5, MixArtColour(look.skin, kBlack, 1, 2));
    // Helm, hood or hair, by the number.
    switch (n % 4) {
    case 0:
        canvas.FillPolygon({{115, 150}, {200, 70}, {285, 150}, {285, 120}, {200, 60}, {115, 120}}, look.gear);
        canvas.FillRect(196, 60, 8, 70, kGold);
        break;
    case 1:
        canvas.FillRing(200, 170, 96, 80 - (n % 3) * 6, MixArtColour(look.gear, kBlack, 1, 3));
        break;
    case 2:
        canvas.FillPolygon({{110, 180}, {140, 80}, {260, 80}, {290, 180}, {270, 120}, {130, 120}}, kInk);
        break;
    default:
        canvas.FillPolygon({{150, 100}, {120, 40}, {170, 92}}, kGold);
        canvas.FillPolygon({{250, 100}, {280, 40}, {230, 92}}, kGold);
        break;
    }
    canvas.Bevel(0, 0, s, s, 4, kGold, MixArtColour(look.ground, kBlack, 1, 2));
}

// The weights add up to 100, so the result stays within 0 to 255. Gold {232, 196, 96} becomes
// 19580 / 100 = 195.
ArtColour Grey(ArtColour c) {
    const uint8_t v = static_cast<uint8_t>((c.r * 30 + c.g * 59 + c.b * 11) / 100);
    return {v, v, v};
}

// The large portrait sampled down into a 104 x 120 part.
void PutPortraitPart(GeneratedArtCanvas& panel, const GeneratedArtCanvas& portrait, int32_t left, bool grey) {
    constexpr int32_t kPartWidth = 104;
    for (int32_t y = 0; y < kPanelPictureHeight; ++y) {
        for (int32_t x = 0; x < kPartWidth; ++x) {
            // Takes one source pixel per target pixel from a 320 x 370 window at (40, 20), which
            // leaves out the portrait's bevel. Column 103 reads x 40 + 316 = 356. Both directions
            // shrink by about 3.08, so the face keeps its proportions.
            const ArtColour c = portrait.At(40 + x * 320 / kPartWidth, 20 + y * 370 / kPanelPictureHeight);
            panel.Set(left + x, y, grey ? Grey(c) : c);
        }
    }
}

// A framed panel in a dark hue taken from the image number, with room for text everywhere.
void DrawFrontPanel(GeneratedArtCanvas& canvas, int32_t number) {
    static constexpr ArtColour kHues[] = {{70, 52, 36}, {44, 52, 72}, {52, 66, 50}, {66, 46, 62}};
    // Any number is accepted, and panels whose numbers differ by a multiple of four share a hue.
    const ArtColour hue = kHues[static_cast<size_t>(number) % std::size(kHues)];
    const int32_t w = canvas.Width();
    const int32_t h = canvas.Height();
    // Dithered: a plain gradient this dark falls into a few wide bands on a 16-bit screen.
    canvas.DitheredGradient(0, 0, w, h, hue, MixArtColour(hue, kBlack, 1, 2));
    canvas.Bevel(0, 0, w, h, 3, MixArtColour(hue, kPale, 1, 2), MixArtColour(hue, kBlack, 2, 3));
    canvas.Frame(6, 6, w - 12, h - 12, MixArtColour(kGold, hue, 1, 3));
}

}  // namespace

// Has to agree with the branches of DrawFrontEndArt: a name listed here without a branch there
// would only yield the problem text.
bool IsFrontEndArtGenerator(const std::string& generator) {
    return generator == "menustrip" || generator == "menubutton" || generator == "titlesheet" ||
           generator == "rosterstrip" || generator == "attributebar" || generator == "heroportrait" ||
           generator == "heropanel" || generator == "frontpanel";
}

// Returns true once a picture is drawn, and sets problem only when returning false. Strips are
// drawn here in their resting state; callers get the pressed and hover ones from DrawMenuStrip and
// DrawRosterStrip with true.
bool DrawFrontEndArt(const std::string& generator, int32_t image, GeneratedArtCanvas& canvas, std::string& problem) {
    if (generator == "menustrip" || generator == "menubutton") {
        for (int32_t i = 0; i < static_cast<int32_t>(std::size(kMenuButtons)); ++i) {
            if (generator == "menustrip" && kMenuButtons[i].image == image) {
                DrawMenuStrip(canvas, i, false);
                return true;
            }
            if (generator == "menubutton" && kMenuButtons[i].stillImage == image) {
                DrawMenuButtonFrame(canvas, 0, i, 0, false);
                return true;
            }
        }
    } else if (generator == "rosterstrip") {
        for (int32_t i = 0; i < static_cast<int32_t>(std::size(kRosterButtons)); ++i) {
            if (kRosterButtons[i].image == image) {
                DrawRosterStrip(canvas, i, false);
                return true;
            }
        }
    } else if (generator == "titlesheet" && image == kTitleSheetImage) {
        DrawTitleSheet(canvas);
        return true;
    } else if (generator == "attributebar" && image == kAttributeBarImage) {
        canvas.FillRect(0, 0, canvas.Width(), canvas.Height(), {40, 30, 20});
        // Only the left half gets the bar, one pixel in from top and bottom; the right half keeps
        // the dark ground.
        canvas.VerticalGradient(0, 1, canvas.Width() / 2, canvas.Height() - 2, {250, 210, 110}, {170, 110, 30});
        return true;
    } else if (generator == "frontpanel") {
        DrawFrontPanel(canvas, image);
        return true;
    } else if (generator == "heroportrait" && image == kCardPortraitImage) {
        DrawHeroPortrait(canvas, 0);
        return true;
    } else if (generator == "heropanel" && image == kPanelPortraitImage) {
        DrawHeroPanelPicture(canvas, 0);
        return true;
    }
    // Also reached when a button table was searched without a match, since the loops end without
    // returning.
    problem = "the " + generator + " generator has no picture for image " + std::to_string(image);
    return false;
}

void DrawMenuStrip(GeneratedArtCanvas& canvas, int32_t button, bool pressed) {
    canvas = GeneratedArtCanvas(kArtButtonWidth * kArtStripFrames, kArtButtonHeight);
    for (int32_t f = 0; f < kArtStripFrames; ++f) {
        // Glow climbs from 0 to 8 at frame 8 and falls again. A pressed strip halves it in whole
        // numbers, so it peaks at 4 and frame 1 still has 0.
        DrawMenuButtonFrame(canvas, f * kArtButtonWidth, button, pressed ? Glow(f) / 2 : Glow(f), pressed);
    }
}

void DrawRosterStrip(GeneratedArtCanvas& canvas, int32_t button, bool hover) {
    canvas = GeneratedArtCanvas(kArtButtonWidth * kArtStripFrames, kArtButtonHeight);
    for (int32_t f = 0; f < kArtStripFrames; ++f) {
        // Without hover the glow is 0 in every frame, so the strip stands still although it has
        // the full number of frames.
        DrawRosterButtonFrame(canvas, f * kArtButtonWidth, button, hover ? Glow(f) : 0);
    }
}

void DrawHeroPortrait(GeneratedArtCanvas& canvas, int32_t n) {
    canvas = GeneratedArtCanvas(kPortraitSize, kPortraitSize);
    DrawPortraitInto(canvas, n);
}

// Three parts of 104 pixels side by side: the portrait in colour at 0, the same in grey at 104,
// and the empty place at 208.
void DrawHeroPanelPicture(GeneratedArtCanvas& canvas, int32_t n) {
    GeneratedArtCanvas portrait(kPortraitSize, kPortraitSize);
    DrawPortraitInto(portrait, n);
    canvas = GeneratedArtCanvas(kPanelPictureWidth, kPanelPictureHeight, {20, 20, 24});
    PutPortraitPart(canvas, portrait, 0, false);
    PutPortraitPart(canvas, portrait, 104, true);
    // No hero: a dark silhouette.
    canvas.FillRect(208, 0, 104, kPanelPictureHeight, {30, 30, 36});
    canvas.FillDisc(260, 50, 24, {60, 60, 70});
    canvas.FillPolygon({{220, 120}, {236, 80}, {284, 80}, {300, 120}}, {60, 60, 70});
}

// Returns one canvas per frame, in playing order; a count of 0 or less gives an empty vector.
std::vector<GeneratedArtCanvas> DrawClipFrames(FrontEndClip clip, int32_t width, int32_t height, int32_t frames) {
    std::vector<GeneratedArtCanvas> out;
    for (int32_t f = 0; f < frames; ++f) {
        GeneratedArtCanvas canvas(width, height);
        // 0 to 1000 over the clip, forwards or backwards.
        const int32_t step = frames > 1 ? f * 1000 / (frames - 1) : 1000;
        switch (clip) {
        case FrontEndClip::kTitleIn:
        case FrontEndClip::kTitleOut: {
            const int32_t t = clip == FrontEndClip::kTitleIn ? step : 1000 - step;
            // Cut from the idle title's own sky at the clip's place, so that its mountains and
            // stars meet the title picture's around it.
            GeneratedArtCanvas band(800, 400);
            DrawSky(band, 0, 0, 800, 400, kTitleSkyHue, kTitleSkySeed);
            // Centred on the cut-out, not on the band, so the emblem sits in the middle of the
            // clip. Its size argument grows from 20 to 80 percent of the height: for a height of
            // 100, 20 at t = 0, 50 at 500 and 80 at 1000.
            DrawEmblem(band, kTitleClipX + width / 2, kTitleClipY + height / 2,
                       std::max<int32_t>(8, height * (200 + 600 * t / 1000) / 1000));
            for (int32_t y = 0; y < height; ++y) {
                // The cut stays inside the band as long as the clip is at most 632 wide and 388
                // high.
                for (int32_t x = 0; x < width; ++x) canvas.Set(x, y, band.At(kTitleClipX + x, kTitleClipY + y));
            }
            break;
        }
        default: {
            const bool outward = clip != FrontEndClip::kZoomOut;
            const int32_t t = outward ? step : 1000 - step;
            const ArtColour hue = clip == FrontEndClip::kContinue ? ArtColour{50, 110, 60}
                                  : clip == FrontEndClip::kCreate ? ArtColour{140, 100, 40}
                                                                  : ArtColour{60, 50, 110};
            canvas.VerticalGradient(0, 0, width, height, MixArtColour(hue, kBlack, 2, 3), hue);
            // At t = 1000 the radius is five eighths of the width, 200 for a width of 320, so at
            // mid-height the ring has passed the left and right edges. The minimum of 4 keeps a
            // ring to draw at the start.
            const int32_t radius = std::max<int32_t>(4, width * t / 1600);
            canvas.FillRing(width / 2, height / 2, radius + 12, radius, kGold);
            // Drawn after the ring, so a ring that is still small lies behind the emblem.
            DrawEmblem(canvas, width / 2, height / 2, std::max<int32_t>(8, height / 3));
            break;
        }
        }
        out.push_back(std::move(canvas));
    }
    return out;
}

// Built once on the first call, which C++ makes thread-safe for a local static, and then shared,
// so the reference stays valid while the program runs.
const std::vector<StripEntry>& SecondStripEntries() {
    static const std::vector<StripEntry> entries = [] {
        std::vector<StripEntry> made;
        for (int32_t i = 0; i < static_cast<int32_t>(std::size(kMenuButtons)); ++i) {
            made.push_back({i, false, kMenuButtons[i].pressedEntry});
        }
        for (int32_t i = 0; i < static_cast<int32_t>(std::size(kRosterButtons)); ++i) {
            // Button numbers start at 0 again here, so the flag is what tells roster rows (true)
            // from menu rows (false). The list holds the seven menu rows first, then the six
            // roster rows.
            made.push_back({i, true, kRosterButtons[i].hoverEntry});
        }
        return made;
    }();
    return entries;
}
