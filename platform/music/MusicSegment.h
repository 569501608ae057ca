#pragma once
// One loaded piece of music: its rendering decoded whole and the grid its interrupts snap to.
// Decoding at load keeps file reads and decoders away from the audio callback and from the
// thread that tops the music voices up; the rate and channels stay the file's own, so a folder
// of renderings costs no more memory than its files.

#include <cstdint>
#include <string>
#include <vector>

class MusicSegment {
public:
    // A piece with no tempo of its own snaps to this grid.
    static constexpr uint32_t kDefaultGridMs = 2000;

    // samples: interleaved 16-bit frames of channels (1 or 2) at rate frames per second, kept as
    // they are and brought to the mixer's rate and stereo as they play.
    MusicSegment(std::string name, std::vector<int16_t> samples, uint32_t gridFrames, uint32_t channels = 2,
                 uint32_t rate = 44100);

    const std::string& Name() const { return mName; }
    // Length at the mixer's rate.
    uint64_t FrameCount() const { return mFrameCount; }
    // Adds frames stereo frames at the mixer's rate, from frame first of the piece, into sum.
    // Frames past the end add nothing.
    void MixInto(int32_t* sum, uint64_t first, uint32_t frames) const;
    // Frames between two points where another primary piece may cut in.
    uint32_t GridFrames() const { return mGridFrames; }

    // The grid a tempo file gives, in frames: "tempo <beats per minute>" (20-400) and optionally
    // "beats <beats per measure>" (1-16, default 1), one per line, '#' starting a comment.
    // 0 when the text gives no valid tempo.
    static uint32_t ParseGrid(const std::string& text);
    static uint32_t DefaultGridFrames();

private:
    int32_t Sample(uint64_t frame, uint32_t channel) const;

    std::string mName;
    std::vector<int16_t> mSamples;
    uint32_t mChannels;
    uint32_t mRate;
    uint64_t mSourceFrames;
    uint64_t mFrameCount;
    uint64_t mStep;  // source frames per mixer frame, 32.32 fixed point
    uint32_t mGridFrames;
};
