/*
 * Turns the bytes of a graphics definition file into typed tables of images, cursors, fonts and
 * animations. Read loads the whole file and hands it to Parse, which checks the header, decodes
 * the tables in file order with one moving offset and then derives the timing rows from the
 * finished animation records. Records from the file start at index 1; index 0 stays zeroed in
 * every table. Read, Parse and MakeEmpty first drop what the object held, and a failed parse
 * leaves no table behind.
 */
#include "engine/gfx/XcgFile.h"

#include "engine/core/LittleEndian.h"
#include "platform/fs/PlatformFileSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Larger files are not graphics definitions; reading them whole would only waste memory.
constexpr int64_t kMaxFileSize = int64_t{1} << 30;

template <typename Record>
std::unique_ptr<Record[]> AllocateZeroed(size_t count) {
    // The closing parentheses value-initialise the records, which the entries that no decoder
    // fills rely on. The nothrow form gives null when memory runs out, so each caller tests the
    // pointer and returns an error code.
    return std::unique_ptr<Record[]>(new (std::nothrow) Record[count]());
}

// Each frame takes 12 bytes, three 32-bit values, so frame 2 is read at offsets 24, 28 and 32.
// Callers pass the full size of the frame array, so slots past the record's frame count are
// decoded as well.
void DecodeFrames(const uint8_t* bytes, XcgFrame* frames, int32_t count) {
    for (int32_t k = 0; k < count; ++k) {
        frames[k].sourceX = LoadI32(bytes + 12 * k);
        frames[k].sourceY = LoadI32(bytes + 12 * k + 4);
        frames[k].duration = LoadI32(bytes + 12 * k + 8);
    }
}

// Frame counts of cursors and animations from the file: 0 (not usable, not animated) to 16.
int32_t ClampFrameCount(int32_t count) { return std::clamp(count, 0, kMaxCursorFrames); }

}  // namespace

// The offsets of the struct's fields serve as the file offsets, here and in the record decoders,
// so moving or resizing a field changes what is read. The caller guarantees that a whole header is
// present; nothing is checked here.
XcgFileHeader XcgFile::DecodeHeader(const uint8_t* bytes) {
    XcgFileHeader header{};
    std::memcpy(header.magic, bytes + offsetof(XcgFileHeader, magic), sizeof(header.magic));
    std::memcpy(header.unused1, bytes + offsetof(XcgFileHeader, unused1), sizeof(header.unused1));
    header.imageCount = LoadI32(bytes + offsetof(XcgFileHeader, imageCount));
    header.cursorCount = LoadI32(bytes + offsetof(XcgFileHeader, cursorCount));
    header.fontCount = LoadI32(bytes + offsetof(XcgFileHeader, fontCount));
    header.animationCount = LoadI32(bytes + offsetof(XcgFileHeader, animationCount));
    std::memcpy(header.unused2, bytes + offsetof(XcgFileHeader, unused2), sizeof(header.unused2));
    return header;
}

bool XcgFile::MagicMatches(const XcgFileHeader& header) {
    // The 14 bytes include the terminating zero: "XCG FILE 1.00" followed by a zero byte matches,
    // while the same text followed by another character does not.
    for (size_t i = 0; i < sizeof(kMagic); ++i) {
        if (LowerAscii(header.magic[i]) != LowerAscii(kMagic[i])) return false;
    }
    return true;
}

ImageRecord XcgFile::DecodeImageRecord(const uint8_t* bytes) {
    ImageRecord record{};
    std::memcpy(record.reserved, bytes, sizeof(record.reserved));
    std::memcpy(record.archiveName, bytes + offsetof(ImageRecord, archiveName), sizeof(record.archiveName));
    std::memcpy(record.entryName, bytes + offsetof(ImageRecord, entryName), sizeof(record.entryName));
    // A name that fills its whole field in the file carries no terminator. The last byte is
    // overwritten, at the cost of that character, so string functions stop inside the field.
    record.archiveName[sizeof(record.archiveName) - 1] = '\0';
    record.entryName[sizeof(record.entryName) - 1] = '\0';
    record.width = LoadI32(bytes + offsetof(ImageRecord, width));
    record.height = LoadI32(bytes + offsetof(ImageRecord, height));
    record.keepClass = LoadI32(bytes + offsetof(ImageRecord, keepClass));
    record.keyed = bytes[offsetof(ImageRecord, keyed)];
    record.evictable = bytes[offsetof(ImageRecord, evictable)];
    record.reserved2 = bytes[offsetof(ImageRecord, reserved2)];
    record.placement = bytes[offsetof(ImageRecord, placement)];
    return record;
}

CursorRecord XcgFile::DecodeCursorRecord(const uint8_t* bytes) {
    CursorRecord record{};
    std::memcpy(record.reserved, bytes, sizeof(record.reserved));
    record.image = LoadI32(bytes + offsetof(CursorRecord, image));
    std::memcpy(record.reserved2, bytes + offsetof(CursorRecord, reserved2), sizeof(record.reserved2));
    record.frameWidth = LoadI32(bytes + offsetof(CursorRecord, frameWidth));
    record.frameHeight = LoadI32(bytes + offsetof(CursorRecord, frameHeight));
    // A count of -3 becomes 0 and 40 becomes 16, which keeps loops up to frameCount inside the
    // frames array.
    record.frameCount = ClampFrameCount(LoadI32(bytes + offsetof(CursorRecord, frameCount)));
    record.hotSpotX = LoadI32(bytes + offsetof(CursorRecord, hotSpotX));
    record.hotSpotY = LoadI32(bytes + offsetof(CursorRecord, hotSpotY));
    DecodeFrames(bytes + offsetof(CursorRecord, frames), record.frames, kMaxCursorFrames);
    return record;
}

FontRecord XcgFile::DecodeFontRecord(const uint8_t* bytes) {
    FontRecord record{};
    std::memcpy(record.reserved, bytes, sizeof(record.reserved));
    record.image = LoadI32(bytes + offsetof(FontRecord, image));
    std::memcpy(record.reserved2, bytes + offsetof(FontRecord, reserved2), sizeof(record.reserved2));
    record.baseline = LoadI32(bytes + offsetof(FontRecord, baseline));
    record.spaceWidth = LoadI32(bytes + offsetof(FontRecord, spaceWidth));
    record.spacing = LoadI32(bytes + offsetof(FontRecord, spacing));
    for (size_t code = 0; code < 256; ++code) {
        const uint8_t* glyph = bytes + offsetof(FontRecord, glyphs) + sizeof(GlyphEntry) * code;
        GlyphEntry& entry = record.glyphs[code];
        entry.reserved = LoadI32(glyph + offsetof(GlyphEntry, reserved));
        entry.sourceX = LoadI32(glyph + offsetof(GlyphEntry, sourceX));
        entry.sourceY = LoadI32(glyph + offsetof(GlyphEntry, sourceY));
        entry.width = LoadI32(glyph + offsetof(GlyphEntry, width));
        entry.height = LoadI32(glyph + offsetof(GlyphEntry, height));
        entry.top = LoadI32(glyph + offsetof(GlyphEntry, top));
        entry.advance = LoadI32(glyph + offsetof(GlyphEntry, advance));
        entry.bearing = LoadI32(glyph + offsetof(GlyphEntry, bearing));
    }
    return record;
}

AnimationRecord XcgFile::DecodeAnimationRecord(const uint8_t* bytes) {
    AnimationRecord record{};
    std::memcpy(record.reserved, bytes, sizeof(record.reserved));
    record.image = LoadI32(bytes + offsetof(AnimationRecord, image));
    std::memcpy(record.reserved2, bytes + offsetof(AnimationRecord, reserved2), sizeof(record.reserved2));
    record.keyed = bytes[offsetof(AnimationRecord, keyed)];
    std::memcpy(record.reserved3, bytes + offsetof(AnimationRecord, reserved3), sizeof(record.reserved3));
    record.frameCount = ClampFrameCount(LoadI32(bytes + offsetof(AnimationRecord, frameCount)));
    record.frameWidth = LoadI32(bytes + offsetof(AnimationRecord, frameWidth));
    record.frameHeight = LoadI32(bytes + offsetof(AnimationRecord, frameHeight));
    DecodeFrames(bytes + offsetof(AnimationRecord, frames), record.frames, kMaxAnimationFrames);
    return record;
}

void XcgFile::ComputeTiming(const AnimationRecord& record, AnimationTiming& timing) {
    timing = AnimationTiming{};
    int64_t total = 0;
    // The function is public and may get a record that did not come from the decoder, so the count
    // is bounded again before it indexes frameEnd.
    const int32_t count = std::clamp(record.frameCount, 0, kMaxAnimationFrames);
    for (int32_t k = 0; k < count; ++k) {
        // Durations of 100, 50 and 200 give end times of 100, 150 and 350. The sum is taken in 64
        // bits and clamped after each frame, so two durations of 2000000000 end at 2147483647
        // instead of wrapping to a negative time.
        total = std::clamp<int64_t>(total + record.frames[k].duration, std::numeric_limits<int32_t>::min(),
                                    std::numeric_limits<int32_t>::max());
        timing.frameEnd[k] = static_cast<int32_t>(total);
    }
    timing.total = static_cast<int32_t>(total);
}

void XcgFile::Clear() {
    mImageCount = mCursorCount = mFontCount = mAnimationCount = 0;
    mImages.reset();
    mCursors.reset();
    mFonts.reset();
    mAnimations.reset();
    mTimings.reset();
}

// The detail is set before each allocation, so on failure it already names the table that could
// not be made. The counts stay 0 from Clear, although record 0 exists in each table and the images
// have a second entry.
int32_t XcgFile::MakeEmpty(int32_t* detail) {
    Clear();
    *detail = kDetailImages;
    mImages = AllocateZeroed<ImageRecord>(2);
    if (!mImages) return kGfxErrorNoMemory;
    *detail = kDetailCursors;
    mCursors = AllocateZeroed<CursorRecord>(1);
    if (!mCursors) return kGfxErrorNoMemory;
    *detail = kDetailFonts;
    mFonts = AllocateZeroed<FontRecord>(1);
    if (!mFonts) return kGfxErrorNoMemory;
    *detail = kDetailAnimations;
    mAnimations = AllocateZeroed<AnimationRecord>(1);
    if (!mAnimations) return kGfxErrorNoMemory;
    *detail = kDetailTimings;
    mTimings = AllocateZeroed<AnimationTiming>(1);
    if (!mTimings) return kGfxErrorNoMemory;
    *detail = 0;
    return 0;
}

// A null name and a file that cannot be opened give the same error. The detail of -1 stands for no
// particular table and remains when the file cannot be read.
int32_t XcgFile::Read(const char* fileName, int32_t* detail) {
    Clear();
    *detail = -1;
    FILE* file = fileName ? PlatformFopen(fileName, "rb") : nullptr;
    if (file == nullptr) return kGfxErrorDefinitionMissing;
    std::vector<uint8_t> bytes;
    bool readable = std::fseek(file, 0, SEEK_END) == 0;
    const long size = readable ? std::ftell(file) : -1;
    readable = readable && size >= 0 && size <= kMaxFileSize && std::fseek(file, 0, SEEK_SET) == 0;
    if (readable) {
        bytes.resize(static_cast<size_t>(size));
        // An empty file skips fread and counts as readable here; Parse then refuses it because it
        // is shorter than a header. A read that delivers fewer bytes than were measured is a
        // failure.
        readable = bytes.empty() || std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    if (!readable) return kGfxErrorDefinitionRead;
    return Parse(bytes.data(), bytes.size(), detail);
}

int32_t XcgFile::Parse(const uint8_t* bytes, size_t size, int32_t* detail) {
    Clear();
    *detail = -1;
    if (bytes == nullptr || size < sizeof(XcgFileHeader)) return kGfxErrorDefinitionRead;
    const XcgFileHeader header = DecodeHeader(bytes);
    if (!MagicMatches(header)) return kGfxErrorDefinitionRead;

    // A table is read only when all of its records are there, so a count taken from the file
    // never allocates more than the file could fill.
    size_t at = sizeof(XcgFileHeader);
    // The sign is tested first because a negative count would turn into a huge size_t. Dividing
    // the bytes left avoids the overflow a multiplication could have: with 1000 bytes left and
    // records of 300, 3 fit and 4 do not. The offset moves only over tables that passed this test,
    // so it never exceeds size and the subtraction cannot wrap.
    auto fits = [&](int32_t count, size_t recordSize) {
        return count >= 0 && static_cast<size_t>(count) <= (size - at) / recordSize;
    };
    auto fail = [&](int32_t code, int32_t table) {
        Clear();
        *detail = table;
        return code;
    };

    if (!fits(header.imageCount, sizeof(ImageRecord)) || header.imageCount > std::numeric_limits<int32_t>::max() - 2) {
        return fail(kGfxErrorDefinitionRead, kDetailImages);
    }
    // Two more entries than the file has: for a count of 3 the records go to 1 to 3, while 0 and 4
    // stay zeroed. The limit tested above keeps count + 2 within int32_t.
    mImages = AllocateZeroed<ImageRecord>(static_cast<size_t>(header.imageCount) + 2);
    if (!mImages) return fail(kGfxErrorNoMemory, kDetailImages);
    mImageCount = header.imageCount;
    for (int32_t i = 1; i <= mImageCount; ++i, at += sizeof(ImageRecord)) mImages[i] = DecodeImageRecord(bytes + at);

    // The header gives counts but no table offsets: the cursors start where the image loop left
    // the offset, so the order of these blocks has to be the order in the file.
    if (!fits(header.cursorCount, sizeof(CursorRecord))) return fail(kGfxErrorDefinitionRead, kDetailCursors);
    mCursors = AllocateZeroed<CursorRecord>(static_cast<size_t>(header.cursorCount) + 1);
    if (!mCursors) return fail(kGfxErrorNoMemory, kDetailCursors);
    mCursorCount = header.cursorCount;
    for (int32_t i = 1; i <= mCursorCount; ++i, at += sizeof(CursorRecord))
        mCursors[i] = DecodeCursorRecord(bytes + at);

    if (!fits(header.fontCount, sizeof(FontRecord))) return fail(kGfxErrorDefinitionRead, kDetailFonts);
    mFonts = AllocateZeroed<FontRecord>(static_cast<size_t>(header.fontCount) + 1);
    if (!mFonts) return fail(kGfxErrorNoMemory, kDetailFonts);
    mFontCount = header.fontCount;
    for (int32_t i = 1; i <= mFontCount; ++i, at += sizeof(FontRecord)) mFonts[i] = DecodeFontRecord(bytes + at);

    if (!fits(header.animationCount, sizeof(AnimationRecord))) return fail(kGfxErrorDefinitionRead, kDetailAnimations);
    mAnimations = AllocateZeroed<AnimationRecord>(static_cast<size_t>(header.animationCount) + 1);
    if (!mAnimations) return fail(kGfxErrorNoMemory, kDetailAnimations);
    mAnimationCount = header.animationCount;
    for (int32_t i = 1; i <= mAnimationCount; ++i, at += sizeof(AnimationRecord)) {
        mAnimations[i] = DecodeAnimationRecord(bytes + at);
    }

    // Timing rows use the same index as the animations. Row 0 comes from the zeroed record 0 and
    // is therefore all zero.
    mTimings = AllocateZeroed<AnimationTiming>(static_cast<size_t>(mAnimationCount) + 1);
    if (!mTimings) return fail(kGfxErrorNoMemory, kDetailTimings);
    for (int32_t a = 0; a <= mAnimationCount; ++a) ComputeTiming(mAnimations[a], mTimings[a]);
    *detail = 0;
    return 0;
}
