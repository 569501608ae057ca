#pragma once
// Writes MP3 images with FFmpeg's encoder, when this machine's FFmpeg has one: for tests and
// generated content that need compressed sounds without shipping any.

#include <cstdint>
#include <vector>

class Mp3Encoder {
public:
    static bool Available();
    // Encodes interleaved S16 stereo frames at rate (an MP3 rate: 32000, 44100, 48000, ...) into
    // a stream of MP3 frames. False when no encoder exists or it refuses the input.
    [[nodiscard]] static bool Encode(const std::vector<int16_t>& stereo, uint32_t rate, std::vector<uint8_t>* image);
};
