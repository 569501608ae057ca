#pragma once
// The 54-byte header of an uncompressed 24-bit bottom-up BMP file, as screenshots and frame dumps
// write them.

#include <cstdint>

inline constexpr uint32_t kBmp24HeaderSize = 54;

// Bytes of one stored row: three per pixel, padded to four.
inline uint32_t Bmp24RowBytes(int32_t width) { return (static_cast<uint32_t>(width) * 3 + 3) & ~3u; }

inline void BuildBmp24Header(uint8_t header[kBmp24HeaderSize], int32_t width, int32_t height,
                             uint32_t pixelsPerMetre) {
    auto put32 = [header](int at, uint32_t value) {
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    const uint32_t imageBytes = Bmp24RowBytes(width) * static_cast<uint32_t>(height);
    for (uint32_t i = 0; i < kBmp24HeaderSize; ++i) header[i] = 0;
    header[0] = 'B';
    header[1] = 'M';
    put32(2, kBmp24HeaderSize + imageBytes);
    put32(10, kBmp24HeaderSize);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    header[26] = 1;
    header[28] = 24;
    put32(34, imageBytes);
    put32(38, pixelsPerMetre);
    put32(42, pixelsPerMetre);
}
