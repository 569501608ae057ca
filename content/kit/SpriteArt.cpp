#include "content/kit/SpriteArt.h"

#include "content/kit/SpritePalette.h"

#include <algorithm>

namespace {

struct SharedPalettes {
    uint16_t palettes[8][256];
    SharedPalettes() { BuildSpritePalettes(palettes); }
};

const SharedPalettes& Palettes() {
    static const SharedPalettes shared;
    return shared;
}

}  // namespace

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

void KeepTeamColourOffInterface(GeneratedSprite& sprite, SpriteRamp ramp) {
    if (sprite.record.actions[kSpriteInterfaceAction].present == 0) return;
    for (uint8_t& v : sprite.sheets[kSpriteInterfaceAction].pixels) {
        if (v >= kTeamShadeFirst && v < kTeamShadeFirst + kTeamShades) v = RampIndex(ramp, (v - kTeamShadeFirst) / 2);
    }
}

FacingStep FacingDirection(int32_t facing) {
    static constexpr FacingStep kSteps[8] = {{0, -8}, {6, -6}, {8, 0}, {6, 6}, {0, 8}, {-6, 6}, {-8, 0}, {-6, -6}};
    return kSteps[((facing % 8) + 8) % 8];
}

bool GenerateSprite(const SpriteSource& source, const SpriteArtBook& book, GeneratedSprite& sprite,
                    std::string& problem) {
    switch (source.category) {
    case 0: return GenerateUnitSprite(source, book, sprite, problem);
    case 1: return GenerateBuildingSprite(source, book, sprite, problem);
    case 2: return GenerateFeatureSprite(source, sprite, problem);
    default: return GenerateEffectSprite(source, sprite, problem);
    }
}
