/*
 * Turns the bytes of a Windows bitmap into unpadded blue, green, red pixels and back into a 24-bit
 * file. ReadLayout checks the headers against the byte count and records offsets and sizes in a
 * Layout; DecodeBitmap then walks palette and rows by that Layout with no bounds checks of its
 * own. A newly accepted form must therefore be shown to fit in ReadLayout first. ReadBitmapFile
 * and WriteBitmapFile put the whole-file calls around decoding and encoding, and failures in
 * reading travel up as a PictureProblemKind.
 */
#include "themesmith/BitmapFile.h"

#include "engine/core/LittleEndian.h"
#include "platform/display/Bmp24Header.h"
#include "themesmith/GameFiles.h"

#include <algorithm>
#include <array>

namespace {

constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionBitFields = 3;
constexpr size_t kFileHeaderSize = 14;

// Filled by ReadLayout in one go after its last check, so after a refusal it still holds these
// zeros.
struct Layout {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 0;
    // Matters at 16 bits alone: true for 5-6-5 words, false for 5-5-5.
    bool words565 = false;
    size_t paletteOffset = 0;
    uint32_t paletteCount = 0;
    size_t pixelOffset = 0;
    // Stored length of a row including its padding, so it can exceed the width times the bytes per
    // pixel.
    size_t rowBytes = 0;
};

bool KnownInfoHeaderSize(uint32_t size) {
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// The first failed check decides the kind returned, and later checks rely on earlier ones: the
// sides are bounded before they are multiplied into byte counts.
PictureProblemKind ReadLayout(const uint8_t* bytes, size_t size, Layout* layout) {
    if (size < 2 || bytes[0] != 'B' || bytes[1] != 'M') return kPictureNotBmp;
    // The fixed fields read below end at byte 50, so this one test covers them all.
    if (size < static_cast<size_t>(kBmpLeadSize)) return kPictureBadFile;
    const uint32_t pixelOffset = LoadU32(bytes + 10);
    const uint32_t infoSize = LoadU32(bytes + 14);
    // The size is matched against the known list first, so the sum is at most 138 and cannot wrap.
    if (!KnownInfoHeaderSize(infoSize) || kFileHeaderSize + infoSize > size) return kPictureBadFile;
    const int32_t width = LoadI32(bytes + 18);
    const int32_t height = LoadI32(bytes + 22);
    const int32_t bits = LoadU16(bytes + 28);
    const uint32_t compression = LoadU32(bytes + 30);
    const uint32_t coloursUsed = LoadU32(bytes + 46);

    // Rows stored from the top (a negative height) are refused with the sizes a step cannot use.
    if (width < 1 || height < 1 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
        static_cast<int64_t>(width) * height > kMaxBitmapPixels) {
        return kPictureBadDimensions;
    }
    if (bits != 8 && bits != 16 && bits != 24) return kPictureBadDepth;

    size_t headersEnd = kFileHeaderSize + infoSize;
    bool words565 = false;
    if (compression == kCompressionBitFields) {
        if (bits != 16) return kPictureBadFile;
        // The three masks follow a 40-byte header, and lie inside the longer ones.
        const size_t masksAt = kFileHeaderSize + 40;
        // With a 40-byte header the masks occupy bytes 54 to 65 and push the palette or pixels to
        // 66. The longer headers already count them in their own size.
        if (infoSize == 40) headersEnd += 12;
        // A 60-byte file with a 40-byte header passes the earlier size checks, but its masks would
        // run past the end.
        if (masksAt + 12 > size) return kPictureBadFile;
        const uint32_t red = LoadU32(bytes + masksAt);
        const uint32_t green = LoadU32(bytes + masksAt + 4);
        const uint32_t blue = LoadU32(bytes + masksAt + 8);
        if (red == 0xF800 && green == 0x07E0 && blue == 0x001F) {
            words565 = true;
        } else if (!(red == 0x7C00 && green == 0x03E0 && blue == 0x001F)) {
            return kPictureBadFile;
        }
    } else if (compression != kCompressionNone) {
        return kPictureBadFile;
    }

    uint32_t paletteCount = 0;
    if (bits == 8) {
        // A colour count of zero stands for the full table of 256.
        paletteCount = coloursUsed == 0 ? 256 : coloursUsed;
        // The count is capped before the extent is tested; a full table after a 40-byte header
        // needs 54 + 1024 = 1078 bytes.
        if (paletteCount > 256 || headersEnd + static_cast<size_t>(paletteCount) * 4 > size) return kPictureBadFile;
    }
    const size_t tablesEnd = headersEnd + static_cast<size_t>(paletteCount) * 4;
    // A zero offset is taken to mean that the pixels follow the headers and palette directly. At
    // 16 and 24 bits paletteCount is 0, so tablesEnd equals headersEnd.
    const size_t pixels = pixelOffset == 0 ? tablesEnd : pixelOffset;
    if (pixels < headersEnd) return kPictureBadFile;
    // Rounds the row's bits up to whole 32-bit units. Five pixels at 24 bits are 120 bits, (120 +
    // 31) / 32 = 4 units, so 16 bytes with one of padding.
    const size_t rowBytes = ((static_cast<size_t>(width) * static_cast<size_t>(bits) + 31) / 32) * 4;
    // The offset is compared first because size - pixels is unsigned and would wrap if the offset
    // lay past the end.
    if (pixels > size || rowBytes * static_cast<size_t>(height) > size - pixels) return kPictureBadFile;

    layout->width = width;
    layout->height = height;
    layout->bits = bits;
    layout->words565 = words565;
    layout->paletteOffset = headersEnd;
    layout->paletteCount = paletteCount;
    layout->pixelOffset = pixels;
    layout->rowBytes = rowBytes;
    return kPictureOk;
}

}  // namespace

const char* PictureProblemMessage(int32_t kind) {
    switch (kind) {
    case kPictureInvalidFile: return "Invalid File";
    case kPictureBadDimensions: return "Invalid BMP Dimensions";
    case kPictureBadDepth: return "BMP must be 24bit, 16bit, 15bit or 8bit";
    case kPictureNotBmp: return "File must be a BMP";
    case kPictureBadFile: return "Bad BMP file";
    case kPictureOutOfMemory: return "Out Of Memory";
    default: return "";
    }
}

// The picture is built in a local and moved out at the end, so a refusal leaves both outputs as
// they were. Null bytes are reported as kPictureNotBmp.
PictureProblemKind DecodeBitmap(const uint8_t* bytes, size_t size, BitmapPixels* pixels, int32_t* bitsPerPixel) {
    Layout layout;
    const PictureProblemKind problem = bytes != nullptr ? ReadLayout(bytes, size, &layout) : kPictureNotBmp;
    if (problem != kPictureOk) return problem;
    std::array<uint8_t, 256 * 3> palette{};   // blue, green, red; missing entries stay black
    for (uint32_t i = 0; i < layout.paletteCount; ++i) {
        // Entries are four bytes apart in the file; the fourth byte is skipped.
        const uint8_t* entry = bytes + layout.paletteOffset + i * 4;
        palette[i * 3] = entry[0];
        palette[i * 3 + 1] = entry[1];
        palette[i * 3 + 2] = entry[2];
    }
    BitmapPixels out;
    out.width = layout.width;
    out.height = layout.height;
    out.bgr.resize(static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height) * 3);
    for (int32_t row = 0; row < layout.height; ++row) {
        // The source steps by the padded row length while the target is unpadded. Rows keep their
        // stored order, so nothing is flipped here.
        const uint8_t* source = bytes + layout.pixelOffset + static_cast<size_t>(row) * layout.rowBytes;
        uint8_t* target = out.At(0, row);
        for (int32_t x = 0; x < layout.width; ++x, target += 3) {
            if (layout.bits == 24) {
                target[0] = source[x * 3];
                target[1] = source[x * 3 + 1];
                target[2] = source[x * 3 + 2];
            } else if (layout.bits == 16) {
                // Five-bit channels are multiplied by 8 and the six-bit green by 4, leaving the
                // low bits zero: full white in 5-6-5 becomes 248, 252, 248, not 255. The word
                // 0xF800 gives 31 * 8 = 248 in red and 0 elsewhere. In 5-5-5 the top bit is masked
                // away.
                const uint16_t v = LoadU16(source + x * 2);
                target[0] = static_cast<uint8_t>((v & 31) * 8);
                if (layout.words565) {
                    target[1] = static_cast<uint8_t>(((v >> 5) & 63) * 4);
                    target[2] = static_cast<uint8_t>(((v >> 11) & 31) * 8);
                } else {
                    target[1] = static_cast<uint8_t>(((v >> 5) & 31) * 8);
                    target[2] = static_cast<uint8_t>(((v >> 10) & 31) * 8);
                }
            } else {
                // A one-byte index reaches at most entry 255, which the fixed table holds even
                // when the file declares fewer colours.
                const uint8_t* colour = palette.data() + static_cast<size_t>(source[x]) * 3;
                target[0] = colour[0];
                target[1] = colour[1];
                target[2] = colour[2];
            }
        }
    }
    if (bitsPerPixel != nullptr) *bitsPerPixel = layout.bits;
    *pixels = std::move(out);
    return kPictureOk;
}

PictureProblemKind ReadBitmapFile(const std::string& gamePath, BitmapPixels* pixels, int32_t* bitsPerPixel) {
    std::vector<uint8_t> bytes;
    // The largest picture read has kMaxBitmapPixels at 24 bits and its headers.
    const GameFileRead read = ReadGameFile(gamePath, static_cast<size_t>(kMaxBitmapPixels) * 3 + 65536, &bytes);
    if (read == GameFileRead::kCannotOpen) return kPictureInvalidFile;
    // Size on disk stands in for picture size here: a file over the limit is refused before its
    // headers are looked at.
    if (read == GameFileRead::kTooLarge) return kPictureBadDimensions;
    if (read != GameFileRead::kRead) return kPictureBadFile;
    // An empty file counts as read and comes out of DecodeBitmap as kPictureNotBmp.
    return DecodeBitmap(bytes.data(), bytes.size(), pixels, bitsPerPixel);
}

// The caller must supply a bgr buffer of width * height * 3 bytes; the copy below does not check
// it.
std::vector<uint8_t> EncodeBitmap24(const BitmapPixels& pixels) {
    const uint32_t rowBytes = Bmp24RowBytes(pixels.width);
    // Zero filling the whole buffer also settles the padding bytes, which the row copies do not
    // touch.
    std::vector<uint8_t> bytes(kBmp24HeaderSize + static_cast<size_t>(rowBytes) * pixels.height, 0);
    BuildBmp24Header(bytes.data(), pixels.width, pixels.height, 0);
    for (int32_t row = 0; row < pixels.height; ++row) {
        const uint8_t* source = pixels.At(0, row);
        std::copy(source, source + static_cast<size_t>(pixels.width) * 3,
                  bytes.begin() + kBmp24HeaderSize + static_cast<size_t>(row) * rowBytes);
    }
    return bytes;
}

bool WriteBitmapFile(const std::string& gamePath, const BitmapPixels& pixels) {
    return WriteGameFile(gamePath, EncodeBitmap24(pixels));
}
