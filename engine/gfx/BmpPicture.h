#pragma once
// A Windows bitmap file held in memory. Every header field that steers the conversion is checked
// against the bytes actually there before a pixel is read: the information header (40 bytes, or
// the 108 and 124 bytes of the later versions), the depth, the row order given by the height's
// sign, the palette size, the data offset and the size of the rows.

#include <array>
#include <cstddef>
#include <cstdint>

class BmpPicture {
public:
    static constexpr int32_t kFileHeaderSize = 14;
    static constexpr int32_t kLeadSize = 54;  // file header and the 40-byte information header
    // Larger sides are refused: the picture's memory size must stay well inside 32 bits.
    static constexpr int32_t kMaxSide = 16384;

    // The file size recorded in a lead of kLeadSize bytes starting with "BM"; -1 otherwise.
    static int32_t RecordedFileSize(const uint8_t* lead, size_t size);

    // Reads the headers of a whole file of size bytes; false when it is not a picture this loader
    // reads. The bytes must stay in place while the picture is converted.
    [[nodiscard]] bool Parse(const uint8_t* bytes, size_t size);

    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }
    int32_t BitsPerPixel() const { return mBitsPerPixel; }
    bool TopDown() const { return mTopDown; }

    // Writes the picture in the screen's 16-bit format: Height() rows of Width() pixels, the top
    // row first, each row pitch bytes after the one above it.
    void Convert(uint8_t* target, int32_t pitch, bool is555) const;

    // 8-bit components packed in the screen's format; 5-5-5 pixels have their top bit set.
    static uint16_t PackColour(uint8_t red, uint8_t green, uint8_t blue, bool is555);

private:
    const uint8_t* RowOf(int32_t y) const;

    const uint8_t* mBytes = nullptr;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mBitsPerPixel = 0;
    bool mTopDown = false;
    bool mWords565 = false;  // 16-bit words in 5-6-5 (bit-field pictures) rather than 5-5-5
    size_t mPixelOffset = 0;
    size_t mStride = 0;
    std::array<uint8_t, 256 * 3> mPalette{};  // red, green, blue; missing entries stay black
};
