#pragma once
// Plays one video file on FFmpeg: any container and codec this machine's FFmpeg opens, found by
// content, from a game file or from a memory image. Frames are numbered from 1 and paced by the
// clip's own clock: its sound when it has any (the frames its mixer voice has played), else the
// platform clock, with paused time left out. Sound met while demuxing goes, resampled to the
// mixer's format, into a PCM voice of the sound library set with SetSoundDriver.
//
// Main thread only.

#include "platform/video/VideoHandle.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class SoundDriver;

class VideoDecoder final : public VideoHandle {
public:
    VideoDecoder();
    ~VideoDecoder() override;
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // The sound library whose voices clips opened from now on play through; null keeps them silent.
    static void SetSoundDriver(SoundDriver* driver);
    static SoundDriver* GetSoundDriver();

    // A game path, resolved by the platform file system. False when no video stream decodes.
    [[nodiscard]] bool OpenFile(const char* gamePath);
    // The bytes must stay alive and unchanged until Close.
    [[nodiscard]] bool OpenMemory(const void* data, size_t size);
    void Close();
    bool IsOpen() const;

    int32_t Width() const override;
    int32_t Height() const override;
    uint32_t FrameCount() const override;
    uint32_t CurrentFrame() const override;
    int32_t Wait() override;
    bool DoFrame() override;
    void CopyToBuffer(void* dest, int32_t pitch, int32_t surfaceHeight, int32_t x, int32_t y, int32_t surfaceWidth,
                      VideoPixelLayout layout) override;
    void NextFrame() override;
    void Goto(uint32_t frame) override;
    void Pause(bool pause) override;

    bool IsPaused() const;
    // The clip's mixer voice, 0 when it plays silent.
    uint32_t AudioVoice() const;
    // When frame n is due, in milliseconds of clip time after frame 1.
    int64_t FrameDueMs(uint32_t frame) const;

private:
    struct State;
    // Opens the clip described by state; on success it becomes this decoder's.
    bool Begin(std::unique_ptr<State> state);

    std::unique_ptr<State> mState;
};
