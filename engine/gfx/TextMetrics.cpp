/*
 * Measures text, wraps it into lines and pages, and cuts single pages out again. The walks
 * recognise marks through BreakLength and IsPageEnd, and widths come from LineExtent, whose pen
 * moves as the one in GraphicsDevice::DrawText does. Wrap tries a glyph or space on a copy of the
 * current LineExtent and keeps the copy if it fits. The \p marks it writes are the ones Page later
 * skips to find a page. Sums run in 64 bits and are clamped to 32 on return.
 */
#include "engine/gfx/TextMetrics.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Rows below the baseline: a glyph 12 high with top 9 reaches 3 rows under it.
int64_t Depth(const GlyphEntry& glyph) { return static_cast<int64_t>(glyph.height) - glyph.top; }

}  // namespace

// Accented codes borrow the metrics of their plain letter, so the marks add nothing to width or
// height. DrawText adds the marks for this same set of codes, so the two lists have to stay equal.
uint8_t TextMetrics::BaseLetter(uint8_t code) {
    switch (code) {
        case 196: return 'A';
        case 214: return 'O';
        case 220: return 'U';
        case 241: return 'n';
        case 249: return 'u';
        default: return code;
    }
}

const GlyphEntry& TextMetrics::Glyph(const FontRecord& font, uint8_t code) { return font.glyphs[BaseLetter(code)]; }

int32_t TextMetrics::BreakLength(const char* text) {
    // This pair is a backslash and the letter n standing in the text, not a newline character. CR
    // LF is taken as a pair, so it makes one break instead of two.
    if (text[0] == '\\' && text[1] == 'n') return 2;
    if (text[0] == '\r') return text[1] == '\n' ? 2 : 1;
    if (text[0] == '\n') return 1;
    return 0;
}

bool TextMetrics::HasBreak(const char* text) {
    for (const char* p = text; *p; ++p) {
        if (BreakLength(p) != 0 || IsPageEnd(p)) return true;
    }
    return false;
}

// mPen is where the next step starts and mExtent how far the line reaches. Glyphs of width 10,
// advance 8 and bearing 0 with spacing 1 step by 9 and extend by 11: two of them give extents 11,
// then 9 + 11 = 20, and Width takes off the last spacing for 19.
void TextMetrics::LineExtent::Step(int64_t step, int64_t extent) {
    if (mPen + step < mExtent) {
        mExtent += extent;
    } else {
        mExtent = mPen + extent;
    }
    mPen += step;
}

void TextMetrics::LineExtent::AddSpace() {
    const int64_t spacing = mFont->spacing;
    const int64_t space = mFont->spaceWidth;
    // The bracket moves the pen from the previous glyph's advance to its drawn width, the same
    // correction DrawText makes at a space.
    Step(spacing + space + (mPreviousWidth - mPreviousAdvance), spacing + space);
    mPreviousWidth = space;
    mPreviousAdvance = space;
}

void TextMetrics::LineExtent::AddGlyph(uint8_t code) {
    const GlyphEntry& glyph = Glyph(*mFont, code);
    const int64_t spacing = mFont->spacing;
    Step(static_cast<int64_t>(glyph.advance) - glyph.bearing + spacing,
         static_cast<int64_t>(glyph.width) - glyph.bearing + spacing);
    mPreviousWidth = glyph.width;
    mPreviousAdvance = glyph.advance;
}

void TextMetrics::LineExtent::Reset() {
    mPen = 0;
    mExtent = 0;
    mPreviousWidth = 0;
    mPreviousAdvance = 0;
}

int64_t TextMetrics::LineExtent::Width() const { return mExtent - mFont->spacing; }

int32_t TextMetrics::Width(const FontRecord& font, const char* text) {
    LineExtent line(font);
    bool ended = false;
    int64_t widest = 0;
    for (const char* p = text; *p;) {
        if (IsPageEnd(p)) return ClampToInt32(ended ? std::max(widest, line.Extent()) : line.Extent());
        const int32_t breakLength = BreakLength(p);
        if (breakLength != 0) {
            widest = ended ? std::max(widest, line.Extent()) : line.Extent();
            ended = true;
            line.Reset();
            // A lone CR or LF also counts as a glyph of the line it starts.
            if (breakLength == 1) line.AddGlyph(static_cast<uint8_t>(*p));
            p += breakLength;
            continue;
        }
        if (*p == ' ') {
            line.AddSpace();
        } else {
            line.AddGlyph(static_cast<uint8_t>(*p));
        }
        ++p;
    }
    return ClampToInt32((ended ? widest : line.Extent()) - font.spacing);
}

int32_t TextMetrics::Height(const FontRecord& font, const char* text) {
    const int64_t baseline = font.baseline;
    int64_t sum = 0;
    int64_t depth = 0;
    bool anyBreak = false;
    for (const char* p = text; *p;) {
        if (IsPageEnd(p)) return ClampToInt32(baseline + sum + depth);
        const int32_t breakLength = BreakLength(p);
        if (breakLength != 0) {
            sum += baseline + depth;
            depth = 0;
            anyBreak = true;
            p += breakLength;
            continue;
        }
        if (*p != ' ' && !anyBreak) depth = std::max(depth, Depth(Glyph(font, static_cast<uint8_t>(*p))));
        ++p;
    }
    return ClampToInt32(anyBreak ? sum : baseline + depth);
}

// Takes the deepest glyph of all lines up to a page mark, so one letter with a tail widens the
// pitch of the whole text. Baseline 12 and depth 3 give 16 when there is no page mark.
int32_t TextMetrics::LineHeight(const FontRecord& font, const char* text) {
    const int64_t baseline = font.baseline;
    int64_t depth = 0;
    for (const char* p = text; *p;) {
        if (IsPageEnd(p)) return ClampToInt32(baseline + depth);
        const int32_t breakLength = BreakLength(p);
        if (breakLength != 0) {
            p += breakLength;
            continue;
        }
        if (*p != ' ') depth = std::max(depth, Depth(Glyph(font, static_cast<uint8_t>(*p))));
        ++p;
    }
    return ClampToInt32(baseline + depth + 1);
}

int32_t TextMetrics::Wrap(const FontRecord& font, const char* source, char* destination, size_t size,
                          int32_t widthLimit, int32_t pageHeight) {
    if (destination == nullptr || size == 0) return 0;
    if (source == nullptr) source = "";
    const int64_t lineHeight = Height(font, source);
    int32_t pages = source[0] != 0 ? 1 : 0;
    int64_t lines = 1;
    // The result is built in full before it is copied, so the page count covers all of it even
    // when destination is too small.
    std::string out;
    size_t lineStart = 0;
    size_t breakPoint = std::string::npos;
    LineExtent line(font);

    // Starts a new line at position at of out, replacing the space there or inserting before it.
    auto newLine = [&](size_t at, bool replaceSpace) {
        ++lines;
        // Asks whether the line just opened still fits: with line height 15 and page height 40 the
        // third line would need 45, so it starts a new page. A page height of -1 turns this off.
        const bool pageEnd = pageHeight != -1 && pageHeight < lines * lineHeight;
        const char* mark = pageEnd ? "\\p" : "\\n";
        if (replaceSpace) {
            out.replace(at, 1, mark);
        } else {
            out.insert(at, mark);
        }
        if (pageEnd) {
            ++pages;
            lines = 1;
        }
        // Both marks are two characters long, hence at + 2. The measure is cleared as well, so a
        // caller that moves a word to the new line must measure it again.
        lineStart = at + 2;
        breakPoint = std::string::npos;
        line.Reset();
    };
    auto measureFromLineStart = [&] {
        line.Reset();
        for (size_t i = lineStart; i < out.size(); ++i) {
            if (out[i] == ' ') {
                line.AddSpace();
            } else {
                line.AddGlyph(static_cast<uint8_t>(out[i]));
            }
        }
    };
    // A glyph that does not fit starts a new line, except on a line that is still empty.
    auto placeGlyph = [&](uint8_t code) {
        LineExtent trial = line;
        trial.AddGlyph(code);
        // A width equal to the limit already counts as too wide. The check for an empty line lets
        // a glyph wider than the limit stand alone instead of gaining another break.
        if (trial.Width() >= widthLimit && out.size() > lineStart) {
            newLine(out.size(), false);
            trial = line;
            trial.AddGlyph(code);
        }
        out.push_back(static_cast<char>(code));
        line = trial;
    };

    for (const char* p = source; *p;) {
        if (IsPageEnd(p)) {
            out += "\\p";
            ++pages;
            lines = 1;
            lineStart = out.size();
            breakPoint = std::string::npos;
            line.Reset();
            p += 2;
            continue;
        }
        const int32_t breakLength = BreakLength(p);
        if (breakLength != 0) {
            // A break of the source takes a line of the page like an inserted one.
            out.append(p, static_cast<size_t>(breakLength));
            ++lines;
            if (pageHeight != -1 && pageHeight < lines * lineHeight) {
                out.replace(out.size() - static_cast<size_t>(breakLength), static_cast<size_t>(breakLength), "\\p");
                ++pages;
                lines = 1;
            }
            lineStart = out.size();
            breakPoint = std::string::npos;
            line.Reset();
            p += breakLength;
            continue;
        }
        const uint8_t code = static_cast<uint8_t>(*p++);
        if (code == ' ') {
            LineExtent trial = line;
            trial.AddSpace();
            if (trial.Width() < widthLimit) {
                out.push_back(' ');
                breakPoint = out.size() - 1;
                line = trial;
            } else {
                // The space is appended only to be turned into the mark, so the next line does not
                // begin with it.
                out.push_back(' ');
                newLine(out.size() - 1, true);
            }
            continue;
        }
        LineExtent trial = line;
        trial.AddGlyph(code);
        if (trial.Width() < widthLimit || out.size() == lineStart) {
            out.push_back(static_cast<char>(code));
            line = trial;
            continue;
        }
        if (breakPoint != std::string::npos) {
            // The word so far moves to the next line; when even it alone is too wide it is cut.
            newLine(breakPoint, true);
            // With "ab cd" built and e not fitting, the space at 2 becomes \n, lineStart becomes
            // 4, and cd is measured anew before e is placed.
            measureFromLineStart();
            placeGlyph(code);
            continue;
        }
        newLine(out.size(), false);
        out.push_back(static_cast<char>(code));
        line.AddGlyph(code);
    }
    // A closing mark would open a line or page with nothing on it, so one is removed, and a
    // removed \p takes its page off the count.
    if (out.size() >= 2 && out[out.size() - 2] == '\\' && (out.back() == 'n' || out.back() == 'p')) {
        if (out.back() == 'p' && pages > 1) --pages;
        out.resize(out.size() - 2);
    }
    const size_t kept = std::min(out.size(), size - 1);
    std::memcpy(destination, out.data(), kept);
    destination[kept] = 0;
    return pages;
}

// Finds a page by skipping n marks: in "a\pb", n 1 gives b, while n 2 runs out of text and returns
// false with destination empty.
bool TextMetrics::Page(int32_t n, const char* source, char* destination, size_t size) {
    if (destination == nullptr || size == 0) return false;
    destination[0] = 0;
    if (source == nullptr || n < 0) return false;
    const char* start = source;
    for (int32_t page = 0; page < n; ++page) {
        while (*start && !IsPageEnd(start)) ++start;
        if (!*start) return false;
        start += 2;
    }
    const char* end = start;
    while (*end && !IsPageEnd(end)) ++end;
    const size_t kept = std::min(static_cast<size_t>(end - start), size - 1);
    std::memcpy(destination, start, kept);
    destination[kept] = 0;
    return n >= 1;
}
