#pragma once
// Windows bitmap files as the portrait steps read and write them. Reading honours the headers:
// the pixel offset, the information header's size (40, 52, 56, 108 or 124 bytes), the palette's
// colour count, the compression (none, or bit fields for 5-5-5 and 5-6-5 words), and refuses
// what it cannot read instead of guessing. Writing gives the one form every picture of the
// editor has: the 54-byte header, 24 bits, rows from the bottom padded to four bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum PictureProblemKind : int32_t {
    kPictureOk = 0,
    kPictureInvalidFile = 1,      // cannot be opened, or no file name
    kPictureBadDimensions = 2,    // a side below 1, a top-down picture, too large, or not the size a step needs
    kPictureBadDepth = 3,         // bits per pixel other than 24, 16 or 8
    kPictureNotBmp = 4,           // does not begin with "BM"
    kPictureBadFile = 5,          // a header or the pixels shorter than expected, or a form not read
    kPictureOutOfMemory = 6,      // a picture buffer would be too large
};

// "Picture file accepted" is not among these: 0 has no message.
const char* PictureProblemMessage(int32_t kind);

inline constexpr int32_t kBmpLeadSize = 54;
// Sides above this are refused; with the pixel limit they keep every buffer well inside memory.
inline constexpr int32_t kMaxBitmapSide = 16384;
inline constexpr int64_t kMaxBitmapPixels = 64LL * 1024 * 1024;

// Unpadded 24-bit pixels: blue, green, red, rows from the bottom as they are stored.
struct BitmapPixels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bgr;

    uint8_t* At(int32_t x, int32_t storedRow) { return bgr.data() + (static_cast<size_t>(storedRow) * width + x) * 3; }
    const uint8_t* At(int32_t x, int32_t storedRow) const {
        return bgr.data() + (static_cast<size_t>(storedRow) * width + x) * 3;
    }
};

// Decodes a whole file's bytes; bitsPerPixel (may be null) gets the file's depth.
PictureProblemKind DecodeBitmap(const uint8_t* bytes, size_t size, BitmapPixels* pixels, int32_t* bitsPerPixel);
// Reads and decodes a file of the file layer: kPictureInvalidFile when it cannot be opened.
PictureProblemKind ReadBitmapFile(const std::string& gamePath, BitmapPixels* pixels, int32_t* bitsPerPixel);

// The bytes of the 24-bit file.
std::vector<uint8_t> EncodeBitmap24(const BitmapPixels& pixels);
// Writes it through the file layer; false when the file cannot be written.
[[nodiscard]] bool WriteBitmapFile(const std::string& gamePath, const BitmapPixels& pixels);
