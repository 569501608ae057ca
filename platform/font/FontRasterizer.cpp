/*
 * Holds one FreeType library and face pair and turns its glyphs into one coverage byte per pixel.
 * Opening builds the pair in a local object and moves it to mFace only once the size is set, so
 * mFace is either null or ready to render. Rendering and the metrics all read that face; without
 * it they return an empty glyph or zero.
 */
#include "platform/font/FontRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H


struct FontRasterizer::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    // The face belongs to the library and must go first: FT_Done_FreeType also destroys faces
    // still open in it, so the other order would use a freed face.
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

// 26.6 fixed point to whole pixels, rounded.
int32_t Pixels(FT_Pos value) { return static_cast<int32_t>((value + 32) >> 6); }

}  // namespace

FontRasterizer::FontRasterizer() = default;
FontRasterizer::~FontRasterizer() = default;

bool FontRasterizer::Open(const std::string& path, int32_t pixelHeight, int32_t pixelWidth) {
    // The old font goes before the arguments are checked, so a failed call leaves the rasterizer
    // closed, not on its previous font.
    Close();
    if (pixelHeight <= 0 || pixelHeight > 1024 || pixelWidth < 0 || pixelWidth > 1024) {
        mError = "a pixel size of " + std::to_string(pixelWidth) + " x " + std::to_string(pixelHeight) +
                 " is out of range";
        return false;
    }
    auto face = std::make_unique<Face>();
    if (FT_Init_FreeType(&face->library) != 0) {
        mError = "FreeType cannot start";
        return false;
    }
    if (FT_New_Face(face->library, path.c_str(), 0, &face->face) != 0) {
        face->face = nullptr;
        mError = "cannot read the font " + path;
        return false;
    }
    if (!FT_IS_SCALABLE(face->face) ||
        FT_Set_Pixel_Sizes(face->face, static_cast<FT_UInt>(pixelWidth), static_cast<FT_UInt>(pixelHeight)) != 0) {
        mError = "the font " + path + " cannot be scaled to " + std::to_string(pixelHeight) + " pixels";
        return false;
    }
    mFace = std::move(face);
    mError.clear();
    return true;
}

void FontRasterizer::Close() { mFace.reset(); }

bool FontRasterizer::IsOpen() const { return mFace != nullptr; }

GlyphBitmap FontRasterizer::Render(char32_t character, GlyphRendering rendering) const {
    GlyphBitmap out;
    if (!mFace) return out;
    FT_Face face = mFace->face;
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(character));
    // Index 0 is the font's missing-glyph picture; stopping here leaves found false instead of
    // drawing it.
    if (index == 0) return out;
    const bool mono = rendering == GlyphRendering::Monochrome;
    const FT_Int32 flags = FT_LOAD_DEFAULT | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT);
    if (FT_Load_Glyph(face, index, flags) != 0) return out;
    if (FT_Render_Glyph(face->glyph, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_LIGHT) != 0) return out;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.found = true;
    out.width = static_cast<int32_t>(bitmap.width);
    out.height = static_cast<int32_t>(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.advance = Pixels(slot->advance.x);
    // A blank such as a space can have no pixels: coverage is then empty, while found is true and
    // advance still counts.
    out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (int32_t y = 0; y < out.height; ++y) {
        // A negative pitch stores the rows from the bottom.
        const int32_t pitch = bitmap.pitch;
        const unsigned char* row =
            pitch >= 0 ? bitmap.buffer + static_cast<ptrdiff_t>(y) * pitch
                       : bitmap.buffer + static_cast<ptrdiff_t>(out.height - 1 - y) * -pitch;
        uint8_t* target = out.coverage.data() + static_cast<size_t>(y) * out.width;
        for (int32_t x = 0; x < out.width; ++x) {
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                // One-bit rows pack eight pixels a byte, leftmost in the high bit: x = 10 tests
                // byte 1 with mask 0x20.
                target[x] = (row[x >> 3] & (0x80 >> (x & 7))) != 0 ? 255 : 0;
            } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.num_grays > 1) {
                // Stretches the gray levels to 0-255: 256 levels stay as they are, while level 2
                // of 5 becomes 2 * 255 / 4 = 127.
                target[x] = static_cast<uint8_t>(row[x] * 255 / (bitmap.num_grays - 1));
            }
        }
    }
    return out;
}

int32_t FontRasterizer::Ascender() const { return mFace ? Pixels(mFace->face->size->metrics.ascender) : 0; }

// FreeType's descender is negative below the baseline: -200 rounds to (-200 + 32) >> 6 = -3 and is
// returned as 3.
int32_t FontRasterizer::Descender() const { return mFace ? -Pixels(mFace->face->size->metrics.descender) : 0; }

int32_t FontRasterizer::LineStep() const { return mFace ? Pixels(mFace->face->size->metrics.height) : 0; }
