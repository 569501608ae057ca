#pragma once
// Results, play flags and notification kinds of the music player, with the values the game's
// music code passes and tests.

#include <cstdint>

inline constexpr int32_t kMusicOk = 0;
inline constexpr int32_t kMusicFalse = 1;  // done, and the answer is no
inline constexpr int32_t kMusicFail = static_cast<int32_t>(0x80004005u);
inline constexpr int32_t kMusicInvalidArg = static_cast<int32_t>(0x80070057u);
inline constexpr int32_t kMusicNotFound = static_cast<int32_t>(0x88781161u);
inline constexpr int32_t kMusicUnsupported = static_cast<int32_t>(0x88781162u);
inline constexpr int32_t kMusicNotInitialised = static_cast<int32_t>(0x88781163u);
inline constexpr int32_t kMusicNoPort = static_cast<int32_t>(0x88781164u);

// PlaySegment flags.
inline constexpr uint32_t kSegmentSecondary = 128;   // mixed over the primary piece
inline constexpr uint32_t kSegmentQueue = 256;       // after the primary pieces already there
inline constexpr uint32_t kSegmentAtGrid = 8192;     // at the next grid point of the primary piece
inline constexpr uint32_t kSegmentSecondaryAtGrid = kSegmentAtGrid | kSegmentSecondary;

// Notification options.
inline constexpr uint32_t kNotifySegmentStart = 0;
inline constexpr uint32_t kNotifySegmentAlmostEnd = 2;
