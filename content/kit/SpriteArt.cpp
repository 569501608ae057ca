/*
 * Holds the groundwork the sprite generators share: setting up an action's record and sheet,
 * opening a canvas on one frame, drawing the faces behind interface pictures, and fitting a model
 * to a box. GenerateSprite picks the generator by category. BeginSpriteAction has to come before
 * FrameCanvas for an action, since the canvas is placed by the frame size stored in the record.
 */
#include "content/kit/SpriteArt.h"

#include "content/kit/SpriteModel.h"
#include "content/kit/SpritePalette.h"

#include <algorithm>

namespace {

struct SharedPalettes {
    uint16_t palettes[8][256];
    SharedPalettes() { BuildSpritePalettes(palettes); }
};

// Built on the first call and then shared, so the palettes are computed once however many sheets
// copy them.
const SharedPalettes& Palettes() {
    static const SharedPalettes shared;
    return shared;
}

}  // namespace

// Discards whatever the action held before. The hot spot starts at the frame's centre, and callers
// may move it afterwards. Sizes must fit 16 bits and the frame count 8, as the record narrows
// them. Six frames of 32 x 32 with one facing give a sheet of 192 x 32.
void BeginSpriteAction(GeneratedSprite& sprite, int16_t action, int32_t frameWidth, int32_t frameHeight,
                       int32_t frames, int32_t facings, bool shadows) {
    AniAction& record = sprite.record.actions[action];
    record = AniAction{};
    record.present = 1;
    record.frameCount = static_cast<uint8_t>(frames);
    record.frameWidth = static_cast<int16_t>(frameWidth);
    record.frameHeight = static_cast<int16_t>(frameHeight);
    record.hotSpotX = static_cast<int16_t>(frameWidth / 2);
    record.hotSpotY = static_cast<int16_t>(frameHeight / 2);
    // Shadows darken what lies under them rather than painting a solid colour.
    record.drawModeA = shadows ? 1 : 0;

    SpriteSheetImage& sheet = sprite.sheets[action];
    sheet.width = frameWidth * frames;
    sheet.height = frameHeight * facings;
    sheet.shadows = shadows;
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, kSheetTransparent);
    std::copy(&Palettes().palettes[0][0], &Palettes().palettes[0][0] + 8 * 256, &sheet.palettes[0][0]);
}

SpriteCanvas FrameCanvas(GeneratedSprite& sprite, int16_t action, int32_t frame, int32_t facing) {
    const AniAction& record = sprite.record.actions[action];
    return SpriteCanvas(sprite.sheets[action], frame * record.frameWidth, facing * record.frameHeight,
                        record.frameWidth, record.frameHeight);
}

// Works on finished pixels, so it must run after the pictures are drawn.
void KeepTeamColourOffInterface(GeneratedSprite& sprite, SpriteRamp ramp) {
    if (sprite.record.actions[kSpriteInterfaceAction].present == 0) return;
    for (uint8_t& v : sprite.sheets[kSpriteInterfaceAction].pixels) {
        // Two neighbouring team shades share one ramp step: offsets 6 and 7 both become step 3.
        if (v >= kTeamShadeFirst && v < kTeamShadeFirst + kTeamShades) v = RampIndex(ramp, (v - kTeamShadeFirst) / 2);
    }
}

void DrawInterfaceFace(SpriteCanvas& canvas, int32_t frame, SpriteRamp ramp) {
    if (frame < 1) return;
    const int32_t w = canvas.Width();
    const int32_t h = canvas.Height();
    // Pressing darkens the face by one step, from 3 to 2, and drops the top and left edges from
    // step 5 to step 1.
    const int32_t pressed = frame == 2 || frame == 4 ? 1 : 0;
    canvas.Gradient(0, 0, w, h, ramp, 3 - pressed, 0);
    canvas.FillRect(0, 0, w, 1, RampIndex(ramp, pressed ? 1 : 5));
    canvas.FillRect(0, 0, 1, h, RampIndex(ramp, pressed ? 1 : 5));
}

void DrawInterfaceFaceEdges(SpriteCanvas& canvas, int32_t frame) {
    if (frame < 1) return;
    const int32_t w = canvas.Width();
    const int32_t h = canvas.Height();
    canvas.FillRect(0, h - 1, w, 1, RampIndex(SpriteRamp::kCharcoal, 0));
    canvas.FillRect(w - 1, 0, 1, h, RampIndex(SpriteRamp::kCharcoal, 0));
}

// The smaller of the two scales wins, so the whole model fits. Bounds of -10 to 10 by 0 to 40 in a
// 32 x 50 box with margin 1 give min(1.5, 1.2) = 1.2 and the origin (16, 1). The bounds must have
// a width and height above zero, as both are divisors.
void FitModelView(ModelView& view, double left, double top, double right, double bottom, int32_t w, int32_t h,
                  double margin) {
    view.scale = std::min((w - 2 * margin) / (right - left), (h - 2 * margin) / (bottom - top));
    view.originX = w / 2.0 - (left + right) / 2 * view.scale;
    view.originY = h / 2.0 - (top + bottom) / 2 * view.scale;
}

FacingStep FacingDirection(int32_t facing) {
    static constexpr FacingStep kSteps[8] = {{0, -8}, {6, -6}, {8, 0}, {6, 6}, {0, 8}, {-6, 6}, {-8, 0}, {-6, -6}};
    // The double remainder brings negative facings into range too: -1 becomes 7, north-west.
    // Diagonals use 6 rather than 8 so that their length stays close to that of the straight
    // steps.
    return kSteps[((facing % 8) + 8) % 8];
}

bool GenerateSprite(const SpriteSource& source, const SpriteArtBook& book, GeneratedSprite& sprite,
                    std::string& problem) {
    switch (source.category) {
    case 0: return GenerateUnitSprite(source, book, sprite, problem);
    case 1: return GenerateBuildingSprite(source, book, sprite, problem);
    case 2: return GenerateFeatureSprite(source, sprite, problem);
    // Any category other than 0, 1 and 2 is drawn as an effect.
    default: return GenerateEffectSprite(source, sprite, problem);
    }
}
