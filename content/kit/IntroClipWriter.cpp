/*
 * Draws a short dawn scene with the game's title frame by frame, encodes it as a video clip and
 * writes it among the game files. WriteIntroClip renders all frames into memory through DrawFrame,
 * then passes them to the encoder in one piece. Each frame depends only on its number and the
 * font, so no state carries over from one to the next.
 */
#include "content/kit/IntroClipWriter.h"

#include "content/kit/ContentBuild.h"
#include "content/kit/FontWriter.h"
#include "content/kit/GeneratedArtCanvas.h"
#include "platform/font/FontRasterizer.h"
#include "platform/video/ClipEncoder.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* kIntroPath = "Video\\SkarnholdIntro.bik";
constexpr int32_t kWidth = 640;
// Both players of the intro put it at (0, 80) on a 640 x 480 screen: a band of 320 rows.
constexpr int32_t kHeight = 320;
// At 16 frames a second, 64 frames last 4 seconds.
constexpr int32_t kFrames = 64;
constexpr int32_t kRate = 16;
constexpr int32_t kTitleSize = 64;

// t must lie between 0 and 1, or a channel could leave the range of a byte. The 0.5 rounds to the
// nearest value, and at t = 1 the result is exactly to. The difference is taken as int, so
// channels may fall as well as rise.
ArtColour Mix(ArtColour from, ArtColour to, double t) {
    const auto channel = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * t + 0.5); };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b)};
}

// Letters with a one-pixel dark ring, centred on centreX, their tops at top.
void DrawTitle(GeneratedArtCanvas& canvas, const FontRasterizer& font, int32_t centreX, int32_t top,
               const std::string& text, ArtColour colour, ArtColour ring) {
    int32_t width = 0;
    // Measured with the same rendering as the drawing below, so the width equals the distance the
    // pen will travel and the text is truly centred.
    for (char c : text) width += font.Render(static_cast<unsigned char>(c), GlyphRendering::Monochrome).advance;
    int32_t pen = centreX - width / 2;
    const int32_t baseline = top + font.Ascender();
    for (char c : text) {
        const GlyphBitmap glyph = font.Render(static_cast<unsigned char>(c), GlyphRendering::Monochrome);
        // The ring of the whole glyph goes first and the letter on top. In a single pass, the ring
        // around each pixel would overwrite letter pixels already drawn beside it.
        for (int32_t pass = 0; pass < 2; ++pass) {
            for (int32_t y = 0; y < glyph.height; ++y) {
                for (int32_t x = 0; x < glyph.width; ++x) {
                    if (glyph.At(x, y) < 128) continue;
                    const int32_t px = pen + glyph.left + x;
                    const int32_t py = baseline - glyph.top + y;
                    if (pass == 1) {
                        canvas.Set(px, py, colour);
                        continue;
                    }
                    for (int32_t dy = -1; dy <= 1; ++dy) {
                        for (int32_t dx = -1; dx <= 1; ++dx) canvas.Set(px + dx, py + dy, ring);
                    }
                }
            }
        }
        pen += glyph.advance;
    }
}

// Frame n of the dawn: the sky lightens, the sun climbs behind the peaks, the name fades in.
GeneratedArtCanvas DrawFrame(int32_t n, const FontRasterizer* font) {
    // Dividing by 63 makes the last frame reach exactly 1.
    const double t = static_cast<double>(n) / (kFrames - 1);
    GeneratedArtCanvas canvas(kWidth, kHeight);
    canvas.VerticalGradient(0, 0, kWidth, 250, Mix({8, 10, 28}, {70, 96, 150}, t),
                            Mix({30, 20, 40}, {230, 150, 90}, t));
    // The sun's centre climbs from row 250 to row 150. It is drawn before the ridges, which hide
    // it completely in the first frame.
    canvas.FillDisc(kWidth / 2, 250 - static_cast<int32_t>(100 * t), 40, Mix({120, 60, 40}, {255, 214, 130}, t));
    const ArtColour far = Mix({18, 14, 26}, {70, 62, 84}, t);
    const ArtColour near = Mix({8, 6, 12}, {34, 30, 40}, t);
    canvas.FillPolygon({{0, 240}, {90, 160}, {170, 215}, {260, 140}, {330, 205}, {420, 130}, {520, 215}, {600, 170},
                        {640, 200}, {640, 320}, {0, 320}},
                       far);
    canvas.FillPolygon({{0, 290}, {120, 235}, {230, 275}, {340, 240}, {470, 280}, {560, 245}, {640, 265}, {640, 320},
                        {0, 320}},
                       near);
    // The title starts to show after t = 0.35 and is complete at 0.75, which is frames 23 to 48.
    // It fades in from the colour of the far ridge.
    const double title = std::clamp((t - 0.35) / 0.4, 0.0, 1.0);
    if (font != nullptr && title > 0) {
        DrawTitle(canvas, *font, kWidth / 2, 30, "Skarnhold", Mix(far, {240, 200, 80}, title),
                  Mix(far, {40, 24, 6}, title));
    }
    return canvas;
}

}  // namespace

// A machine whose FFmpeg cannot encode gets no intro, like the other clips: "Replay intro" then
// goes straight back to the options.
bool WriteIntroClip(ContentBuild& build) {
    if (!ClipEncoder::Available()) return true;
    FontRasterizer font;
    // A font that cannot be opened is no failure: the clip is then made without the title.
    const bool haveFont = font.Open(std::string(kSystemFontFolder) + "/DejaVuSerif-Bold.ttf", kTitleSize);
    ClipFrames clip;
    clip.width = kWidth;
    clip.height = kHeight;
    clip.framesPerSecond = kRate;
    for (int32_t n = 0; n < kFrames; ++n) clip.frames.push_back(DrawFrame(n, haveFont ? &font : nullptr).Rgb());
    std::vector<uint8_t> bytes;
    if (!ClipEncoder::Encode(clip, &bytes)) {
        build.Fail(std::string(kIntroPath) + ": the clip could not be encoded");
        return false;
    }
    return build.WriteGameFile(kIntroPath, bytes);
}
