/*
 * Turns encoded audio from memory or a file into interleaved stereo frames. FFmpeg pulls bytes
 * through ReadBytes and SeekBytes, DecodeMore feeds packets to the decoder, and the resampler
 * appends its output to pending, from which Read copies. One State holds the byte source, the
 * FFmpeg contexts and the leftover samples: opening builds it and Close destroys it. DecodeImage
 * runs the same path until the audio ends or a frame cap is reached.
 */
#include "platform/sound/CompressedAudio.h"

#include "platform/sound/Mixer.h"
#include "platform/sound/StereoResampler.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

constexpr int kIoBufferBytes = 16 * 1024;
// A whole image longer than this is cut: a tiny compressed file must not expand without limit.
constexpr uint64_t kMaxImageFrames = static_cast<uint64_t>(Mixer::kRate) * 60 * 10;
// Decoder errors in a row after which the rest of the audio is given up.
constexpr int kMaxErrorsInRow = 32;

// Where the encoded bytes come from: a memory block or an open file.
struct ByteSource {
    // Borrowed from the caller of OpenMemory, and read only when file is null.
    const uint8_t* data = nullptr;
    FILE* file = nullptr;
    int64_t size = 0;
    // For a file this follows the stdio offset, so the bytes left are known without asking the
    // file.
    int64_t position = 0;
};

// FFmpeg's read callback. A request is cut to what is left: 100 bytes before the end, a request
// for 16384 returns at most 100. The end is reported as AVERROR_EOF, since FFmpeg does not accept
// 0 as an end mark here.
int ReadBytes(void* opaque, uint8_t* buffer, int size) {
    auto* source = static_cast<ByteSource*>(opaque);
    const int64_t left = source->size - source->position;
    const int n = static_cast<int>(std::min<int64_t>(left, size));
    if (n <= 0) return AVERROR_EOF;
    if (source->file) {
        const size_t got = std::fread(buffer, 1, static_cast<size_t>(n), source->file);
        if (got == 0) return AVERROR_EOF;
        source->position += static_cast<int64_t>(got);
        return static_cast<int>(got);
    }
    std::memcpy(buffer, source->data + source->position, static_cast<size_t>(n));
    source->position += n;
    return n;
}

// FFmpeg's seek callback. AVSEEK_SIZE only asks for the size and moves nothing. A target below 0
// or past the size is refused with position unchanged, so ReadBytes does not work out a negative
// remainder.
int64_t SeekBytes(void* opaque, int64_t offset, int whence) {
    auto* source = static_cast<ByteSource*>(opaque);
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE) return source->size;
    int64_t target = 0;
    switch (whence) {
    case SEEK_SET: target = offset; break;
    case SEEK_CUR: target = source->position + offset; break;
    case SEEK_END: target = source->size + offset; break;
    default: return -1;
    }
    if (target < 0 || target > source->size) return -1;
    // The file moves first and position follows only on success, which keeps the two in step.
    if (source->file && std::fseek(source->file, static_cast<long>(target), SEEK_SET) != 0) return -1;
    source->position = target;
    return target;
}

// The log level belongs to the whole process, so it is set once, by whichever thread opens audio
// first.
void QuietLibraryLog() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}

}  // namespace

struct CompressedAudio::State {
    ByteSource source;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    StereoResampler resampler;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int streamIndex = -1;
    // Set once the decoder has been sent the null packet that asks for its last frames.
    bool draining = false;
    // No more samples will be decoded, though pending may still hold some.
    bool finished = false;
    int errorsInRow = 0;
    // Converted samples not yet handed out.
    std::vector<int16_t> pending;
    size_t pendingOffset = 0;

    // The contexts close before the file, because io reads through source.
    ~State() {
        CloseContexts();
        if (source.file) std::fclose(source.file);
    }

    bool OpenContexts();
    void CloseContexts();
    void DecodeMore();
    void Convert(const AVFrame* input);
    void FlushResampler();
};

// Builds the chain from byte source to decoder. On failure the parts already built stay in the
// members, and the callers free them by calling Close.
bool CompressedAudio::State::OpenContexts() {
    QuietLibraryLog();
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
    if (!buffer) return false;
    io = avio_alloc_context(buffer, kIoBufferBytes, 0, &source, &ReadBytes, nullptr, &SeekBytes);
    if (!io) {
        av_free(buffer);
        return false;
    }
    format = avformat_alloc_context();
    if (!format) return false;
    format->pb = io;
    // Marks pb as supplied from outside, so avformat_close_input leaves it for CloseContexts to
    // free.
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (avformat_open_input(&format, nullptr, nullptr, nullptr) < 0) return false;  // frees format
    if (avformat_find_stream_info(format, nullptr) < 0) return false;
    const AVCodec* decoder = nullptr;
    streamIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (streamIndex < 0 || !decoder) return false;
    codec = avcodec_alloc_context3(decoder);
    if (!codec) return false;
    if (avcodec_parameters_to_context(codec, format->streams[streamIndex]->codecpar) < 0) return false;
    if (avcodec_open2(codec, decoder, nullptr) < 0) return false;
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    return packet && frame;
}

// Also works on a half-built chain, since these FFmpeg functions accept null pointers and set
// freed ones back to null. source is left alone, so Rewind can build a new chain over the same
// bytes.
void CompressedAudio::State::CloseContexts() {
    resampler.Reset();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    if (io) {
        // FFmpeg may have replaced the buffer allocated at open, so the current one is freed
        // through io, and before io itself.
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
    streamIndex = -1;
    draining = false;
    finished = false;
    errorsInRow = 0;
    pending.clear();
    pendingOffset = 0;
}

void CompressedAudio::State::Convert(const AVFrame* input) {
    resampler.Append(input, resampler.Prepare(input), pending);
}

void CompressedAudio::State::FlushResampler() { resampler.Flush(pending); }

// Runs until one frame has been converted or the audio is finished. The decoder is asked for
// output first and gets a packet only after answering EAGAIN, so it has room for the input it is
// sent.
void CompressedAudio::State::DecodeMore() {
    for (;;) {
        const int received = avcodec_receive_frame(codec, frame);
        if (received == 0) {
            errorsInRow = 0;
            Convert(frame);
            av_frame_unref(frame);
            return;
        }
        // Receive and send errors share one count, which a decoded frame sets back to 0. With the
        // limit at 32, the 33rd error in a row ends the audio.
        if (received == AVERROR_EOF || (received != AVERROR(EAGAIN) && ++errorsInRow > kMaxErrorsInRow)) {
            FlushResampler();
            finished = true;
            return;
        }
        if (received != AVERROR(EAGAIN)) continue;
        if (draining) {
            finished = true;
            return;
        }
        if (av_read_frame(format, packet) < 0) {
            // A failed read counts as the end of the input. The null packet makes the decoder hand
            // out the frames it still holds and then report AVERROR_EOF.
            avcodec_send_packet(codec, nullptr);
            draining = true;
            continue;
        }
        // A damaged packet is skipped; the decoder picks up again at the next good one.
        if (packet->stream_index == streamIndex && avcodec_send_packet(codec, packet) < 0 &&
            ++errorsInRow > kMaxErrorsInRow) {
            av_packet_unref(packet);
            FlushResampler();
            finished = true;
            return;
        }
        // Packets of other streams arrive here unsent. Each one has to be released before the next
        // av_read_frame reuses the packet.
        av_packet_unref(packet);
    }
}

CompressedAudio::CompressedAudio() = default;
CompressedAudio::~CompressedAudio() = default;

bool CompressedAudio::OpenMemory(const void* data, size_t size) {
    Close();
    if (!data || size == 0 || size > static_cast<size_t>(INT64_MAX)) return false;
    mState = std::make_unique<State>();
    mState->source.data = static_cast<const uint8_t*>(data);
    mState->source.size = static_cast<int64_t>(size);
    if (!mState->OpenContexts()) {
        Close();
        return false;
    }
    return true;
}

bool CompressedAudio::OpenFile(const std::string& nativePath) {
    Close();
    FILE* file = std::fopen(nativePath.c_str(), "rb");
    if (!file) return false;
    mState = std::make_unique<State>();
    // The State owns the file from here on, so a failed open also closes it through Close.
    mState->source.file = file;
    // If the seek or ftell fails, size ends up 0 and the source reads as empty.
    if (std::fseek(file, 0, SEEK_END) == 0) mState->source.size = std::max<long>(std::ftell(file), 0);
    std::fseek(file, 0, SEEK_SET);
    if (!mState->OpenContexts()) {
        Close();
        return false;
    }
    return true;
}

void CompressedAudio::Close() {
    mState.reset();
}

bool CompressedAudio::IsOpen() const {
    return mState != nullptr;
}

// Decodes only when pending is empty and keeps what the caller did not take. If each decoded frame
// gives 1152 output frames, a request for 2048 copies 1152, then 896, and leaves 256 for the next
// call.
uint32_t CompressedAudio::Read(int16_t* frames, uint32_t count) {
    if (!mState) return 0;
    State& s = *mState;
    uint32_t produced = 0;
    while (produced < count) {
        const size_t available = (s.pending.size() - s.pendingOffset) / 2;
        if (available == 0) {
            s.pending.clear();
            s.pendingOffset = 0;
            if (s.finished) break;
            s.DecodeMore();
            continue;
        }
        const uint32_t n = static_cast<uint32_t>(std::min<size_t>(available, count - produced));
        // Offsets count samples, two per frame, while memcpy counts bytes, four per frame.
        std::memcpy(frames + static_cast<size_t>(produced) * 2, s.pending.data() + s.pendingOffset,
                    static_cast<size_t>(n) * 4);
        s.pendingOffset += static_cast<size_t>(n) * 2;
        produced += n;
    }
    return produced;
}

// Decodes and discards instead of seeking, so the count is exact in output frames but the cost
// grows with it. Skipping 5000 frames reads 2048, 2048 and 904.
uint64_t CompressedAudio::Skip(uint64_t count) {
    int16_t scratch[2048 * 2];
    uint64_t skipped = 0;
    while (skipped < count) {
        const uint32_t n = Read(scratch, static_cast<uint32_t>(std::min<uint64_t>(count - skipped, 2048)));
        if (n == 0) break;
        skipped += n;
    }
    return skipped;
}

bool CompressedAudio::Rewind() {
    if (!mState) return false;
    State& s = *mState;
    // Rebuilding the whole chain drops everything the decoder, the resampler and pending still
    // held from the old position.
    s.CloseContexts();
    s.source.position = 0;
    if (s.source.file && std::fseek(s.source.file, 0, SEEK_SET) != 0) return false;
    if (!s.OpenContexts()) {
        Close();
        return false;
    }
    return true;
}

// The audio stream's own duration is preferred to the container's. A stream duration of 180000 in
// units of 1/90000 second is two seconds, which gives 88200 frames.
int64_t CompressedAudio::DurationFrames() const {
    if (!mState || !mState->format) return -1;
    const AVStream* stream = mState->format->streams[mState->streamIndex];
    const AVRational output{1, static_cast<int>(Mixer::kRate)};
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
        return av_rescale_q(stream->duration, stream->time_base, output);
    }
    if (mState->format->duration != AV_NOPTS_VALUE && mState->format->duration > 0) {
        return av_rescale_q(mState->format->duration, AVRational{1, AV_TIME_BASE}, output);
    }
    return -1;
}

bool CompressedAudio::DecodeImage(const void* data, size_t size, PcmClip* clip) {
    *clip = PcmClip{};
    CompressedAudio audio;
    if (!audio.OpenMemory(data, size)) return false;
    clip->channels = 2;
    clip->rate = Mixer::kRate;
    constexpr uint32_t kStep = 4096;
    uint64_t frames = 0;
    while (frames < kMaxImageFrames) {
        // The clip grows before each read so that Read can write straight into it; the unused tail
        // is cut off after the loop.
        clip->samples.resize(static_cast<size_t>(frames + kStep) * 2);
        // The cap is 26460000 frames, ten minutes, so the 6460th step asks for only 3936.
        const uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(kStep, kMaxImageFrames - frames));
        const uint32_t got = audio.Read(clip->samples.data() + frames * 2, want);
        frames += got;
        if (got < want) break;
    }
    clip->samples.resize(static_cast<size_t>(frames) * 2);
    clip->samples.shrink_to_fit();
    if (frames == 0) {
        *clip = PcmClip{};
        return false;
    }
    return true;
}
