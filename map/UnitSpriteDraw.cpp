// What a unit sprite shows: sparkles, the status marks, the emblem, the unit itself and its
// condition icon; the box it paints and the pixels it answers hits for.

#include "map/UnitSprite.h"

#include "engine/core/GameState.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/sprites/SpriteSet.h"
#include "map/FogOfWar.h"
#include "map/Map.h"
#include "map/MapTypes.h"
#include "net/PlayerState.h"
#include "platform/win/PlatformClock.h"
#include "rules/SideRecord.h"
#include "scenario/ScriptedSequence.h"
#include "world/InterfaceHooks.h"
#include "world/Unit.h"

#include <algorithm>

// Plans and paints a unit sprite from back to front: sparkles, status marks, emblem, the unit
// itself, then one condition icon. Draw first settles visibility and clipping, then advances the
// talk blink, which PlanStatusMarks reads when it fills a list of blits for DrawMark to clip and
// copy. UpdateBounds works out the map rectangle these layers need, and HitTest answers for the
// unit's own picture alone. A sprite that counts as a single picture is drawn, measured and
// hit-tested with the standing action. The tables here are indexed by marker kind, from the
// smallest frame to the largest.
const int16_t kMarkerWidth[kMarkerKindCount] = {44, 65, 97, 141, 197, 300, 396};
const int16_t kMarkerHeight[kMarkerKindCount] = {33, 49, 73, 105, 147, 228, 301};
// Blink phase, 0 or 1, shared by all unit sprites. Draw flips it while painting the talking unit;
// PlanStatusMarks shows the talk frame only while it is nonzero.
uint8_t gTalkBlink = 0;
GAME_STATE(gTalkBlink);
uint32_t gTalkBlinkTime = 0;
GAME_STATE(gTalkBlinkTime);

namespace {

// Where each frame kind sits in picture 102: own side (A, C), other sides (B, D).
constexpr int16_t kOwnFrameX[kMarkerKindCount] = {0, 0, 0, 0, 0, 422, 722};
// For kinds 0 to 4 the other side's frame lies 218 to the right in the same row; kinds 5 and 6
// keep the column and lie one frame height lower, such as 228 for kind 5.
constexpr int16_t kOtherFrameX[kMarkerKindCount] = {218, 218, 218, 218, 218, 422, 722};
constexpr int16_t kOwnFrameY[kMarkerKindCount] = {0, 33, 82, 155, 260, 0, 0};
constexpr int16_t kOtherFrameY[kMarkerKindCount] = {0, 33, 82, 155, 260, 228, 301};
// The talking unit's frames. The two small ones lie 330 right and 408 down of the own side's;
// that rule would put the larger ones over the icon frames, the order icons, the production slot
// and the other side's largest frame, so they have a column of their own right of the sheet.
constexpr int16_t kTalkFrameX[kMarkerKindCount] = {330, 330, 1315, 1315, 1118, 1118, 1118};
constexpr int16_t kTalkFrameY[kMarkerKindCount] = {408, 441, 634, 529, 529, 301, 0};
// The small frames of the own side show the unit's level by their row in the sheet.
constexpr int kLevelRows = 9;
// Added to the own side's frame position, so level 0 keeps the plain frame. Level 3 with kind 1
// gives x 0 + 132 and y 33 + 408. Levels 5, 6 and 7 share one picture, which is also the
// player-made hero's.
constexpr int16_t kLevelFrameDx[kLevelRows] = {0, 0, 66, 132, 198, 264, 264, 264, 330};
constexpr int16_t kLevelFrameDy[kLevelRows] = {0, 408, 408, 408, 408, 408, 408, 408, 408};
constexpr int32_t kPlayerHeroLevelRow = 7;
// Level 0 is a full bar and 15 an empty one, so the sheet column holds 16 rows.
constexpr int32_t kHealthLevels = 15;
constexpr int32_t kBarWidth = 44;
constexpr int32_t kManaBarWidth = 32;
constexpr int32_t kBarHeight = 7;
constexpr int32_t kHealthBarX = 97;
constexpr int32_t kManaBarX = 142;
// Mana pictures start at row 16 of their column, so their y runs from 112 (full) to 161 (empty).
constexpr int32_t kManaBarRow = 16;
constexpr int32_t kManaLevels = 7;
constexpr int32_t kDigitWidth = 5;
constexpr int32_t kDigitHeight = 7;
// Digit 0 is the 33rd cell of its row, at x 160; digit 9 is at x 205.
constexpr int32_t kDigitFirstColumn = 32;
constexpr int32_t kDigitRowY = 33;
constexpr int16_t kSeeThroughMode = 9;
constexpr int32_t kOwnPictureColour = 7;
constexpr int32_t kSparkleMargin = 40;
constexpr int32_t kBoundsTopMargin = 75;
constexpr uint32_t kBoxHitCode = MakeSpriteCode("AADR");

// Aura word bits that have a condition icon, in the order they are tried (after disease,
// poison and the first one).
constexpr uint16_t kAuraIconFirst = 0x10;

// The result indexes the marker tables directly, so it is clamped to their range; without a sprite
// set it is kind 0.
int32_t MarkerKindOf(int16_t sprite, int32_t action) {
    if (gSprites == nullptr) return 0;
    return std::clamp<int32_t>(gSprites->GetMarkerKind(sprite, static_cast<int16_t>(action)), 0, kMarkerKindCount - 1);
}

SpritePoint MarkerOffsetOf(int16_t sprite, int32_t action) {
    SpritePoint point;
    if (gSprites != nullptr) gSprites->GetMarkerOffset(sprite, static_cast<int16_t>(action), point);
    return point;
}

// A rectangle that only grows: each Add widens it to the union with another one. It must start
// from a real box, not from zeros, or the map's origin would be included.
struct Extent {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    void Add(int32_t l, int32_t t, int32_t r, int32_t b) {
        left = std::min(left, l);
        top = std::min(top, t);
        right = std::max(right, r);
        bottom = std::max(bottom, b);
    }
};

}  // namespace

// Clipping adjusts position, size and source together, so it works on local copies and leaves the
// planned mark untouched. A mark wholly outside the area ends with no width or height.
void DrawMark(const UnitMarkBlit& mark, const ViewRect& area) {
    int32_t x = mark.x;
    int32_t y = mark.y;
    int32_t width = mark.width;
    int32_t height = mark.height;
    int32_t sourceX = mark.sourceX;
    int32_t sourceY = mark.sourceY;
    GraphicsDevice::ClipBlit(area.left, area.top, area.right - area.left, area.bottom - area.top, x, y, width, height,
                             sourceX, sourceY);
    if (width <= 0 || height <= 0) return;
    (void)gGraphics->BlitImageKeyed(mark.image, sourceX, sourceY, width, height, 0, x, y);
}

// Picks one icon by priority and returns its picture number, or -1 for none. A poisoned unit that
// also has aura bit 1 gets 6, because the first match wins.
int32_t UnitSprite::ConditionIcon() const {
    const Unit* unit = OwnerUnit();
    if (unit == nullptr) return -1;
    const UnitConditions& conditions = unit->Conditions();
    const uint16_t aura = static_cast<uint16_t>(unit->Stats().conditionFlags);
    if (conditions.diseased != 0) return 5;
    if (conditions.poisoned != 0) return 6;
    if ((aura & kAuraIconFirst) != 0) return 7;
    // Only the local player sees this icon on a unit; for other sides' units the test falls
    // through to the remaining aura bits.
    if (conditions.inCommandRadius != 0 && unit->GetOwner() == gLocalPlayer) return 0;
    if ((aura & 8) != 0) return 3;
    if ((aura & 1) != 0) return 1;
    if ((aura & 2) != 0) return 2;
    if ((aura & 4) != 0) return 4;
    return -1;
}

// Fills the list in paint order, so later entries cover earlier ones. A false result means there
// is nothing to draw, either because the unit is neither talking nor selected or because the blink
// is in its off phase.
bool UnitSprite::PlanStatusMarks(UnitStatusMarks& out) const {
    out.count = 0;
    const Unit* unit = OwnerUnit();
    if (unit == nullptr || gMap == nullptr) return false;
    const bool talking = gTalkingObject == unit;
    const bool selected = unit->IsSelected();
    if (!talking && !selected) return false;
    const int32_t maximum = unit->GetMaxHitPoints(kCurrentValue);
    // Also keeps the division below from dividing by zero.
    if (maximum <= 0) return false;
    // With 50 of 80 hit points, 50 * 15 / 80 is 9, which gives row 6. A single point of 80 rounds
    // down to 0 and looks empty. Points above the maximum would go negative and are held at 0.
    const int32_t level = std::max(0, kHealthLevels - unit->GetHitPoints() * kHealthLevels / maximum);
    // Reached when hit points are far enough below zero: -10 of 80 gives 16, which has no row in
    // the sheet.
    if (level > kHealthLevels) return false;

    const int32_t markAction = IsSinglePicture() ? kUnitActionStand : action;
    const int32_t k = MarkerKindOf(spriteIndex, markAction);
    const SpritePoint offset = MarkerOffsetOf(spriteIndex, markAction);
    UnitMarkBlit frameMark;
    frameMark.image = kMarksImage;
    frameMark.width = kMarkerWidth[k];
    frameMark.height = kMarkerHeight[k];
    // The marker offset leads from the sprite's anchor to the frame's top left corner; subtracting
    // the view origin turns map pixels into view pixels.
    frameMark.x = pixelX - offset.x - gMap->ViewOriginX(1);
    frameMark.y = pixelY - offset.y - gMap->ViewOriginY(1);
    const bool ownSide = unit->GetOwner() == gLocalPlayer;

    if (talking) {
        // In the off phase the source stays unset. That is harmless because the frame is then not
        // added, while its position still places the digit and bars.
        if (gTalkBlink != 0) {
            frameMark.sourceX = kTalkFrameX[k];
            frameMark.sourceY = kTalkFrameY[k];
        }
        // An unselected talker shows just the blinking frame, without group digit or bars.
        if (!selected) {
            if (gTalkBlink != 0) out.blits[out.count++] = frameMark;
            return out.count > 0;
        }
    } else if (ownSide) {
        frameMark.sourceX = kOwnFrameX[k];
        frameMark.sourceY = kOwnFrameY[k];
        // Only the two smallest kinds have level pictures. Levels above 8 use the last row.
        if (k <= 1) {
            const int32_t row = IsPlayerMadeHero() ? kPlayerHeroLevelRow : std::clamp<int32_t>(unit->Stats().level, 0, kLevelRows - 1);
            frameMark.sourceX += kLevelFrameDx[row];
            frameMark.sourceY += kLevelFrameDy[row];
        }
    } else {
        frameMark.sourceX = kOtherFrameX[k];
        frameMark.sourceY = kOtherFrameY[k];
    }

    if (ownSide) {
        // A result outside 0 to 9 means no digit is drawn.
        const int16_t group = gInterfaceHooks->FindSelectionGroupOf(unit->GetId());
        if (group >= 0 && group <= 9) {
            // The digit sits in the frame's lower right corner and is added before the frame, so
            // the frame is painted over it.
            out.blits[out.count++] = UnitMarkBlit{kGroupDigitsImage,
                                                  kDigitWidth * (group + kDigitFirstColumn),
                                                  kDigitRowY,
                                                  kDigitWidth,
                                                  kDigitHeight,
                                                  frameMark.x + frameMark.width - kDigitWidth,
                                                  frameMark.y + frameMark.height - kDigitHeight};
        }
    }
    if (!talking || gTalkBlink != 0) out.blits[out.count++] = frameMark;
    const int32_t barX = frameMark.x + frameMark.width / 2 - kBarWidth / 2;
    // One pixel of gap plus the bar height of 7 makes the 8 that UpdateBounds reserves below the
    // frame; change them together.
    const int32_t barY = frameMark.y + frameMark.height + 1;
    out.blits[out.count++] =
        UnitMarkBlit{kMarksImage, kHealthBarX, kBarHeight * level, kBarWidth, kBarHeight, barX, barY};
    if (ownSide) {
        // Turns the level around, as the full bar comes first in the sheet: level 7 gives 0, level
        // 0 gives 7. A level outside that range draws no mana bar. The bar shares the health bar's
        // position, so it must be added after it.
        const int32_t mana = kManaLevels - unit->GetManaBarLevel();
        if (mana >= 0 && mana <= kManaLevels) {
            out.blits[out.count++] = UnitMarkBlit{
                kMarksImage, kManaBarX, kBarHeight * (mana + kManaBarRow), kManaBarWidth, kBarHeight, barX, barY};
        }
    }
    return out.count > 0;
}

void UnitSprite::Draw(const ViewRect* clip) {
    const Unit* unit = OwnerUnit();
    if (unit != nullptr) {
        if (unit->IsHidden()) return;
        // Other players see nothing of an invisible unit; its owner gets it drawn in the
        // see-through mode further down.
        if (unit->Special().invisible != 0 && unit->GetOwner() != gLocalPlayer) return;
    }
    // Children follow the sprite into the fog and are shown again below once it is visible. This
    // comes before clipping, so their state is right even when the sprite itself is out of view.
    if (gFogOfWar != nullptr && gFogOfWar->IsFogEnabled() && visible == 0) {
        ShowChildren(false);
        return;
    }
    ShowChildren(true);
    ViewRect area;
    if (!ClipToView(clip, area)) return;
    if (area.right <= area.left || area.bottom <= area.top) return;

    DrawSparkles(&area);

    if (gTalkingObject != nullptr && gTalkingObject == unit) {
        const uint32_t now = PlatformTimeMs();
        // The unsigned difference stays correct when the millisecond clock wraps around to 0.
        if (now - gTalkBlinkTime >= kTalkBlinkMs) {
            gTalkBlink = gTalkBlink != 0 ? 0 : 1;
            gTalkBlinkTime = now;
        }
    }
    UnitStatusMarks marks;
    if (gGraphics != nullptr && PlanStatusMarks(marks)) {
        for (int32_t i = 0; i < marks.count; ++i) DrawMark(marks.blits[i], area);
    }
    if (gSprites == nullptr) return;
    const int32_t originX = gMap->ViewOriginX(1);
    const int32_t originY = gMap->ViewOriginY(1);
    const int32_t clipWidth = area.right - area.left;
    const int32_t clipHeight = area.bottom - area.top;

    // The emblem disappears for the end of the death animation: with lastStep 10, from frame 8 on.
    const bool dyingLate = action == kUnitActionDie && frame >= lastStep - 2;
    if (emblemKind != 0 && emblemSprite >= 0 && !dyingLate) {
        // The emblem turns with the unit, cycles with its frames or stays fixed. With a divisor of
        // 8, frame 13 shows picture 5; testing for more than 1 also rules out a modulo by zero.
        const int32_t emblemPicture =
            emblemFollowsFacing != 0 ? facing : (emblemFrameDivisor > 1 ? frame % emblemFrameDivisor : emblemFrame);
        gSprites->DrawFrame(emblemSprite, kUnitActionStand, -1, 0, emblemPicture, pixelX - originX, pixelY - originY,
                            area.left, area.top, clipWidth, clipHeight, -1, -1, -1);
    }

    if (spriteIndex >= 0) {
        int32_t team = -1;
        int32_t mode = -1;
        if (unit != nullptr) {
            const int16_t side = unit->GetOwner();
            // The side is checked before it indexes gSides; an invalid one leaves the team colour
            // at -1.
            team = unit->HasOwnPicture() ? kOwnPictureColour : (IsValidSide(side) ? gSides[side].colour : -1);
            if (unit->Special().invisible != 0) mode = kSeeThroughMode;
        }
        const bool single = IsSinglePicture();
        const int32_t shown = single ? kUnitActionStand : (actionOverride != kKeyframeOwnAction ? actionOverride : action);
        gSprites->DrawFrame(spriteIndex, shown, team, singleFacing != 0 ? 0 : facing, single ? 0 : frame,
                            pixelX - originX, pixelY - originY, area.left, area.top, clipWidth, clipHeight, mode,
                            flashEffect, -1);
    }

    if (unit == nullptr || unit->GetHitPoints() <= 0 || unit->GetState() == kObjectStateDead) return;
    const int32_t icon = ConditionIcon();
    if (icon < 0) return;
    const int16_t iconSprite = gSprites->GetCategoryIndex(kSpriteCategoryEffects, kConditionIconEntry);
    if (iconSprite < 0) return;
    gSprites->DrawFrame(iconSprite, kUnitActionStand, -1, 0, icon,
                        pixelX - conditionIconOffsetX - baseOffsetX - originX,
                        pixelY - conditionIconOffsetY - baseOffsetY - originY, area.left, area.top, clipWidth, clipHeight,
                        -1, -1, -1);
}

// Works in map pixels, without the view origin. It has to be run again when position, action,
// emblem or sparkles change, because the box is stored and not derived while drawing.
void UnitSprite::UpdateBounds() {
    const int32_t boxAction = IsSinglePicture() ? kUnitActionStand : action;
    SpriteFrameBox box;
    if (gSprites != nullptr) gSprites->GetFrameBox(spriteIndex, static_cast<int16_t>(boxAction), box);
    Extent extent{pixelX + box.left, pixelY + box.top, pixelX + box.right, pixelY + box.bottom};
    if (gSprites != nullptr) {
        if (emblemKind != 0 && emblemSprite >= 0) {
            SpriteFrameBox emblem;
            gSprites->GetFrameBox(emblemSprite, kUnitActionStand, emblem);
            extent.Add(pixelX + emblem.left, pixelY + emblem.top, pixelX + emblem.right, pixelY + emblem.bottom);
        }
        // The frame and bars are counted in whether or not the unit is selected, so selecting it
        // needs no new bounds.
        const int32_t k = MarkerKindOf(spriteIndex, boxAction);
        const SpritePoint offset = MarkerOffsetOf(spriteIndex, boxAction);
        const int32_t left = pixelX - offset.x;
        const int32_t top = pixelY - offset.y;
        // The 8 below the frame leave room for the bars.
        extent.Add(left, top, left + kMarkerWidth[k], top + kMarkerHeight[k] + 8);
        const AniAction* record = gSprites->GetAction(spriteIndex, static_cast<int16_t>(boxAction));
        const int32_t rise = record != nullptr ? record->effectOffsetY : 0;
        // The top reaches at least 75 pixels above the anchor, plus the action's effect offset: an
        // offset of 20 makes it 95.
        extent.top = std::min(extent.top, pixelY - rise - kBoundsTopMargin);
    }
    extent.left = std::min(extent.left, pixelX - conditionIconOffsetX - baseOffsetX - 1);
    // Applied last, so that the margin surrounds the complete union and not just the unit's own
    // frame.
    if (sparklesOn != 0) {
        extent.left -= kSparkleMargin;
        extent.top -= kSparkleMargin;
        extent.right += kSparkleMargin;
        extent.bottom += kSparkleMargin;
    }
    // Stored as corner and size in 16 bits: edges 100 and 180 become position 100 and width 80.
    drawBounds = SpriteBox{static_cast<int16_t>(extent.left), static_cast<int16_t>(extent.top),
                           static_cast<int16_t>(extent.right - extent.left),
                           static_cast<int16_t>(extent.bottom - extent.top)};
}

bool UnitSprite::HitTest(int32_t x, int32_t y) {
    if (code == kBoxHitCode) return x >= 0 && y >= 0 && x < hitBox.w && y < hitBox.h;
    if (gSprites == nullptr) return false;
    const bool single = IsSinglePicture();
    return gSprites->HitTestFrame(spriteIndex, static_cast<int16_t>(single ? kUnitActionStand : action),
                                  static_cast<int16_t>(singleFacing != 0 ? 0 : facing),
                                  static_cast<int16_t>(single ? 0 : frame), x, y, true);
}
