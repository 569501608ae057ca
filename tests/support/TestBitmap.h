#pragma once
// Little-endian field writing and 8-bit Windows bitmaps, made in memory for the tests and the
// benchmarks (sprite pictures, terrain pieces). Header only and free of GoogleTest, so a
// benchmark can include it without linking the test support.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

inline void PutLe(std::vector<uint8_t>& out, size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<uint8_t>((value >> (8 * i)) & 0xFF);
}

// An 8-bit bottom-up bitmap: 54-byte lead, 256 palette entries (stored blue, green, red, 0),
// rows padded to 4 bytes (a width that is a multiple of 4 leaves them exactly width bytes).
// pixel(x, y) gives the index at (x, y) counted from the top; colour(i) the (red, green, blue)
// of index i.
inline std::vector<uint8_t> EightBitBmp(int32_t width, int32_t height, const std::function<uint8_t(int, int)>& pixel,
                                        const std::function<std::array<uint8_t, 3>(int)>& colour) {
    const int32_t stride = (width + 3) & ~3;
    const size_t size = 54 + 1024 + static_cast<size_t>(stride) * height;
    std::vector<uint8_t> out(size, 0);
    out[0] = 'B';
    out[1] = 'M';
    PutLe(out, 2, static_cast<uint32_t>(size), 4);
    PutLe(out, 10, 54 + 1024, 4);
    PutLe(out, 14, 40, 4);
    PutLe(out, 18, static_cast<uint32_t>(width), 4);
    PutLe(out, 22, static_cast<uint32_t>(height), 4);
    PutLe(out, 26, 1, 2);
    PutLe(out, 28, 8, 2);
    for (int i = 0; i < 256; ++i) {
        const std::array<uint8_t, 3> rgb = colour(i);
        out[54 + 4 * i] = rgb[2];
        out[54 + 4 * i + 1] = rgb[1];
        out[54 + 4 * i + 2] = rgb[0];
    }
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            out[54 + 1024 + static_cast<size_t>(height - 1 - y) * stride + x] = pixel(x, y);
        }
    }
    return out;
}
