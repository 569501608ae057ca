/*
 * Carries a unit and building pair for two messages that differ only in their type number, and
 * applies the work crew one. ApplyWorkCrew turns a unit into a number: it checks both objects,
 * raises the building's crew, takes the worker out of play, and then handles the sound and the
 * interface.
 */
#include "net/UnitAtBuildingMessage.h"

#include "audio/world/SceneSound.h"
#include "engine/core/GameState.h"
#include "engine/core/LittleEndian.h"
#include "map/MapSprite.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/PlayerState.h"
#include "platform/win/PlatformClock.h"
#include "rules/SideRecord.h"
#include "world/Building.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

#include <algorithm>

namespace {

constexpr uint32_t kIdMask = 0x3FFF;
constexpr uint32_t kPlayerMask = 0xF;
constexpr uint32_t kCrewSoundGapMs = 1000;
constexpr int32_t kWorkCrewCap = 8;

// Wall-clock time of the last crew sound: joins in a burst are heard once.
uint32_t gCrewSoundTime = 0;
GAME_STATE(gCrewSoundTime);

}  // namespace

void UnitAtBuildingRecord::Encode(uint8_t out[kUnitAtBuildingRecordSize]) const {
    // Unit 3 of player 2 joining building 7 packs as 3 + 2 * 16384 + 7 * 262144 = 1867779.
    const uint32_t packed = (static_cast<uint32_t>(unitId) & kIdMask) |
                            ((static_cast<uint32_t>(player) & kPlayerMask) << 14) |
                            ((static_cast<uint32_t>(buildingId) & kIdMask) << 18);
    StoreU32(out, packed);
}

UnitAtBuildingRecord UnitAtBuildingRecord::Decode(const uint8_t in[kUnitAtBuildingRecordSize]) {
    const uint32_t packed = LoadU32(in);
    UnitAtBuildingRecord record;
    // The masked ids come back as 0-16383 and never negative, so an id of -1 would arrive as
    // 16383.
    record.unitId = static_cast<int16_t>(packed & kIdMask);
    // Four bits allow 0-15, more than there are sides, which is why IsValid must run before the
    // player is used.
    record.player = static_cast<int16_t>((packed >> 14) & kPlayerMask);
    record.buildingId = static_cast<int16_t>((packed >> 18) & kIdMask);
    return record;
}

bool UnitAtBuildingRecord::IsValid() const { return IsValidSide(player); }

void SendWorkCrewJoin(const UnitAtBuildingRecord& record) {
    SendToAll(SharedRecordMessage<UnitAtBuildingRecord, kWorkCrewMessage, false>{record});
}

void SendGarrisonEnter(const UnitAtBuildingRecord& record) {
    SendToAll(SharedRecordMessage<UnitAtBuildingRecord, kGarrisonMessage, false>{record});
}

void ApplyWorkCrew(GameMessage* message) {
    const UnitAtBuildingRecord r = UnitAtBuildingRecord::Decode(message->payload);
    if (!r.IsValid() || gObjects == nullptr) {
        CountDroppedMessage();
        return;
    }
    // Both lookups use the same player, which is what ties the building to the worker's own side.
    Unit* worker = gObjects->FindUnit(r.unitId, r.player);
    Building* building = gObjects->FindBuilding(r.buildingId, r.player);
    // The crew word is a tower's garrison count and a trainer's stance too: only a resource
    // site of the worker's own side may take it.
    if (worker == nullptr || worker->GetState() == kObjectStateDead || worker->IsHidden() || building == nullptr ||
        !building->YieldsResources()) {
        CountDroppedMessage();
        return;
    }
    // A negative crew counts as empty, and the sum is capped before it is narrowed to 16 bits:
    // crew 7 plus work value 2 gives 9, stored as 8. The worker is used up even when the cap
    // swallows part of its value.
    const int32_t crew = std::max<int32_t>(building->GetCrew(), 0) + worker->GetWorkValue();
    building->Crew() = static_cast<int16_t>(std::min<int32_t>(crew, kWorkCrewCap));
    worker->RemoveFromPlay(false);
    if (building->GetOwner() == gLocalPlayer) {
        const uint32_t now = PlatformTimeMs();
        // Zero stands for no sound so far. The unsigned difference stays right when the
        // millisecond clock wraps. This clock decides only the sound, never the crew, so machines
        // with different clocks still agree on the game.
        if (gCrewSoundTime == 0 || now - gCrewSoundTime > kCrewSoundGapMs) {
            gCrewSoundTime = now;
            if (const MapSprite* at = building->GetSprite()) {
                PlaySoundAtCell("Garrison.wav", at->GetTileColumn(), at->GetTileRow());
            }
        }
    }
    gInterfaceHooks->ObjectChanged(PanelEvent::Removed, worker->GetOwner(), worker->GetId());
    gInterfaceHooks->ObjectChanged(PanelEvent::Changed, building->GetOwner(), building->GetId());
}
