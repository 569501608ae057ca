/*
 * Plays a clip from a file or memory block: FFmpeg splits and decodes it, pictures are converted
 * to 16-bit pixels on demand, and sound goes to a voice of the sound driver. A caller asks Wait
 * whether the current frame is due, DoFrame to decode it, CopyToBuffer to draw it and NextFrame to
 * move on. Sound and pictures share one packet stream, so reading for one also feeds the other:
 * sound is decoded at once, video packets are queued. The clock follows the sound while the voice
 * has some, and the platform clock otherwise.
 */
#include "platform/video/VideoDecoder.h"

#include "platform/fs/PlatformFileSystem.h"
#include "platform/sound/Mixer.h"
#include "platform/sound/SoundDriver.h"
#include "platform/sound/StereoResampler.h"
#include "platform/video/MemoryAvio.h"
#include "platform/win/PlatformClock.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Frames of sound kept queued ahead of the mixer, so the voice does not run dry between ticks.
constexpr uint32_t kAudioLeadFrames = Mixer::kRate / 2;
// Twice kAudioLeadFrames, which leaves half a second of room above the mark where PumpAudio stops
// reading.
constexpr uint32_t kVoiceCapacityFrames = Mixer::kRate;
// Converted sound waiting for room in the voice; more than this is dropped.
constexpr size_t kMaxPendingFrames = static_cast<size_t>(Mixer::kRate) * 4;
// Video packets read ahead while looking for sound; reading stops at this many.
constexpr size_t kMaxQueuedVideoPackets = 256;
// Frame sizes a clip may have; anything larger is refused rather than allocated.
constexpr int kMaxFrameSide = 4096;
// Packets the decoder may refuse with no picture in between; one more ends decoding. Each decoded
// picture resets the count.
constexpr int kMaxErrorsInRow = 64;
constexpr AVRational kFallbackFrameRate{15, 1};
constexpr AVRational kMaxFrameRate{240, 1};
constexpr AVRational kMinFrameRate{1, 10};

SoundDriver* gVideoSoundDriver = nullptr;

// The log level is global to the process, so it is set a single time however many clips are
// opened.
void QuietLibraryLog() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}

}  // namespace

// Everything belonging to one open clip. VideoDecoder holds it in mState, where null means closed,
// and destroying it releases the contexts and the voice.
struct VideoDecoder::State {
    // Where the bytes come from, kept so a failed seek can open the clip again.
    std::string nativePath;
    // Borrowed, not copied: the block must stay valid while the clip is open, since packets are
    // read from it throughout. Null means the clip comes from nativePath.
    const void* memory = nullptr;
    size_t memorySize = 0;

    // The format context reads through this, so it must be destroyed after that context is closed.
    std::unique_ptr<MemoryAvio> avio;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    int videoIndex = -1;
    int audioIndex = -1;
    AVPacket* packet = nullptr;
    AVFrame* picture = nullptr;   // the last frame decoded
    AVFrame* incoming = nullptr;  // the decoder's output, kept only when it holds a frame
    AVFrame* sound = nullptr;
    // Owned packets in stream order, waiting for DecodeNextPicture.
    std::deque<AVPacket*> videoPackets;
    bool demuxEnded = false;
    bool videoDrained = false;
    int errorsInRow = 0;

    int32_t width = 0;
    int32_t height = 0;
    uint32_t frameCount = 0;
    // The wanted frame, counted from 1. decoded is how many pictures have come out since the last
    // rewind, so the two are equal when picture holds the wanted frame.
    uint32_t current = 1;
    uint32_t decoded = 0;
    AVRational frameRate = kFallbackFrameRate;

    SwsContext* scaler = nullptr;
    std::vector<uint16_t> rgb;
    // True while rgb holds the present picture in rgbLayout. It is cleared by each new picture and
    // by a rewind.
    bool rgbValid = false;
    VideoPixelLayout rgbLayout = VideoPixelLayout::Rgb565;

    SoundDriver* driver = nullptr;
    PcmVoiceHandle voice = 0;
    StereoResampler resampler;
    // Interleaved left and right samples. pendingOffset counts samples already handed to the
    // voice, so it moves by two per sound frame.
    std::vector<int16_t> pendingAudio;
    size_t pendingOffset = 0;
    int64_t audioSkipUntilMs = 0;

    // Clip time: wall milliseconds since the start, paused time left out, and the audio clock
    // taking over while the voice has something to play.
    uint32_t wallStart = 0;
    uint32_t pausedTotal = 0;
    uint32_t pauseAt = 0;
    bool paused = false;
    int64_t anchorMediaMs = 0;
    uint32_t anchorWallMs = 0;
    int64_t lastMediaMs = 0;
    // The clip time that a played count of zero stands for: 0 after opening, the target frame's
    // time after a Goto.
    int64_t audioBaseMs = 0;
    uint64_t lastPlayed = 0;

    ~State() {
        CloseContexts();
        if (voice && driver) driver->ClosePcmVoice(voice);
    }

    bool OpenContexts();
    void CloseContexts();
    bool OpenDecoder(int index, AVCodecContext** context);
    uint32_t CountVideoPackets();
    bool Rewind();
    void ReadPacket();
    bool DecodeNextPicture();
    void DecodeAudio(const AVPacket* input);
    void ConvertAudio(const AVFrame* input);
    void FlushPendingAudio();
    void PumpAudio();
    void ClearQueuedPackets();
    bool ConvertPicture(VideoPixelLayout layout);
    int64_t DueMs(uint32_t frame) const;
    uint32_t WallElapsed() const;
    int64_t MediaMs();
    void RestartClock(int64_t atMs);
};

// On failure the context is left null, which lets a clip with undecodable sound carry on without
// it.
bool VideoDecoder::State::OpenDecoder(int index, AVCodecContext** context) {
    const AVCodec* codec = avcodec_find_decoder(format->streams[index]->codecpar->codec_id);
    if (!codec) return false;
    *context = avcodec_alloc_context3(codec);
    if (!*context) return false;
    if (avcodec_parameters_to_context(*context, format->streams[index]->codecpar) < 0 ||
        avcodec_open2(*context, codec, nullptr) < 0) {
        avcodec_free_context(context);
        return false;
    }
    return true;
}

// A failure may leave some members set. The caller must drop the State or call CloseContexts,
// which copes with any partial result.
bool VideoDecoder::State::OpenContexts() {
    QuietLibraryLog();
    format = avformat_alloc_context();
    if (!format) return false;
    if (memory) {
        avio = std::make_unique<MemoryAvio>(memory, memorySize);
        if (!avio->Context()) return false;
        format->pb = avio->Context();
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        if (avformat_open_input(&format, nullptr, nullptr, nullptr) < 0) return false;  // frees format
    } else if (avformat_open_input(&format, nativePath.c_str(), nullptr, nullptr) < 0) {
        return false;
    }
    if (avformat_find_stream_info(format, nullptr) < 0) return false;
    videoIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoIndex < 0 || !OpenDecoder(videoIndex, &video)) return false;
    const AVCodecParameters* parameters = format->streams[videoIndex]->codecpar;
    width = parameters->width;
    height = parameters->height;
    if (width <= 0 || height <= 0 || width > kMaxFrameSide || height > kMaxFrameSide) return false;

    // A rate no clip of the game can have says more about the container than the clip.
    AVRational rate = av_guess_frame_rate(format, format->streams[videoIndex], nullptr);
    if (rate.num <= 0 || rate.den <= 0 || av_cmp_q(rate, kMaxFrameRate) > 0 || av_cmp_q(rate, kMinFrameRate) < 0) {
        rate = kFallbackFrameRate;
    }
    frameRate = rate;

    // A clip whose sound cannot be decoded still plays, silent.
    const int soundIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, videoIndex, nullptr, 0);
    // Without a started driver no sound decoder is opened. audioIndex then stays -1, and
    // ReadPacket discards the sound packets.
    if (soundIndex >= 0 && driver && OpenDecoder(soundIndex, &audio)) audioIndex = soundIndex;

    packet = av_packet_alloc();
    picture = av_frame_alloc();
    incoming = av_frame_alloc();
    sound = av_frame_alloc();
    return packet && picture && incoming && sound;
}

// Leaves the pointers null, so it can run twice, as it does when Rewind fails and the State is
// then destroyed. The voice is kept, because Rewind reopens the contexts in the middle of a clip.
void VideoDecoder::State::CloseContexts() {
    ClearQueuedPackets();
    sws_freeContext(scaler);
    scaler = nullptr;
    resampler.Reset();
    av_frame_free(&picture);
    av_frame_free(&incoming);
    av_frame_free(&sound);
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    avformat_close_input(&format);
    avio.reset();
    videoIndex = -1;
    audioIndex = -1;
}

void VideoDecoder::State::ClearQueuedPackets() {
    for (AVPacket* queued : videoPackets) av_packet_free(&queued);
    videoPackets.clear();
}

// Runs the stream to its end without decoding, taking one packet as one picture. The caller has to
// rewind before playing.
uint32_t VideoDecoder::State::CountVideoPackets() {
    uint32_t count = 0;
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == videoIndex) ++count;
        av_packet_unref(packet);
    }
    return count;
}

// Back to the first packet with the decoders empty. Some containers cannot seek, so the clip is
// then opened again from its source.
bool VideoDecoder::State::Rewind() {
    // Neither the voice nor the clock is touched here; Goto restarts both afterwards.
    ClearQueuedPackets();
    demuxEnded = false;
    videoDrained = false;
    errorsInRow = 0;
    decoded = 0;
    rgbValid = false;
    pendingAudio.clear();
    pendingOffset = 0;
    if (format && av_seek_frame(format, -1, format->start_time == AV_NOPTS_VALUE ? 0 : format->start_time,
                                AVSEEK_FLAG_BACKWARD) >= 0) {
        // The decoders still hold data from the old position, or have been drained at the end and
        // would accept no more packets until flushed.
        avcodec_flush_buffers(video);
        if (audio) avcodec_flush_buffers(audio);
        resampler.Reset();
        return true;
    }
    CloseContexts();
    return OpenContexts();
}

// Takes one packet off the stream, whichever kind it is. A failed read is treated as the end, and
// further calls do nothing until a rewind.
void VideoDecoder::State::ReadPacket() {
    if (demuxEnded) return;
    if (av_read_frame(format, packet) < 0) {
        demuxEnded = true;
        return;
    }
    if (packet->stream_index == videoIndex) {
        AVPacket* kept = av_packet_alloc();
        if (kept) {
            av_packet_move_ref(kept, packet);
            videoPackets.push_back(kept);
            return;
        }
    } else if (packet->stream_index == audioIndex) {
        DecodeAudio(packet);
    }
    av_packet_unref(packet);
}

// Asks the decoder for a picture first and feeds it only when it wants input: from the queue, then
// from the stream, and at the end with a drain request. Returns false when no more pictures come.
bool VideoDecoder::State::DecodeNextPicture() {
    for (;;) {
        const int received = avcodec_receive_frame(video, incoming);
        if (received == 0) {
            // The old picture is replaced only now that a new one exists, so the last good picture
            // can still be drawn after the clip has ended.
            av_frame_unref(picture);
            av_frame_move_ref(picture, incoming);
            ++decoded;
            rgbValid = false;
            errorsInRow = 0;
            return true;
        }
        if (received == AVERROR_EOF) return false;
        if (received != AVERROR(EAGAIN)) return false;
        if (!videoPackets.empty()) {
            AVPacket* next = videoPackets.front();
            videoPackets.pop_front();
            const int sent = avcodec_send_packet(video, next);
            av_packet_free(&next);
            if (sent < 0 && sent != AVERROR(EAGAIN) && ++errorsInRow > kMaxErrorsInRow) return false;
            continue;
        }
        if (demuxEnded) {
            if (videoDrained) return false;
            // A null packet makes the decoder release the pictures it was holding back. It is sent
            // once; after that the loop runs until the decoder reports the end.
            videoDrained = true;
            (void)avcodec_send_packet(video, nullptr);
            continue;
        }
        ReadPacket();
    }
}

void VideoDecoder::State::DecodeAudio(const AVPacket* input) {
    if (!audio || !voice) return;
    if (avcodec_send_packet(audio, input) < 0) return;
    while (avcodec_receive_frame(audio, sound) == 0) {
        bool keep = true;
        if (audioSkipUntilMs > 0 && sound->pts != AV_NOPTS_VALUE) {
            const AVRational base = format->streams[audioIndex]->time_base;
            // Sound is dropped in whole decoded frames, judged by their start. After a Goto to
            // 2000 ms, one that starts at 1990 ms is dropped even if it reaches past 2000. Sound
            // without a timestamp is kept.
            keep = av_rescale_q(sound->pts, base, AVRational{1, 1000}) >= audioSkipUntilMs;
        }
        if (keep) ConvertAudio(sound);
        av_frame_unref(sound);
    }
    FlushPendingAudio();
}

void VideoDecoder::State::ConvertAudio(const AVFrame* input) {
    const int room = resampler.Prepare(input);
    if (room <= 0) return;
    // Both sides count sound frames, hence the halving of sample counts. A piece that would pass
    // the limit is dropped whole.
    if (pendingAudio.size() / 2 - pendingOffset / 2 + static_cast<size_t>(room) > kMaxPendingFrames) return;
    resampler.Append(input, room, pendingAudio);
}

void VideoDecoder::State::FlushPendingAudio() {
    if (!voice || !driver) return;
    const size_t left = (pendingAudio.size() - pendingOffset) / 2;
    if (left > 0) {
        const uint32_t queued =
            driver->QueuePcmFrames(voice, pendingAudio.data() + pendingOffset, static_cast<uint32_t>(left));
        // The voice may take less than it is offered. With 1000 frames waiting and 600 taken, the
        // offset grows by 1200 samples and 400 frames stay for the next call.
        pendingOffset += static_cast<size_t>(queued) * 2;
    }
    if (pendingOffset == pendingAudio.size()) {
        pendingAudio.clear();
        pendingOffset = 0;
    }
}

void VideoDecoder::State::PumpAudio() {
    if (!voice || !driver || !audio) return;
    FlushPendingAudio();
    // Anything still pending after the flush means the voice had no room, so reading on would only
    // pile up sound. The packet limit matters when the sound ends before the pictures: without it
    // the rest of the video would be read into memory.
    while (!demuxEnded && videoPackets.size() < kMaxQueuedVideoPackets && pendingOffset == 0 &&
           pendingAudio.empty() && driver->QueuedPcmFrames(voice) < kAudioLeadFrames) {
        ReadPacket();
    }
}

// Drawing the same picture again in the same layout reuses the earlier conversion.
bool VideoDecoder::State::ConvertPicture(VideoPixelLayout layout) {
    if (decoded == 0 || !picture->data[0]) return false;
    if (rgbValid && rgbLayout == layout) return true;
    const AVPixelFormat target = layout == VideoPixelLayout::Rgb555 ? AV_PIX_FMT_RGB555LE : AV_PIX_FMT_RGB565LE;
    // The scaler is rebuilt only if its settings change. A picture whose size differs from the
    // stated one is scaled to width x height, so rgb keeps the size CopyToBuffer relies on.
    scaler = sws_getCachedContext(scaler, picture->width, picture->height, static_cast<AVPixelFormat>(picture->format),
                                  width, height, target, SWS_POINT, nullptr, nullptr, nullptr);
    if (!scaler) return false;
    rgb.resize(static_cast<size_t>(width) * height);
    uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(rgb.data()), nullptr, nullptr, nullptr};
    int strides[4] = {width * 2, 0, 0, 0};
    if (sws_scale(scaler, picture->data, picture->linesize, 0, picture->height, planes, strides) <= 0) return false;
    // The display's 5-5-5 pixels carry the top bit, as the game's own 5-5-5 colours do.
    if (layout == VideoPixelLayout::Rgb555) {
        for (uint16_t& pixel : rgb) pixel |= 0x8000;
    }
    rgbValid = true;
    rgbLayout = layout;
    return true;
}

int64_t VideoDecoder::State::DueMs(uint32_t frame) const {
    if (frame <= 1) return 0;
    // Computed from the frame number instead of adding up rounded steps, so errors do not grow. At
    // 15 frames a second, frame 2 is due at 67 ms and frame 31 at 2000 ms.
    return av_rescale(static_cast<int64_t>(frame - 1) * 1000, frameRate.den, frameRate.num);
}

uint32_t VideoDecoder::State::WallElapsed() const {
    const uint32_t now = paused ? pauseAt : PlatformTimeMs();
    // Unsigned subtraction stays right when the millisecond counter wraps. Started at 1000 and
    // paused from 3000 to 4000, the clip has run 3000 ms at time 5000; during the pause the result
    // stands still.
    return now - wallStart - pausedTotal;
}

int64_t VideoDecoder::State::MediaMs() {
    const uint32_t wall = WallElapsed();
    bool sounding = false;
    if (voice && driver && !paused) {
        // While the voice has sound its played frames are the clock; once it runs dry the
        // platform clock carries on from the last sound played.
        const uint64_t played = driver->PlayedPcmFrames(voice);
        sounding = driver->QueuedPcmFrames(voice) > 0;
        // The played count can still have moved when the queue is found empty, so the anchor is
        // set once more to include the last sound. With a base of 2000 ms and half a second
        // played, it becomes 2500.
        if (sounding || played != lastPlayed) {
            anchorMediaMs = audioBaseMs + static_cast<int64_t>(played * 1000 / Mixer::kRate);
            anchorWallMs = wall;
            lastPlayed = played;
        }
    }
    const int64_t media = sounding ? anchorMediaMs : anchorMediaMs + static_cast<int64_t>(wall - anchorWallMs);
    // The clock never runs backwards, even when the sound catches up after running dry.
    lastMediaMs = std::max(lastMediaMs, media);
    return lastMediaMs;
}

void VideoDecoder::State::RestartClock(int64_t atMs) {
    wallStart = PlatformTimeMs();
    pausedTotal = 0;
    // A clip that is paused stays paused. Its elapsed time must then read 0, and the pause is
    // counted from here when it resumes.
    pauseAt = wallStart;
    anchorMediaMs = atMs;
    anchorWallMs = 0;
    lastMediaMs = atMs;
    audioBaseMs = atMs;
    lastPlayed = 0;
    // Sound queued for the old position must not be heard at the new one.
    if (voice && driver) driver->ClearPcmVoice(voice);
}

VideoDecoder::VideoDecoder() = default;

VideoDecoder::~VideoDecoder() = default;

// Taken up when a clip opens. A clip already open keeps the driver it started with, which must
// therefore outlive it.
void VideoDecoder::SetSoundDriver(SoundDriver* driver) { gVideoSoundDriver = driver; }

SoundDriver* VideoDecoder::GetSoundDriver() { return gVideoSoundDriver; }

bool VideoDecoder::OpenFile(const char* gamePath) {
    Close();
    if (!gamePath || !gPlatformFiles) return false;
    auto state = std::make_unique<State>();
    state->nativePath = gPlatformFiles->FindNative(gamePath);
    if (state->nativePath.empty()) return false;
    return Begin(std::move(state));
}

bool VideoDecoder::OpenMemory(const void* data, size_t size) {
    Close();
    if (!data || size == 0) return false;
    auto state = std::make_unique<State>();
    state->memory = data;
    state->memorySize = size;
    return Begin(std::move(state));
}

// The clip reaches mState only once everything has worked. On an early return opening is destroyed
// with all it holds, and the decoder stays closed.
bool VideoDecoder::Begin(std::unique_ptr<State> opening) {
    State& state = *opening;
    state.driver = gVideoSoundDriver && gVideoSoundDriver->IsStarted() ? gVideoSoundDriver : nullptr;
    if (!state.OpenContexts()) return false;
    // Zero when the container does not state a count.
    const int64_t stated = state.format->streams[state.videoIndex]->nb_frames;
    if (stated > 0 && stated <= static_cast<int64_t>(UINT32_MAX)) {
        state.frameCount = static_cast<uint32_t>(stated);
    } else {
        // RenderVideoFrame ends a run at the last frame, so the count must be known up front.
        state.frameCount = state.CountVideoPackets();
        if (!state.Rewind()) return false;
    }
    if (state.frameCount == 0) return false;
    if (state.audio && state.driver) state.voice = state.driver->OpenPcmVoice(kVoiceCapacityFrames);
    if (!state.voice) {
        // With no voice the sound decoder is of no use. Removing it also keeps PumpAudio from
        // reading ahead, and the platform clock times the clip.
        avcodec_free_context(&state.audio);
        state.audioIndex = -1;
    }
    state.current = 1;
    // Done last, so the time spent opening and counting is not taken for playing time.
    state.RestartClock(0);
    mState = std::move(opening);
    return true;
}

void VideoDecoder::Close() { mState.reset(); }

bool VideoDecoder::IsOpen() const { return mState != nullptr; }

int32_t VideoDecoder::Width() const { return mState ? mState->width : 0; }

int32_t VideoDecoder::Height() const { return mState ? mState->height : 0; }

uint32_t VideoDecoder::FrameCount() const { return mState ? mState->frameCount : 0; }

uint32_t VideoDecoder::CurrentFrame() const { return mState ? mState->current : 0; }

bool VideoDecoder::IsPaused() const { return mState && mState->paused; }

uint32_t VideoDecoder::AudioVoice() const { return mState ? mState->voice : 0; }

int64_t VideoDecoder::FrameDueMs(uint32_t frame) const { return mState ? mState->DueMs(frame) : 0; }

// Returns 1 while the current frame is still early or the clip is paused, and 0 once it is due. It
// also refills the voice, so polling it keeps the sound going.
int32_t VideoDecoder::Wait() {
    if (!mState) return 0;
    State& state = *mState;
    state.PumpAudio();
    if (state.paused) return 1;
    return state.MediaMs() < state.DueMs(state.current) ? 1 : 0;
}

bool VideoDecoder::DoFrame() {
    if (!mState) return false;
    State& state = *mState;
    // A picture may depend on earlier ones, so skipped frames are decoded too. After a Goto this
    // runs from the clip's start up to the wanted frame.
    while (state.decoded < state.current) {
        if (!state.DecodeNextPicture()) break;
    }
    state.PumpAudio();
    return state.decoded >= state.current;
}

void VideoDecoder::CopyToBuffer(void* dest, int32_t pitch, int32_t surfaceHeight, int32_t x, int32_t y,
                                int32_t surfaceWidth, VideoPixelLayout layout) {
    if (!mState || !dest || pitch <= 0 || surfaceHeight <= 0 || surfaceWidth <= 0) return;
    State& state = *mState;
    if (!state.ConvertPicture(layout)) return;
    // The pitch is in bytes and a pixel takes two, so a row never extends past its pitch.
    surfaceWidth = std::min(surfaceWidth, pitch / 2);
    // Clips the picture's columns to the surface. For a 320-wide picture at x = -20 on a 640-wide
    // surface, columns 20 to 319 are copied, starting at surface column 0.
    const int32_t firstColumn = std::max(0, -x);
    const int32_t endColumn = std::min(state.width, surfaceWidth - x);
    if (endColumn <= firstColumn) return;
    auto* base = static_cast<uint8_t*>(dest);
    for (int32_t row = 0; row < state.height; ++row) {
        const int32_t destRow = y + row;
        if (destRow < 0 || destRow >= surfaceHeight) continue;
        auto* out = reinterpret_cast<uint16_t*>(base + static_cast<ptrdiff_t>(destRow) * pitch) + x + firstColumn;
        const uint16_t* in = state.rgb.data() + static_cast<size_t>(row) * state.width + firstColumn;
        std::memcpy(out, in, static_cast<size_t>(endColumn - firstColumn) * 2);
    }
}

// Moves the number only; the next DoFrame does the decoding. It may pass frameCount, and DoFrame
// then returns false once the pictures run out.
void VideoDecoder::NextFrame() {
    if (mState && mState->current < UINT32_MAX) ++mState->current;
}

// Out-of-range numbers are clamped to the first or last frame. Even a forward jump rewinds, and
// the pictures up to the target are left to the next DoFrame. If the clip can be neither rewound
// nor reopened, it is closed.
void VideoDecoder::Goto(uint32_t frame) {
    if (!mState) return;
    State& state = *mState;
    frame = std::clamp<uint32_t>(frame, 1, std::max<uint32_t>(state.frameCount, 1));
    if (!state.Rewind()) {
        mState.reset();
        return;
    }
    state.current = frame;
    state.audioSkipUntilMs = state.DueMs(frame);
    state.RestartClock(state.DueMs(frame));
}

void VideoDecoder::Pause(bool pause) {
    // Repeating the present state is ignored; a second pause would otherwise move pauseAt and
    // count the time already spent paused as playing time.
    if (!mState || mState->paused == pause) return;
    State& state = *mState;
    const uint32_t now = PlatformTimeMs();
    if (pause) {
        state.pauseAt = now;
        state.paused = true;
    } else {
        state.pausedTotal += now - state.pauseAt;
        state.paused = false;
    }
    if (state.voice && state.driver) state.driver->PausePcmVoice(state.voice, pause);
}
