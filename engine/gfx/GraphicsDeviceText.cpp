/*
 * Draws text glyph by glyph out of a font's picture, and single animation frames. The short text
 * calls lead to DrawText, which looks up the font, fixes where lines start, then walks the bytes
 * with a pen and blits through DrawGlyphPicture. Its pen steps mirror those of
 * TextMetrics::LineExtent, so spacing, space and bearing rules have to change in both or measured
 * widths stop matching the drawn text. DrawAnimation stands apart and picks its frame by number or
 * by clock.
 */
#include "engine/gfx/GraphicsDevice.h"

#include "engine/gfx/TextArcTables.h"
#include "engine/gfx/TextMetrics.h"
#include "engine/core/GameText.h"
#include "platform/win/PlatformClock.h"

#include <algorithm>
#include <cstring>

namespace {

int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The vertical offset of a letter by the text effect.
int32_t EffectOffset(int32_t effect, int32_t length, int32_t position) {
    switch (effect) {
        case 1:
        case 2: return -TextArcOffset(length, position);
        case -1: return TextArcOffset(length, position);
        case -2: return TextArcOffsetDoubled(length, position);
        default: return 0;
    }
}

// What the game text's word fitting measures with once the fonts are there.
int MeasureWithGraphics(int font, const char* text) {
    // The font check runs at each call, so the installed measure switches over by itself once
    // fonts exist; until then "abc" counts as 24 pixels.
    if (gGraphics && gGraphics->GetFontCount() > 0) return gGraphics->GetTextWidth(font, text);
    return static_cast<int>(std::strlen(text)) * 8;
}

}  // namespace

void GraphicsDevice::InstallTextWidthMeasure() { SetTextWidthMeasure(MeasureWithGraphics); }

const FontRecord* GraphicsDevice::FontForText(int32_t font) {
    // Font 0 is the loader's empty record; numbers start at 1.
    if (font < 1 || font > mFontCount || !mFonts) {
        SetError(kGfxErrorNoSuchFont, font);
        return nullptr;
    }
    // The number is the index itself, so the array must hold mFontCount + 1 records.
    return &mFonts[font];
}

bool GraphicsDevice::DrawGlyphPicture(const FontRecord& font, const GlyphEntry& glyph, int32_t image, int64_t x,
                                      int64_t y) {
    // An empty picture draws nothing; skipping it spares the blit its image checks.
    if (glyph.width <= 0 || glyph.height <= 0) return true;
    // Positions arrive as 64-bit sums and are pinned to the 32-bit range here, so a far-off pen
    // cannot wrap round into view.
    if (BlitImageKeyed(font.image, glyph.sourceX, glyph.sourceY, glyph.width, glyph.height, image, ClampToInt32(x),
                       ClampToInt32(y))) {
        return true;
    }
    SetError(kGfxErrorBadPicture, font.image);
    return false;
}

bool GraphicsDevice::DrawText(int32_t font, int32_t image, int32_t x, int32_t y, const char* text, int32_t alignment,
                              int32_t effect) {
    if (!text) return false;
    const FontRecord* record = FontForText(font);
    if (!record) return false;
    const int32_t length = static_cast<int32_t>(std::min<size_t>(std::strlen(text), INT32_MAX));
    // Length counts the bytes of the whole text, spaces and marks included; a text of 33 is past
    // the arc tables and is drawn flat.
    bool arc = effect != 0 && length <= kTextArcMaxLength;
    int64_t lineStart = x;
    if (alignment != kAlignLeft) {
        // One width cannot place several lines, so aligned text with a break or page end starts
        // its lines at x, without the arc.
        if (TextMetrics::HasBreak(text)) {
            arc = false;
        } else {
            const int32_t width = TextMetrics::Width(*record, text);
            // With x 100 and width 31, right alignment starts at 69 and centring at 85, as 31 / 2
            // drops the half.
            lineStart =
                alignment == kAlignRight ? static_cast<int64_t>(x) - width : static_cast<int64_t>(x) - width / 2;
        }
    }
    const int64_t spacing = record->spacing;
    const int64_t spaceWidth = record->spaceWidth;
    int64_t pen = lineStart;
    int64_t lineTop = y;
    int64_t previousWidth = 0;
    int64_t previousAdvance = 0;
    int32_t position = 0;
    bool lineHeightKnown = false;
    int32_t lineHeight = 0;
    for (const char* p = text; *p;) {
        if (TextMetrics::IsPageEnd(p)) break;
        const int32_t breakLength = TextMetrics::BreakLength(p);
        if (breakLength != 0) {
            if (!lineHeightKnown) {
                // LineHeight scans the text, so it is measured at the first break and reused; text
                // without breaks skips the cost.
                lineHeight = TextMetrics::LineHeight(*record, text);
                lineHeightKnown = true;
            }
            lineTop += lineHeight;
            pen = lineStart;
            previousWidth = 0;
            previousAdvance = 0;
            p += breakLength;
            continue;
        }
        const uint8_t code = static_cast<uint8_t>(*p++);
        const int64_t offset = arc ? EffectOffset(effect, length, position) : 0;
        ++position;
        if (code == ' ') {
            // A space follows the previous glyph's drawn width, not its advance. After a glyph of
            // width 10 and advance 8 from pen 0, with spacing 1 and space width 4, the pen moves
            // from 9 to 9 + 1 + 4 + 2 = 16.
            pen += spacing + spaceWidth + (previousWidth - previousAdvance);
            previousWidth = spaceWidth;
            previousAdvance = spaceWidth;
            continue;
        }
        const GlyphEntry& glyph = TextMetrics::Glyph(*record, code);
        // The bearing stays taken off the pen, so the net step is spacing + advance - bearing, as
        // LineExtent::AddGlyph counts it.
        pen -= glyph.bearing;
        const int64_t top = lineTop + offset;
        const int64_t middle = pen + (glyph.advance >> 1);
        bool drawn = true;
        // Glyph returned the plain letter for these codes, so their marks are built from other
        // glyphs around the letter's middle. The two dots have their lowest row on the top row of
        // the line: height 3 and top 20 give y 18.
        if (code == 196 || code == 214 || code == 220) {
            const GlyphEntry& dot = record->glyphs[static_cast<uint8_t>('.')];
            const int64_t dotY = top - dot.height + 1;
            drawn = DrawGlyphPicture(*record, dot, image, middle - dot.advance, dotY) &&
                    DrawGlyphPicture(*record, dot, image, middle, dotY);
        } else if (code == 241 || code == 249) {
            const GlyphEntry& accent =
                record->glyphs[code == 241 ? static_cast<uint8_t>('~') : static_cast<uint8_t>('`')];
            drawn = DrawGlyphPicture(*record, accent, image, middle - (accent.advance >> 1), top - 1);
        }
        // Subtracting glyph.top puts letters of different heights on one baseline. A failed blit
        // ends the call with the earlier glyphs already drawn.
        if (!drawn || !DrawGlyphPicture(*record, glyph, image, pen, top + record->baseline - glyph.top)) return false;
        pen += spacing + glyph.advance;
        previousWidth = glyph.width;
        previousAdvance = glyph.advance;
    }
    return true;
}

bool GraphicsDevice::DrawScreenText(int32_t font, int32_t x, int32_t y, const char* text) {
    return DrawText(font, 0, x, y, text, kAlignLeft, 0);
}

bool GraphicsDevice::DrawScreenTextRight(int32_t font, int32_t x, int32_t y, const char* text) {
    return DrawText(font, 0, x, y, text, kAlignRight, 0);
}

bool GraphicsDevice::DrawScreenTextCentred(int32_t font, int32_t x, int32_t y, const char* text) {
    return DrawText(font, 0, x, y, text, kAlignCentre, 0);
}

bool GraphicsDevice::DrawTextLeft(int32_t font, int32_t image, int32_t x, int32_t y, const char* text) {
    return DrawText(font, image, x, y, text, kAlignLeft, 0);
}

bool GraphicsDevice::DrawTextCentred(int32_t font, int32_t image, int32_t x, int32_t y, const char* text) {
    return DrawText(font, image, x, y, text, kAlignCentre, 0);
}

int32_t GraphicsDevice::GetTextWidth(int32_t font, const char* text) {
    const FontRecord* record = FontForText(font);
    if (!record) return -1;
    return TextMetrics::Width(*record, text ? text : "");
}

int32_t GraphicsDevice::GetTextHeight(int32_t font, const char* text) {
    const FontRecord* record = FontForText(font);
    if (!record) return -1;
    return TextMetrics::Height(*record, text ? text : "");
}

int32_t GraphicsDevice::GetLineHeight(int32_t font, const char* text) {
    const FontRecord* record = FontForText(font);
    if (!record) return -1;
    return TextMetrics::LineHeight(*record, text ? text : "");
}

int32_t GraphicsDevice::WrapText(int32_t font, const char* source, char* destination, size_t destinationSize,
                                 int32_t widthLimit, int32_t pageHeight) {
    const FontRecord* record = FontForText(font);
    if (!record) return -1;
    return TextMetrics::Wrap(*record, source, destination, destinationSize, widthLimit, pageHeight);
}

bool GraphicsDevice::GetTextPage(int32_t page, const char* source, char* destination, size_t destinationSize) {
    return TextMetrics::Page(page, source, destination, destinationSize);
}

bool GraphicsDevice::DrawAnimation(int32_t animation, int32_t image, int32_t x, int32_t y, int32_t phase,
                                   int32_t frame, int32_t time) {
    if (!IsAnimationNumber(animation)) return false;
    const AnimationRecord& record = mAnimations[animation];
    const AnimationTiming& timing = mAnimationTimings[animation];
    // A record without frames shows its first one and never moves.
    const int32_t count = std::clamp(record.frameCount, 0, kMaxAnimationFrames);
    int32_t shown = 0;
    if (frame >= 0) {
        shown = count > 0 ? frame % count : 0;
    } else if (count >= 2) {
        // Phase p shifts the cycle by the end time of frame p - 1, so copies with different phases
        // need not move in step; below 1 there is no shift.
        const int64_t offset = phase >= 1 ? timing.frameEnd[(phase - 1) % count] : 0;
        // A time of -1 asks for the platform clock; other values are read as unsigned, so a count
        // past INT32_MAX does not turn negative.
        const int64_t now =
            time == -1 ? static_cast<int64_t>(PlatformTimeMs()) : static_cast<int64_t>(static_cast<uint32_t>(time));
        const int64_t total = timing.total;
        // The second remainder keeps the moment in 0 to total - 1 even for a negative sum. With
        // frame ends 100, 200, 300 and total 300, time 950 and phase 1 give 1050 % 300 = 150,
        // which shows frame 1.
        const int64_t moment = total > 0 ? ((now + offset) % total + total) % total : 0;
        for (int32_t k = 0; k < count; ++k) {
            // An end time still belongs to its own frame; if no end reaches the moment, frame 0
            // stays.
            if (timing.frameEnd[k] >= moment) {
                shown = k;
                break;
            }
        }
    }
    const XcgFrame& source = record.frames[shown];
    if (record.keyed) {
        return BlitImageKeyed(record.image, source.sourceX, source.sourceY, record.frameWidth, record.frameHeight,
                              image, x, y);
    }
    return BlitImage(record.image, source.sourceX, source.sourceY, record.frameWidth, record.frameHeight, image, x, y);
}
