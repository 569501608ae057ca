#pragma once
// Plays one WAVE file at a time, in the background, for a tool that has no mixer of its own (the
// hero theme editor's play buttons): starting a sound ends the one that plays. It owns a small
// SDL audio device of its own. Headless (gPlatformConfig.headless), or when no device can be
// opened, the request is only noted on stderr and in the record below, so tests see what would
// have played. Main thread only.

#include <cstdint>
#include <string>

class WavePlayer {
public:
    WavePlayer() = default;
    ~WavePlayer();
    WavePlayer(const WavePlayer&) = delete;
    WavePlayer& operator=(const WavePlayer&) = delete;

    // Stops what plays and starts the file at gamePath (read through the file layer). False when
    // the file cannot be read or decoded; nothing plays then.
    bool PlayFile(const char* gamePath);
    void Stop();

    // What the last PlayFile asked for, and how many requests there were.
    const std::string& LastRequest() const { return mLastRequest; }
    int32_t RequestCount() const { return mRequests; }

private:
    // Opens the device for this format, reopening it when the format differs.
    bool OpenFor(int32_t frequency, uint16_t format, uint8_t channels);
    void CloseDevice();

    uint32_t mDevice = 0;
    bool mAudioStarted = false;
    int32_t mFrequency = 0;
    uint16_t mFormat = 0;
    uint8_t mChannels = 0;
    std::string mLastRequest;
    int32_t mRequests = 0;
};

// The editor's one player.
extern WavePlayer* gWavePlayer;
