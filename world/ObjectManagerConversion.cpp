// The list of buildings a finished conversion takes, for a converting unit, a keep and the
// acquiring spell alike.

#include "map/MapSprite.h"
#include "map/Scene.h"
#include "net/ConvertedListMessage.h"
#include "net/MessageRecord.h"
#include "rules/SideRecord.h"
#include "world/GameObject.h"
#include "world/ObjectManager.h"

void ObjectManager::BroadcastConverted(int16_t newOwner, int32_t x, int32_t y, int32_t radius,
                                       bool workingOnly) const {
    // The message carries the owner in one byte; the handler would drop anything else anyway.
    if (gScene == nullptr || !IsValidSide(newOwner)) return;
    MapSprite* found[kConvertedListCapacity] = {};
    const int32_t count =
        gScene->FindEnemyBuildingsInRadius(x, y, radius, newOwner, found, kConvertedListCapacity, workingOnly);
    ConvertedListRecord record;
    record.newOwner = static_cast<uint8_t>(newOwner);
    for (int32_t i = 0; i < count; ++i) {
        const GameObject* building = found[i] != nullptr ? found[i]->GetOwner() : nullptr;
        if (building != nullptr) record.ids[record.count++] = static_cast<int16_t>(building->GetId());
    }
    if (record.count > 0) SendToAll(record);
}
