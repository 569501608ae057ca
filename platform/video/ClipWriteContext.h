#pragma once
// What writing one Matroska clip into memory holds, for the clip makers of this folder: a video
// stream of 32-bit pictures (FFV1, raw video where this FFmpeg has no FFV1), an optional mono
// 16-bit sound stream, one reused frame and packet. Everything is freed in one place whatever
// step failed. Bit-exact, so the same frames give the same bytes on every run.

#include <cstdint>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;

struct ClipWriteContext {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* sound = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* soundStream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    bool ioOpen = false;

    ClipWriteContext() = default;
    ~ClipWriteContext();
    ClipWriteContext(const ClipWriteContext&) = delete;
    ClipWriteContext& operator=(const ClipWriteContext&) = delete;

    // True when a video encoder and the Matroska muxer exist.
    static bool Available();

    // The muxer and the video stream; false when no encoder exists or a step fails.
    [[nodiscard]] bool OpenVideo(int32_t width, int32_t height, int32_t framesPerSecond);
    // A mono 16-bit sound stream beside the video; between OpenVideo and Begin.
    [[nodiscard]] bool OpenMonoSound(int32_t sampleRate);
    // Writes the header into memory and makes the frame and packet.
    [[nodiscard]] bool Begin();
    // The frame made ready for a picture of the video's size, 4 bytes a pixel: blue, green, red, 0.
    [[nodiscard]] bool StartPicture();
    // Sends one frame (null drains) and writes every packet that comes out.
    [[nodiscard]] bool Encode(AVCodecContext* codec, AVStream* stream, const AVFrame* input);
    // Drains the encoders, writes the trailer and hands over the clip's bytes.
    [[nodiscard]] bool Finish(std::vector<uint8_t>* bytes);
};
