/*
 * Holds 16-bit music samples and adds them to a 32-bit stereo sum at the mixer's rate. The
 * constructor derives a step and an output length from the source rate, and MixInto walks the
 * samples with them. ParseGrid separately turns a short tempo text into a grid length in output
 * frames.
 */
#include "platform/music/MusicSegment.h"

#include "platform/sound/Mixer.h"

#include <algorithm>
#include <sstream>

MusicSegment::MusicSegment(std::string name, std::vector<int16_t> samples, uint32_t gridFrames, uint32_t channels,
                           uint32_t rate)
    : mName(std::move(name)),
      mSamples(std::move(samples)),
      mChannels(channels == 1 ? 1 : 2),
      mRate(rate == 0 ? Mixer::kRate : std::min(rate, Mixer::kMaxSourceRate)),
      mGridFrames(gridFrames ? gridFrames : DefaultGridFrames()) {
    // An incomplete last frame is dropped: 7 stereo samples become 6.
    mSamples.resize(mSamples.size() - mSamples.size() % mChannels);
    mSourceFrames = mSamples.size() / mChannels;
    // Source frames per output frame, with 32 fraction bits. At half the mixer's rate the step is
    // 0.5 and mFrameCount is twice mSourceFrames.
    mStep = (static_cast<uint64_t>(mRate) << 32) / Mixer::kRate;
    mFrameCount = mSourceFrames * Mixer::kRate / mRate;
}

int32_t MusicSegment::Sample(uint64_t frame, uint32_t channel) const {
    // Interpolating at the last frame asks for one beyond it, which repeats the last. MixInto
    // returns before this for an empty segment.
    if (frame >= mSourceFrames) frame = mSourceFrames - 1;
    return mSamples[frame * mChannels + (mChannels == 2 ? channel : 0)];
}

void MusicSegment::MixInto(int32_t* sum, uint64_t first, uint32_t frames) const {
    if (first >= mFrameCount) return;
    const uint64_t count = std::min<uint64_t>(frames, mFrameCount - first);
    if (mRate == Mixer::kRate && mChannels == 2) {
        const int16_t* source = mSamples.data() + first * 2;
        for (uint64_t i = 0; i < count * 2; ++i) sum[i] += source[i];
        return;
    }
    // Linear steps between the source frames either side.
    uint64_t position = first * mStep;
    for (uint64_t i = 0; i < count; ++i, position += mStep) {
        const uint64_t frame = position >> 32;
        // The top 16 fraction bits weigh the neighbours: a = 100, b = 200 and fraction 0x8000 give
        // 150.
        const int64_t fraction = static_cast<int64_t>((position >> 16) & 0xFFFF);
        for (uint32_t channel = 0; channel < 2; ++channel) {
            const int64_t a = Sample(frame, channel);
            const int64_t b = Sample(frame + 1, channel);
            sum[i * 2 + channel] += static_cast<int32_t>(a + ((b - a) * fraction >> 16));
        }
    }
}

uint32_t MusicSegment::DefaultGridFrames() { return static_cast<uint32_t>(uint64_t{Mixer::kRate} * kDefaultGridMs / 1000); }

uint32_t MusicSegment::ParseGrid(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    long tempo = 0;
    long beats = 1;
    while (std::getline(lines, line)) {
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string key;
        long value = 0;
        if (!(words >> key)) continue;
        if (!(words >> value)) return 0;
        if (key == "tempo") {
            if (value < 20 || value > 400) return 0;
            tempo = value;
        } else if (key == "beats") {
            if (value < 1 || value > 16) return 0;
            beats = value;
        }
    }
    if (tempo == 0) return 0;
    // Tempo 120 with 4 beats gives two seconds of frames.
    return static_cast<uint32_t>(static_cast<uint64_t>(Mixer::kRate) * 60 * beats / tempo);
}
