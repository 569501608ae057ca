#pragma once
// The music player and its output port: creating one makes the performance on the sound
// library's driver; choosing a port opens the first that takes downloaded instruments, else the
// one named "MIDI Mapper", and adds it to the performance.

#include "platform/music/SegmentPerformance.h"
#include "platform/music/SegmentPort.h"

#include <cstdint>
#include <memory>

class SoundDriver;

class MusicPort {
public:
    // The port kind ChoosePort prefers: one that takes downloaded instruments.
    static constexpr int32_t kPortKindDls = 2;

    using PerformanceFactory = std::unique_ptr<SegmentPerformance> (*)();
    // Tests put a performance of their own here; null goes back to the mixer's player.
    static void SetPerformanceFactory(PerformanceFactory factory);

    MusicPort() = default;
    ~MusicPort();
    MusicPort(const MusicPort&) = delete;
    MusicPort& operator=(const MusicPort&) = delete;

    // Makes the performance and starts it on the driver. False when it cannot start.
    [[nodiscard]] bool Create(SoundDriver* driver);
    // Opens, activates and adds a port of that kind, on channel block 0.
    [[nodiscard]] bool ChoosePort(int32_t kind);
    [[nodiscard]] bool OpenDlsPort();
    [[nodiscard]] bool OpenMidiMapperPort();
    void Release();

    SegmentPerformance* Performance() const { return mPerformance.get(); }
    SoundDriver* Driver() const { return mMusic; }

private:
    SoundDriver* mMusic = nullptr;
    std::unique_ptr<SegmentPort> mPort;
    std::unique_ptr<SegmentPerformance> mPerformance;
};
