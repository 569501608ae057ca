/*
 * Holds the FFmpeg encoders and the Matroska muxer that build a clip in memory. The calls must run
 * in order: OpenVideo, then OpenMonoSound if wanted, Begin, any number of Encode calls, and
 * Finish. Begin writes the header, so the streams must exist by then. A failed step just returns
 * false and leaves its partial state to the destructor.
 */
#include "platform/video/ClipWriteContext.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace {

// 32-bit RGB keeps the colours exact through the encoder; raw video takes it as it is.
constexpr AVPixelFormat kPictureFormat = AV_PIX_FMT_BGR0;

// An FFV1 encoder that does not list kPictureFormat is passed over for raw video, because the
// pictures are handed over unconverted.
const AVCodec* FindVideoEncoder() {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_FFV1);
    if (codec) {
        for (const AVPixelFormat* format = codec->pix_fmts; format && *format != AV_PIX_FMT_NONE; ++format) {
            if (*format == kPictureFormat) return codec;
        }
    }
    return avcodec_find_encoder(AV_CODEC_ID_RAWVIDEO);
}

}  // namespace

ClipWriteContext::~ClipWriteContext() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&video);
    avcodec_free_context(&sound);
    if (format) {
        // An output buffer that Finish did not collect must be closed here, since
        // avformat_free_context does not free pb.
        if (ioOpen) {
            uint8_t* buffer = nullptr;
            (void)avio_close_dyn_buf(format->pb, &buffer);
            av_free(buffer);
        }
        avformat_free_context(format);
    }
}

bool ClipWriteContext::Available() {
    return FindVideoEncoder() != nullptr && av_guess_format("matroska", nullptr, nullptr) != nullptr;
}

bool ClipWriteContext::OpenVideo(int32_t width, int32_t height, int32_t framesPerSecond) {
    const AVCodec* codec = FindVideoEncoder();
    if (!codec) return false;
    if (avformat_alloc_output_context2(&format, nullptr, "matroska", nullptr) < 0 || !format) return false;
    // No time of writing or encoder version in the file, so every run gives the same bytes.
    format->flags |= AVFMT_FLAG_BITEXACT;
    video = avcodec_alloc_context3(codec);
    if (!video) return false;
    video->width = width;
    video->height = height;
    video->pix_fmt = kPictureFormat;
    video->time_base = AVRational{1, framesPerSecond};
    video->framerate = AVRational{framesPerSecond, 1};
    video->flags |= AV_CODEC_FLAG_BITEXACT;
    video->thread_count = 1;
    // Matroska keeps codec setup data in its header rather than in the packets. The flag has to be
    // set before the encoder opens, and the stream parameters are copied after that, once the
    // setup data exists.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(video, codec, nullptr) < 0) return false;
    videoStream = avformat_new_stream(format, nullptr);
    if (!videoStream || avcodec_parameters_from_context(videoStream->codecpar, video) < 0) return false;
    videoStream->time_base = video->time_base;
    videoStream->avg_frame_rate = video->framerate;
    return true;
}

bool ClipWriteContext::OpenMonoSound(int32_t sampleRate) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    if (!codec || !format || sampleRate <= 0) return false;
    sound = avcodec_alloc_context3(codec);
    if (!sound) return false;
    sound->sample_fmt = AV_SAMPLE_FMT_S16;
    sound->sample_rate = sampleRate;
    sound->time_base = AVRational{1, sampleRate};
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    if (av_channel_layout_copy(&sound->ch_layout, &mono) < 0) return false;
    if (avcodec_open2(sound, codec, nullptr) < 0) return false;
    soundStream = avformat_new_stream(format, nullptr);
    if (!soundStream || avcodec_parameters_from_context(soundStream->codecpar, sound) < 0) return false;
    soundStream->time_base = sound->time_base;
    return true;
}

bool ClipWriteContext::Begin() {
    if (avio_open_dyn_buf(&format->pb) < 0) return false;
    // Set before the header is written, so the destructor frees the buffer if that write fails.
    ioOpen = true;
    if (avformat_write_header(format, nullptr) < 0) return false;
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    return packet && frame;
}

bool ClipWriteContext::StartPicture() {
    // The encoder may still hold the previous picture, so that reference is dropped and a new
    // buffer allocated instead of drawing over the old one. The format and size must be set before
    // the buffer is requested.
    av_frame_unref(frame);
    frame->format = kPictureFormat;
    frame->width = video->width;
    frame->height = video->height;
    return av_frame_get_buffer(frame, 0) >= 0;
}

bool ClipWriteContext::Encode(AVCodecContext* codec, AVStream* stream, const AVFrame* input) {
    if (avcodec_send_frame(codec, input) < 0) return false;
    for (;;) {
        const int received = avcodec_receive_packet(codec, packet);
        // EAGAIN means the encoder wants another frame first, and EOF that it is fully drained;
        // both are normal ends.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
        if (received < 0) return false;
        // The muxer may replace the stream's time base when the header is written. If it picks
        // milliseconds, picture 3 at 10 frames a second goes from 3 to 300.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // This call takes over the packet's data and leaves the packet blank, ready for the next
        // round.
        if (av_interleaved_write_frame(format, packet) < 0) return false;
    }
}

bool ClipWriteContext::Finish(std::vector<uint8_t>* bytes) {
    // Encoders can hold packets back, so both are drained before the trailer closes the file. No
    // frame can be sent after this.
    if (!Encode(video, videoStream, nullptr)) return false;
    if (sound && !Encode(sound, soundStream, nullptr)) return false;
    if (av_write_trailer(format) < 0) return false;
    uint8_t* buffer = nullptr;
    const int size = avio_close_dyn_buf(format->pb, &buffer);
    // Closing has already freed the I/O context, so both marks are cleared to keep the destructor
    // from closing it again.
    ioOpen = false;
    format->pb = nullptr;
    if (size <= 0 || !buffer) {
        av_free(buffer);
        return false;
    }
    bytes->assign(buffer, buffer + size);
    av_free(buffer);
    return true;
}
