#pragma once
// The readable sources of "Vel4Gfx.xcg": data/gfx/images.tsv (which image number is which
// picture), cursors.tsv and fonts.tsv. Tab-separated, one header line naming the columns, lines
// starting with '#' ignored.

#include "content/kit/GeneratedArtCanvas.h"
#include "engine/gfx/GraphicsDevice.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class PictureKind { kBlank, kBmp8, kBmp16, kBmp24, kIndexed };

struct ImageSource {
    int32_t number = 0;
    std::string archive;  // as the record names it; empty for a blank surface
    std::string entry;    // empty for a blank surface
    PictureKind kind = PictureKind::kBlank;
    std::string generator;
    int32_t width = 0;
    int32_t height = 0;
    int32_t keepClass = 2;
    bool keyed = false;
    bool evictable = false;
    int32_t placement = 0;
    std::string label;
};

struct CursorSource {
    int32_t number = 0;
    int32_t image = 0;
    std::string shape;
    int32_t width = 0;
    int32_t height = 0;
    int32_t hotX = 0;
    int32_t hotY = 0;
    int32_t frames = 0;
    int32_t durationMs = 0;
    std::string label;
};

struct FontSource {
    int32_t number = 0;
    int32_t image = 0;
    int32_t baseline = 0;
    int32_t space = 0;
    int32_t spacing = 0;
    int32_t advance = 0;
    std::string label;
    // The 256 glyph entries of a font the font writer rendered; empty for a placeholder, whose
    // printable codes all move the pen by advance.
    std::vector<GlyphEntry> glyphs;
};

struct GraphicsSources {
    std::vector<ImageSource> images;  // in ascending number
    std::vector<CursorSource> cursors;
    std::vector<FontSource> fonts;
    // The pictures of the glyph images, by image number, as the font writer drew them.
    std::vector<std::pair<int32_t, GeneratedArtCanvas>> glyphPictures;
};

// Names of the definition file's fields hold 39 characters and a terminating zero.
inline constexpr size_t kMaxRecordName = 39;
inline constexpr int32_t kMaxCursorSourceFrames = 16;

// Each parser adds one message per problem ("images.tsv:12: ...") and is false when it added any.
[[nodiscard]] bool ParseImageSources(std::string_view text, const std::string& sourceName,
                                     std::vector<ImageSource>& images, std::vector<std::string>& errors);
[[nodiscard]] bool ParseCursorSources(std::string_view text, const std::string& sourceName,
                                      std::vector<CursorSource>& cursors, std::vector<std::string>& errors);
[[nodiscard]] bool ParseFontSources(std::string_view text, const std::string& sourceName,
                                    std::vector<FontSource>& fonts, std::vector<std::string>& errors);

// Checks what joins the tables: cursors and fonts name images that exist, cursor frames lie
// inside their image, and every cursor's frames come from a cursor sheet.
[[nodiscard]] bool CheckGraphicsSources(const GraphicsSources& sources, std::vector<std::string>& errors);

// Where frame k of the cursor at index i of the table lies in its image: shapes stacked from the
// top in table order, frames side by side.
void CursorFrameOrigin(const std::vector<CursorSource>& cursors, size_t index, int32_t frame, int32_t& x, int32_t& y);

// The image of that number, or null.
const ImageSource* FindImageSource(const std::vector<ImageSource>& images, int32_t number);
