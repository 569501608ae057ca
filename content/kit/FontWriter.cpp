/*
 * Turns a tab-separated table of fonts into glyph atlases and per-font records, and encodes both
 * for storage. Table lines become checked FontFaceSource values. Each face is then rasterized
 * character by character, coloured and edged into a small picture, and packed into the atlas of
 * the image it names, while the position and metrics go into a 256-entry record. Both results live
 * in GraphicsSources, so rendering has to come before the atlas pictures are encoded. Problems are
 * gathered as messages and the run goes on where it can, so one pass reports many of them. A
 * separate cache hands out a heading font by size, under its own lock.
 */
#include "content/kit/FontWriter.h"

#include "content/kit/BmpWriter.h"
#include "content/kit/SourceLines.h"
#include "platform/font/FontRasterizer.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>

namespace {

// Unicode characters of CP1252 codes 0x80-0x9F; 0 where the code page defines none.
constexpr char32_t kHighCharacters[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// ParseFontFaces reads fields by position, so a change of order here needs the same change in its
// field indices.
constexpr const char* kColumns[] = {"number", "image", "face", "size", "width", "colour", "edge", "style", "label"};
constexpr size_t kColumnCount = sizeof(kColumns) / sizeof(kColumns[0]);
// The label goes into a record's unread first bytes, zero-terminated.
constexpr size_t kLabelField = 36;
// Pixels left free between packed glyphs, so that no blit ever picks up a neighbour.
constexpr int32_t kAtlasGap = 1;

// The whole text has to be the number: "12px" and " 12" fail because from_chars must stop exactly
// at the end. A number outside low to high returns false but has already been stored in value.
bool ParseNumber(std::string_view text, int32_t low, int32_t high, int32_t& value) {
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    return status == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

// The length test comes first because from_chars would also accept fewer digits. "FF8000" parses
// to 0xFF8000 and splits into red 255, green 128 and blue 0. On failure colour keeps its old
// value.
bool ParseColour(std::string_view text, ArtColour& colour) {
    if (text.size() != 6) return false;
    uint32_t value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (status != std::errc() || end != text.data() + text.size()) return false;
    colour =
        ArtColour{static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    return true;
}

// Matches the exact lower-case word and leaves style untouched when the word is unknown.
bool ParseStyle(std::string_view text, FontStyle& style) {
    static const std::map<std::string_view, FontStyle> kStyles = {
        {"plain", FontStyle::kPlain}, {"shadow", FontStyle::kShadow}, {"outline", FontStyle::kOutline}};
    const auto found = kStyles.find(text);
    if (found == kStyles.end()) return false;
    style = found->second;
    return true;
}

// A face name must stay a plain file name of the font folder.
bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name != "." && name != "..";
}

// A glyph as it goes into the atlas: its picture and the record's metrics.
struct GlyphPicture {
    uint8_t code = 0;
    int32_t width = 0;
    int32_t height = 0;
    // Height of the picture's first row above the baseline, margin row included.
    int32_t top = 0;
    int32_t advance = 0;
    // How far the picture's left edge lies to the left of the pen; negative when it starts to the
    // right of it.
    int32_t bearing = 0;
    std::vector<ArtColour> pixels;   // width x height; kArtKey where transparent
};

// Coverage 0 gives back and 255 gives front. The difference is taken signed because front may be
// the darker one: from 200 to 100 at coverage 128 it is -100 * 128 / 255 = -50, giving 150.
ArtColour Mix(ArtColour back, ArtColour front, int32_t coverage) {
    auto channel = [coverage](uint8_t b, uint8_t f) {
        return static_cast<uint8_t>(b + (static_cast<int32_t>(f) - b) * coverage / 255);
    };
    return ArtColour{channel(back.r, front.r), channel(back.g, front.g), channel(back.b, front.b)};
}

// A drawn pixel may not come out as the colour key in either screen layout.
ArtColour AvoidKey(ArtColour colour) {
    // Red and blue with their top five bits full and green with its top five bits empty would
    // shrink to the key in a 16-bit layout. Green 8 sets the lowest of those five bits, the
    // smallest change that survives.
    if (colour.r >= 248 && colour.g < 8 && colour.b >= 248) colour.g = 8;
    return colour;
}

// Coverage at or above this counts as ink for the one-bit parts of a picture. Small faces take
// ink from half that: their thin strokes fall between pixels, and left to the edge colour they
// vanish on dark panels.
constexpr uint8_t kInk = 128;
constexpr uint8_t kSmallInk = 64;
// Largest pixel size that counts as small, itself included.
constexpr int32_t kSmallSize = 12;
// Coverage at or above this throws an outline or shadow.
constexpr uint8_t kEdgeInk = 80;

// Builds the coloured picture of one glyph and shifts its metrics from the bare glyph to the
// picture with its margin. Pixels that get neither ink nor edge keep kArtKey.
GlyphPicture Compose(const FontFaceSource& font, const GlyphBitmap& glyph, uint8_t code) {
    GlyphPicture picture;
    picture.code = code;
    // The picture's margin around the rendered glyph: left, top, right, bottom.
    int32_t padLeft = 0;
    int32_t padTop = 0;
    int32_t padRight = 0;
    int32_t padBottom = 0;
    // An outline reaches one pixel out on all four sides, while a shadow falls only to the right
    // and down. Without the margin the edge would be cut off at the glyph's box.
    if (font.style == FontStyle::kOutline) padLeft = padTop = padRight = padBottom = 1;
    if (font.style == FontStyle::kShadow) padRight = padBottom = 1;
    // A glyph without pixels gets no margin either, so it stays 0 x 0 and takes no room in the
    // atlas; its advance is still worked out below.
    if (glyph.width > 0 && glyph.height > 0) {
        picture.width = glyph.width + padLeft + padRight;
        picture.height = glyph.height + padTop + padBottom;
    }
    picture.top = glyph.top + padTop;
    // With an outline, a glyph 2 right of the pen gives a picture 1 right of it, so bearing is -1
    // and an advance of 9 becomes 8.
    const int32_t pictureLeft = glyph.left - padLeft;
    picture.bearing = -pictureLeft;
    // The pen moves by the font's advance: the record's advance counts from the picture's left.
    picture.advance = glyph.advance + picture.bearing;
    picture.pixels.assign(static_cast<size_t>(picture.width) * picture.height, kArtKey);
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            // In the margins gx and gy fall outside the glyph, down to -1, and the edge tests
            // reach one further. The loop relies on At reporting no coverage there.
            const int32_t gx = x - padLeft;
            const int32_t gy = y - padTop;
            const uint8_t coverage = glyph.At(gx, gy);
            bool edge = false;
            if (font.style == FontStyle::kOutline) {
                for (int32_t dy = -1; dy <= 1 && !edge; ++dy) {
                    // The 3 x 3 search includes the pixel itself, so inked pixels count as edge
                    // too and get their colour from the blend below.
                    for (int32_t dx = -1; dx <= 1 && !edge; ++dx) edge = glyph.At(gx + dx, gy + dy) >= kEdgeInk;
                }
            } else if (font.style == FontStyle::kShadow) {
                // A pixel is in shadow when its upper left neighbour has ink, which moves the
                // shadow one pixel right and down.
                edge = glyph.At(gx - 1, gy - 1) >= kEdgeInk;
            }
            ArtColour& out = picture.pixels[static_cast<size_t>(y) * picture.width + x];
            if (edge) {
                // The edge colour lies behind the ink here, so partial coverage can blend
                // smoothly: coverage 0 shows pure edge, 255 pure font colour.
                out = AvoidKey(Mix(font.edge, font.colour, coverage));
            } else if (coverage >= kInk) {
                // Nothing but the key lies behind this pixel, and blending with it would leave a
                // tinted fringe, so the pixel is either full ink or transparent. Outlined glyphs
                // don't get here, as such coverage already makes them edge.
                out = AvoidKey(font.colour);
            }
            // Comes last so that it overrides the blend: at size 12 a coverage of 70 gives the
            // full font colour, at size 13 an edge pixel would keep the 70/255 mix.
            if (font.style != FontStyle::kPlain && font.size <= kSmallSize && coverage >= kSmallInk) {
                out = AvoidKey(font.colour);
            }
        }
    }
    return picture;
}

// Packs pictures left to right in rows of the atlas; false when they do not fit.
class AtlasPacker {
public:
    AtlasPacker(int32_t width, int32_t height) : mWidth(width), mHeight(height) {}

    // Gives the next free spot in x and y. An empty picture succeeds at 0, 0 without using space.
    // On failure x and y are not written.
    bool Place(int32_t width, int32_t height, int32_t& x, int32_t& y) {
        if (width <= 0 || height <= 0) {
            x = 0;
            y = 0;
            return true;
        }
        // In an atlas 20 wide, pictures 8 wide go to x 0 and 9; the third would end at 26, so it
        // opens a new row below the tallest picture of this one plus the gap.
        if (mX + width > mWidth) {
            mY += mRowHeight + kAtlasGap;
            mX = 0;
            mRowHeight = 0;
        }
        // Tested after the row change, since only then is the final mY known. A picture wider than
        // the atlas fits no row at all.
        if (width > mWidth || mY + height > mHeight) return false;
        x = mX;
        y = mY;
        mX += width + kAtlasGap;
        mRowHeight = std::max(mRowHeight, height);
        return true;
    }

    int32_t UsedHeight() const { return mY + mRowHeight; }

private:
    int32_t mWidth;
    int32_t mHeight;
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mRowHeight = 0;
};

// Writes the low byte first whatever the host's byte order. Going through uint32_t keeps the two's
// complement bits, so -1 becomes four 0xFF bytes.
void Put32(uint8_t* out, size_t at, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(bits >> (8 * i));
}

}  // namespace

// Outside 0x80-0x9F the code page agrees with Unicode, so the code is the character. A result of 0
// means the code has no character.
char32_t Cp1252Character(uint8_t code) {
    if (code >= 0x80 && code <= 0x9F) return kHighCharacters[code - 0x80];
    return code;
}

// Codes refused here keep an empty entry in the font's record. The space, 32, is among them
// because RenderFonts takes only its advance.
bool IsRenderedCharacter(uint8_t code) {
    if (code < 33 || code == 127) return false;
    switch (code) {
        case 196:
        case 214:
        case 220:
        case 241:
        case 249:
            return false;
        default:
            return Cp1252Character(code) != 0;
    }
}

// Appends the good lines to fonts and reports all the bad ones. The result looks only at errors
// added by this call, so errors may arrive filled, but fonts should arrive empty because numbering
// is checked against its size.
bool ParseFontFaces(std::string_view text, const std::string& sourceName, std::vector<FontFaceSource>& fonts,
                    std::vector<std::string>& errors) {
    const size_t errorsBefore = errors.size();
    bool headerSeen = false;
    SourceLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        const size_t lineNumber = lines.Number();
        if (line.empty() || line.front() == '#') continue;
        const std::vector<std::string_view> fields = SplitTabs(line);
        const std::string where = sourceName + ":" + std::to_string(lineNumber) + ": ";
        if (!headerSeen) {
            headerSeen = true;
            bool same = fields.size() == kColumnCount;
            for (size_t i = 0; same && i < kColumnCount; ++i) same = fields[i] == kColumns[i];
            if (!same) {
                // Reading stops here, because with other columns each following line would be
                // misread and flood the list with errors.
                errors.push_back(where + "the header must name the columns number image face size width colour edge "
                                         "style label");
                return false;
            }
            continue;
        }
        if (fields.size() != kColumnCount) {
            errors.push_back(where + "expected " + std::to_string(kColumnCount) + " tab-separated fields, found " +
                             std::to_string(fields.size()));
            continue;
        }
        FontFaceSource font;
        // Marks where this line's errors begin. The checks below don't stop at the first failure,
        // so a line can report several, and it is kept only if the count is still the same.
        const size_t errorsOfLine = errors.size();
        auto fail = [&](const std::string& message) { errors.push_back(where + message); };
        if (!ParseNumber(fields[0], 1, 9999, font.number)) fail("number must be a number from 1 to 9999");
        if (!ParseNumber(fields[1], 1, 9999, font.image)) fail("image must be a number from 1 to 9999");
        font.face = std::string(fields[2]);
        if (!IsPlainFileName(font.face)) fail("face must be the file name of a font");
        if (!ParseNumber(fields[3], 6, 96, font.size)) fail("size must be a number of pixels from 6 to 96");
        if (!ParseNumber(fields[4], 50, 150, font.widthPercent)) fail("width must be a percentage from 50 to 150");
        if (!ParseColour(fields[5], font.colour)) fail("colour must be six hexadecimal digits RRGGBB");
        if (!ParseStyle(fields[7], font.style)) fail("style must be plain, shadow or outline");
        // The style is parsed before the edge column because it decides whether that column holds
        // "-" or a colour.
        if (font.style == FontStyle::kPlain) {
            if (fields[6] != "-") fail("a plain font has \"-\" as its edge colour");
        } else if (!ParseColour(fields[6], font.edge)) {
            fail("edge must be six hexadecimal digits RRGGBB");
        }
        font.label = std::string(fields[8]);
        // The label needs one byte for its ending zero, so 35 bytes pass and 36 fail.
        if (font.label.size() >= kLabelField)
            fail("label is longer than " + std::to_string(kLabelField - 1) + " characters");
        // Keeps font n at index n - 1 of the list.
        if (errors.size() == errorsOfLine && font.number != static_cast<int32_t>(fonts.size()) + 1) {
            fail("fonts are numbered from 1 in table order; expected " + std::to_string(fonts.size() + 1));
        }
        if (errors.size() == errorsOfLine) fonts.push_back(std::move(font));
    }
    if (!headerSeen) errors.push_back(sourceName + ": no header line");
    // Reported only when nothing else was, since rejected lines already explain an empty list.
    if (fonts.empty() && errors.size() == errorsBefore) errors.push_back(sourceName + ": no fonts");
    return errors.size() == errorsBefore;
}

// Replaces the fonts and atlases in sources. A font that fails is skipped and the rest are still
// drawn, so after false sources holds a partial result.
bool RenderFonts(const std::vector<FontFaceSource>& faces, const std::string& fontFolder, GraphicsSources& sources,
                 std::vector<std::string>& errors) {
    const size_t errorsBefore = errors.size();
    sources.fonts.clear();
    sources.glyphPictures.clear();
    std::vector<AtlasPacker> packers;
    for (const FontFaceSource& font : faces) {
        const std::string what = "font " + std::to_string(font.number) + ": ";
        const ImageSource* image = FindImageSource(sources.images, font.image);
        // The image must be keyed because the atlas marks transparent pixels with the key colour.
        if (image == nullptr || !image->keyed || image->generator != kGlyphGenerator) {
            errors.push_back(what + "image " + std::to_string(font.image) +
                             " is not a keyed image of the glyph generator in images.tsv");
            continue;
        }
        // Fonts naming the same image share one atlas and continue packing where the last one
        // stopped. packers runs parallel to glyphPictures, so the two must always grow together.
        size_t atlasIndex = 0;
        while (atlasIndex < sources.glyphPictures.size() && sources.glyphPictures[atlasIndex].first != font.image) {
            ++atlasIndex;
        }
        if (atlasIndex == sources.glyphPictures.size()) {
            sources.glyphPictures.emplace_back(font.image, GeneratedArtCanvas(image->width, image->height, kArtKey));
            packers.emplace_back(image->width, image->height);
        }
        // Taken only after the vectors have grown, because growth may move their elements. The
        // references last for this round of the loop only.
        GeneratedArtCanvas& atlas = sources.glyphPictures[atlasIndex].second;
        AtlasPacker& packer = packers[atlasIndex];

        FontRasterizer rasterizer;
        // Rounds down: size 15 at 90 percent gives 13. At 100 percent 0 is passed instead of a
        // width.
        const int32_t pixelWidth = font.widthPercent == 100 ? 0 : std::max(1, font.size * font.widthPercent / 100);
        if (!rasterizer.Open(fontFolder + "/" + font.face, font.size, pixelWidth)) {
            errors.push_back(what + rasterizer.Error());
            continue;
        }
        // Plain glyphs have no edge colour to blend into, so they are rendered without smoothing.
        const GlyphRendering rendering =
            font.style == FontStyle::kPlain ? GlyphRendering::Monochrome : GlyphRendering::Smooth;
        FontSource record;
        record.number = font.number;
        record.image = font.image;
        record.label = font.label;
        record.spacing = font.style == FontStyle::kOutline ? 1 : 0;
        const GlyphBitmap space = rasterizer.Render(U' ', rendering);
        // At least 1, so a space always moves the pen. An outlined font adds the same extra pixel
        // that its spacing holds: an advance of 4 becomes 5.
        record.space = std::max(1, space.advance) + (font.style == FontStyle::kOutline ? 1 : 0);
        record.advance = record.space;
        // One entry for each byte value lets the table be indexed by character code, with default
        // entries for codes that are not drawn.
        record.glyphs.assign(256, GlyphEntry{});
        bool fits = true;
        // Counts in int32_t because a uint8_t would wrap from 255 to 0 and never end the loop.
        for (int32_t code = 0; code < 256 && fits; ++code) {
            const uint8_t byte = static_cast<uint8_t>(code);
            if (!IsRenderedCharacter(byte)) continue;
            const GlyphBitmap glyph = rasterizer.Render(Cp1252Character(byte), rendering);
            // One missing character rejects the whole font, though the glyphs drawn before it stay
            // in the atlas.
            if (!glyph.found) {
                errors.push_back(what + "the face " + font.face + " has no glyph for character " +
                                 std::to_string(code));
                fits = false;
                break;
            }
            const GlyphPicture picture = Compose(font, glyph, byte);
            GlyphEntry& entry = record.glyphs[static_cast<size_t>(code)];
            if (!packer.Place(picture.width, picture.height, entry.sourceX, entry.sourceY)) {
                errors.push_back(what + "its glyphs do not fit image " + std::to_string(font.image) + " (" +
                                 std::to_string(image->width) + "x" + std::to_string(image->height) + ")");
                fits = false;
                break;
            }
            entry.width = picture.width;
            entry.height = picture.height;
            entry.top = picture.top;
            entry.advance = picture.advance;
            entry.bearing = picture.bearing;
            for (int32_t y = 0; y < picture.height; ++y) {
                for (int32_t x = 0; x < picture.width; ++x) {
                    const ArtColour colour = picture.pixels[static_cast<size_t>(y) * picture.width + x];
                    // The atlas starts out filled with the key, so transparent pixels need no
                    // write.
                    if (!(colour == kArtKey)) atlas.Set(entry.sourceX + x, entry.sourceY + y, colour);
                }
            }
        }
        if (!fits) continue;
        // The line's top lies one row above the capitals, so the composed dots of A, O and U sit
        // just above them.
        record.baseline = record.glyphs[static_cast<uint8_t>('H')].top + 1;
        sources.fonts.push_back(std::move(record));
    }
    return errors.size() == errorsBefore;
}

// A table with errors stops before rendering, so sources keeps what it held.
bool RenderKitFonts(std::string_view table, const std::string& sourceName, const std::string& fontFolder,
                    GraphicsSources& sources, std::vector<std::string>& errors) {
    std::vector<FontFaceSource> faces;
    return ParseFontFaces(table, sourceName, faces, errors) && RenderFonts(faces, fontFolder, sources, errors);
}

// Needs room for sizeof(GlyphEntry) bytes at out. The fields land at their offsets in the struct,
// so changing its layout changes the stored format; clearing first makes bytes not written below
// come out as zero.
void EncodeGlyphEntry(const GlyphEntry& glyph, uint8_t* out) {
    std::memset(out, 0, sizeof(GlyphEntry));
    Put32(out, offsetof(GlyphEntry, sourceX), glyph.sourceX);
    Put32(out, offsetof(GlyphEntry, sourceY), glyph.sourceY);
    Put32(out, offsetof(GlyphEntry, width), glyph.width);
    Put32(out, offsetof(GlyphEntry, height), glyph.height);
    Put32(out, offsetof(GlyphEntry, top), glyph.top);
    Put32(out, offsetof(GlyphEntry, advance), glyph.advance);
    Put32(out, offsetof(GlyphEntry, bearing), glyph.bearing);
}

bool MakeGlyphPicture(const GraphicsSources& sources, const ImageSource& image, std::vector<uint8_t>& bytes,
                      std::string& problem) {
    // An image no font names stays a transparent picture of its size.
    const GeneratedArtCanvas empty(image.width, image.height, kArtKey);
    // A pointer, so that choosing the drawn atlas copies no canvas. RenderFonts keeps one atlas
    // per image number, so at most one matches.
    const GeneratedArtCanvas* picture = &empty;
    for (const auto& [number, drawn] : sources.glyphPictures) {
        if (number == image.number) picture = &drawn;
    }
    switch (image.kind) {
        case PictureKind::kBmp8:
            return EncodeBmp(*picture, 8, bytes, problem);
        case PictureKind::kBmp16:
            return EncodeBmp(*picture, 16, bytes, problem);
        case PictureKind::kBmp24:
            return EncodeBmp(*picture, 24, bytes, problem);
        default:
            problem = "a glyph image is a BMP picture";
            return false;
    }
}

// Recursive so that a thread already holding the lock can call KitHeadingFont, which takes it
// again; a plain mutex would deadlock there.
std::recursive_mutex& KitHeadingFontLock() {
    static std::recursive_mutex lock;
    return lock;
}

// Opens the font once per size and returns the same object from then on. The cache owns it and
// never removes an entry, so the pointer stays valid and the caller must not delete it. The lock
// taken here ends with the call.
const FontRasterizer* KitHeadingFont(int32_t size) {
    const std::lock_guard<std::recursive_mutex> hold(KitHeadingFontLock());
    static std::map<int32_t, std::unique_ptr<FontRasterizer>> fonts;
    auto found = fonts.find(size);
    if (found == fonts.end()) {
        auto font = std::make_unique<FontRasterizer>();
        // A failed open is stored as null, so later calls for that size return null at once
        // instead of trying the file again.
        if (!font->Open(std::string(kSystemFontFolder) + "/DejaVuSerif-Bold.ttf", size)) font.reset();
        found = fonts.emplace(size, std::move(font)).first;
    }
    return found->second.get();
}
