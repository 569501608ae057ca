#pragma once
// Measuring and breaking text with the metrics of one font record: widths, heights and line
// steps, wrapping into lines and pages, and cutting out a page. Texts are zero-terminated CP1252
// strings; backslash and "n", CR LF, a lone CR or a lone LF break a line, backslash and "p" end a
// page. Glyph metrics come from the graphics definition file, so every sum is kept in 64 bits and
// the results are brought back into 32.

#include "engine/gfx/GraphicsDevice.h"

#include <cstddef>
#include <cstdint>

class TextMetrics {
public:
    // Ä, Ö, Ü, ñ and ù are drawn and measured as A, O, U, n and u with an accent added.
    static uint8_t BaseLetter(uint8_t code);
    static const GlyphEntry& Glyph(const FontRecord& font, uint8_t code);

    // Length of the line break starting at text: 2 for backslash-n and CR LF, 1 for a lone CR
    // or LF, 0 for none.
    static int32_t BreakLength(const char* text);
    static bool IsPageEnd(const char* text) { return text[0] == '\\' && text[1] == 'p'; }
    // True when the text holds any line break or page end.
    static bool HasBreak(const char* text);

    // The width of the widest line; the line after the last break is not measured, and the last
    // letter's spacing is not counted. An empty text measures minus the spacing.
    static int32_t Width(const FontRecord& font, const char* text);
    static int32_t Height(const FontRecord& font, const char* text);
    static int32_t LineHeight(const FontRecord& font, const char* text);

    // Copies source into destination (size bytes, at least 1), turning spaces into line breaks
    // so that no line reaches widthLimit, and line breaks into page ends where a page of
    // pageHeight pixels (-1: no pages) is full. A word wider than the limit is cut. The result
    // is cut to fit the destination. Returns the number of pages.
    static int32_t Wrap(const FontRecord& font, const char* source, char* destination, size_t size,
                        int32_t widthLimit, int32_t pageHeight);
    // Copies page n of source (pages end at backslash-p), without its page ends, into
    // destination (size bytes). Page 0 is always copied and answers false; a later page answers
    // true when it exists, else false with an empty destination.
    static bool Page(int32_t n, const char* source, char* destination, size_t size);

    // The running width of one line by the width rule, kept glyph by glyph.
    class LineExtent {
    public:
        explicit LineExtent(const FontRecord& font) : mFont(&font) {}
        void AddSpace();
        void AddGlyph(uint8_t code);
        void Reset();
        // The extent so far, W; the line's measured width is W minus the spacing.
        int64_t Extent() const { return mExtent; }
        int64_t Width() const;

    private:
        void Step(int64_t step, int64_t extent);

        const FontRecord* mFont;
        int64_t mPen = 0;
        int64_t mExtent = 0;
        int64_t mPreviousWidth = 0;
        int64_t mPreviousAdvance = 0;
    };
};
