#pragma once
// The kit's step for the control panel's race art beyond the image catalogue: every race's panel
// pictures at 1024 and 800, button grid and power-up pictures, in the archive of the image each
// of them re-points (85, 188, 465, 466). An entry the catalogue itself names (race 0's 1024-wide
// panel, button grid and power-ups) is left to the graphics definition's step.

#include <cstdint>
#include <string>
#include <vector>

class ContentBuild;

// The entries the step adds for these images: race, entry and which picture.
struct RaceArtFile {
    int32_t image;
    int32_t race;
    std::string entry;
};
std::vector<RaceArtFile> RaceArtFiles();

[[nodiscard]] bool WriteControlPanelArt(ContentBuild& build);
