/*
 * Raises the alarm for players whose buildings lie near a keep that starts converting. The send
 * puts only the keep's id on the wire, so each receiver looks the keep up in its own world and
 * works out owner, position and radius there. The handler then searches the scene for hostile
 * buildings and stays quiet unless one is the local player's and the keep is off screen.
 */
#include "net/ConversionNoticeMessage.h"

#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/PlayerState.h"
#include "scenario/GameWorldState.h"
#include "world/Building.h"
#include "world/GameObject.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"

namespace {

constexpr int16_t kAttackedOutOfViewAnnouncement = 0;

// The right and bottom edges are exclusive: a centre column of 50 and a width of 20 give columns
// 40 to 59. Without a map nothing counts as in view.
bool TileInView(int32_t x, int32_t y) {
    if (gMap == nullptr) return false;
    const int32_t left = gMap->ViewCenterX() - gMap->ViewWidthInTiles() / 2;
    const int32_t top = gMap->ViewCenterY() - gMap->ViewHeightInTiles() / 2;
    return x >= left && x < left + gMap->ViewWidthInTiles() && y >= top && y < top + gMap->ViewHeightInTiles();
}

}  // namespace

void SendConversionNotice(int32_t keepId) {
    SendToAll(ConversionNoticeRecord{static_cast<int16_t>(keepId & 0xFFFF)});
}

int16_t ConversionRadiusFor(int16_t owner) {
    // The range test comes first because the owner indexes gComputerPlayer; an owner that is no
    // side gets the human radius.
    const bool computer = owner >= 0 && owner < kSideCount && gComputerPlayer[owner] != 0;
    return computer ? kComputerConversionRadius : kHumanConversionRadius;
}

void ApplyConversionNotice(GameMessage* message) {
    const int16_t id = ReadRecord<ConversionNoticeRecord>(message).keepId;
    Building* keep = id >= 0 && gObjects != nullptr ? gObjects->FindBuilding(id) : nullptr;
    if (keep == nullptr || keep->GetSprite() == nullptr) {
        CountDroppedMessage();
        return;
    }
    // The message itself was valid here, so a missing scene ends it without counting a drop.
    if (gScene == nullptr) return;
    const MapSprite* sprite = keep->GetSprite();
    MapSprite* found[kConversionSearchLimit] = {};
    const int32_t count =
        gScene->FindEnemyBuildingsInRadius(sprite->GetTileColumn(), sprite->GetTileRow(), ConversionRadiusFor(keep->GetOwner()),
                                           keep->GetOwner(), found, kConversionSearchLimit, false);
    bool local = false;
    for (int32_t i = 0; i < count; ++i) {
        const GameObject* building = found[i] != nullptr ? found[i]->GetOwner() : nullptr;
        local = local || (building != nullptr && building->GetOwner() == gLocalPlayer);
    }
    if (!local || TileInView(sprite->GetTileColumn(), sprite->GetTileRow())) return;
    // The flash depends on the announcement's result: when it reports false, the minimap stays
    // still.
    if (gScene->PlayAnnouncement(kAttackedOutOfViewAnnouncement)) {
        gInterfaceHooks->FlashMinimap(sprite->GetTileColumn(), sprite->GetTileRow());
    }
}
