#pragma once
// The character portrait video a selected building shows in the control panel, and its end.

#include <cstdint>

class Building;
class VideoClip;

inline constexpr int16_t kPortraitWidth = 80;
inline constexpr int16_t kPortraitHeight = 90;

// The portrait clip while one plays; it deletes itself when it closes.
extern VideoClip* gPortraitVideo;
extern uint8_t gPortraitVideoPlaying;

// Shows the building's character portrait, closing one still open. No video when the building
// has no character, the name is not a safe file name, or "Characters\<name>.bik" is missing.
void ShowBuildingPortrait(const Building& building);
// The portrait clip's end callback: clears the globals, lifts the excluded rectangle and marks
// the control panel dirty. Its argument is ignored.
void OnPortraitVideoDone(int32_t finished);
