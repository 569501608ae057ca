#include "platform/video/ClipEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

#include <cstddef>

namespace {

constexpr AVPixelFormat kPictureFormat = AV_PIX_FMT_BGR0;

const AVCodec* FindEncoder() {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_FFV1);
    if (codec) {
        for (const AVPixelFormat* format = codec->pix_fmts; format && *format != AV_PIX_FMT_NONE; ++format) {
            if (*format == kPictureFormat) return codec;
        }
    }
    return avcodec_find_encoder(AV_CODEC_ID_RAWVIDEO);
}

// What one encode holds, freed in one place whatever step failed.
struct Encoding {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    bool ioOpen = false;

    ~Encoding() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&video);
        if (format) {
            if (ioOpen) {
                uint8_t* buffer = nullptr;
                (void)avio_close_dyn_buf(format->pb, &buffer);
                av_free(buffer);
            }
            avformat_free_context(format);
        }
    }

    bool Send(const AVFrame* input) {
        if (avcodec_send_frame(video, input) < 0) return false;
        for (;;) {
            const int received = avcodec_receive_packet(video, packet);
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
            if (received < 0) return false;
            av_packet_rescale_ts(packet, video->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(format, packet) < 0) return false;
        }
    }
};

}  // namespace

bool ClipEncoder::Available() {
    return FindEncoder() != nullptr && av_guess_format("matroska", nullptr, nullptr) != nullptr;
}

bool ClipEncoder::Encode(const ClipFrames& clip, std::vector<uint8_t>* bytes) {
    if (!bytes || clip.frames.empty() || clip.width <= 0 || clip.height <= 0 || clip.framesPerSecond <= 0) return false;
    const size_t frameBytes = static_cast<size_t>(clip.width) * static_cast<size_t>(clip.height) * 3;
    for (const std::vector<uint8_t>& frame : clip.frames) {
        if (frame.size() != frameBytes) return false;
    }
    const AVCodec* codec = FindEncoder();
    if (!codec) return false;
    Encoding e;
    if (avformat_alloc_output_context2(&e.format, nullptr, "matroska", nullptr) < 0 || !e.format) return false;
    // No time of writing or encoder version in the file, so every run gives the same bytes.
    e.format->flags |= AVFMT_FLAG_BITEXACT;
    e.video = avcodec_alloc_context3(codec);
    if (!e.video) return false;
    e.video->width = clip.width;
    e.video->height = clip.height;
    e.video->pix_fmt = kPictureFormat;
    e.video->time_base = AVRational{1, clip.framesPerSecond};
    e.video->framerate = AVRational{clip.framesPerSecond, 1};
    e.video->flags |= AV_CODEC_FLAG_BITEXACT;
    e.video->thread_count = 1;
    if (e.format->oformat->flags & AVFMT_GLOBALHEADER) e.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(e.video, codec, nullptr) < 0) return false;
    e.stream = avformat_new_stream(e.format, nullptr);
    if (!e.stream || avcodec_parameters_from_context(e.stream->codecpar, e.video) < 0) return false;
    e.stream->time_base = e.video->time_base;
    e.stream->avg_frame_rate = e.video->framerate;

    if (avio_open_dyn_buf(&e.format->pb) < 0) return false;
    e.ioOpen = true;
    if (avformat_write_header(e.format, nullptr) < 0) return false;
    e.packet = av_packet_alloc();
    e.frame = av_frame_alloc();
    if (!e.packet || !e.frame) return false;

    for (size_t index = 0; index < clip.frames.size(); ++index) {
        av_frame_unref(e.frame);
        e.frame->format = kPictureFormat;
        e.frame->width = clip.width;
        e.frame->height = clip.height;
        if (av_frame_get_buffer(e.frame, 0) < 0) return false;
        const uint8_t* source = clip.frames[index].data();
        for (int32_t y = 0; y < clip.height; ++y) {
            uint8_t* row = e.frame->data[0] + static_cast<ptrdiff_t>(y) * e.frame->linesize[0];
            for (int32_t x = 0; x < clip.width; ++x, source += 3) {
                row[x * 4 + 0] = source[2];
                row[x * 4 + 1] = source[1];
                row[x * 4 + 2] = source[0];
                row[x * 4 + 3] = 0;
            }
        }
        e.frame->pts = static_cast<int64_t>(index);
        if (!e.Send(e.frame)) return false;
    }
    if (!e.Send(nullptr)) return false;
    if (av_write_trailer(e.format) < 0) return false;
    uint8_t* buffer = nullptr;
    const int size = avio_close_dyn_buf(e.format->pb, &buffer);
    e.ioOpen = false;
    e.format->pb = nullptr;
    if (size <= 0 || !buffer) {
        av_free(buffer);
        return false;
    }
    bytes->assign(buffer, buffer + size);
    av_free(buffer);
    return true;
}
