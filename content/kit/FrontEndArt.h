#pragma once
// The pictures of the front end and the hero roster, drawn from their image number or index
// alone so every run gives the same pixels:
//   menustrip    a main menu button's hover strip: 16 frames of 110 x 86, the button glowing
//   menubutton   a main menu button's still picture
//   titlesheet   the 1600 x 2000 title sheet: the idle title, one 800 x 400 cell per choice and
//                a blank cell
//   rosterstrip  a roster button's normal strip
//   attributebar the card's attribute bar: 100 pixels filled, then 100 of empty track
//   frontpanel   a framed dark panel behind the screens' texts
//   heroportrait stock portrait 0 (400 x 400); heropanel its 312 x 120 panel picture
// The other strips, portraits and clips of these screens are made by FrontEndArtWriter with the
// same routines. Captions are rendered from the DejaVu faces the fonts use.

#include "content/kit/GeneratedArtCanvas.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kArtButtonWidth = 110;
inline constexpr int32_t kArtButtonHeight = 86;
inline constexpr int32_t kArtStripFrames = 16;
inline constexpr int32_t kStockPortraitCount = 21;
inline constexpr int32_t kPortraitSize = 400;
inline constexpr int32_t kPanelPictureWidth = 312;
inline constexpr int32_t kPanelPictureHeight = 120;

// True for the generator names above.
bool IsFrontEndArtGenerator(const std::string& generator);
// Draws the picture of a catalogue image; false, with the reason, for an image number the
// generator has no picture for.
[[nodiscard]] bool DrawFrontEndArt(const std::string& generator, int32_t image, GeneratedArtCanvas& canvas,
                                   std::string& problem);

// Main menu button 0-6 and roster button 0-5 strips, by their second (pressed or hover) form.
void DrawMenuStrip(GeneratedArtCanvas& canvas, int32_t button, bool pressed);
void DrawRosterStrip(GeneratedArtCanvas& canvas, int32_t button, bool hover);
// Stock portrait n and its panel picture (colour, grey and no-hero parts).
void DrawHeroPortrait(GeneratedArtCanvas& canvas, int32_t n);
void DrawHeroPanelPicture(GeneratedArtCanvas& canvas, int32_t n);

// The frames of the menu's title clips (in: the title rising, out: falling back) and of the
// roster's clips, each width x height.
enum class FrontEndClip { kTitleIn, kTitleOut, kZoomIn, kContinue, kCreate, kZoomOut };
std::vector<GeneratedArtCanvas> DrawClipFrames(FrontEndClip clip, int32_t width, int32_t height, int32_t frames);

// The entries the catalogue does not name: the second strip of every button.
struct StripEntry {
    int32_t button;
    bool roster;
    const char* entry;
};
const std::vector<StripEntry>& SecondStripEntries();
