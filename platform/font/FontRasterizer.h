#pragma once
// Renders the glyphs of a TrueType font file at a fixed pixel size, for the content kit's
// bitmap fonts. The settings never vary (light auto-hinting for smooth coverage, the font's own
// hinting for one-bit pictures), so the same file gives the same pixels on every run.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class GlyphRendering : uint8_t {
    Smooth,       // coverage 0-255
    Monochrome,   // coverage 0 or 255, hinted for one-bit pictures
};

struct GlyphBitmap {
    bool found = false;       // the font has a glyph for the character
    int32_t width = 0;
    int32_t height = 0;
    int32_t left = 0;         // from the pen to the picture's left column
    int32_t top = 0;          // from the baseline up to the picture's top row
    int32_t advance = 0;      // whole pixels the pen moves
    std::vector<uint8_t> coverage;   // width x height, rows from the top

    uint8_t At(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x < width && y < height ? coverage[static_cast<size_t>(y) * width + x] : 0;
    }
};

class FontRasterizer {
public:
    FontRasterizer();
    ~FontRasterizer();
    FontRasterizer(const FontRasterizer&) = delete;
    FontRasterizer& operator=(const FontRasterizer&) = delete;

    // Opens a font file at pixelHeight pixels per em; pixelWidth 0 keeps the font's proportions,
    // a smaller one narrows every glyph. False, with Error(), when the file is not a font.
    [[nodiscard]] bool Open(const std::string& path, int32_t pixelHeight, int32_t pixelWidth = 0);
    void Close();
    bool IsOpen() const;
    const std::string& Error() const { return mError; }

    // The glyph of a Unicode character; found is false when the font lacks it or it cannot be
    // rendered.
    GlyphBitmap Render(char32_t character, GlyphRendering rendering = GlyphRendering::Smooth) const;

    // Whole pixels above and below the baseline of the font at this size, and its line step.
    int32_t Ascender() const;
    int32_t Descender() const;
    int32_t LineStep() const;

private:
    struct Face;
    std::unique_ptr<Face> mFace;
    std::string mError;
};
