#include "platform/sound/StereoResampler.h"

#include "platform/sound/Mixer.h"

#include <algorithm>

extern "C" {
#include <libswresample/swresample.h>
}

StereoResampler::~StereoResampler() { Reset(); }

void StereoResampler::Reset() {
    swr_free(&mResampler);
    av_channel_layout_uninit(&mInLayout);
    mInRate = 0;
    mInFormat = -1;
}

int StereoResampler::Prepare(const AVFrame* input) {
    if (input->nb_samples <= 0 || input->sample_rate <= 0 || input->ch_layout.nb_channels <= 0) return 0;
    // A damaged header can claim any rate: above the mixer's limit the resampler's filters grow
    // to gigabytes, and below a rate no recording uses a few bytes stretch into minutes of output.
    constexpr uint32_t kMinSourceRate = 1000;
    const auto rate = static_cast<uint32_t>(input->sample_rate);
    if (rate > Mixer::kMaxSourceRate || rate < kMinSourceRate) {
        Reset();
        return 0;
    }
    if (!mResampler || input->sample_rate != mInRate || input->format != mInFormat ||
        av_channel_layout_compare(&input->ch_layout, &mInLayout) != 0) {
        Reset();
        if (input->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
            av_channel_layout_default(&mInLayout, input->ch_layout.nb_channels);
        } else if (av_channel_layout_copy(&mInLayout, &input->ch_layout) < 0) {
            return 0;
        }
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        if (swr_alloc_set_opts2(&mResampler, &stereo, AV_SAMPLE_FMT_S16, static_cast<int>(Mixer::kRate), &mInLayout,
                                static_cast<AVSampleFormat>(input->format), input->sample_rate, 0, nullptr) < 0) {
            Reset();
            return 0;
        }
        // Mono goes to both sides at full level, as the WAVE path plays it, not 3 dB down.
        static const double kMonoToStereo[2] = {1.0, 1.0};
        if ((mInLayout.nb_channels == 1 && swr_set_matrix(mResampler, kMonoToStereo, 1) < 0) ||
            swr_init(mResampler) < 0) {
            Reset();
            return 0;
        }
        // Keep the frame's own layout as the key, so the next frame compares equal.
        av_channel_layout_uninit(&mInLayout);
        if (av_channel_layout_copy(&mInLayout, &input->ch_layout) < 0) {
            Reset();
            return 0;
        }
        mInRate = input->sample_rate;
        mInFormat = input->format;
    }
    return std::max(swr_get_out_samples(mResampler, input->nb_samples), 0);
}

void StereoResampler::Append(const AVFrame* input, int room, std::vector<int16_t>& out) {
    if (!mResampler || room <= 0) return;
    const size_t old = out.size();
    out.resize(old + static_cast<size_t>(room) * 2);
    uint8_t* target = reinterpret_cast<uint8_t*>(out.data() + old);
    const int got = swr_convert(mResampler, &target, room, const_cast<const uint8_t**>(input->extended_data),
                                input->nb_samples);
    out.resize(old + static_cast<size_t>(std::max(got, 0)) * 2);
}

void StereoResampler::Flush(std::vector<int16_t>& out) {
    if (!mResampler) return;
    const int room = swr_get_out_samples(mResampler, 0);
    if (room <= 0) return;
    const size_t old = out.size();
    out.resize(old + static_cast<size_t>(room) * 2);
    uint8_t* target = reinterpret_cast<uint8_t*>(out.data() + old);
    const int got = swr_convert(mResampler, &target, room, nullptr, 0);
    out.resize(old + static_cast<size_t>(std::max(got, 0)) * 2);
}
