#pragma once
// The hero theme editor's two templates, in the data folder's top where the editor reads them:
// "TemplateLarge.bmp" (400 x 400, 24 bits), a framed ground for the large portrait, which the
// editor pastes whole at x 67-326, y 69-328 (from the top); and "TemplateSmall.bmp" (312 x 120,
// 24 bits), three framed panels whose pixels of red 255, green 255, blue 0 show the portrait's
// three tints.

#include "content/kit/GeneratedArtCanvas.h"

class ContentBuild;

inline constexpr ArtColour kThemePanelKey{255, 255, 0};

GeneratedArtCanvas DrawLargeThemeTemplate();
GeneratedArtCanvas DrawSmallThemeTemplate();

[[nodiscard]] bool WriteThemeTemplates(ContentBuild& build);
