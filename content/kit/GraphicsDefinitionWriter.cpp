/*
 * Turns the image, cursor and font tables into one binary definition of fixed-size records and
 * puts a drawn picture into an archive for each image that is not blank. WriteGraphicsDefinition
 * drives it: it reads and checks the tables, encodes the records, draws the pictures, and writes
 * the definition only when all of that worked. Encoding fills a zeroed buffer at computed offsets,
 * so a field left unwritten reads as zero. The archives must already be registered in the build,
 * because pictures are added to them by name. Problems are gathered as messages, so one run
 * reports several.
 */
#include "content/kit/GraphicsDefinitionWriter.h"

#include "content/kit/BmpWriter.h"
#include "content/kit/ContentBuild.h"
#include "content/kit/FontWriter.h"
#include "content/kit/GeneratedArt.h"
#include "content/kit/IndexedPictureWriter.h"
#include "engine/gfx/GraphicsDevice.h"

#include <cstddef>
#include <cstring>

namespace {

// Thirteen characters and the terminating zero fill the array exactly; the encoder copies all 14
// bytes.
constexpr char kMagic[14] = "xcg File 1.00";

// Stores the low byte first: 0x01020304 becomes 04 03 02 01, and -1 becomes four FF bytes. The
// caller must have sized the buffer, as nothing here checks the offset.
void Put32(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(bits >> (8 * i));
}

// Copies a name into a zero-filled field, always leaving its last byte zero.
void PutName(std::vector<uint8_t>& bytes, size_t at, size_t field, const std::string& name) {
    // A 36-byte field takes at most 35 characters. The cut is silent, so a caller that cares about
    // the full name must compare lengths itself.
    const size_t length = name.size() < field - 1 ? name.size() : field - 1;
    std::memcpy(bytes.data() + at, name.data(), length);
}

// Writes the frames back to back from the given offset. It does not know how many the record can
// hold; the caller limits the count.
void PutFrames(std::vector<uint8_t>& bytes, size_t at, const std::vector<XcgFrame>& frames) {
    for (size_t k = 0; k < frames.size(); ++k) {
        Put32(bytes, at + sizeof(XcgFrame) * k + offsetof(XcgFrame, sourceX), frames[k].sourceX);
        Put32(bytes, at + sizeof(XcgFrame) * k + offsetof(XcgFrame, sourceY), frames[k].sourceY);
        Put32(bytes, at + sizeof(XcgFrame) * k + offsetof(XcgFrame, duration), frames[k].duration);
    }
}

// The readable label of a record goes into its unread first bytes, for tools that list the file.
constexpr size_t kLabelField = 36;

// Gives the path under which the build knows an archive: the name as the table has it first, then
// the same name below the English folder. An empty result means neither is registered.
std::string GameArchivePath(ContentBuild& build, const std::string& archive) {
    if (build.Archives().Find(archive) != nullptr) return archive;
    const std::string language = "English\\" + archive;
    if (build.Archives().Find(language) != nullptr) return language;
    return {};
}

}  // namespace

// Writes the header, then all images, cursors and fonts in that order, with one offset running
// through the three loops. Any output already in the byte vector is replaced.
bool EncodeGraphicsDefinition(const GraphicsSources& sources, std::vector<uint8_t>& bytes,
                              std::vector<std::string>& errors) {
    // The caller's list may already hold messages, so success is judged by whether it grew, not by
    // whether it is empty.
    const size_t errorsBefore = errors.size();
    // Image records are found by position, so the count is the highest number, not the number of
    // rows. Rows 1, 2 and 5 give five records. This relies on the table being in ascending number.
    const int32_t imageCount = sources.images.empty() ? 0 : sources.images.back().number;
    const int32_t cursorCount = static_cast<int32_t>(sources.cursors.size());
    const int32_t fontCount = static_cast<int32_t>(sources.fonts.size());
    const size_t total = sizeof(XcgFileHeader) + sizeof(ImageRecord) * static_cast<size_t>(imageCount) +
                         sizeof(CursorRecord) * static_cast<size_t>(cursorCount) +
                         sizeof(FontRecord) * static_cast<size_t>(fontCount);
    // The zeros matter: they end the names PutName copies and stand for every field that is not
    // set below.
    bytes.assign(total, 0);
    std::memcpy(bytes.data() + offsetof(XcgFileHeader, magic), kMagic, sizeof(kMagic));
    Put32(bytes, offsetof(XcgFileHeader, imageCount), imageCount);
    Put32(bytes, offsetof(XcgFileHeader, cursorCount), cursorCount);
    Put32(bytes, offsetof(XcgFileHeader, fontCount), fontCount);
    Put32(bytes, offsetof(XcgFileHeader, animationCount), 0);

    size_t at = sizeof(XcgFileHeader);
    size_t listed = 0;
    // Walks all numbers while listed advances only on a match. With rows 1, 2 and 5, numbers 3 and
    // 4 find row 5 waiting and become blank surfaces, then 5 takes it.
    for (int32_t number = 1; number <= imageCount; ++number, at += sizeof(ImageRecord)) {
        ImageSource image;
        if (listed < sources.images.size() && sources.images[listed].number == number) {
            image = sources.images[listed++];
        } else {
            image.number = number;
            image.width = kUnlistedImageSide;
            image.height = kUnlistedImageSide;
            image.keepClass = 2;
            image.label = "unused";
        }
        // The label goes to the start of the record and is simply cut when long; only the archive
        // and entry names below count as errors.
        PutName(bytes, at, kLabelField, image.label);
        PutName(bytes, at + offsetof(ImageRecord, archiveName), sizeof(ImageRecord::archiveName), image.archive);
        PutName(bytes, at + offsetof(ImageRecord, entryName), sizeof(ImageRecord::entryName), image.entry);
        Put32(bytes, at + offsetof(ImageRecord, width), image.width);
        Put32(bytes, at + offsetof(ImageRecord, height), image.height);
        Put32(bytes, at + offsetof(ImageRecord, keepClass), image.keepClass);
        bytes[at + offsetof(ImageRecord, keyed)] = image.keyed ? 1 : 0;
        bytes[at + offsetof(ImageRecord, evictable)] = image.evictable ? 1 : 0;
        bytes[at + offsetof(ImageRecord, placement)] = static_cast<uint8_t>(image.placement);
        // A name as long as its field has no room for the terminating zero, so equality fails too.
        // The loop goes on, so each record with such a name gets its message.
        if (image.archive.size() >= sizeof(ImageRecord::archiveName) ||
            image.entry.size() >= sizeof(ImageRecord::entryName)) {
            errors.push_back("image " + std::to_string(number) + ": its archive or entry name does not fit its record");
        }
    }

    for (size_t i = 0; i < sources.cursors.size(); ++i, at += sizeof(CursorRecord)) {
        const CursorSource& cursor = sources.cursors[i];
        PutName(bytes, at, kLabelField, cursor.label);
        Put32(bytes, at + offsetof(CursorRecord, image), cursor.image);
        Put32(bytes, at + offsetof(CursorRecord, frameWidth), cursor.width);
        Put32(bytes, at + offsetof(CursorRecord, frameHeight), cursor.height);
        Put32(bytes, at + offsetof(CursorRecord, frameCount), cursor.frames);
        Put32(bytes, at + offsetof(CursorRecord, hotSpotX), cursor.hotX);
        Put32(bytes, at + offsetof(CursorRecord, hotSpotY), cursor.hotY);
        std::vector<XcgFrame> frames;
        // PutFrames has no bound of its own, so no more than kMaxCursorFrames are built here.
        // Every frame gets the same duration.
        for (int32_t k = 0; k < cursor.frames && k < kMaxCursorFrames; ++k) {
            XcgFrame frame{};
            // The origin depends on the whole cursor table, since shapes are stacked in table
            // order; reordering the rows moves the frames in the image.
            CursorFrameOrigin(sources.cursors, i, k, frame.sourceX, frame.sourceY);
            frame.duration = cursor.durationMs;
            frames.push_back(frame);
        }
        PutFrames(bytes, at + offsetof(CursorRecord, frames), frames);
    }

    for (const FontSource& font : sources.fonts) {
        PutName(bytes, at, kLabelField, font.label);
        Put32(bytes, at + offsetof(FontRecord, image), font.image);
        Put32(bytes, at + offsetof(FontRecord, baseline), font.baseline);
        Put32(bytes, at + offsetof(FontRecord, spaceWidth), font.space);
        Put32(bytes, at + offsetof(FontRecord, spacing), font.spacing);
        // Exactly 256 entries mark a rendered font; any other size is treated as a placeholder.
        if (font.glyphs.size() == 256) {
            for (size_t code = 0; code < 256; ++code) {
                const size_t glyph = at + offsetof(FontRecord, glyphs) + sizeof(GlyphEntry) * code;
                EncodeGlyphEntry(font.glyphs[code], bytes.data() + glyph);
            }
        } else {
            // Every printable code measures; none has a picture.
            for (size_t code = 32; code < 256; ++code) {
                const size_t glyph = at + offsetof(FontRecord, glyphs) + sizeof(GlyphEntry) * code;
                // With space 4 and advance 7, code 32 moves the pen by 4 and codes 33 to 255 by 7.
                // Codes 0 to 31 keep their zeros.
                Put32(bytes, glyph + offsetof(GlyphEntry, advance), code == 32 ? font.space : font.advance);
            }
        }
        at += sizeof(FontRecord);
    }
    return errors.size() == errorsBefore;
}

// Draws onto a canvas first and then encodes it, so the image kind decides only the file format.
// Blank images end in an error here; WriteGraphicsDefinition skips them before calling.
bool MakeImagePicture(const ImageSource& image, const std::vector<CursorSource>& cursors, std::vector<uint8_t>& bytes,
                      std::string& problem) {
    GeneratedArtCanvas canvas(0, 0);
    if (!GenerateArt(image, cursors, canvas, problem)) return false;
    switch (image.kind) {
        case PictureKind::kBmp8:
            return EncodeBmp(canvas, 8, bytes, problem);
        case PictureKind::kBmp16:
            return EncodeBmp(canvas, 16, bytes, problem);
        case PictureKind::kBmp24:
            return EncodeBmp(canvas, 24, bytes, problem);
        case PictureKind::kIndexed:
            return EncodeIndexedPicture(canvas, bytes, problem);
        case PictureKind::kBlank:
            break;
    }
    problem = "a blank surface has no picture";
    return false;
}

bool ReadGraphicsSources(ContentBuild& build, GraphicsSources& sources) {
    std::string images;
    std::string cursors;
    std::string fonts;
    if (!build.ReadSource("data/gfx/images.tsv", images) || !build.ReadSource("data/gfx/cursors.tsv", cursors) ||
        !build.ReadSource("data/gfx/fonts.tsv", fonts)) {
        return false;
    }
    std::vector<std::string> errors;
    bool ok = ParseImageSources(images, "data/gfx/images.tsv", sources.images, errors);
    // The parser stands before ok so that it runs even after the image table failed, and both
    // tables report their problems. The later steps put ok first because they need tables that
    // parsed.
    ok = ParseCursorSources(cursors, "data/gfx/cursors.tsv", sources.cursors, errors) && ok;
    ok = ok && RenderKitFonts(fonts, "data/gfx/fonts.tsv", kSystemFontFolder, sources, errors);
    ok = ok && CheckGraphicsSources(sources, errors);
    build.Fail(errors);
    return ok;
}

bool WriteGraphicsDefinition(ContentBuild& build) {
    GraphicsSources sources;
    if (!ReadGraphicsSources(build, sources)) return false;
    // A fresh list, as ReadGraphicsSources has already handed its own messages to the build.
    std::vector<std::string> errors;
    std::vector<uint8_t> definition;
    if (!EncodeGraphicsDefinition(sources, definition, errors)) {
        build.Fail(errors);
        return false;
    }
    bool ok = true;
    // A picture that fails does not stop the loop; the rest are still drawn, and ok remembers the
    // failure.
    for (const ImageSource& image : sources.images) {
        if (image.kind == PictureKind::kBlank) continue;
        const std::string archivePath = GameArchivePath(build, image.archive);
        if (archivePath.empty()) {
            build.Fail("image " + std::to_string(image.number) + ": the kit writes no archive " + image.archive);
            ok = false;
            continue;
        }
        std::vector<uint8_t> bytes;
        std::string problem;
        // Glyph images take the picture the font writer drew, kept in the sources; the others are
        // drawn by their generator.
        const bool made = image.generator == kGlyphGenerator ? MakeGlyphPicture(sources, image, bytes, problem)
                                                             : MakeImagePicture(image, sources.cursors, bytes, problem);
        if (!made) {
            build.Fail("image " + std::to_string(image.number) + ": " + problem);
            ok = false;
            continue;
        }
        // GameArchivePath has just found this path, so the second lookup needs no null check. The
        // bytes are moved out and are not used again.
        build.Archives()
            .Find(archivePath)
            ->AddEntry(image.entry, "gfx\\" + image.entry, std::move(bytes), 0, true, false);
    }
    // After any failed picture the definition is not written.
    return ok && build.WriteGameFile(kGraphicsDefinitionPath, definition);
}
