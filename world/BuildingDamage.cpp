// A building's hit points after blows and shots. The host decides them and tells every machine in
// kHitPointsMessage; every machine then runs the same reaction: fires as the hit points fall past each
// quarter, destruction at 0, and the owner's alert when it happens far from the view.

#include "world/Building.h"

#include "ai/world/AiRoster.h"
#include "engine/core/FourCharCode.h"
#include "engine/core/Options.h"
#include "engine/sprites/SpriteSet.h"
#include "map/BuildingSprite.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/ParticleSprite.h"
#include "map/Scene.h"
#include "net/HitPointsMessage.h"
#include "net/MessageRecord.h"
#include "net/NetSession.h"
#include "net/PlayerState.h"
#include "platform/win/PlatformClock.h"
#include "rules/SideRecord.h"
#include "scenario/GameMode.h"
#include "scenario/GameWorldState.h"
#include "world/InterfaceHooks.h"

#include <algorithm>

namespace {

constexpr uint32_t kBannerCode = MakeFourCharCode("BMFL");
constexpr int32_t kDebrisCurveKind = 1;
constexpr int32_t kDebrisSize = 1;
constexpr int32_t kNewSerial = -1;
constexpr int32_t kAlertMargin = 10;
constexpr int16_t kAnnounceBuildingHit = 0;

// The debris colour by the sprite's hit particle kind: stone, green wood, or earth.
int32_t DebrisColour(const MapSprite& sprite) {
    const AniAction* rest = gSprites != nullptr ? gSprites->GetAction(sprite.spriteIndex, 0) : nullptr;
    const int16_t kind = rest != nullptr ? rest->extraValue : 0;
    if (kind == 1) return kParticlePaleGrey;
    if (kind == 2) return kParticleGreen;
    return kParticleBrown;
}

// A burst one tile below the sprite's tile, where the blow's dust falls.
void SpawnDebris(const MapSprite& sprite, int16_t damage) {
    if (gScene == nullptr) return;
    const int32_t x = sprite.GetTileColumn() * 32 + 16;
    const int32_t y = (sprite.GetTileRow() + 1) * 24 + 12;
    (void)new ParticleSprite(x, y, damage / 4 + 10, DebrisColour(sprite), kDebrisCurveKind, kDebrisSize, kNewSerial);
}

bool EffectsOn() { return gOptions.spriteEffects != 0; }

bool IsFarOutOfView(const MapSprite& sprite) {
    if (gMap == nullptr) return false;
    const int32_t left = gMap->ViewOriginX(0) - kAlertMargin;
    const int32_t top = gMap->ViewOriginY(0) - kAlertMargin;
    const int32_t right = gMap->ViewOriginX(0) + gMap->ViewWidthInTiles() - 1 + kAlertMargin;
    const int32_t bottom = gMap->ViewOriginY(0) + gMap->ViewHeightInTiles() - 1 + kAlertMargin;
    return sprite.tileX < left || sprite.tileX > right || sprite.tileY < top || sprite.tileY > bottom;
}

}  // namespace

void Building::SetHitPoints(int16_t hitPoints, GameObject* attacker, int32_t) {
    if (GetCode() == kBannerCode) return;
    uint8_t alreadyDead = 0;
    if (mStats.hitPoints <= 0) {
        // Only a host of a game with others takes a further hit, so that a late blow still
        // reaches every machine.
        if (gGameMode != kGameModeMultiplayer || !IsHostMachine()) return;
        alreadyDead = 1;
    }
    const int16_t loss = static_cast<int16_t>(std::max(0, mStats.hitPoints - hitPoints));
    mStats.hitPoints = std::max<int16_t>(0, hitPoints);
    if (EffectsOn() && mSprite != nullptr && loss > 0) SpawnDebris(*mSprite, loss);

    // The reaction may destroy the attacker's interest in us; what the report needs is read first.
    const int16_t attackerOwner = attacker != nullptr ? attacker->GetOwner() : mOwner;
    HitPointsRecord record;
    record.id = static_cast<int16_t>(mId);
    record.owner = static_cast<uint8_t>(mOwner);
    record.attackerOwner = static_cast<uint8_t>(attackerOwner);
    record.attackerId = static_cast<int16_t>(attacker != nullptr ? attacker->GetId() : mId);
    record.hitPoints = mStats.hitPoints;
    record.damage = loss;
    record.sequence = static_cast<int32_t>(PlatformTimeMs());
    record.noDamage = alreadyDead;
    const int16_t owner = mOwner;
    SendToAll(record);

    if (attacker != nullptr && IsValidSide(attackerOwner) && gComputerPlayer[attackerOwner] != 0 &&
        gAiRoster != nullptr) {
        gAiRoster->ReportDamage(owner, loss, attackerOwner);
    }
}

void Building::SpawnHitEffect(int16_t damage) {
    if (!EffectsOn() || mSprite == nullptr || damage < 1) return;
    SpawnDebris(*mSprite, damage);
}

void Building::ApplyDamage(GameObject* attacker, int16_t damage) {
    const bool alreadyDead = mStats.hitPoints <= 0 && damage <= 0;
    if (damage > 0) {
        if (mConverting != 0) ClearConversion();
        gInterfaceHooks->ObjectChanged(PanelEvent::Changed, mOwner, mId);
        if (IsSelected() && mSprite != nullptr) mSprite->Invalidate();
    }
    // Test worlds give buildings plain sprites, which carry no fires.
    auto* sprite = dynamic_cast<BuildingSprite*>(mSprite);
    if (mWorkPending == 0 && damage > 0 && sprite != nullptr) {
        const int32_t before = mStats.hitPoints + damage;
        const int32_t top = mStats.maxHitPoints;
        const int32_t thresholds[kBuildingFireSlots] = {(3 * top) >> 2, top / 2, top / 4};
        for (int32_t i = 0; i < kBuildingFireSlots; ++i) {
            if (before > thresholds[i] && mStats.hitPoints <= thresholds[i]) sprite->AddEffectSprite(i);
        }
    }
    if (mStats.hitPoints <= 0) {
        mStats.hitPoints = 0;
        OnDestroyed(attacker, alreadyDead);
    }
    if (mOwner == gLocalPlayer && damage > 1 && mSprite != nullptr && IsFarOutOfView(*mSprite) && gScene != nullptr &&
        gScene->PlayAnnouncement(kAnnounceBuildingHit)) {
        gInterfaceHooks->FlashMinimap(mSprite->GetTileColumn(), mSprite->GetTileRow());
    }
}
