#pragma once
// The editor's built-in pictures, drawn by code so the program carries no picture files: the
// main dialog's picture (288 x 269), the play buttons' picture (16 x 16, transparent ground),
// the program icon (32 x 32) and the About item's text.

#include <cstdint>
#include <vector>

struct ThemeArtPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgb;   // red, green, blue per pixel, rows from the top
    bool keyed = false;         // pixels of the key colour are transparent
};

// The play picture's transparent colour.
inline constexpr uint8_t kArtKeyRed = 255;
inline constexpr uint8_t kArtKeyGreen = 0;
inline constexpr uint8_t kArtKeyBlue = 255;

inline constexpr const char* kAboutItemText = "&About Velmoran Skarnhold Hero Theam Editor...";

ThemeArtPicture MakeMainPicture();
ThemeArtPicture MakePlayPicture();
ThemeArtPicture MakeProgramIcon();
