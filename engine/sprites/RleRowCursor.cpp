/*
 * Turns the bytes of one row stream into runs, one for each call of Next. Start finds the row
 * through the offset table at the head of the block, and Next moves on from there until the row
 * ends.
 */
#include "engine/sprites/RleRowCursor.h"

#include "engine/core/LittleEndian.h"
#include "engine/sprites/SpriteSet.h"

bool RleRowCursor::Start(const uint8_t* data, int32_t dataSize, uint8_t format, int32_t sheetHeight, int32_t strip,
                         int32_t row) {
    mData = data;
    mSize = dataSize;
    mPosition = 0;
    // Stays ended until every check passes, so after a failed Start a reused cursor gives only
    // kEnd.
    mEnded = true;
    mShadowCodes = format == kSpriteFormatRunLengthShadow;
    if (data == nullptr || dataSize <= 0 || strip < 0 || row < 0 || row >= sheetHeight) return false;
    const int64_t entry = static_cast<int64_t>(strip) * sheetHeight + row;
    if (entry * 4 + 4 > dataSize) return false;
    const uint32_t offset = LoadU32(data + entry * 4);
    if (offset >= static_cast<uint32_t>(dataSize)) return false;
    mPosition = static_cast<int32_t>(offset);
    mEnded = false;
    return true;
}

RleRun RleRowCursor::Next() {
    if (mEnded || mPosition >= mSize) {
        mEnded = true;
        return {};
    }
    const uint8_t code = mData[mPosition];
    const bool twoByte = code == kRleCodeRun || (mShadowCodes && code == kRleCodeShadow);
    if (!twoByte) {
        ++mPosition;
        return {RleRunKind::kPixel, 1, code};
    }
    // A two-byte code cut off by the block's end ends the row.
    if (mPosition + 1 >= mSize) {
        mEnded = true;
        return {};
    }
    const uint8_t n = mData[mPosition + 1];
    mPosition += 2;
    // Tested before the end code, so 250, 255 is a shadow run of 255 pixels and not a row end.
    if (code == kRleCodeShadow) return {RleRunKind::kShadow, n, 0};
    if (n == kRleCodeEndOfRow) {
        mEnded = true;
        return {};
    }
    return {RleRunKind::kTransparent, n, 0};
}
