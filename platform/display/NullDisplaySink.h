#pragma once
// The headless sink: keeps the front buffer, and what it would show, for tests and frame dumps.
// Nothing is shown, so a flush only notes the front buffer; the picture is brought up to date
// when it is read, which keeps headless presents as cheap as the copies themselves. It calls
// nothing outside the process, so any thread may flush it, one at a time.

#include "platform/display/DisplaySink.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class NullDisplaySink final : public DisplaySink {
public:
    bool Start() override { return true; }
    void Flush(FrontBuffer& front) override;
    bool CanFlushHere() const override { return true; }
    void ForgetFront(const FrontBuffer& front) override;

    // The front buffer's pixels as of now, row after row without padding.
    const std::vector<uint16_t>& CaptureFrontBuffer();
    uint16_t CapturedPixel(int32_t x, int32_t y);
    // The ARGB8888 colour the pixel shows as through the gamma ramps.
    uint32_t DisplayedPixel(int32_t x, int32_t y);
    int32_t FlushCount() const { return mFlushes; }

private:
    void Update();

    FrontBuffer* mFront = nullptr;
    std::vector<uint16_t> mPixels;
    int32_t mFlushes = 0;
};
