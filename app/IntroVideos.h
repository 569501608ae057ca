#pragma once
// The start-up logo and intro movies, and where video files are found.

#include <cstddef>
#include <cstdint>

// Looks for "VIDEO\<name>" in the game folder, then on the media drive. True with the path
// found; false with an empty path.
bool FindVideoFile(const char* name, char* path, size_t pathSize);

// Plays the logo movie when the intro count allows it and the file is there; otherwise, or when
// it cannot play, opens the main menu.
void PlayStartupVideos();

// End callbacks of the logo and the intro movie; finished is 1 when the clip ran to its end.
void PlayIntroVideo(int32_t finished);
void OnIntroVideoDone(int32_t finished);
