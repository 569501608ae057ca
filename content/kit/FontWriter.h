#pragma once
// The kit's bitmap fonts: data/gfx/fonts.tsv names, for every font number, a TrueType face of
// the system's DejaVu family, its pixel size, width, colours and style. Each font's glyphs are
// rendered with FreeType into the keyed glyph image the table names, packed row by row, and the
// font record gives every CP1252 character its place and metrics in that image.
//
// Styles: "plain" (one-bit glyphs in the colour), "shadow" (smooth glyphs with the edge colour
// one pixel down and right), "outline" (smooth glyphs inside a one-pixel ring of the edge
// colour). Smooth pixels are mixed with the edge colour behind them, so no pixel is half
// transparent: the game draws glyphs with a colour key. In faces of 12 pixels or less a pixel
// half covered already takes the letter colour, so thin strokes stay visible on dark grounds.

#include "content/kit/GeneratedArtCanvas.h"
#include "content/kit/GraphicsDefinitionSource.h"
#include "engine/gfx/GraphicsDevice.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

enum class FontStyle : uint8_t { kPlain, kShadow, kOutline };

struct FontFaceSource {
    int32_t number = 0;
    int32_t image = 0;          // the glyph image
    std::string face;           // a file of the font folder, "DejaVuSans.ttf"
    int32_t size = 0;           // pixels per em
    int32_t widthPercent = 100; // below 100 narrows the glyphs
    ArtColour colour;
    ArtColour edge;             // of the shadow or the outline
    FontStyle style = FontStyle::kPlain;
    std::string label;
};

// Where the faces are looked for: Debian's DejaVu folder.
inline constexpr const char* kSystemFontFolder = "/usr/share/fonts/truetype/dejavu";

class FontRasterizer;

// The kit's heading face (DejaVu Serif Bold) at a pixel size, opened once; null when it cannot be.
// Pictures are drawn on several threads and a face serves one at a time: hold
// KitHeadingFontLock() while asking for the face and using it.
std::recursive_mutex& KitHeadingFontLock();
const FontRasterizer* KitHeadingFont(int32_t size);
// The generator of images.tsv whose pictures the font writer draws.
inline constexpr const char* kGlyphGenerator = "glyphs";

// One message per problem ("fonts.tsv:4: ..."); false when it added any.
[[nodiscard]] bool ParseFontFaces(std::string_view text, const std::string& sourceName,
                                  std::vector<FontFaceSource>& fonts, std::vector<std::string>& errors);

// The characters every font holds: CP1252 codes 33 to 255 that the code page defines, without
// the five accented letters the game composes from their base letters.
bool IsRenderedCharacter(uint8_t code);
// The Unicode character of a CP1252 code; 0 where the code page defines none.
char32_t Cp1252Character(uint8_t code);

// Renders the fonts into the glyph images of sources.images (keyed images of the glyph
// generator, large enough to hold them): sources.fonts gets one font with all its glyph entries
// per face, sources.glyphPictures the picture of every glyph image named.
[[nodiscard]] bool RenderFonts(const std::vector<FontFaceSource>& faces, const std::string& fontFolder,
                               GraphicsSources& sources, std::vector<std::string>& errors);
// Parses the table and renders it.
[[nodiscard]] bool RenderKitFonts(std::string_view table, const std::string& sourceName, const std::string& fontFolder,
                                  GraphicsSources& sources, std::vector<std::string>& errors);

// The 32 bytes of a glyph entry as stored, little-endian.
void EncodeGlyphEntry(const GlyphEntry& glyph, uint8_t* out);

// The file bytes of a glyph image, in the kind its table row names.
[[nodiscard]] bool MakeGlyphPicture(const GraphicsSources& sources, const ImageSource& image,
                                    std::vector<uint8_t>& bytes, std::string& problem);
