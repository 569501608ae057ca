/*
 * Runs a building's picture on the map from construction to collapse. The building code gives the
 * type index, the type index gives the sprite index, and the frame cycle, vision and anchors are
 * all derived from these two, so a change of type renews them in that order. Animate advances the
 * frame and asks for redraws, while Draw moves a cross-fade on and ends it. StartDeath only
 * switches to the ruin and sets the collapsing flag; a later Animate call leaves the rubble and
 * reports the end. The fires are separate sprites owned by the building's slots.
 */
#include "map/BuildingSprite.h"

#include "audio/world/UnitVoices.h"
#include "engine/core/GameClock.h"
#include "engine/core/Options.h"
#include "engine/sprites/SpriteSet.h"
#include "map/FogOfWar.h"
#include "map/Map.h"
#include "map/MapTypes.h"
#include "map/Scene.h"
#include "map/SpawnEffect.h"
#include "map/TimedAnimationSprite.h"
#include "map/UnitSoundEvents.h"
#include "net/PlayerState.h"
#include "rules/BuildingType.h"
#include "rules/GameDataTables.h"
#include "rules/ResearchState.h"
#include "rules/RuleLookups.h"
#include "rules/Side.h"
#include "rules/TypeLookup.h"
#include "scenario/GameWorldState.h"
#include "world/Building.h"

#include <algorithm>

namespace {

constexpr uint32_t kGrainStoreCode = MakeSpriteCode("BAGR");
constexpr uint32_t kExplosionCode = MakeSpriteCode("EX01");
constexpr uint32_t kFireCodes[3] = {MakeSpriteCode("EF01"), MakeSpriteCode("EF02"), MakeSpriteCode("EF03")};
constexpr uint32_t kRubbleCodes[3] = {MakeSpriteCode("EDB0"), MakeSpriteCode("EDB1"), MakeSpriteCode("EDB2")};
constexpr int32_t kPlacementFogMargin = 3;
// The rubble is filed three rows up so that it is drawn behind what stands before the ruin.
constexpr int32_t kRubbleRowOffset = -3;
constexpr int16_t kStandardSight = 10;
constexpr int16_t kStandardSightShape = 4;

bool FogOn() { return gFogOfWar != nullptr && gFogOfWar->IsFogEnabled(); }

bool AnimationOptionOn() { return gOptions.spriteEffects == 1; }

// Without the fallback a stored time of 0 would put the next change at the current moment, and the
// frame would step on nearly every call.
int32_t IntervalOf(int16_t sprite, int32_t which) {
    const AniAction* record = gSprites != nullptr ? gSprites->GetAction(sprite, static_cast<int16_t>(which)) : nullptr;
    return record != nullptr && record->frameTimeMs != 0 ? record->frameTimeMs : kDefaultBuildingFrameMs;
}

}  // namespace

// The sprite index must be set before StartCycle, which counts the frames of that index. The sight
// values are plain defaults until ApplyVision replaces them with those of the type.
BuildingSprite::BuildingSprite(uint32_t buildingCode, int32_t startAction, int32_t startFacing, int32_t startFrame,
                               int32_t serialId)
    : MapSprite(buildingCode, startAction, startFacing, startFrame, serialId) {
    spriteCategory = kSpriteCategoryBuildings;
    typeIndex = FindBuildingTypeIndex(buildingCode);
    spriteIndex = gSprites != nullptr && typeIndex >= 0 ? gSprites->GetCategoryIndex(kSpriteCategoryBuildings, typeIndex)
                                                        : kSpriteNoIndex;
    StartCycle();
    sightShape = kStandardSightShape;
    sight = kStandardSight;
    sightRange = kStandardSight;
    visionValue = kStandardSight;
    visionFlag = 0;
    kind = kSpriteKindBuilding;
    const BuildingType* type = TypeRecord();
    const int16_t rubble = type != nullptr ? type->damageOverlay : 0;
    // Overlay 2, for example, picks "EDB1". A value outside 1-3 leaves the code 0, and Animate
    // then ends the collapse without rubble.
    collapseCode = rubble >= 1 && rubble <= 3 ? kRubbleCodes[rubble - 1] : 0;
    const bool fogOrShroud = gFogOfWar != nullptr && (gFogOfWar->IsFogEnabled() || gFogOfWar->IsShroudEnabled());
    // Draw skips an unseen building while fog is on, so the flag starts set wherever no fog or
    // shroud has to be lifted first.
    if (IsInGame() == 0 || gFogOfWar == nullptr || !fogOrShroud) seen = 1;
}

BuildingSprite::~BuildingSprite() { RemoveAllEffectSprites(); }

Building* BuildingSprite::OwnerBuilding() const { return ObjectCast<Building>(owner); }

const BuildingType* BuildingSprite::TypeRecord() const {
    return typeIndex >= 0 && typeIndex < kBuildingTypeSlots ? &gBuildingTypes[typeIndex] : nullptr;
}

// Falls back to a still picture first, so an action with one frame, or a missing sprite set, never
// animates. The caller must have set the action whose frames are to be counted.
void BuildingSprite::StartCycle() {
    animating = 0;
    frameCount = 1;
    nextFrameTime = 0;
    const int32_t frames = gSprites != nullptr ? gSprites->GetFrameCount(spriteIndex, static_cast<int16_t>(action)) : 0;
    if (frames > 1) {
        animating = 1;
        frameCount = static_cast<int16_t>(std::min<int32_t>(frames, INT16_MAX));
        nextFrameTime = gGameTimeMs + IntervalOf(spriteIndex, action);
    }
}

// The frame goes back to 0 because the new action may have fewer frames than the old one.
void BuildingSprite::ShowAction(int32_t newAction) {
    action = newAction;
    frame = 0;
    StartCycle();
    Invalidate();
}

void BuildingSprite::StopAnimation() {
    StartCycle();
    action = kBuildingActionStandard;
}

// A sprite without a type keeps the sight values it has. sightRange is copied afterwards so that
// it agrees with the decoded sight.
void BuildingSprite::ApplyVision() {
    const BuildingType* type = TypeRecord();
    if (type == nullptr) return;
    int16_t delay = visionValue;
    DecodeAnimationClass(type->animationClass, sight, sightShape, delay, visionFlag);
    visionValue = delay;
    sightRange = sight;
}

// The code is counted for the owner and the building marked as counted in the same step. Action
// and frame are left as they are; ShowStandard resets them where that is wanted.
void BuildingSprite::SetBuildingType(uint32_t newCode) {
    code = newCode;
    if (owner != nullptr) Side::AddTechCount(owner->GetOwner(), newCode);
    if (Building* building = OwnerBuilding()) building->SetCounted(true);
    typeIndex = FindBuildingTypeIndex(newCode);
    spriteIndex = gSprites != nullptr && typeIndex >= 0 ? gSprites->GetCategoryIndex(spriteCategory, typeIndex)
                                                        : kSpriteNoIndex;
    StartCycle();
    ApplyVision();
}

// The base class handles the move first, because the owner and the tile are read from the sprite
// below.
void BuildingSprite::SetPosition(int32_t x, int32_t y, GameObject* newOwner) {
    MapSprite::SetPosition(x, y, newOwner);
    if (gScene == nullptr || gMap == nullptr) return;
    // The base marks the sight range; a side's sight bonus reaches farther.
    if (owner != nullptr && owner->GetOwner() == gLocalPlayer && gFogOfWar != nullptr) {
        const int16_t player = owner->GetOwner();
        const int32_t bonus = IsValidSide(player) ? gSightBonus[player] : 0;
        // With a bonus of 2 and a sight of 10, the area reaches 2 + 10 + 3 = 15 tiles from the
        // base.
        gFogOfWar->MarkAreaForRecheck(tileX, tileY, bonus + sight + kPlacementFogMargin);
    }
    const BuildingType* type = TypeRecord();
    const int32_t height = type != nullptr ? std::max<int32_t>(type->footprintHeight, 1) : 1;
    centreTileX = tileX;
    // An even height rounds towards the top row: 4 rows give (4 - 1) / 2 = 1 row below the base,
    // as 3 rows do.
    centreTileY = static_cast<int16_t>(tileY + (height - 1) / 2);
}

// Returns false once, when a collapsing building has no cross-fade left to run, and true
// otherwise. A fade that is still on delays the rubble, so that it does not appear under a picture
// still blending.
bool BuildingSprite::Animate(int32_t now) {
    if (collapsing != 0 && crossFadeOn == 0) {
        if (collapseCode != 0) {
            int32_t tx = 0;
            int32_t ty = 0;
            Map::PixelToTile(pixelX - baseOffsetX, pixelY - baseOffsetY, &tx, &ty);
            (void)SpawnEffectAtCell(tx, ty, collapseCode, true, kRubbleRowOffset, false, "Falling0.wav", true, false);
        }
        return false;
    }
    if (FogOn()) {
        const uint8_t hidden = gFogOfWar->IsTileVisible(tileX, tileY) ? 0 : 1;
        // Draw picks the palette by the tile's visibility, so a redraw is needed only when that
        // changes.
        if (hidden != hiddenAtTile) {
            hiddenAtTile = hidden;
            Invalidate();
        }
    }
    // A building hidden by fog stands still, which keeps its remembered picture from moving.
    if (AnimationOptionOn() && collapsing == 0 && hiddenAtTile == 0) {
        if (animating != 0 && now > nextFrameTime) {
            nextFrameTime = now + IntervalOf(spriteIndex, kBuildingActionStandard);
            // The count is held to at least 1 so that the remainder never divides by zero. With 4
            // frames, frame 3 is followed by 0.
            frame = (frame + 1) % std::max<int16_t>(frameCount, 1);
            Invalidate();
        } else if (crossFadeOn != 0) {
            // The fade level moves only inside Draw, so the fade needs a redraw on each call. A
            // frame change above has already asked for one.
            Invalidate();
        }
    }
    return true;
}

// Without fog data or a map nothing can be hidden, so the answer is true.
bool BuildingSprite::SeenOrViewCentreSeen() const {
    if (visible != 0) return true;
    if (gFogOfWar == nullptr || gMap == nullptr) return true;
    return gFogOfWar->IsTileVisible(gMap->ViewCenterX(), gMap->ViewCenterY());
}

// The fires go first, while the building is still standing, and then the ruin is set up as a
// single still picture with no further frame due.
void BuildingSprite::StartDeath() {
    RemoveAllEffectSprites();
    if (SeenOrViewCentreSeen()) PostUnitSoundEvent(this, 1, kSoundEventCollapse);
    (void)SpawnEffectAtPoint(tileX, tileY, pixelX - baseOffsetX, pixelY - baseOffsetY, kExplosionCode, true, 1, false,
                             nullptr, false, false);
    nextFrameTime = 0;
    frame = 0;
    facing = 0;
    action = kBuildingActionRuin;
    animating = 0;
    frameCount = 1;
    Invalidate();
    const Building* building = OwnerBuilding();
    // Other buildings, and sprites without a building, stay on the map as ruins. A collapsing one
    // joins the active list because Animate has to finish the collapse.
    if (building != nullptr && building->CanBeRepaired()) {
        collapsing = 1;
        if (gScene != nullptr) gScene->AddToActiveList(this);
    }
}

// Neighbouring slots get different fires: a code with remainder 1 gives "EF02", "EF03" and "EF01"
// for slots 0 to 2. The result depends on nothing else, so UpdateBounds can work out a fire's
// height before it is lit.
uint32_t BuildingSprite::FireCodeFor(uint32_t buildingCode, int32_t slot) {
    return kFireCodes[(buildingCode + static_cast<uint32_t>(slot)) % 3];
}

// The slot indexes the type's offsets unchecked, so callers test its range first. The new sprite
// belongs to the caller, which stores it in effectSprites. It is filed one row lower so that it is
// drawn in front of the building.
TimedAnimationSprite* BuildingSprite::MakeFire(int32_t slot, uint32_t fireCode, int32_t fireSerial) {
    if (gScene == nullptr || gMap == nullptr) return nullptr;
    const BuildingType* type = TypeRecord();
    const int32_t x = pixelX + (type != nullptr ? type->effectOffsets[slot].x : 0);
    const int32_t y = pixelY + (type != nullptr ? type->effectOffsets[slot].y : 0);
    auto* fire = new TimedAnimationSprite(fireCode, 0, 0, 0, false, fireSerial);
    fire->SetPosition(x, y, nullptr);
    fire->SetTile(tileX, tileY + 1);
    fire->alwaysLit = 1;
    return fire;
}

// A taken slot is left alone, and the grain store never burns. Only slot 0 makes a sound, so a
// building with three fires is heard once.
void BuildingSprite::AddEffectSprite(int32_t index) {
    if (index < 0 || index >= kBuildingFireSlots) return;
    if (effectSprites[index] != nullptr || code == kGrainStoreCode) return;
    if (index == 0) PostUnitSoundEvent(this, 1, kSoundEventFireStart);
    effectSprites[index] = MakeFire(index, FireCodeFor(code, index), -1);
}

void BuildingSprite::RemoveEffectSprite(int32_t index) {
    if (index < 0 || index >= kBuildingFireSlots || effectSprites[index] == nullptr) return;
    if (index == 0) PostUnitSoundEvent(this, 0, kSoundEventFireStop);
    TimedAnimationSprite* fire = effectSprites[index];
    // The slot is emptied before the sprite is deleted, so it never holds a dead pointer. The fire
    // is invalidated while still in the scene, so that its area is repainted.
    effectSprites[index] = nullptr;
    fire->Invalidate();
    fire->LeaveScene();
    delete fire;
    Invalidate();
}

void BuildingSprite::RemoveAllEffectSprites() {
    for (int32_t i = 0; i < kBuildingFireSlots; ++i) RemoveEffectSprite(i);
}

// Uses the stored code and serial instead of choosing new ones, and makes the sound only if the
// place can be seen, unlike a newly lit fire.
bool BuildingSprite::RestoreFireEffect(const SavedFireEffect& fire) {
    if (fire.slot < 0 || fire.slot >= kBuildingFireSlots || effectSprites[fire.slot] != nullptr) return false;
    TimedAnimationSprite* effect = MakeFire(fire.slot, fire.code, fire.serial);
    if (effect == nullptr) return false;
    effectSprites[fire.slot] = effect;
    if (fire.slot == 0 && SeenOrViewCentreSeen()) PostUnitSoundEvent(this, 1, kSoundEventFireStart);
    return true;
}

// Takes the larger of the two axis distances. The right and bottom edges are inclusive: a view
// from column 10 that is 20 wide ends at 29, so column 33 is 4 tiles outside.
int32_t BuildingSprite::TilesOutsideView() const {
    if (gMap == nullptr) return 0;
    const int32_t left = gMap->ViewOriginX(0);
    const int32_t top = gMap->ViewOriginY(0);
    const int32_t right = left + gMap->ViewWidthInTiles() - 1;
    const int32_t bottom = top + gMap->ViewHeightInTiles() - 1;
    const int32_t dx = std::max({left - tileX, tileX - right, 0});
    const int32_t dy = std::max({top - tileY, tileY - bottom, 0});
    return std::max(dx, dy);
}

void BuildingSprite::StartCrossFade(int32_t fromAction, int32_t fromFrame, int32_t toAction, int32_t toFrame,
                                   int32_t level, int32_t step, uint8_t flag) {
    if (!AnimationOptionOn() || TilesOutsideView() > kCrossFadeViewMargin) return;
    crossFadeOn = 1;
    crossFadeLevel = static_cast<int16_t>(level);
    // Only the low byte counts, read as signed: 255 becomes -1, and a level of 14 then falls until
    // Draw ends the fade at 0.
    crossFadeStep = static_cast<int8_t>(step & 0xFF);
    fadeFromAction = fromAction;
    fadeFromFrame = fromFrame;
    fadeToAction = toAction;
    fadeToFrame = toFrame;
    fadeFlag = flag;
}

int32_t BuildingSprite::AnchorX(int32_t index) const {
    const BuildingType* type = TypeRecord();
    if (type == nullptr) return 0;
    // An index that is too large also gets the default anchor. AnchorY must choose in the same
    // way, or the two would describe different points.
    if (index < 0 || index >= kBuildingFacingCount) index = kDefaultLaunchAnchor;
    return type->facingPoints[index].x;
}

int32_t BuildingSprite::AnchorY(int32_t index) const {
    const BuildingType* type = TypeRecord();
    if (type == nullptr) return 0;
    if (index < 0 || index >= kBuildingFacingCount) index = kDefaultLaunchAnchor;
    return type->facingPoints[index].y;
}
