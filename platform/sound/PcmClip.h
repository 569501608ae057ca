#pragma once
// A decoded sound held whole in memory: signed 16-bit frames at the source's own rate, mono or
// stereo, so the mixer resamples while it plays instead of when the sound is loaded.

#include <cstdint>
#include <vector>

struct PcmClip {
    std::vector<int16_t> samples;  // interleaved when stereo
    uint32_t channels = 0;         // 1 or 2
    uint32_t rate = 0;             // frames per second

    uint32_t Frames() const { return channels ? static_cast<uint32_t>(samples.size() / channels) : 0; }
};
