#pragma once
// CD audio without a CD: a folder of track files ("Track02.ogg", "track03.wav", "Track04.mp3",
// any letter case) stands for the disc. The tracks lie end to end on a virtual disc measured in
// milliseconds, track 1 first; a number without a file has no length. Play streams the files
// covering a range through one mixer voice.

#include "platform/sound/AudioStream.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class Mixer;
class StreamFeeder;

class RedbookAudio {
public:
    static constexpr uint32_t kMaxTracks = 99;

    RedbookAudio(Mixer& mixer, StreamFeeder& feeder);
    ~RedbookAudio();
    RedbookAudio(const RedbookAudio&) = delete;
    RedbookAudio& operator=(const RedbookAudio&) = delete;

    // Reads the folder's tracks. False when it holds none that decodes.
    [[nodiscard]] bool Open(const std::string& nativeFolder);
    void Close();
    bool IsOpen() const { return mTrackCount > 0; }

    uint32_t TrackCount() const { return mTrackCount; }
    // Start and end (ms on the virtual disc) of a track; both 0 for a number outside the disc.
    void TrackInfo(uint32_t track, uint32_t* startMs, uint32_t* endMs) const;
    // Plays from startMs up to endMs, stopping what played before. False when nothing lies there.
    bool Play(uint32_t startMs, uint32_t endMs);
    void Stop();
    bool IsPlaying() const;
    void SetVolume(int volume);  // 0-127
    int Volume() const { return mVolume; }

private:
    struct Track {
        std::string nativePath;  // empty when the disc has no such track
        uint64_t frames = 0;
        uint32_t startMs = 0;
        uint32_t endMs = 0;
    };

    void StopStream();

    Mixer& mMixer;
    StreamFeeder& mFeeder;
    std::array<Track, kMaxTracks + 1> mTracks{};  // numbered from 1
    uint32_t mTrackCount = 0;                     // highest track number found
    std::unique_ptr<AudioStream> mStream;
    int mVoice = -1;
    int mVolume = 127;
};
