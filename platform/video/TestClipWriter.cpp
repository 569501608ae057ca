#include "platform/video/TestClipWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/mathematics.h>
}

#include <cstring>

namespace {

// 32-bit RGB keeps the colours exact through the encoder; raw video takes it as it is.
constexpr AVPixelFormat kPictureFormat = AV_PIX_FMT_BGR0;

const AVCodec* FindVideoEncoder() {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_FFV1);
    if (codec) {
        for (const AVPixelFormat* format = codec->pix_fmts; format && *format != AV_PIX_FMT_NONE; ++format) {
            if (*format == kPictureFormat) return codec;
        }
    }
    return avcodec_find_encoder(AV_CODEC_ID_RAWVIDEO);
}

// Everything one write holds, freed in one place whatever step failed.
struct ClipWrite {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* sound = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* soundStream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    bool ioOpen = false;

    ~ClipWrite() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&video);
        avcodec_free_context(&sound);
        if (format) {
            if (ioOpen) {
                uint8_t* buffer = nullptr;
                (void)avio_close_dyn_buf(format->pb, &buffer);
                av_free(buffer);
            }
            avformat_free_context(format);
        }
    }

    // Sends one frame (null drains) and writes every packet that comes out.
    bool Encode(AVCodecContext* codec, AVStream* stream, const AVFrame* input) {
        if (avcodec_send_frame(codec, input) < 0) return false;
        for (;;) {
            const int received = avcodec_receive_packet(codec, packet);
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
            if (received < 0) return false;
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(format, packet) < 0) return false;
        }
    }
};

}  // namespace

bool TestClipWriter::Available() {
    return FindVideoEncoder() != nullptr && av_guess_format("matroska", nullptr, nullptr) != nullptr;
}

bool TestClipWriter::Write(const TestClipRecipe& recipe, std::vector<uint8_t>* bytes) {
    if (!bytes || recipe.frameColours.empty() || recipe.width <= 0 || recipe.height <= 0 || recipe.framesPerSecond <= 0) {
        return false;
    }
    const AVCodec* videoCodec = FindVideoEncoder();
    if (!videoCodec) return false;
    ClipWrite clip;
    if (avformat_alloc_output_context2(&clip.format, nullptr, "matroska", nullptr) < 0 || !clip.format) return false;

    clip.video = avcodec_alloc_context3(videoCodec);
    if (!clip.video) return false;
    clip.video->width = recipe.width;
    clip.video->height = recipe.height;
    clip.video->pix_fmt = kPictureFormat;
    clip.video->time_base = AVRational{1, recipe.framesPerSecond};
    clip.video->framerate = AVRational{recipe.framesPerSecond, 1};
    if (clip.format->oformat->flags & AVFMT_GLOBALHEADER) clip.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(clip.video, videoCodec, nullptr) < 0) return false;
    clip.videoStream = avformat_new_stream(clip.format, nullptr);
    if (!clip.videoStream || avcodec_parameters_from_context(clip.videoStream->codecpar, clip.video) < 0) return false;
    clip.videoStream->time_base = clip.video->time_base;
    clip.videoStream->avg_frame_rate = clip.video->framerate;

    if (recipe.withSound) {
        const AVCodec* soundCodec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
        if (!soundCodec || recipe.soundRate <= 0) return false;
        clip.sound = avcodec_alloc_context3(soundCodec);
        if (!clip.sound) return false;
        clip.sound->sample_fmt = AV_SAMPLE_FMT_S16;
        clip.sound->sample_rate = recipe.soundRate;
        clip.sound->time_base = AVRational{1, recipe.soundRate};
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        if (av_channel_layout_copy(&clip.sound->ch_layout, &mono) < 0) return false;
        if (avcodec_open2(clip.sound, soundCodec, nullptr) < 0) return false;
        clip.soundStream = avformat_new_stream(clip.format, nullptr);
        if (!clip.soundStream || avcodec_parameters_from_context(clip.soundStream->codecpar, clip.sound) < 0) {
            return false;
        }
        clip.soundStream->time_base = clip.sound->time_base;
    }

    if (avio_open_dyn_buf(&clip.format->pb) < 0) return false;
    clip.ioOpen = true;
    if (avformat_write_header(clip.format, nullptr) < 0) return false;

    clip.packet = av_packet_alloc();
    clip.frame = av_frame_alloc();
    if (!clip.packet || !clip.frame) return false;

    const int64_t frames = static_cast<int64_t>(recipe.frameColours.size());
    for (int64_t index = 0; index < frames; ++index) {
        if (clip.sound) {
            // The sound of this frame's span, written before its picture as a player expects it.
            const int64_t first = av_rescale(index, recipe.soundRate, recipe.framesPerSecond);
            const int64_t end = av_rescale(index + 1, recipe.soundRate, recipe.framesPerSecond);
            av_frame_unref(clip.frame);
            clip.frame->format = AV_SAMPLE_FMT_S16;
            clip.frame->sample_rate = recipe.soundRate;
            clip.frame->nb_samples = static_cast<int>(end - first);
            if (av_channel_layout_copy(&clip.frame->ch_layout, &clip.sound->ch_layout) < 0) return false;
            if (av_frame_get_buffer(clip.frame, 0) < 0) return false;
            auto* samples = reinterpret_cast<int16_t*>(clip.frame->data[0]);
            for (int i = 0; i < clip.frame->nb_samples; ++i) samples[i] = recipe.soundLevel;
            clip.frame->pts = first;
            if (!clip.Encode(clip.sound, clip.soundStream, clip.frame)) return false;
        }
        av_frame_unref(clip.frame);
        clip.frame->format = kPictureFormat;
        clip.frame->width = recipe.width;
        clip.frame->height = recipe.height;
        if (av_frame_get_buffer(clip.frame, 0) < 0) return false;
        const uint32_t colour = recipe.frameColours[static_cast<size_t>(index)];
        for (int32_t y = 0; y < recipe.height; ++y) {
            uint8_t* row = clip.frame->data[0] + static_cast<ptrdiff_t>(y) * clip.frame->linesize[0];
            for (int32_t x = 0; x < recipe.width; ++x) {
                const bool corner = recipe.cornerColour >= 0 && x < 4 && y < 4;
                const uint32_t rgb = corner ? static_cast<uint32_t>(recipe.cornerColour) : colour;
                row[x * 4 + 0] = static_cast<uint8_t>(rgb);
                row[x * 4 + 1] = static_cast<uint8_t>(rgb >> 8);
                row[x * 4 + 2] = static_cast<uint8_t>(rgb >> 16);
                row[x * 4 + 3] = 0;
            }
        }
        clip.frame->pts = index;
        if (!clip.Encode(clip.video, clip.videoStream, clip.frame)) return false;
    }
    if (!clip.Encode(clip.video, clip.videoStream, nullptr)) return false;
    if (clip.sound && !clip.Encode(clip.sound, clip.soundStream, nullptr)) return false;
    if (av_write_trailer(clip.format) < 0) return false;

    uint8_t* buffer = nullptr;
    const int size = avio_close_dyn_buf(clip.format->pb, &buffer);
    clip.ioOpen = false;
    clip.format->pb = nullptr;
    if (size <= 0 || !buffer) {
        av_free(buffer);
        return false;
    }
    bytes->assign(buffer, buffer + size);
    av_free(buffer);
    return true;
}
