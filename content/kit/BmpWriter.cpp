/*
 * Turns a canvas into the bytes of a BMP file held in memory. EncodeBmp refuses bad depths and
 * empty pictures, gathers a palette in a first pass when the depth is 8, sizes the whole file,
 * writes the headers at fixed offsets and then makes a second pass for the pixels. The refusals
 * come before the buffer is sized, so a failure leaves bytes empty and problem set. The Put
 * helpers store the low byte first and need a buffer that is already large enough.
 */
#include "content/kit/BmpWriter.h"

#include <map>

namespace {

void Put16(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    Put16(bytes, at, value & 0xFFFF);
    Put16(bytes, at + 2, value >> 16);
}

uint32_t PackRgb(ArtColour c) { return static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b; }

}  // namespace

bool EncodeBmp(const GeneratedArtCanvas& picture, int32_t bitsPerPixel, std::vector<uint8_t>& bytes,
               std::string& problem) {
    bytes.clear();
    if (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24) {
        problem = "a BMP picture has 8, 16 or 24 bits per pixel, not " + std::to_string(bitsPerPixel);
        return false;
    }
    const int32_t width = picture.Width();
    const int32_t height = picture.Height();
    if (width <= 0 || height <= 0) {
        problem = "a BMP picture needs at least one pixel";
        return false;
    }

    // Palette indices in order of first appearance, so the bytes never depend on map order.
    std::map<uint32_t, uint8_t> indexOf;
    std::vector<ArtColour> palette;
    if (bitsPerPixel == 8) {
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const ArtColour c = picture.At(x, y);
                if (indexOf.count(PackRgb(c)) != 0) continue;
                // Repeats were skipped above, so the 256th distinct colour still gets index 255
                // and a 257th fails.
                if (palette.size() == 256) {
                    problem = "an 8-bit BMP picture holds at most 256 colours";
                    return false;
                }
                indexOf[PackRgb(c)] = static_cast<uint8_t>(palette.size());
                palette.push_back(c);
            }
        }
    }

    // Rounds a row up to a multiple of 4 bytes: 5 pixels at 24 bits take 15 bytes, 15 + 3 is 18,
    // and the mask brings that down to 16.
    const size_t stride = (static_cast<size_t>(width) * static_cast<size_t>(bitsPerPixel) / 8 + 3) & ~size_t{3};
    // The palette takes its full 256 entries however few colours there are; the unused ones stay
    // zero.
    const size_t paletteBytes = bitsPerPixel == 8 ? 256 * 4 : 0;
    const size_t dataOffset = kBmpFileHeaderSize + kBmpInfoHeaderSize + paletteBytes;
    const size_t imageBytes = stride * static_cast<size_t>(height);
    const size_t fileSize = dataOffset + imageBytes;
    // This limit also keeps the size casts below from losing bits.
    if (fileSize > 0x7FFFFFFF) {
        problem = "the BMP picture is too large";
        return false;
    }
    bytes.assign(fileSize, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 2, static_cast<uint32_t>(fileSize));
    Put32(bytes, 10, static_cast<uint32_t>(dataOffset));
    Put32(bytes, 14, kBmpInfoHeaderSize);
    Put32(bytes, 18, static_cast<uint32_t>(width));
    Put32(bytes, 22, static_cast<uint32_t>(height));
    Put16(bytes, 26, 1);
    Put16(bytes, 28, static_cast<uint32_t>(bitsPerPixel));
    Put32(bytes, 30, 0);
    Put32(bytes, 34, static_cast<uint32_t>(imageBytes));
    Put32(bytes, 38, 2835);
    Put32(bytes, 42, 2835);
    Put32(bytes, 46, 0);
    Put32(bytes, 50, 0);
    for (size_t i = 0; i < palette.size(); ++i) {
        const size_t at = kBmpFileHeaderSize + kBmpInfoHeaderSize + 4 * i;
        bytes[at] = palette[i].b;
        bytes[at + 1] = palette[i].g;
        bytes[at + 2] = palette[i].r;
    }

    for (int32_t y = 0; y < height; ++y) {
        // The top canvas row goes last: with height 3, y 0 lands in file row 2. Starting afresh
        // for each row skips the padding, which stays zero.
        size_t at = dataOffset + static_cast<size_t>(height - 1 - y) * stride;
        for (int32_t x = 0; x < width; ++x) {
            const ArtColour c = picture.At(x, y);
            if (bitsPerPixel == 8) {
                bytes[at++] = indexOf[PackRgb(c)];
            } else if (bitsPerPixel == 16) {
                // Drops the low three bits of each channel: (255, 128, 0) becomes 31 << 10 | 16 <<
                // 5 | 0, which is 0x7E00.
                Put16(bytes, at,
                      static_cast<uint32_t>(c.r >> 3) << 10 | static_cast<uint32_t>(c.g >> 3) << 5 | c.b >> 3);
                at += 2;
            } else {
                bytes[at++] = c.b;
                bytes[at++] = c.g;
                bytes[at++] = c.r;
            }
        }
    }
    return true;
}
