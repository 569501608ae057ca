#pragma once
// Encodes short video clips from pictures the caller draws, for the content kit's menu and
// roster clips: lossless FFV1 (raw video where this FFmpeg has no FFV1) in Matroska, which the
// game's video decoder opens under any name. The same frames give the same bytes on every run.

#include <cstdint>
#include <vector>

struct ClipFrames {
    int32_t width = 0;
    int32_t height = 0;
    int32_t framesPerSecond = 20;
    // Each frame red, green, blue per pixel, rows from the top: width x height x 3 bytes.
    std::vector<std::vector<uint8_t>> frames;
};

class ClipEncoder {
public:
    // True when a video encoder and the Matroska muxer exist.
    static bool Available();
    // The clip's bytes; false when a frame has the wrong size, no encoder exists or a step fails.
    [[nodiscard]] static bool Encode(const ClipFrames& clip, std::vector<uint8_t>* bytes);
};
