/*
 * Keeps an ARGB8888 copy of the front buffer current by converting only what changed.
 * FrontBuffer::TakeChanges runs the conversion under the buffer's lock, the gamma table turns each
 * 16-bit pixel into a colour, and derived sinks upload or read the resulting picture.
 */
#include "platform/display/DisplaySink.h"

#include "platform/display/FrontBuffer.h"

#include <algorithm>
#include <cstring>

uint32_t DisplaySink::ShownPixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return 0;
    return mShown[static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)];
}

DisplayRect DisplaySink::Convert(FrontBuffer& front, std::vector<uint16_t>* raw) {
    DisplayRect converted{};
    front.TakeChanges([&](const FrontBuffer::Changes& changes) {
        DisplayRect area = changes.dirty;
        const bool resized = changes.width != mWidth || changes.height != mHeight;
        if (resized) {
            mWidth = changes.width;
            mHeight = changes.height;
            mShown.assign(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight), 0xFF000000u);
            if (raw) raw->assign(mShown.size(), 0);
        }
        // The table depends on both the ramps and the pixel layout, so a change of either makes
        // the colours already converted stale, even where no pixel was written.
        if (changes.gammaChanged || !mTable.IsBuilt() || mTable.Is555() != changes.is555) {
            mTable.Build(*changes.ramps, changes.is555);
            area = DisplayRect{0, 0, mWidth, mHeight};
        }
        if (resized) area = DisplayRect{0, 0, mWidth, mHeight};
        area.left = std::clamp(area.left, 0, mWidth);
        area.right = std::clamp(area.right, area.left, mWidth);
        area.top = std::clamp(area.top, 0, mHeight);
        area.bottom = std::clamp(area.bottom, area.top, mHeight);
        // The clamps keep right and bottom no lower than left and top, so an empty dirty region
        // ends here and converted stays empty.
        if (area.right <= area.left || area.bottom <= area.top || !changes.pixels) return;
        if (raw && raw->size() != mShown.size()) raw->assign(mShown.size(), 0);
        const int32_t width = area.right - area.left;
        for (int32_t y = area.top; y < area.bottom; ++y) {
            // Rows of the front buffer are pitchPixels apart, while mShown and raw are packed at
            // mWidth, so the two offsets differ.
            const uint16_t* in = changes.pixels + static_cast<size_t>(y) * changes.pitchPixels + area.left;
            const size_t offset = static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(area.left);
            uint32_t* out = mShown.data() + offset;
            for (int32_t x = 0; x < width; ++x) out[x] = mTable[in[x]];
            if (raw) std::memcpy(raw->data() + offset, in, static_cast<size_t>(width) * 2);
        }
        converted = area;
    });
    return converted;
}
