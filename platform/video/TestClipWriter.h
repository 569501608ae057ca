#pragma once
// Makes small video clips for the tests with this machine's FFmpeg encoders: solid-colour frames
// (FFV1, else raw video) in Matroska, optionally with a constant-level mono sound track, so a
// test knows every pixel and sample it should get back. Nothing is shipped; every clip is made
// by the test that plays it.

#include <cstdint>
#include <vector>

struct TestClipRecipe {
    int32_t width = 32;
    int32_t height = 24;
    int32_t framesPerSecond = 10;
    // One 0xRRGGBB colour per frame; their number is the clip's frame count.
    std::vector<uint32_t> frameColours;
    // The top left 4x4 pixels of every frame take this colour when it is not negative, so a
    // test can tell where a frame's corner landed.
    int64_t cornerColour = -1;
    bool withSound = false;
    int32_t soundRate = 22050;
    int16_t soundLevel = 6000;
};

class TestClipWriter {
public:
    // True when a video encoder and the Matroska muxer exist.
    static bool Available();
    // The clip's bytes; false when no encoder exists or a step fails.
    [[nodiscard]] static bool Write(const TestClipRecipe& recipe, std::vector<uint8_t>* bytes);
};
