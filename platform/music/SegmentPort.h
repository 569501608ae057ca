#pragma once
// The music player's output ports. There is one: the software synthesiser on the mixer, an
// output port that can take downloaded instruments, so the first choice the game makes succeeds.

#include <cstdint>
#include <string>

struct SegmentPortCaps {
    bool output = false;
    bool downloadable = false;  // takes instrument collections (DLS)
    std::string name;
};

class SegmentPort {
public:
    // Index of the port used when none is named.
    static constexpr uint32_t kDefaultPort = 0;

    // Starting at 0: true while a port comes, with its capabilities.
    static bool Enumerate(uint32_t index, SegmentPortCaps* caps);

    // False for an index that names no port.
    [[nodiscard]] bool Open(uint32_t index);
    bool IsOpen() const { return mOpen; }
    void Activate(bool on) { mActive = mOpen && on; }
    bool IsActive() const { return mActive; }
    const SegmentPortCaps& Caps() const { return mCaps; }
    void Close();

private:
    bool mOpen = false;
    bool mActive = false;
    SegmentPortCaps mCaps;
};
