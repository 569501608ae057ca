// SpriteSet::DrawFrame: palette, modes, geometry and clipping of one frame; the pixels are
// decoded by SpriteFrameDecoder into the locked back buffer.

#include "engine/sprites/SpriteSet.h"

#include "engine/gfx/GraphicsDevice.h"
#include "engine/sprites/SpriteFrameDecoder.h"
#include "engine/core/Options.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kNoMapClipWidth = 800;
constexpr int32_t kNoMapClipHeight = 600;

// A mode taken from the animation record gives way to the player's effect switches.
int32_t ApplyEffectOptions(int32_t mode) {
    if (gOptions.blendEffects == 0 && mode >= 2 && mode <= 7) return 11;
    if (gOptions.shadowEffects == 0 && mode == 1) return 11;
    return mode;
}

}  // namespace

// A negative palette, mode or clipX asks for a default: the current palette, the record's mode, or
// the whole view. Frames outside the clip return before the lock; once the image is locked, the
// code runs straight on to the unlock.
void SpriteSet::DrawFrame(int32_t sprite, int32_t action, int32_t team, int32_t facing, int32_t frame, int32_t x,
                          int32_t y, int32_t clipX, int32_t clipY, int32_t clipWidth, int32_t clipHeight,
                          int32_t modeA, int32_t modeB, int32_t palette) {
    const int16_t spriteIndex = static_cast<int16_t>(sprite);
    const int16_t actionIndex = static_cast<int16_t>(action);
    const int16_t teamIndex = static_cast<int16_t>(team);
    const int16_t facingIndex = static_cast<int16_t>(facing);
    const int16_t frameIndex = static_cast<int16_t>(frame);
    if (gGraphics == nullptr) return;
    if (!EnsurePicture(spriteIndex, actionIndex)) return;
    SpritePicture* picture = GetPicture(spriteIndex, actionIndex);
    const AniAction* record = GetAction(spriteIndex, actionIndex);
    if (picture == nullptr || record == nullptr) return;

    const int16_t paletteArgument = static_cast<int16_t>(palette);
    int16_t paletteIndex = paletteArgument < 0 ? mCurrentPalette : paletteArgument;
    if (actionIndex == kSpriteInterfaceAction) paletteIndex = 0;
    if (paletteIndex < 0 || paletteIndex >= kSpritePaletteCount) return;

    // Only a mode from the record passes through the options; a mode the caller names is used as
    // it is.
    if (modeA < 0) modeA = ApplyEffectOptions(record->drawModeA);
    if (modeB < 0) modeB = ApplyEffectOptions(record->drawModeB);

    SpriteSheetBox box{frameIndex * record->frameWidth, facingIndex * record->frameHeight, record->frameWidth,
                       record->frameHeight};
    // The hot spot lands on (x, y): with x 100 and a hot spot at 20, the box starts at 80. The
    // 64-bit sums keep far-off coordinates from overflowing.
    int64_t left = int64_t{x} - record->hotSpotX;
    int64_t top = int64_t{y} - record->hotSpotY;
    if (actionIndex == kSpriteInterfaceAction && frameIndex >= 1) {
        // Interface frames are placed by their corner.
        (void)GetInterfaceFrameBox(*record, frameIndex, box);
        left = x;
        top = y;
    }

    // Replaces the whole clip rectangle, so the caller's other three clip values are ignored.
    if (clipX < 0) {
        clipX = 0;
        clipY = 0;
        int32_t viewWidth = 0;
        int32_t viewHeight = 0;
        if (gSpriteMapViewSize == nullptr || !gSpriteMapViewSize(&viewWidth, &viewHeight)) {
            clipWidth = kNoMapClipWidth;
            clipHeight = kNoMapClipHeight;
        } else if (mFullScreenClip == 1) {
            clipWidth = gGraphics->GetWidth();
            clipHeight = gGraphics->GetHeight();
        } else {
            clipWidth = viewWidth;
            clipHeight = viewHeight;
        }
    }
    // Whatever the caller asks, nothing is written outside the back buffer.
    const int64_t clipLeft = std::max<int64_t>(clipX, 0);
    const int64_t clipTop = std::max<int64_t>(clipY, 0);
    // Right and bottom edges are exclusive, here and below. A clip at 700 with width 200 on an
    // 800-wide buffer ends at 800 rather than 900.
    const int64_t clipRight = std::min<int64_t>(int64_t{clipX} + clipWidth, gGraphics->GetWidth());
    const int64_t clipBottom = std::min<int64_t>(int64_t{clipY} + clipHeight, gGraphics->GetHeight());

    int64_t boxLeft = left;
    int64_t boxTop = top;
    int64_t boxRight = boxLeft + box.width;
    int64_t boxBottom = boxTop + box.height;
    if (box.width <= 0 || box.height <= 0 || boxRight <= clipLeft || boxBottom <= clipTop || boxLeft >= clipRight ||
        boxTop >= clipBottom) {
        return;
    }
    int64_t sourceX = box.x;
    int64_t sourceY = box.y;
    // Cutting on the left or top must move the source by the same amount: a box at -10 with source
    // x 120 becomes a box at 0 with source x 130. The right and bottom cuts only shorten the box.
    if (boxLeft < clipLeft) {
        sourceX += clipLeft - boxLeft;
        boxLeft = clipLeft;
    }
    if (boxTop < clipTop) {
        sourceY += clipTop - boxTop;
        boxTop = clipTop;
    }
    boxRight = std::min(boxRight, clipRight);
    boxBottom = std::min(boxBottom, clipBottom);

    int32_t pitch = 0;
    uint8_t* pixels = gGraphics->LockImage(0, nullptr, &pitch);
    if (pixels == nullptr) return;
    // The lock knows the surface's real size; never trust the device's mode size alone.
    if (const ImageSurface* surface = gGraphics->GetImageSurface(0);
        surface != nullptr && surface->description.width > 0 && surface->description.height > 0) {
        // This may leave the box empty, which is why its size is tested again before drawing; the
        // unlock has to happen either way.
        boxRight = std::min<int64_t>(boxRight, surface->description.width);
        boxBottom = std::min<int64_t>(boxBottom, surface->description.height);
    }

    // -1 asks for no team; other numbers outside the eight rows are ignored the same way.
    if (teamIndex >= 0 && teamIndex < kTeamColourRows) {
        // The colours go into the cached picture's own palette, which sprites of different teams
        // share, so they are written again for each draw that names a team, before the decoder
        // reads them.
        std::memcpy(&picture->palettes[paletteIndex][kSpriteTeamColourFirst], gTeamColours[teamIndex],
                    sizeof gTeamColours[teamIndex]);
    }

    if (boxRight > boxLeft && boxBottom > boxTop) {
        // Two bytes per pixel; pitch is the length of a row in bytes.
        uint8_t* destination = pixels + boxTop * pitch + boxLeft * 2;
        SpriteFrameDecoder::Draw(*picture, paletteIndex, static_cast<int32_t>(sourceX), static_cast<int32_t>(sourceY),
                                 static_cast<int32_t>(boxRight - boxLeft), static_cast<int32_t>(boxBottom - boxTop),
                                 destination, pitch, modeA, modeB, gGraphics->Is555());
    }
    gGraphics->UnlockImage(0);
}
