#pragma once
// RIFF WAVE images decoded by SDL's loader: PCM of 8, 16, 24 and 32 bits, float, MS and IMA
// ADPCM, A-law and mu-law. The result keeps the source rate; more than two channels keep the
// first two.

#include "platform/sound/PcmClip.h"

#include <cstddef>

class WaveImage {
public:
    // Decodes size bytes of image into clip. False, with clip emptied, when the bytes are not a
    // WAVE file SDL can decode. Nothing is read outside the size bytes.
    [[nodiscard]] static bool Decode(const void* image, size_t size, PcmClip* clip);
};
