/*
 * Checks indexed pictures and converts or copies their palettes; PreparePalettes and CopyPalette
 * test no sizes, so IsWhole has to accept a buffer before they touch it.
 */
#include "engine/gfx/IndexedPicture.h"

#include <cstring>

namespace {

constexpr char kMagic[8] = "TVK8BMP";

}  // namespace

bool IndexedPicture::ReadHeader(const uint8_t* header, size_t size, uint16_t& width, uint16_t& height) {
    // The eight compared bytes include the terminating zero; on failure width and height are left
    // as they were.
    if (header == nullptr || size < kHeaderSize || std::memcmp(header, kMagic, sizeof(kMagic)) != 0) return false;
    width = static_cast<uint16_t>(header[8] | header[9] << 8);
    height = static_cast<uint16_t>(header[10] | header[11] << 8);
    return true;
}

bool IndexedPicture::IsWhole(const uint8_t* bytes, size_t size) {
    uint16_t width = 0;
    uint16_t height = 0;
    return ReadHeader(bytes, size, width, height) && size == BufferSize(width, height);
}

// Run this once per buffer: on a 5-5-5 screen a second pass would shift the converted colours
// again. There 0xFFFF becomes 0x7FFF.
void IndexedPicture::PreparePalettes(uint8_t* buffer, bool is555) {
    for (size_t i = 0; i < kPaletteCount * kPaletteColours; ++i) {
        uint8_t* at = buffer + kHeaderSize + 2 * i;
        uint16_t colour = static_cast<uint16_t>(at[0] | at[1] << 8);
        if (is555) colour = static_cast<uint16_t>(((colour >> 1) & 0x7FE0) | (colour & 0x1F));
        std::memcpy(at, &colour, sizeof(colour));
    }
}

void IndexedPicture::CopyPalette(size_t k, uint16_t (&out)[kPaletteColours]) const {
    std::memcpy(out, mBuffer + kHeaderSize + (k % kPaletteCount) * kPaletteColours * 2, sizeof(out));
}
