#pragma once
// The kit's picture generators, named by the generator column of images.tsv. Each draws a
// picture of the size the table gives from the image number alone, so every run makes the same
// pixels:
//   backdrop  a full-screen gradient with a frame and the emblem in the middle
//   panel     a bevelled gradient panel in a hue taken from the image number
//   badge     the emblem on a transparent ground
//   hold      the waiting picture: a title-like night sky, hills, a banner and the emblem
//   cursors   the cursor sheet laid out by cursors.tsv
//   glyphs    a transparent placeholder for the fonts
//   statusmarks, groupdigits  the map's status mark sheets (StatusMarkArt.h)
//   racepanel, racebuttons, powerups, commandicons and the rest of the control panel's
//             pictures (ControlPanelArt.h)
// Gradients are ordered-dithered to 5-bit steps, so 16-bit screens show them without bands.

#include "content/kit/GeneratedArtCanvas.h"
#include "content/kit/GraphicsDefinitionSource.h"

#include <string>
#include <vector>

// False, with the reason, for a generator the kit does not know.
[[nodiscard]] bool GenerateArt(const ImageSource& image, const std::vector<CursorSource>& cursors,
                               GeneratedArtCanvas& canvas, std::string& problem);

// The emblem: a shield with a tower, centred at (x, y), size pixels wide.
void DrawEmblem(GeneratedArtCanvas& canvas, int32_t x, int32_t y, int32_t size);
