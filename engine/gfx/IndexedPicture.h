#pragma once
// A "TVK8BMP" indexed picture as the catalogue keeps it: one buffer holding the 20-byte header,
// 32 palettes of 256 colours and one palette index per pixel, rows from the top. Once loaded,
// the palettes are rewritten in place as native 16-bit words in the screen's pixel format;
// drawing converts the indices through one of them.

#include <cstddef>
#include <cstdint>

class IndexedPicture {
public:
    static constexpr size_t kHeaderSize = 20;
    static constexpr size_t kPaletteCount = 32;
    static constexpr size_t kPaletteColours = 256;
    static constexpr size_t kPaletteBytes = kPaletteCount * kPaletteColours * 2;
    static constexpr size_t kPixelOffset = kHeaderSize + kPaletteBytes;
    // The palette every blit of an indexed picture draws through.
    static constexpr size_t kDrawPalette = 4;

    // Width and height from a header whose magic is exactly "TVK8BMP" and its zero; false otherwise.
    [[nodiscard]] static bool ReadHeader(const uint8_t* header, size_t size, uint16_t& width, uint16_t& height);
    // Bytes of a whole picture of that size.
    static size_t BufferSize(uint16_t width, uint16_t height) {
        return kPixelOffset + static_cast<size_t>(width) * height;
    }
    // True when size bytes are exactly one whole picture.
    [[nodiscard]] static bool IsWhole(const uint8_t* bytes, size_t size);
    // Turns the stored little-endian 5-6-5 palettes of a whole picture into native words, on a
    // 5-5-5 screen moving red and green down one bit and dropping the lowest green bit.
    static void PreparePalettes(uint8_t* buffer, bool is555);

    // A view of a prepared buffer.
    explicit IndexedPicture(const uint8_t* buffer) : mBuffer(buffer) {}

    int32_t Width() const { return mBuffer[8] | mBuffer[9] << 8; }
    int32_t Height() const { return mBuffer[10] | mBuffer[11] << 8; }
    uint8_t TeamFirst() const { return mBuffer[14]; }
    uint8_t TeamLast() const { return mBuffer[16]; }
    // Copies palette k (0-31) of a prepared buffer.
    void CopyPalette(size_t k, uint16_t (&out)[kPaletteColours]) const;
    // Width() x Height() indices, rows from the top, pitch Width().
    const uint8_t* Pixels() const { return mBuffer + kPixelOffset; }

private:
    const uint8_t* mBuffer;
};
