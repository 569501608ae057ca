#pragma once
// The interface sheets of the map's status marks, drawn from fixed layouts so every run gives the
// same pixels:
//   statusmarks  image 102: the selection frames of the seven marker kinds for the own side, the
//                other sides and the talking unit, the level rows of the small own frames, the
//                health, building and mana bars, the panel's unit icon frames, the order-line
//                icons and the empty production slot's eight frames
//   groupdigits  image 321: the control group digits 0-9, 5 x 7 each, at (5 x (g + 32), 33)
// Everything outside the named cells is transparent (magenta).

#include "content/kit/GeneratedArtCanvas.h"

#include <cstdint>
#include <string>

inline constexpr int32_t kStatusMarksWidth = 1514;
inline constexpr int32_t kStatusMarksHeight = 716;

// True for the generator names above.
bool IsStatusMarkArtGenerator(const std::string& generator);
void DrawStatusMarkArt(const std::string& generator, GeneratedArtCanvas& canvas);
