/*
 * Turns a bitmap file held in the caller's memory into 16-bit screen pixels. Parse checks the
 * headers, copies the palette and records where the rows lie; Convert then walks those rows
 * without checking again, so it relies on the limits Parse has enforced. The picture keeps a
 * pointer to the caller's bytes rather than a copy, and that pointer is also the mark of success:
 * it is null until a Parse succeeds, and Convert does nothing while it is null.
 */
#include "engine/gfx/BmpPicture.h"

#include <cstring>

namespace {

constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionBitFields = 3;

// Putting the value together byte by byte gives little-endian fields on every processor and needs
// no alignment; the header fields start at offset 14, which is not a multiple of four.
uint32_t Le16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8; }
uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }

}  // namespace

int32_t BmpPicture::RecordedFileSize(const uint8_t* lead, size_t size) {
    if (size < static_cast<size_t>(kLeadSize) || lead[0] != 'B' || lead[1] != 'M') return -1;
    const uint32_t fileSize = Le32(lead + 2);
    // A size above the signed range would turn negative in the cast, so it is reported as -1 like
    // a wrong signature.
    return fileSize > 0x7FFFFFFFu ? -1 : static_cast<int32_t>(fileSize);
}

// Full magenta (255, 0, 255) gives 0x8000 + 0x7C00 + 0x1F = 0xFC1F in 5-5-5 and 0xF800 + 0x1F =
// 0xF81F in 5-6-5.
uint16_t BmpPicture::PackColour(uint8_t red, uint8_t green, uint8_t blue, bool is555) {
    if (is555) return static_cast<uint16_t>(0x8000 | (red >> 3) << 10 | (green >> 3) << 5 | blue >> 3);
    return static_cast<uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | blue >> 3);
}

bool BmpPicture::Parse(const uint8_t* bytes, size_t size) {
    // Cleared before the first test, so a failed Parse also forgets the picture read earlier.
    mBytes = nullptr;
    if (bytes == nullptr || RecordedFileSize(bytes, size) < 0) return false;
    const uint8_t* info = bytes + kFileHeaderSize;
    const uint32_t infoSize = Le32(info);
    if (infoSize != 40 && infoSize != 108 && infoSize != 124) return false;
    // The lead test guarantees only 54 bytes; a 108-byte header needs 14 + 108 = 122.
    if (kFileHeaderSize + static_cast<size_t>(infoSize) > size) return false;

    const int32_t width = static_cast<int32_t>(Le32(info + 4));
    const int32_t height = static_cast<int32_t>(Le32(info + 8));
    const uint32_t bits = Le16(info + 14);
    const uint32_t compression = Le32(info + 16);
    const uint32_t coloursUsed = Le32(info + 32);
    if (width <= 0 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide) return false;
    if (bits != 8 && bits != 15 && bits != 16 && bits != 24) return false;

    size_t tablesEnd = kFileHeaderSize + static_cast<size_t>(infoSize);
    bool words565 = false;
    if (compression == kCompressionBitFields) {
        // Only 16-bit pictures with the two usual channel layouts; their masks follow a 40-byte
        // header and lie inside the longer ones.
        if (bits != 16) return false;
        // With the short header the three masks take bytes 54 to 65, so the tables end at 66. In
        // the longer headers the same info + 40 is already counted.
        if (infoSize == 40) tablesEnd += 12;
        if (tablesEnd > size) return false;
        const uint8_t* masks = info + 40;
        const uint32_t red = Le32(masks);
        const uint32_t green = Le32(masks + 4);
        const uint32_t blue = Le32(masks + 8);
        if (red == 0xF800 && green == 0x07E0 && blue == 0x001F) {
            words565 = true;
        } else if (!(red == 0x7C00 && green == 0x03E0 && blue == 0x001F)) {
            return false;
        }
    } else if (compression != kCompressionNone) {
        return false;
    }

    size_t paletteEntries = 0;
    if (bits == 8) {
        if (coloursUsed > 256) return false;
        // A count of zero stands for the full 256 entries.
        paletteEntries = coloursUsed == 0 ? 256 : coloursUsed;
    }
    const size_t paletteStart = tablesEnd;
    tablesEnd += 4 * paletteEntries;

    const size_t pixelOffset = Le32(bytes + 10);
    // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 words, so
    // 12 bytes. A depth of 15 is stored in 16-bit words.
    const size_t stride = (static_cast<size_t>(width) * (bits == 15 ? 16 : bits) + 31) / 32 * 4;
    const size_t rows = static_cast<size_t>(height < 0 ? -static_cast<int64_t>(height) : height);
    // The offset is compared with size first, because the unsigned subtraction after it would wrap
    // otherwise.
    if (pixelOffset < tablesEnd || pixelOffset > size || stride * rows > size - pixelOffset) return false;

    // Pixels may name an index beyond a short palette; zeroing also keeps colours of an earlier
    // picture from showing there.
    mPalette.fill(0);
    for (size_t i = 0; i < paletteEntries; ++i) {
        const uint8_t* entry = bytes + paletteStart + 4 * i;
        mPalette[3 * i] = entry[2];
        mPalette[3 * i + 1] = entry[1];
        mPalette[3 * i + 2] = entry[0];
    }
    mBytes = bytes;
    mWidth = width;
    mHeight = static_cast<int32_t>(rows);
    mBitsPerPixel = static_cast<int32_t>(bits);
    mTopDown = height < 0;
    mWords565 = words565;
    mPixelOffset = pixelOffset;
    mStride = stride;
    return true;
}

// For a bottom-up picture of 10 rows, y = 0 is stored row 9. The caller keeps y within 0 to
// mHeight - 1.
const uint8_t* BmpPicture::RowOf(int32_t y) const {
    const size_t stored = mTopDown ? static_cast<size_t>(y) : static_cast<size_t>(mHeight - 1 - y);
    return mBytes + mPixelOffset + stored * mStride;
}

void BmpPicture::Convert(uint8_t* target, int32_t pitch, bool is555) const {
    if (mBytes == nullptr || target == nullptr) return;
    for (int32_t y = 0; y < mHeight; ++y) {
        const uint8_t* source = RowOf(y);
        // The offset is widened before multiplying, so a large picture cannot overflow 32 bits
        // where pointers are 64 bits wide.
        auto* out = reinterpret_cast<uint16_t*>(target + static_cast<ptrdiff_t>(y) * pitch);
        switch (mBitsPerPixel) {
            case 8:
                for (int32_t x = 0; x < mWidth; ++x) {
                    const uint8_t* c = &mPalette[3 * static_cast<size_t>(source[x])];
                    out[x] = PackColour(c[0], c[1], c[2], is555);
                }
                break;
            // The file stores blue first, hence the reversed indices.
            case 24:
                for (int32_t x = 0; x < mWidth; ++x) {
                    const uint8_t* c = source + 3 * static_cast<size_t>(x);
                    out[x] = PackColour(c[2], c[1], c[0], is555);
                }
                break;
            // Parse lets through only 15 and 16 bits besides the cases above, and both are read as
            // words.
            default:
                for (int32_t x = 0; x < mWidth; ++x) {
                    const uint32_t w = Le16(source + 2 * static_cast<size_t>(x));
                    uint32_t pixel;
                    // From 5-6-5 to 5-5-5, green loses its lowest bit: 0xF81F becomes 0x7C00 +
                    // 0x1F + 0x8000 = 0xFC1F. The other way, adding red and green a second time
                    // doubles them, which is the move by one bit: 0x7C00 + 0x7C1F = 0xF81F, with
                    // blue untouched.
                    if (mWords565) {
                        pixel = is555 ? (0x8000 | ((w >> 1) & 0x7FE0) | (w & 0x1F)) : w;
                    } else {
                        // Red and green move up one bit on a 5-6-5 screen; the 5-5-5 form keeps the
                        // top bit set like every other converted pixel, so magenta matches the key.
                        pixel = is555 ? (w | 0x8000) : ((w & 0x7FE0) + (w & 0x7FFF));
                    }
                    out[x] = static_cast<uint16_t>(pixel);
                }
                break;
        }
    }
}
