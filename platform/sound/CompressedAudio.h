#pragma once
// Any audio FFmpeg can open (MP3, Ogg, WAV, ...), read from memory or a file through our own I/O
// callbacks and delivered as interleaved S16 stereo at the mixer's 44100 Hz.

#include "platform/sound/PcmClip.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CompressedAudio {
public:
    CompressedAudio();
    ~CompressedAudio();
    CompressedAudio(const CompressedAudio&) = delete;
    CompressedAudio& operator=(const CompressedAudio&) = delete;

    // The bytes must stay alive and unchanged until Close. False when they hold no audio stream
    // a decoder exists for.
    [[nodiscard]] bool OpenMemory(const void* data, size_t size);
    // Opens a native file, kept open until Close.
    [[nodiscard]] bool OpenFile(const std::string& nativePath);
    void Close();
    bool IsOpen() const;

    // Up to count frames (2 x count samples); 0 at the end of the audio or on a decoding error.
    uint32_t Read(int16_t* frames, uint32_t count);
    // Drops up to count frames; returns how many were dropped.
    uint64_t Skip(uint64_t count);
    // Starts again from the first frame.
    [[nodiscard]] bool Rewind();
    // Length in output frames as the container states it; -1 when it does not.
    int64_t DurationFrames() const;

    // Decodes a whole memory image into clip (stereo, 44100 Hz). False when nothing decodes.
    [[nodiscard]] static bool DecodeImage(const void* data, size_t size, PcmClip* clip);

private:
    struct State;
    std::unique_ptr<State> mState;
};
