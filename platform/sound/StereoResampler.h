#pragma once
// Turns decoded audio frames of any layout, sample format and rate into the mixer's interleaved
// 16-bit stereo at its own rate; compressed sounds and video clips share it. It sets itself up
// again whenever the frames change format mid-stream.

#include <cstdint>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

struct SwrContext;

class StereoResampler {
public:
    StereoResampler() = default;
    ~StereoResampler();
    StereoResampler(const StereoResampler&) = delete;
    StereoResampler& operator=(const StereoResampler&) = delete;

    void Reset();
    // Frames the conversion of input can give at most; 0 when it cannot be converted.
    int Prepare(const AVFrame* input);
    // Appends the converted frames of input (after a Prepare that gave room > 0) to out.
    void Append(const AVFrame* input, int room, std::vector<int16_t>& out);
    // Appends what the resampler still holds at the end of a stream.
    void Flush(std::vector<int16_t>& out);

private:
    SwrContext* mResampler = nullptr;
    // What the resampler was set up for.
    int mInRate = 0;
    int mInFormat = -1;
    AVChannelLayout mInLayout{};
};
