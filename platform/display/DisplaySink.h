#pragma once
// Shows the front buffer: converts what changed through the gamma table into an ARGB8888
// picture and hands it on (to the window, or nowhere when headless).

#include "platform/display/DisplayGammaTable.h"
#include "platform/display/DisplayTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class FrontBuffer;

class DisplaySink {
public:
    DisplaySink() = default;
    DisplaySink(const DisplaySink&) = delete;
    DisplaySink& operator=(const DisplaySink&) = delete;
    virtual ~DisplaySink() = default;

    // False when the sink cannot show anything.
    [[nodiscard]] virtual bool Start() = 0;
    // Shows what changed since the last flush.
    virtual void Flush(FrontBuffer& front) = 0;
    // Whether Flush may run on the calling thread.
    virtual bool CanFlushHere() const = 0;
    // The front buffer is going away.
    virtual void ForgetFront(const FrontBuffer& front) {}

    // The picture as last converted, ARGB8888; 0 outside it.
    int32_t ShownWidth() const { return mWidth; }
    int32_t ShownHeight() const { return mHeight; }
    uint32_t ShownPixel(int32_t x, int32_t y) const;

protected:
    // Converts the changed part of the front buffer into the shown picture (all of it after a
    // size or gamma change) and returns the rectangle converted, empty when nothing changed.
    // raw, when given, receives the same rows of 16-bit pixels.
    DisplayRect Convert(FrontBuffer& front, std::vector<uint16_t>* raw);

    std::vector<uint32_t> mShown;
    int32_t mWidth = 0;
    int32_t mHeight = 0;

private:
    DisplayGammaTable mTable;
};
