/*
 * Turns a list of RGB pictures into the bytes of one video clip. All sizes are checked before any
 * encoder is opened; then each picture is copied into the frame of a ClipWriteContext and encoded,
 * and Finish yields the bytes. An early return leaves the cleanup to that context's destructor.
 */
#include "platform/video/ClipEncoder.h"

#include "platform/video/ClipWriteContext.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <cstddef>

bool ClipEncoder::Available() { return ClipWriteContext::Available(); }

bool ClipEncoder::Encode(const ClipFrames& clip, std::vector<uint8_t>* bytes) {
    if (!bytes || clip.frames.empty() || clip.width <= 0 || clip.height <= 0 || clip.framesPerSecond <= 0) return false;
    const size_t frameBytes = static_cast<size_t>(clip.width) * static_cast<size_t>(clip.height) * 3;
    for (const std::vector<uint8_t>& frame : clip.frames) {
        if (frame.size() != frameBytes) return false;
    }
    ClipWriteContext e;
    if (!e.OpenVideo(clip.width, clip.height, clip.framesPerSecond) || !e.Begin()) return false;
    for (size_t index = 0; index < clip.frames.size(); ++index) {
        if (!e.StartPicture()) return false;
        const uint8_t* source = clip.frames[index].data();
        for (int32_t y = 0; y < clip.height; ++y) {
            // Rows are found through linesize, since FFmpeg may pad a row beyond width x 4 bytes.
            uint8_t* row = e.frame->data[0] + static_cast<ptrdiff_t>(y) * e.frame->linesize[0];
            for (int32_t x = 0; x < clip.width; ++x, source += 3) {
                row[x * 4 + 0] = source[2];
                row[x * 4 + 1] = source[1];
                row[x * 4 + 2] = source[0];
                row[x * 4 + 3] = 0;
            }
        }
        // Timestamps count in units of one frame: at 20 frames a second, index 30 is shown at 1.5
        // seconds.
        e.frame->pts = static_cast<int64_t>(index);
        if (!e.Encode(e.video, e.videoStream, e.frame)) return false;
    }
    return e.Finish(bytes);
}
