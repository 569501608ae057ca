#pragma once
// What the game's clip code asks of an open video: the calls of its frame loop. VideoDecoder
// plays real files; tests put scripted handles in its place.

#include <cstdint>

// The 16-bit layouts a frame can be copied in, chosen from the primary surface's masks.
enum class VideoPixelLayout : int32_t {
    Rgb565 = 0,
    Rgb555 = 1,
};

class VideoHandle {
public:
    virtual ~VideoHandle() = default;

    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    virtual uint32_t FrameCount() const = 0;
    // Counts from 1.
    virtual uint32_t CurrentFrame() const = 0;

    // Non-zero while the current frame is not yet due.
    virtual int32_t Wait() = 0;
    // Decodes the current frame; false when nothing could be decoded (the last picture stays).
    virtual bool DoFrame() = 0;
    // Writes the decoded frame with its top left corner at (x, y) of a buffer of surfaceWidth x
    // surfaceHeight pixels, cutting whatever falls outside it.
    virtual void CopyToBuffer(void* dest, int32_t pitch, int32_t surfaceHeight, int32_t x, int32_t y,
                              int32_t surfaceWidth, VideoPixelLayout layout) = 0;
    virtual void NextFrame() = 0;
    // Moves to frame (1 restarts the clip and its clock).
    virtual void Goto(uint32_t frame) = 0;
    virtual void Pause(bool pause) = 0;
};
