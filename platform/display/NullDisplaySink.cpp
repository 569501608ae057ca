/*
 * Remembers the last flushed front buffer and converts it on demand, so the reads here call Update
 * first.
 */
#include "platform/display/NullDisplaySink.h"

void NullDisplaySink::Flush(FrontBuffer& front) {
    mFront = &front;
    ++mFlushes;
}

void NullDisplaySink::ForgetFront(const FrontBuffer& front) {
    // Later reads then return the last converted picture instead of following a dead pointer.
    if (mFront == &front) mFront = nullptr;
}

void NullDisplaySink::Update() {
    if (mFront) (void)Convert(*mFront, &mPixels);
}

const std::vector<uint16_t>& NullDisplaySink::CaptureFrontBuffer() {
    Update();
    return mPixels;
}

uint16_t NullDisplaySink::CapturedPixel(int32_t x, int32_t y) {
    Update();
    // Checked after Update, which may have changed the size.
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return 0;
    return mPixels[static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)];
}

uint32_t NullDisplaySink::DisplayedPixel(int32_t x, int32_t y) {
    Update();
    return ShownPixel(x, y);
}
