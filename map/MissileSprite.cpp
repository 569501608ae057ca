/*
 * Builds, draws and unlinks missiles. Each constructor runs a common setup that looks up the
 * code's settings, links the missile into the list of live ones and takes the start point from the
 * shooter's sprite, and then adds the aim and the target. Launch places the missile from its
 * steps, so these must be filled in before it runs. From then on position and stepCount steer the
 * picture: they pick the step of the head, the steps of the trail and the box to repaint. The
 * shooter is held as a plain pointer, which ForgetSource clears through the live list.
 */
#include "map/MissileSprite.h"

#include "engine/core/GameState.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/sprites/SpriteSet.h"
#include "map/Map.h"
#include "map/MapTypes.h"
#include "map/Scene.h"
#include "map/SpawnEffect.h"
#include "net/PlayerState.h"
#include "rules/AbilityMask.h"
#include "rules/GameDataTables.h"
#include "rules/TypeLookup.h"
#include "world/GameObject.h"
#include "world/Unit.h"

#include <algorithm>

// Shared by all breaths: the time of the last breath sound, with 0 meaning none so far.
int32_t gBreathSoundTime = 0;
GAME_STATE(gBreathSoundTime);
uint8_t gBreathSoundToggle = 0;
GAME_STATE(gBreathSoundToggle);

namespace {

constexpr int16_t kCategoryUnits = 0;
constexpr int16_t kCategoryMissiles = 3;
constexpr int32_t kHeadAction = 5;
constexpr int32_t kBoltMargin = 2;

// The missiles not yet destroyed, newest first.
MissileSprite* gLiveMissiles = nullptr;

struct CodeSettings {
    const char* code;
    MissileSettings settings;
};

// Bolts and breath are marked here; their colours and step count are set by the constructor.
constexpr CodeSettings kCodeSettings[] = {
    {"EMA0", {0x82, 5, 1, 16, 0, 0, 0}},     {"EMA1", {0x82, 5, 1, 16, 0, 0, 0}},
    {"EMA2", {0x82, 5, 3, 16, 0, 0, 0}},     {"EMA3", {0x224, 0, 1, 16, 0, 0, 0}},
    {"EMA4", {0x222, 0, 1, 16, 0, 0, 0}},    {"EMA5", {0x42, 5, 1, 16, 0, 0, 0}},
    {"EMC0", {0x44, 5, 1, 4, 1, 0, 0}},      {"EMC1", {0x510, 5, 1, 4, 1, 0, 0}},
    {"EMF0", {0x24, 5, 1, 16, 0, 0, 0}},     {"EMM0", {0x24, 5, 1, 16, 0, 0, 0}},
    {"EMM5", {0x24, 5, 1, 16, 0, 0, 0}},     {"EMM3", {0x24, 5, 1, 1, 0, 0, 0}},
    {"EMF1", {0x22, 0, 1, 16, 0, 1, 0}},     {"EMM1", {0x2021, 0, 1, 16, 0, 0, 1}},
    {"EMM2", {0x2021, 0, 1, 16, 0, 0, 1}},   {"EMM4", {0x2021, 0, 1, 16, 0, 0, 1}},
    {"ACSH", {0x4484, 0, 8, 8, 0, 0, 0}},    {"ACCO", {0x4510, 0, 8, 8, 0, 0, 0}},
};

struct ImpactSounds {
    const char* code;
    int16_t unit;
    int16_t building;
};

// The building sound is the unit sound plus 18 in every row, for example 7 and 25. Codes without a
// row, such as EMF1 and EMM1, make no impact sound.
constexpr ImpactSounds kImpactSounds[] = {
    {"EMA0", 0, 18}, {"EMA1", 0, 18}, {"EMA2", 0, 18}, {"EMA3", 0, 18}, {"EMA4", 0, 18}, {"EMA5", 0, 18},
    {"EMC0", 4, 22}, {"EMS0", 4, 22}, {"EMC1", 4, 22}, {"EMF0", 6, 24}, {"EMM5", 6, 24}, {"EMM0", 7, 25},
    {"EMM3", 7, 25}, {"ACSH", 15, 33}, {"ACCO", 16, 34},
};

// Grows box to take in the given edges. The first call replaces box without reading it, so it may
// start unset. A box at (10, 10), 4 wide and 4 high, joined with left 12, top 8, right 20 and
// bottom 12 becomes (10, 8), 10 wide and 6 high.
void Join(SpriteBox& box, int32_t left, int32_t top, int32_t right, int32_t bottom, bool& empty) {
    if (empty) {
        box = SpriteBox{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right - left),
                        static_cast<int16_t>(bottom - top)};
        empty = false;
        return;
    }
    const int32_t l = std::min<int32_t>(box.x, left);
    const int32_t t = std::min<int32_t>(box.y, top);
    const int32_t r = std::max<int32_t>(box.x + box.w, right);
    const int32_t b = std::max<int32_t>(box.y + box.h, bottom);
    box = SpriteBox{static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(r - l),
                    static_cast<int16_t>(b - t)};
}

}  // namespace

// Works on a copy of the row, so the other flags given to a breath at a point leave the table
// alone. A code without a row gets a default MissileSettings.
MissileSettings MissileSettingsFor(uint32_t code, bool atPoint) {
    for (const CodeSettings& row : kCodeSettings) {
        if (MakeSpriteCode(row.code) != code) continue;
        MissileSettings settings = row.settings;
        // A breath aimed at the ground leads nothing.
        if (settings.breath != 0 && atPoint) settings.flags = 0x21;
        return settings;
    }
    return MissileSettings{};
}

int16_t MissileImpactSound(uint32_t code, bool building) {
    for (const ImpactSounds& row : kImpactSounds) {
        if (MakeSpriteCode(row.code) == code) return building ? row.building : row.unit;
    }
    return -1;
}

MissileSprite::MissileSprite(uint32_t code, MapSprite* source, MapSprite* target, int32_t, int32_t maxRange,
                             int32_t serial)
    : MapSprite(code, 0, 0, 0, serial) {
    // Has to come before the aim is set: it assigns flags outright, and the air or ground flag is
    // added to them afterwards.
    InitCommon(source, maxRange, false);
    GameObject* targetOwner = target != nullptr ? target->GetOwner() : nullptr;
    if (gLocalPlayer >= 0 && targetOwner != nullptr && targetOwner->GetOwner() == gLocalPlayer) seen = 1;
    const Unit* targetUnit = ObjectCast<Unit>(targetOwner);
    // Air or ground is decided once, from the target's abilities at this moment. Only a unit can
    // count as a flier; a building or a null target counts as ground.
    const bool flier = targetUnit != nullptr && (targetUnit->GetAbilityMask() & kAbilityAirborne) != 0;
    flags |= flier ? kMissileAtFlier : kMissileAtGround;
    if (target != nullptr) {
        targetTileX = target->tileX;
        targetTileY = target->tileY;
        targetPixelX = target->pixelX - target->baseOffsetX;
        targetPixelY = target->pixelY - target->baseOffsetY;
    }
    FinishConstruction(target);
}

MissileSprite::MissileSprite(PointTag, uint32_t code, MapSprite* source, int32_t tileX, int32_t tileY,
                             int32_t maxRange, int32_t serial)
    : MapSprite(code, 0, 0, 0, serial) {
    InitCommon(source, maxRange, true);
    flags |= kMissileAtGround;
    targetTileX = static_cast<int16_t>(tileX);
    targetTileY = static_cast<int16_t>(tileY);
    Map::TileToPixelCenter(tileX, tileY, &targetPixelX, &targetPixelY);
    FinishConstruction(nullptr);
}

// Returns a missile made with new. The live list only links it and does not own it. The unnamed
// argument is ignored.
MissileSprite* MissileSprite::MissileSpriteToPoint(uint32_t code, MapSprite* source, int32_t tileX, int32_t tileY,
                                                   int32_t, int32_t maxRange, int32_t serial) {
    return new MissileSprite(PointTag{}, code, source, tileX, tileY, maxRange, serial);
}

// Joins the two neighbours in the live list, or moves the head on when this missile is the newest.
// Otherwise ForgetSource would later walk into freed memory.
MissileSprite::~MissileSprite() {
    if (livePrev != nullptr) livePrev->liveNext = liveNext;
    else if (gLiveMissiles == this) gLiveMissiles = liveNext;
    if (liveNext != nullptr) liveNext->livePrev = livePrev;
    if (inRow != 0) LeaveScene();
}

// Has to run before a sprite that may have fired is freed. Its missiles fly on but deal no damage
// without a source; sourcePlayer is kept, so they still know whose side to spare.
void MissileSprite::ForgetSource(const MapSprite* sprite) {
    if (sprite == nullptr) return;
    for (MissileSprite* missile = gLiveMissiles; missile != nullptr; missile = missile->liveNext) {
        if (missile->source == sprite) missile->source = nullptr;
    }
}

void MissileSprite::InitCommon(MapSprite* shooter, int32_t range, bool atPoint) {
    kind = kSpriteKindMissile;
    liveNext = gLiveMissiles;
    if (gLiveMissiles != nullptr) gLiveMissiles->livePrev = this;
    gLiveMissiles = this;

    spriteCategory = kCategoryUnits;
    typeIndex = -1;
    // Missile codes are searched first and unit types only as a fallback. Code 0 matches no slot,
    // so a missile without a code cannot pick up a slot that holds 0.
    for (int i = 0; i < kMissileCodeSlots; ++i) {
        if (gMissileCodes[i] == code && code != 0) {
            spriteCategory = kCategoryMissiles;
            typeIndex = static_cast<int16_t>(i);
            break;
        }
    }
    if (typeIndex < 0) typeIndex = FindUnitTypeIndex(code);
    spriteIndex = gSprites != nullptr && typeIndex >= 0 ? gSprites->GetCategoryIndex(spriteCategory, typeIndex)
                                                         : kSpriteNoIndex;
    owner = nullptr;

    GameObject* shooterOwner = shooter != nullptr ? shooter->GetOwner() : nullptr;
    if (shooterOwner != nullptr && gLocalPlayer >= 0 && shooterOwner->GetOwner() == gLocalPlayer) seen = 1;
    source = shooter;
    maxRange = static_cast<int16_t>(range);
    sourcePlayer = shooterOwner != nullptr ? shooterOwner->GetOwner() : 0;

    const MissileSettings settings = MissileSettingsFor(code, atPoint);
    flags = settings.flags;
    tailLength = settings.tailLength;
    headFrames = settings.headFrames;
    facingCount = settings.facingCount;
    spinning = settings.spinning;
    isBreath = settings.breath;
    if (isBreath != 0) stepCount = kBreathStepCount;
    if (settings.bolt != 0) {
        boltHitDone = 0;
        boltPointCount = kBoltPointCount;
        for (int i = 0; i < kBoltLineCount; ++i) {
            if (code == MakeSpriteCode("EMM1")) {
                boltRed[i] = 250;
                boltGreen[i] = static_cast<uint8_t>(250 - 40 * i);
                boltBlue[i] = static_cast<uint8_t>(250 - 50 * i);
            } else if (code == MakeSpriteCode("EMM2")) {
                boltRed[i] = static_cast<uint8_t>(250 - 50 * i);
                boltGreen[i] = static_cast<uint8_t>(250 - 10 * i);
                boltBlue[i] = static_cast<uint8_t>(250 - 5 * i);
            } else {
                boltRed[i] = boltGreen[i] = boltBlue[i] = static_cast<uint8_t>(10 * i);
            }
        }
    }

    if (shooter != nullptr) {
        startTileX = shooter->tileX;
        startTileY = shooter->tileY;
        // An x anchor of 0 is taken to mean no anchor, and the missile then starts from the middle
        // of the hit box: a box 40 wide gives 20 from its left edge.
        const int32_t anchorX = shooter->AnchorX(-1);
        if (anchorX != 0) {
            startPixelX = shooter->hitBox.x + anchorX;
            startPixelY = shooter->hitBox.y + shooter->AnchorY(-1);
        } else {
            startPixelX = shooter->hitBox.x + (shooter->hitBox.w >> 1);
            startPixelY = shooter->hitBox.y + (shooter->hitBox.h >> 1);
        }
    }
}

// Reads steps[0], and for a bolt also the step at its last point. A bolt with its ends on rows 12
// and 15 is filed under 15.
void MissileSprite::Launch() {
    const MissileStep& first = steps[0];
    SetPosition(first.pixelX, first.pixelY, nullptr);
    int32_t row = first.tileY;
    // A bolt is filed under the lower of its ends so it is drawn in front of both.
    if (IsBolt()) row = std::max<int32_t>(row, steps[kBoltPointCount - 1].tileY);
    SetTile(first.tileX, row);
    // Draw skips a breath, so its picture comes from this effect at the shooter's start point.
    if (isBreath != 0) {
        (void)SpawnEffectAtPoint(startTileX, startTileY, startPixelX, startPixelY, breathEffectCode, true,
                                 breathUpward != 0 ? -1 : 1, true, nullptr, false, true);
    }
}

void MissileSprite::Draw(const ViewRect* clip) {
    if (isBreath != 0 || gMap == nullptr) return;
    ViewRect area;
    seen = 1;
    if (!ClipToView(clip, area)) return;
    const int32_t originX = gMap->ViewOriginX(2);
    const int32_t originY = gMap->ViewOriginY(2);
    if (IsBolt()) {
        if (gGraphics == nullptr) return;
        gGraphics->SetClipRect(area.left, area.top, area.right - area.left, area.bottom - area.top);
        for (int i = 0; i < kBoltLineCount; ++i) {
            for (int j = 0; j + 1 < kBoltPointCount; ++j) {
                const int32_t x1 = boltPoints[i][j].x - originX;
                const int32_t y1 = boltPoints[i][j].y - originY;
                const int32_t x2 = boltPoints[i][j + 1].x - originX;
                const int32_t y2 = boltPoints[i][j + 1].y - originY;
                if (i < 2) {
                    gGraphics->SetDrawColour(boltRed[i], boltGreen[i], boltBlue[i]);
                    (void)gGraphics->DrawLine(0, x1, y1, x2, y2);
                    // The two cores get a blended rim on either side across the line.
                    gGraphics->SetDrawColour(boltRed[i + 2], boltGreen[i + 2], boltBlue[i + 2]);
                    // The rims are shifted by one pixel across the line's longer direction: a run
                    // of 30 across and 10 down gets them above and below, a steeper one left and
                    // right.
                    const bool wide = std::abs(x2 - x1) > std::abs(y2 - y1);
                    const int32_t ox = wide ? 0 : 1;
                    const int32_t oy = wide ? 1 : 0;
                    (void)gGraphics->DrawBlendedLine(0, x1 + ox, y1 + oy, x2 + ox, y2 + oy);
                    (void)gGraphics->DrawBlendedLine(0, x1 - ox, y1 - oy, x2 - ox, y2 - oy);
                } else {
                    gGraphics->SetDrawColour(boltRed[i], boltGreen[i], boltBlue[i]);
                    (void)gGraphics->DrawBlendedLine(0, x1, y1, x2, y2);
                }
            }
        }
        gGraphics->SetClipRect(0, 0, 0, 0);
        return;
    }
    if (gSprites == nullptr || spriteIndex < 0) return;
    if (area.right <= area.left || area.bottom <= area.top) return;
    const int32_t clipW = area.right - area.left;
    const int32_t clipH = area.bottom - area.top;
    const int32_t headAction = (flags & kMissileHeadAction5) != 0 ? kHeadAction : 0;
    if (position < stepCount) {
        const MissileStep& step = steps[position];
        // The head's frames come first and the trail's follow: with 4 head frames, position 6
        // shows frame 2, and the trail uses frame 4 right behind the head, then 5 and on.
        const int32_t frameNo = headFrames < 2 ? 0 : position % headFrames;
        gSprites->DrawFrame(spriteIndex, headAction, -1, step.facing, frameNo, step.pixelX - originX,
                            step.pixelY - originY, area.left, area.top, clipW, clipH, -1, -1, -1);
    }
    for (int32_t j = 0; j < tailLength; ++j) {
        // Early in the flight the trail would reach back before step 0, so the loop stops there.
        // Steps cut off by a hit are passed over, while the older ones behind them are still
        // drawn.
        const int32_t i = position - 1 - j;
        if (i < 0) break;
        if (i >= stepCount) continue;
        const MissileStep& step = steps[i];
        gSprites->DrawFrame(spriteIndex, 0, -1, step.facing, headFrames + j, step.pixelX - originX,
                            step.pixelY - originY, area.left, area.top, clipW, clipH, -1, -1, -1);
    }
}

void MissileSprite::UpdateBounds() {
    bool empty = true;
    SpriteBox box;
    if (IsBolt()) {
        // A bolt sets only drawBounds and leaves hitBox as it was. The margin leaves room for the
        // rims beside the lines.
        Join(box, pixelX - kBoltMargin, pixelY - kBoltMargin, pixelX + kBoltMargin, pixelY + kBoltMargin, empty);
        for (const auto& line : boltPoints) {
            for (const BoltPoint& p : line) {
                Join(box, p.x - kBoltMargin, p.y - kBoltMargin, p.x + kBoltMargin, p.y + kBoltMargin, empty);
            }
        }
        drawBounds = box;
        return;
    }
    SpriteFrameBox frameBox;
    if (gSprites != nullptr && spriteIndex >= 0) {
        gSprites->GetFrameBox(spriteIndex, (flags & kMissileHeadAction5) != 0 ? kHeadAction : 0, frameBox);
    }
    Join(box, pixelX + frameBox.left, pixelY + frameBox.top, pixelX + frameBox.right, pixelY + frameBox.bottom, empty);
    // The trail and the previous head position are covered too, so moving on clears them.
    for (int32_t i = position - 1; i >= position - 1 - tailLength; --i) {
        if (i < 0) break;
        if (i >= stepCount) continue;
        const MissileStep& step = steps[i];
        Join(box, step.pixelX + frameBox.left, step.pixelY + frameBox.top, step.pixelX + frameBox.right,
             step.pixelY + frameBox.bottom, empty);
    }
    drawBounds = box;
    hitBox = box;
}
