/*
 * Encodes 16-bit stereo to MP3 in memory through libavcodec. Encode picks a sample format the
 * codec accepts, then cuts the input into frames of the encoder's size; FillFrame converts each
 * one and Drain appends the finished packets to the image. Sending a null frame at the end flushes
 * what the encoder still holds. Once allocation starts, failures are carried in ok so that the
 * three frees at the end are always reached.
 */
#include "platform/sound/Mp3Encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

#include <algorithm>

namespace {

// The encoder's planar or interleaved sample format we can fill, in order of preference.
AVSampleFormat ChooseFormat(const AVCodec* codec) {
    constexpr AVSampleFormat kWanted[] = {AV_SAMPLE_FMT_S16P, AV_SAMPLE_FMT_S16, AV_SAMPLE_FMT_FLTP, AV_SAMPLE_FMT_S32P};
    // The outer loop walks our preference, so a codec that lists FLTP before S16P still gets S16P.
    // A null list matches nothing and gives NONE, which Encode treats as failure.
    for (AVSampleFormat wanted : kWanted) {
        for (const AVSampleFormat* format = codec->sample_fmts; format && *format != AV_SAMPLE_FMT_NONE; ++format) {
            if (*format == wanted) return wanted;
        }
    }
    return AV_SAMPLE_FMT_NONE;
}

void FillFrame(AVFrame* frame, const std::vector<int16_t>& stereo, size_t first, int count) {
    for (int i = 0; i < frame->nb_samples; ++i) {
        for (int channel = 0; channel < 2; ++channel) {
            // first counts frames, so it is doubled to index the interleaved input. From count
            // onwards the input is not read and zero is written.
            const int16_t value = i < count ? stereo[(first + static_cast<size_t>(i)) * 2 + channel] : 0;
            switch (frame->format) {
            case AV_SAMPLE_FMT_S16P: reinterpret_cast<int16_t*>(frame->data[channel])[i] = value; break;
            case AV_SAMPLE_FMT_S16: reinterpret_cast<int16_t*>(frame->data[0])[i * 2 + channel] = value; break;
            case AV_SAMPLE_FMT_FLTP: reinterpret_cast<float*>(frame->data[channel])[i] = value / 32768.0f; break;
            // Given ChooseFormat's list, only S32P gets here. Multiplying moves the value into the
            // upper 16 bits; -32768 lands exactly on INT32_MIN.
            default: reinterpret_cast<int32_t*>(frame->data[channel])[i] = static_cast<int32_t>(value) * 65536; break;
            }
        }
    }
}

bool Drain(AVCodecContext* context, AVPacket* packet, std::vector<uint8_t>* image) {
    for (;;) {
        const int result = avcodec_receive_packet(context, packet);
        // EAGAIN means the encoder wants more input, EOF that the flush is complete; both end the
        // drain successfully.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
        if (result < 0) return false;
        image->insert(image->end(), packet->data, packet->data + packet->size);
        av_packet_unref(packet);
    }
}

}  // namespace

bool Mp3Encoder::Available() {
    return avcodec_find_encoder(AV_CODEC_ID_MP3) != nullptr;
}

bool Mp3Encoder::Encode(const std::vector<int16_t>& stereo, uint32_t rate, std::vector<uint8_t>* image) {
    image->clear();
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP3);
    if (!codec) return false;
    const AVSampleFormat format = ChooseFormat(codec);
    if (format == AV_SAMPLE_FMT_NONE) return false;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool ok = context && packet && frame;
    if (ok) {
        context->sample_fmt = format;
        context->sample_rate = static_cast<int>(rate);
        context->bit_rate = 128000;
        AVChannelLayout stereoLayout = AV_CHANNEL_LAYOUT_STEREO;
        ok = av_channel_layout_copy(&context->ch_layout, &stereoLayout) == 0 && avcodec_open2(context, codec, nullptr) == 0;
    }
    if (ok) {
        frame->format = format;
        frame->sample_rate = context->sample_rate;
        frame->nb_samples = context->frame_size > 0 ? context->frame_size : 1152;
        ok = av_channel_layout_copy(&frame->ch_layout, &context->ch_layout) == 0 && av_frame_get_buffer(frame, 0) == 0;
    }
    const size_t total = stereo.size() / 2;
    int64_t pts = 0;
    // With 1152-sample frames, 3000 input frames go out at 0, 1152 and 2304, the last holding 696
    // of them and 456 of silence.
    for (size_t first = 0; ok && first < total; first += static_cast<size_t>(frame->nb_samples)) {
        // The encoder may still hold a reference to the buffer sent last time, so it must be made
        // writable before it is overwritten.
        ok = av_frame_make_writable(frame) == 0;
        if (!ok) break;
        // The last frame is padded with silence: the encoder takes whole frames only.
        FillFrame(frame, stereo, first, static_cast<int>(std::min<size_t>(total - first, frame->nb_samples)));
        frame->pts = pts;
        pts += frame->nb_samples;
        ok = avcodec_send_frame(context, frame) == 0 && Drain(context, packet, image);
    }
    if (ok) ok = avcodec_send_frame(context, nullptr) == 0 && Drain(context, packet, image);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    if (!ok) image->clear();
    return ok && !image->empty();
}
