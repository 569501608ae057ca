#pragma once
// The one thread that reads and decodes every stream ahead of the mixer, so the audio callback
// never touches a file or allocates. It wakes every 10 ms and tops each stream's ring up.

#include "platform/win/PlatformThread.h"

#include <condition_variable>
#include <mutex>
#include <vector>

class AudioStream;

class StreamFeeder {
public:
    StreamFeeder() = default;
    ~StreamFeeder();
    StreamFeeder(const StreamFeeder&) = delete;
    StreamFeeder& operator=(const StreamFeeder&) = delete;

    // Starts feeding the stream (and the thread, on first use). False when no thread could start.
    [[nodiscard]] bool Add(AudioStream* stream);
    // Once this returns the thread no longer touches the stream.
    void Remove(AudioStream* stream);
    // Ends the thread; streams still listed are forgotten.
    void Stop();

    // Held by the thread while it fills; hold it to change a listed stream.
    std::mutex& Guard() { return mGuard; }

private:
    void Run();

    std::mutex mGuard;
    std::condition_variable mWake;
    std::vector<AudioStream*> mStreams;
    bool mStop = false;
    PlatformThread mThread;
};
