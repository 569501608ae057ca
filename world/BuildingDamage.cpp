// A building's hit points after blows and shots. Least forms until building damage and
// destruction are built: the host sets and broadcasts the hit points, every machine redraws, and
// a building left without hit points stays standing until destruction exists.

#include "world/Building.h"

#include "map/MapSprite.h"
#include "net/HitPointsMessage.h"
#include "platform/win/PlatformClock.h"

#include <algorithm>

void Building::SetHitPoints(int16_t hitPoints, GameObject* attacker, int32_t) {
    if (mState == kObjectStateDead || mStats.hitPoints <= 0) return;
    const int16_t loss = static_cast<int16_t>(std::max(0, mStats.hitPoints - hitPoints));
    mStats.hitPoints = std::max<int16_t>(0, hitPoints);
    HitPointsRecord record;
    record.id = static_cast<int16_t>(mId);
    record.owner = static_cast<uint8_t>(mOwner);
    record.attackerOwner = static_cast<uint8_t>(attacker != nullptr ? attacker->GetOwner() : mOwner);
    record.attackerId = static_cast<int16_t>(attacker != nullptr ? attacker->GetId() : mId);
    record.hitPoints = mStats.hitPoints;
    record.damage = loss;
    record.sequence = static_cast<int32_t>(PlatformTimeMs());
    SendHitPoints(record);
}

void Building::ApplyDamage(GameObject*, int16_t) {
    if (mSprite != nullptr) mSprite->Invalidate();
}

void Building::SpawnHitEffect(int16_t) {}
