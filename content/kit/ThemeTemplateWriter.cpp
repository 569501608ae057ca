/*
 * Draws the large and the small theme template on canvases in memory and writes each as a 24-bit
 * picture through one shared helper. The drawing functions touch no files, and later shapes cover
 * earlier ones, so the order of the drawing calls matters.
 */
#include "content/kit/ThemeTemplateWriter.h"

#include "content/kit/BmpWriter.h"
#include "content/kit/ContentBuild.h"
#include "content/kit/GeneratedArt.h"

#include <string>
#include <vector>

namespace {

constexpr ArtColour kStoneLight{150, 140, 122};
constexpr ArtColour kStoneDark{62, 56, 50};
constexpr ArtColour kGold{214, 180, 90};
constexpr ArtColour kGoldDark{120, 92, 40};
constexpr ArtColour kNight{20, 22, 40};

// Where the editor puts the 260 x 260 portrait, from the top.
constexpr int32_t kPortraitX = 67;
constexpr int32_t kPortraitY = 69;
constexpr int32_t kPortraitSide = 260;

constexpr int32_t kPanelWidth = 104;
constexpr int32_t kPanelHeight = 120;
constexpr int32_t kPanelBorder = 4;

// The picture is encoded in full before anything is written, so an encoding failure writes no file
// and is reported with the path in front.
bool WritePicture(ContentBuild& build, const char* gamePath, const GeneratedArtCanvas& picture) {
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!EncodeBmp(picture, 24, bytes, problem)) {
        build.Fail(std::string(gamePath) + ": " + problem);
        return false;
    }
    return build.WriteGameFile(gamePath, bytes);
}

}  // namespace

GeneratedArtCanvas DrawLargeThemeTemplate() {
    GeneratedArtCanvas canvas(400, 400, kStoneDark);
    canvas.VerticalGradient(0, 0, 400, 400, kStoneLight, kStoneDark);
    canvas.Bevel(0, 0, 400, 400, 6, kStoneLight, kNight);
    // A gilded frame just outside the portrait, which covers everything inside it.
    canvas.FillRect(kPortraitX - 9, kPortraitY - 9, kPortraitSide + 18, kPortraitSide + 18, kGoldDark);
    canvas.Bevel(kPortraitX - 9, kPortraitY - 9, kPortraitSide + 18, kPortraitSide + 18, 5, kGold, kGoldDark);
    canvas.FillRect(kPortraitX, kPortraitY, kPortraitSide, kPortraitSide, kNight);
    // The portrait's last column is 67 + 259 = 326, so + 4 puts a centre at 331, five pixels
    // outside, matching the - 5 on the other side.
    for (const ArtPoint corner : {ArtPoint{kPortraitX - 5, kPortraitY - 5},
                                  ArtPoint{kPortraitX + kPortraitSide + 4, kPortraitY - 5},
                                  ArtPoint{kPortraitX - 5, kPortraitY + kPortraitSide + 4},
                                  ArtPoint{kPortraitX + kPortraitSide + 4, kPortraitY + kPortraitSide + 4}}) {
        canvas.FillDisc(corner.x, corner.y, 8, kGold);
        canvas.FillDisc(corner.x, corner.y, 4, kGoldDark);
    }
    DrawEmblem(canvas, 200, 32, 36);
    DrawEmblem(canvas, 200, 366, 36);
    return canvas;
}

GeneratedArtCanvas DrawSmallThemeTemplate() {
    GeneratedArtCanvas canvas(kPanelWidth * 3, kPanelHeight, kStoneDark);
    for (int32_t panel = 0; panel < 3; ++panel) {
        const int32_t x = panel * kPanelWidth;
        // The key colour goes down first and the bevel over it. Panels start at x 0, 104 and 208.
        canvas.FillRect(x, 0, kPanelWidth, kPanelHeight, kThemePanelKey);
        canvas.Bevel(x, 0, kPanelWidth, kPanelHeight, kPanelBorder, kGold, kGoldDark);
    }
    return canvas;
}

bool WriteThemeTemplates(ContentBuild& build) {
    return WritePicture(build, "TemplateLarge.bmp", DrawLargeThemeTemplate()) &&
           WritePicture(build, "TemplateSmall.bmp", DrawSmallThemeTemplate());
}
