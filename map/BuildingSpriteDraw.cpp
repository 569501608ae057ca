// What a building sprite shows: the selection frame and health bar of a selected building, the
// building itself or a blend of two of its pictures, darkened while remembered under fog; the
// box it paints and the pixels it answers hits for.

#include "map/BuildingSprite.h"

#include "engine/gfx/GraphicsDevice.h"
#include "engine/sprites/SpriteSet.h"
#include "map/FogOfWar.h"
#include "map/Map.h"
#include "map/MapTypes.h"
#include "net/PlayerState.h"
#include "rules/BuildingType.h"
#include "rules/SideRecord.h"
#include "world/Building.h"

#include <algorithm>

namespace {

// Where each frame kind sits in picture 102: own side, other sides (the units' tables).
constexpr int16_t kOwnFrameX[kMarkerKindCount] = {0, 0, 0, 0, 0, 422, 722};
// The four tables run in step and are indexed by frame kind. Kinds 1 to 4 tell the sides apart by
// column, kinds 5 and 6 by row. MarkerKindOf never returns 0, so the first entries go unread.
constexpr int16_t kOtherFrameX[kMarkerKindCount] = {218, 218, 218, 218, 218, 422, 722};
constexpr int16_t kOwnFrameY[kMarkerKindCount] = {0, 33, 82, 155, 260, 0, 0};
constexpr int16_t kOtherFrameY[kMarkerKindCount] = {0, 33, 82, 155, 260, 228, 301};
constexpr int32_t kHealthBarX = 142;
constexpr int32_t kHealthBarWidth = 76;
constexpr int32_t kBarHeight = 7;
// The bar has rows 0 to 15 but health levels run to 16, so the two lowest levels share the last
// row.
constexpr int32_t kHighestBarRow = 15;
constexpr int32_t kFullHealthLevels = 16;
// The remembered look of a building under fog.
constexpr int32_t kFoggedPalette = 6;
constexpr uint32_t kGrainStoreCode = MakeSpriteCode("BAGR");
constexpr int32_t kGrainStoreMargin = 24;
// Must stay in the same order as kFireHeights, since FireHeight uses one index for both.
constexpr uint32_t kFireCodes[3] = {MakeSpriteCode("EF01"), MakeSpriteCode("EF02"), MakeSpriteCode("EF03")};
// How far each fire's flames rise above its anchor.
constexpr int32_t kFireHeights[3] = {120, 150, 146};

bool FogOn() { return gFogOfWar != nullptr && gFogOfWar->IsFogEnabled(); }

// The clamp keeps the stored kind inside the frame tables, whatever the sprite set holds.
int32_t MarkerKindOf(int16_t sprite, int32_t action) {
    if (gSprites == nullptr) return 1;
    return std::clamp<int32_t>(gSprites->GetMarkerKind(sprite, static_cast<int16_t>(action)), 1, kMarkerKindCount - 1);
}

SpritePoint MarkerOffsetOf(int16_t sprite, int32_t action) {
    SpritePoint point;
    if (gSprites != nullptr) gSprites->GetMarkerOffset(sprite, static_cast<int16_t>(action), point);
    return point;
}

int32_t FireHeight(uint32_t fireCode) {
    for (int i = 0; i < 3; ++i) {
        if (kFireCodes[i] == fireCode) return kFireHeights[i];
    }
    return kFireHeights[0];
}

}  // namespace

// Level 0 is full health and 16 is nearly none. With 50 of 200 points, 25 percent / 6 gives 4 and
// the level is 12. Whole division means that 96 percent already counts as full, while 95 gives
// level 1.
int32_t BuildingSprite::HealthLevel(int32_t hitPoints, int32_t maxHitPoints) {
    const int32_t percent = hitPoints * 100 / std::max(maxHitPoints, 1);
    return kFullHealthLevels - std::min(percent / 6, kFullHealthLevels);
}

// A held building gets the frame even when it is not selected, but no bar. The count is cleared
// first, so a false answer leaves an empty plan.
bool BuildingSprite::PlanStatusMarks(UnitStatusMarks& out) const {
    out.count = 0;
    const Building* building = OwnerBuilding();
    if (building == nullptr || gMap == nullptr) return false;
    const bool held = building->IsHeld();
    if (!building->IsSelected() && !held) return false;
    const int32_t level =
        HealthLevel(building->Stats().hitPoints, building->Stats().maxHitPoints);
    const int32_t k = MarkerKindOf(spriteIndex, action);
    const SpritePoint offset = MarkerOffsetOf(spriteIndex, action);
    const bool ownSide = building->Stats().side == gLocalPlayer;
    UnitMarkBlit frameMark;
    frameMark.image = kMarksImage;
    frameMark.sourceX = ownSide ? kOwnFrameX[k] : kOtherFrameX[k];
    frameMark.sourceY = ownSide ? kOwnFrameY[k] : kOtherFrameY[k];
    frameMark.width = kMarkerWidth[k];
    frameMark.height = kMarkerHeight[k];
    // Pixel positions go with view origin 1; TilesOutsideView uses origin 0 with tiles. Mixing
    // them would put the marks in the wrong place.
    frameMark.x = pixelX - offset.x - gMap->ViewOriginX(1);
    frameMark.y = pixelY - offset.y - gMap->ViewOriginY(1);
    out.blits[out.count++] = frameMark;
    if (!held) {
        // The bar is centred one pixel below the frame, so the frame must be worked out first.
        // Under a frame 100 wide it starts 50 - 38 = 12 pixels in.
        out.blits[out.count++] = UnitMarkBlit{kMarksImage,
                                              kHealthBarX,
                                              kBarHeight * std::min(level, kHighestBarRow),
                                              kHealthBarWidth,
                                              kBarHeight,
                                              frameMark.x + frameMark.width / 2 - kHealthBarWidth / 2,
                                              frameMark.y + frameMark.height + 1};
    }
    return true;
}

void BuildingSprite::Draw(const ViewRect* clip) {
    if (crossFadeOn != 0) {
        // The fade moves before the early returns, so it also runs out while the building is
        // clipped or hidden. Levels 1 to 14 keep it going; any other level ends it, as does a view
        // that has moved too far away.
        crossFadeLevel = static_cast<int16_t>(crossFadeLevel + crossFadeStep);
        if (crossFadeLevel < 1 || crossFadeLevel > 14 || TilesOutsideView() > kCrossFadeViewMargin) crossFadeOn = 0;
    }
    // A building seen once is still drawn when fog covers it again, in the fogged palette.
    if (FogOn() && visible == 0 && seen == 0) return;
    seen = 1;
    ViewRect area;
    if (!ClipToView(clip, area)) return;
    if (area.right <= area.left || area.bottom <= area.top) return;

    UnitStatusMarks marks;
    if (gGraphics != nullptr && PlanStatusMarks(marks)) {
        // The marks are drawn before the building, so its picture covers the part of the frame
        // behind it.
        for (int32_t i = 0; i < marks.count; ++i) DrawMark(marks.blits[i], area);
    }
    if (gSprites == nullptr || spriteIndex < 0) return;
    const int32_t palette = FogOn() && !gFogOfWar->IsTileVisible(tileX, tileY) ? kFoggedPalette : -1;
    const int16_t side = owner != nullptr ? owner->GetOwner() : -1;
    const int32_t team = IsValidSide(side) ? gSides[side].colour : -1;
    const int32_t x = pixelX - gMap->ViewOriginX(1);
    const int32_t y = pixelY - gMap->ViewOriginY(1);
    const int32_t width = area.right - area.left;
    const int32_t height = area.bottom - area.top;
    if (crossFadeOn != 0) {
        // A negative action means no picture on that end of the fade, so a building can blend in
        // from nothing or out to nothing.
        if (fadeFromAction >= 0) {
            gSprites->DrawFrame(spriteIndex, fadeFromAction, team, facing, fadeFromFrame, x, y, area.left, area.top,
                                width, height, -1, -1, palette);
        }
        if (fadeToAction >= 0) {
            // The second picture lies over the first, and its strength runs from 1 + 15 = 16 to 14
            // + 15 = 29.
            gSprites->DrawFrame(spriteIndex, fadeToAction, team, facing, fadeToFrame, x, y, area.left, area.top, width,
                                height, kCrossFadeDrawMode, crossFadeLevel + kCrossFadeLevelBase, palette);
        }
        return;
    }
    // Tested after the fade branch, so a collapsing building is still shown while it blends and
    // vanishes once the fade is over.
    if (collapsing != 0) return;
    gSprites->DrawFrame(spriteIndex, action, team, facing, frame, x, y, area.left, area.top, width, height, -1, -1,
                        palette);
}

// The box must cover everything Draw can paint, so it joins the frame's own box with the selection
// frame, selected or not.
void BuildingSprite::UpdateBounds() {
    SpriteFrameBox box;
    if (gSprites != nullptr) gSprites->GetFrameBox(spriteIndex, static_cast<int16_t>(action), box);
    const int32_t k = MarkerKindOf(spriteIndex, action);
    const SpritePoint offset = MarkerOffsetOf(spriteIndex, action);
    int32_t left = std::min<int32_t>(pixelX + box.left, pixelX - offset.x);
    int32_t right = std::max<int32_t>(pixelX + box.right, pixelX - offset.x + kMarkerWidth[k]);
    int32_t top = std::min<int32_t>(pixelY + box.top, pixelY - offset.y);
    // The extra 8 rows hold the gap of 1 pixel and the health bar of 7 below the frame.
    const int32_t bottom = std::max<int32_t>(pixelY + box.bottom, pixelY - offset.y + kMarkerHeight[k] + 8);
    const BuildingType* type = TypeRecord();
    if (owner != nullptr && type != nullptr) {
        // Room for the flames of every fire the building could carry, lit or not.
        for (int32_t i = 0; i < kBuildingFireSlots; ++i) {
            // Lighting a fire does not renew the bounds, so the room is kept from the start. An
            // anchor at -40 with flames of 120 raises the top to 160 above the building.
            top = std::min(top, pixelY + type->effectOffsets[i].y - FireHeight(FireCodeFor(code, i)));
        }
    }
    if (code == kGrainStoreCode) {
        left -= kGrainStoreMargin;
        right += kGrainStoreMargin;
    }
    // The last two values are width and height, not the right and bottom edges.
    drawBounds = SpriteBox{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right - left),
                           static_cast<int16_t>(bottom - top)};
}

// Tests the current action and frame, even while a cross-fade shows two other pictures.
bool BuildingSprite::HitTest(int32_t x, int32_t y) {
    if (gSprites == nullptr) return false;
    return gSprites->HitTestFrame(spriteIndex, static_cast<int16_t>(action), static_cast<int16_t>(facing),
                                  static_cast<int16_t>(frame), x, y, false);
}
