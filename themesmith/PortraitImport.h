#pragma once
// Import Picture: any bitmap becomes the two portrait pictures the game shows for a custom hero.
// Three stages over files in the temporary folder: the portrait at 260 x 260 ("temp0.bmp") and
// at 104 x 120 ("temp1.bmp"); the panel strip of three tints ("temp2.bmp"); then "HeroPic.bmp"
// (the large template with the 260 x 260 portrait pasted in) and "HeroPic_Panel.bmp" (the small
// template whose key-coloured pixels show the strip). The templates lie in gStartFolder.

#include "themesmith/BitmapFile.h"
#include "themesmith/ThemeUi.h"

#include <cstdint>
#include <string>

inline constexpr int32_t kPortraitSide = 260;
inline constexpr int32_t kPanelPortraitWidth = 104;
inline constexpr int32_t kPanelHeight = 120;
inline constexpr int32_t kPanelStripWidth = 312;
inline constexpr int32_t kHeroPicSide = 400;
// Where the portrait's first stored row and first pixel go in the large picture.
inline constexpr int32_t kPortraitStoredRow = 71;
inline constexpr int32_t kPortraitColumn = 67;
// Template pixels of this colour show the strip: red 255, green 255, blue 0.
inline constexpr uint8_t kPanelKeyRed = 255;
inline constexpr uint8_t kPanelKeyGreen = 255;
inline constexpr uint8_t kPanelKeyBlue = 0;

inline constexpr const char* kTemplateLarge = "TemplateLarge.bmp";
inline constexpr const char* kTemplateSmall = "TemplateSmall.bmp";

// Stage 1: the chosen file (a game path) to "temp0.bmp" and "temp1.bmp".
PictureProblemKind PreparePortrait(const std::string& chosenPath);
// Stage 2: "temp1.bmp" to "temp2.bmp"; deletes "temp1.bmp".
PictureProblemKind MakePanelStrip();
// Stage 3: "HeroPic.bmp" and "HeroPic_Panel.bmp" from the portrait, the strip and the templates;
// the stage files are deleted. A template that is missing or refused is named in *badTemplate
// when one is given.
PictureProblemKind ComposeHeroPictures(std::string* badTemplate = nullptr);
// Deletes the stage files of the temporary folder (missing ones are no error).
void DeletePictureTempFiles();

// The whole import of the main dialog's Import Picture: empties the Picture slot, asks for a file,
// runs the three stages and tells the result; the slot keeps the chosen path only on success.
void ImportPicture(ThemeUi& ui);

// The two portrait files of a folder are what stage 3 makes: 24-bit pictures of 400 x 400 and
// 312 x 120. On failure, badEntry names the file.
PictureProblemKind CheckHeroPictures(const std::string& folder, std::string* badEntry);
