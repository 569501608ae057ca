#pragma once
// The control panel's pictures, drawn from fixed layouts so every run gives the same pixels:
//   racepanel      image 85: a race's panel picture, width x 189: 39 keyed rows that reach over the
//                  map's edge (a trim line and the crests over the minimap and the buttons), then
//                  the panel with every area's frame at the places the layout gives
//   racebuttons    image 188: a race's button grid: ten 134x134 columns (plain, then button 0-8
//                  lit), the hover row at y 0 and the pressed row at y 134, whose first column
//                  holds the empty-slot frames
//   powerups       image 465: a race's 90x90 upgrade cells, the greyed row at y 90
//   powerupssmall  image 466: the same codes in 32x50 cells
//   commandicons   image 189: icons 1-67, 32x32, rows normal, pressed and disabled
//   queueback      image 190: the production queue's ground with its five cells
//   progresscircle image 191: the 36x36 ring whose 32x32 middle is covered as work goes on
//   heropage       images 325-327: the hero box pages, each value's place labelled
//   smallbuttons   image 461: the send-resources and game-menu buttons in four looks
//   panelicons     image 321: stance marks, resource and status icons, badges, stars, digits,
//                  quest and attack kind marks and the resistance bars
//   minimapflash   image 109: the minimap's alert box, 64x64 frames 0-17 (0 and 17 clear)
//   minimapblank   image 108: the minimap's all-transparent template layer
// A race's pictures share its materials (RacePanelArt), so each race's panel has its own look.

#include "content/kit/GeneratedArtCanvas.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kRaceCount = 9;
inline constexpr int32_t kRacePanelHeight = 189;
// Rows of the panel picture above the panel's top edge.
inline constexpr int32_t kPanelArtMargin = 39;
inline constexpr int32_t kButtonGridSide = 134;
inline constexpr int32_t kButtonsWidth = kButtonGridSide * 10;
inline constexpr int32_t kButtonsHeight = kButtonGridSide * 2;
inline constexpr int32_t kButtonPitch = 43;
inline constexpr int32_t kButtonInset = 8;
inline constexpr int32_t kEmptySlotSide = 38;
inline constexpr int32_t kEmptySlotTop = 142;
inline constexpr int32_t kCommandIconCount = 67;
inline constexpr int32_t kCommandIconSide = 32;
inline constexpr int32_t kPowerupSide = 90;
inline constexpr int32_t kSmallPowerupWidth = 32;
inline constexpr int32_t kSmallPowerupHeight = 50;
inline constexpr int32_t kPanelIconsWidth = 400;
inline constexpr int32_t kPanelIconsHeight = 180;

// The surface patterns of the races' panels.
enum class PanelMotif { kStone, kIron, kBone, kTimber, kBronze, kCrude, kMarble, kLeaf, kThorn };

struct RacePanelArt {
    const char* code;  // the panel files' race code
    const char* name;  // the power-up files' race name
    ArtColour body;
    ArtColour trim;
    ArtColour well;  // the recessed ground of the areas
    ArtColour accent;
    PanelMotif motif;
};

// A rectangle of the panel picture (y counted from the picture's top, the panel top at 39).
struct PanelArtRect {
    const char* what;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// Race 0-8; any other number gives race 0.
const RacePanelArt& RacePanel(int32_t race);
// The race's upgrade list: a code's power-up cell is its position here.
const std::vector<std::string>& RaceUpgradeCodes(int32_t race);

std::string RacePanelEntry(int32_t race, int32_t displayWidth);
std::string RaceButtonsEntry(int32_t race);
std::string RacePowerupsEntry(int32_t race, bool small);

// The areas the panel frames at this display width (1024 or 800), in picture coordinates: the
// button grid, the minimap, the hero box, the selection box, the portrait window, the two small
// buttons and, at 1024, the hover and pinned boxes.
std::vector<PanelArtRect> PanelArtAreas(int32_t displayWidth);

void DrawRacePanel(GeneratedArtCanvas& canvas, int32_t race, int32_t displayWidth);
void DrawRaceButtons(GeneratedArtCanvas& canvas, int32_t race);
void DrawRacePowerups(GeneratedArtCanvas& canvas, int32_t race, bool small);

// True for the generator names above.
bool IsControlPanelArtGenerator(const std::string& generator);
// Draws on a canvas of the catalogue's size; the race pictures draw race 0.
void DrawControlPanelArt(const std::string& generator, int32_t number, GeneratedArtCanvas& canvas);

// Letters and digits 3x5 (scaled by scale) from (x, y); other characters leave a gap.
void DrawPanelLabel(GeneratedArtCanvas& canvas, int32_t x, int32_t y, const std::string& text, int32_t scale,
                    ArtColour ink);
int32_t PanelLabelWidth(const std::string& text, int32_t scale);
