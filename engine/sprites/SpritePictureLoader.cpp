/*
 * Turns the bytes of one picture file into a sheet of pixels and eight palettes of 16-bit colours.
 * Load consumes the two magic bytes and passes the same source on, so the two format readers carry
 * on from the third byte and depend on that order. Each reader checks its header, asks the budget
 * for room, allocates the block and fills it, and the byte count it returns is what the cache
 * charges. A result of 0 can leave the picture partly filled in, so its fields count only after a
 * nonzero result.
 */
#include "engine/sprites/SpritePictureLoader.h"

#include "engine/core/LittleEndian.h"
#include "engine/sprites/RleCodec.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr int32_t kBmpHeaderSize = 54;
constexpr int32_t kBmpInfoHeaderSize = 40;
constexpr int32_t kBmpPaletteBytes = 1024;

// Stored colours are 5-6-5. For 5-5-5, red and green move down one bit and the mask drops the
// lowest green bit, while blue stays put: 0x07E0 (full green) becomes 0x03E0, and 0xFFFF becomes
// 0x7FFF.
uint16_t RunLengthColour(uint16_t stored, bool is555) {
    return is555 ? static_cast<uint16_t>(((stored >> 1) & 0x7FE0) | (stored & 0x1F)) : stored;
}

// Keeps the top bits of each channel. Red 255, green 128, blue 8 gives 0xFC01 in 5-6-5 and 0x7E01
// in 5-5-5.
uint16_t BmpColour(uint8_t red, uint8_t green, uint8_t blue, bool is555) {
    if (is555) return static_cast<uint16_t>((red >> 3) << 10 | (green >> 3) << 5 | blue >> 3);
    return static_cast<uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | blue >> 3);
}

}  // namespace

MemoryPictureSource::MemoryPictureSource(const uint8_t* bytes, size_t size)
    : mBytes(bytes), mSize(static_cast<int32_t>(std::min<size_t>(size, INT32_MAX))) {}

bool MemoryPictureSource::Read(void* buffer, int32_t count) {
    // Comparing with the remaining bytes, rather than adding count to the position, cannot
    // overflow. A refused read leaves the position where it was.
    if (count < 0 || count > mSize - mPosition) return false;
    if (count > 0) std::memcpy(buffer, mBytes + mPosition, count);
    mPosition += count;
    return true;
}

int32_t SpritePictureLoader::Load(SpritePictureSource& source, SpritePicture& picture, bool is555,
                                  PictureBudget& budget) {
    uint8_t magic[2];
    if (!source.Read(magic, 2)) return 0;
    if (magic[0] == 'R' && magic[1] == 'L') {
        return LoadRunLength(source, picture, kSpriteFormatRunLength, is555, budget);
    }
    if (magic[0] == 'R' && magic[1] == 'S') {
        return LoadRunLength(source, picture, kSpriteFormatRunLengthShadow, is555, budget);
    }
    if (magic[0] == 'B' && magic[1] == 'M') return LoadIndexed(source, picture, is555, budget);
    return 0;
}

int32_t SpritePictureLoader::LoadRunLength(SpritePictureSource& source, SpritePicture& picture, uint8_t format,
                                           bool is555, PictureBudget& budget) {
    uint8_t header[kRleHeaderAfterMagic];
    if (!source.Read(header, kRleHeaderAfterMagic)) return 0;
    // After the magic come the data size (4 bytes), width and height (2 each), then the palettes
    // from offset 8.
    const uint32_t dataSize = LoadU32(header);
    const int16_t width = static_cast<int16_t>(LoadU16(header + 4));
    const int16_t height = static_cast<int16_t>(LoadU16(header + 6));
    // The stored size must fit in what the file still holds, or a few header bytes could ask for
    // gigabytes.
    const int32_t available = source.Size() - kRleHeaderSize;
    // The size is compared unsigned, so a value above INT32_MAX is refused here and the cast below
    // loses nothing. Sides stored as 0x8000 or more read as negative and are refused too; a side
    // of 0 passes this test.
    if (width < 0 || height < 0 || available <= 0 || dataSize == 0 || dataSize > static_cast<uint32_t>(available)) {
        return 0;
    }
    const int32_t size = static_cast<int32_t>(dataSize);
    picture.width = width;
    picture.height = height;
    picture.format = format;
    if (!budget.MakeRoom(size)) return 0;
    picture.pixels.reset(new (std::nothrow) uint8_t[size]);
    if (!picture.pixels) return 0;
    picture.dataSize = size;

    const uint8_t* colours = header + 8;
    for (int32_t p = 0; p < kSpritePaletteCount; ++p) {
        for (int32_t c = 0; c < kSpritePaletteColours; ++c) {
            // Palettes lie one after another, two bytes a colour: palette 1, colour 0 is at byte
            // 512 of the block.
            picture.palettes[p][c] = RunLengthColour(LoadU16(colours + 2 * (p * kSpritePaletteColours + c)), is555);
        }
    }
    if (!source.Read(picture.pixels.get(), size)) return 0;
    // The streams can be checked only once they are in memory, so a picture failing here already
    // has its pixels and palettes set.
    if (!RleCodec::ValidateData(picture.pixels.get(), size, width, height)) return 0;
    return size;
}

int32_t SpritePictureLoader::LoadIndexed(SpritePictureSource& source, SpritePicture& picture, bool is555,
                                         PictureBudget& budget) {
    // The magic is put back in front so that the offsets below are those of the BMP file itself.
    uint8_t header[kBmpHeaderSize] = {'B', 'M'};
    if (!source.Read(header + 2, kBmpHeaderSize - 2)) return 0;
    const uint32_t fileSize = LoadU32(header + 2);
    const uint32_t dataOffset = LoadU32(header + 10);
    const uint32_t infoSize = LoadU32(header + 14);
    const int32_t width = LoadI32(header + 18);
    const int32_t height = LoadI32(header + 22);
    const uint16_t bitCount = LoadU16(header + 28);
    const uint32_t compression = LoadU32(header + 30);

    // Only the plain layout is read: a 40-byte header, 8 bits, uncompressed, bottom-up rows right
    // after a full 256-colour palette. Anything else would load garbled or read past the end.
    if (infoSize != kBmpInfoHeaderSize || bitCount != 8 || compression != 0) return 0;
    // A negative height marks a top-down BMP, which is refused along with empty sheets.
    if (width <= 0 || height <= 0 || width > kRleMaxSheetSide || height > kRleMaxSheetSide) return 0;
    // Bounding fileSize by the source size makes it fit an int32_t, and the lower bound guarantees
    // that the body holds a whole palette.
    if (fileSize > static_cast<uint32_t>(source.Size()) ||
        fileSize < static_cast<uint32_t>(kBmpHeaderSize + kBmpPaletteBytes)) {
        return 0;
    }
    if (dataOffset != 0 && dataOffset != static_cast<uint32_t>(kBmpHeaderSize + kBmpPaletteBytes)) return 0;
    const int32_t bodySize = static_cast<int32_t>(fileSize) - kBmpHeaderSize;
    // BMP rows are padded to a multiple of four bytes: width 5 gives a stride of 8, width 8 stays
    // 8. The 64-bit type keeps stride * height from overflowing in the test below.
    const int64_t stride = (static_cast<int64_t>(width) + 3) & ~int64_t{3};
    if (kBmpPaletteBytes + stride * height > bodySize) return 0;

    // A temporary copy of palette and padded rows, freed on return and not counted in the size
    // asked of the budget.
    std::unique_ptr<uint8_t[]> body(new (std::nothrow) uint8_t[bodySize]);
    if (!body || !source.Read(body.get(), bodySize)) return 0;

    // Cannot overflow: the stride is at least the width, and stride * height was found to fit in
    // bodySize.
    const int32_t size = width * height;
    picture.width = width;
    picture.height = height;
    picture.format = kSpriteFormatIndexed;
    if (!budget.MakeRoom(size)) return 0;
    picture.pixels.reset(new (std::nothrow) uint8_t[size]);
    if (!picture.pixels) return 0;
    picture.dataSize = size;

    for (int32_t c = 0; c < kSpritePaletteColours; ++c) {
        const uint8_t* entry = body.get() + 4 * c;   // blue, green, red, reserved
        const uint16_t colour = BmpColour(entry[2], entry[1], entry[0], is555);
        // The file has a single palette, so all eight get the same colours and the palette chosen
        // for a draw makes no difference.
        for (int32_t p = 0; p < kSpritePaletteCount; ++p) picture.palettes[p][c] = colour;
    }
    for (int32_t y = 0; y < height; ++y) {
        // Flips the sheet to top-down and drops the padding. With height 3, output row 0 comes
        // from file row 2, at 1024 + 2 * stride.
        const uint8_t* row = body.get() + kBmpPaletteBytes + stride * (height - 1 - y);
        std::memcpy(picture.pixels.get() + static_cast<int64_t>(y) * width, row, width);
    }
    return size;
}
