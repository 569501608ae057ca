#pragma once
// Walks one row stream of a run-length sprite picture, never reading outside its data block.
// The game's decoders, the hit test and the content kit's checks all read rows through it, so a
// damaged stream (an offset outside the block, a missing end code, a code cut in half) simply
// ends the row.

#include <cstdint>

inline constexpr uint8_t kRleCodeRun = 255;      // 255, n: n transparent pixels; 255, 255: row end
inline constexpr uint8_t kRleCodeEndOfRow = 255;
inline constexpr uint8_t kRleCodeShadow = 250;   // "RS" only: 250, n: n shadow pixels
inline constexpr int32_t kRleMaxRun = 254;
inline constexpr int32_t kRleStripWidth = 128;
inline constexpr int32_t kRleStripShift = 7;

enum class RleRunKind : uint8_t { kEnd, kTransparent, kShadow, kPixel };

struct RleRun {
    RleRunKind kind = RleRunKind::kEnd;
    int32_t length = 0;   // pixels covered: 1 for a pixel, n for a run, 0 at the end
    uint8_t value = 0;    // the palette index of a pixel
};

class RleRowCursor {
public:
    // Positions the cursor at the stream of (strip, row); false, with the cursor at the end, when
    // the table entry or its offset lies outside the block.
    bool Start(const uint8_t* data, int32_t dataSize, uint8_t format, int32_t sheetHeight,
               int32_t strip, int32_t row);
    // The next code; kEnd from the end code on, and when the block runs out.
    RleRun Next();
    // Offset of the next code within the block.
    int32_t Position() const { return mPosition; }

private:
    const uint8_t* mData = nullptr;
    int32_t mSize = 0;
    int32_t mPosition = 0;
    bool mShadowCodes = false;
    bool mEnded = true;
};

// Number of 128-pixel strips of a sheet width (0 for a width of 0 or less).
constexpr int32_t RleStripCount(int32_t width) {
    return width > 0 ? (width + kRleStripWidth - 1) / kRleStripWidth : 0;
}
