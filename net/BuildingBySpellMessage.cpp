#include "net/BuildingBySpellMessage.h"

#include "engine/core/GameClock.h"
#include "engine/core/LittleEndian.h"
#include "map/BuildingSprite.h"
#include "map/Map.h"
#include "map/SpawnEffect.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/SpellEffectMessage.h"
#include "rules/BuildingStats.h"
#include "rules/SideRecord.h"
#include "rules/TypeLookup.h"
#include "scenario/GameStatistics.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/PlacementChecks.h"
#include "world/Unit.h"

#include <algorithm>
#include <cstring>

namespace {

// These effects stand one row behind what they show at (drawn before it), the byte 255 of the
// message's display value; the rest one row in front.
constexpr uint32_t kEffectsBehind[] = {
    SpellSpriteCode("EZ40"), SpellSpriteCode("EZ14"), SpellSpriteCode("EZ34"),
    SpellSpriteCode("EZ35"), SpellSpriteCode("EZ08"), SpellSpriteCode("EZ18"),
};
constexpr int32_t kBehindRowOffset = -1;
constexpr int32_t kInFrontRowOffset = 1;

bool OnMap(int32_t x, int32_t y) {
    if (x < 0 || y < 0) return false;
    return gMap == nullptr || (x < gMap->WidthInTiles() && y < gMap->HeightInTiles());
}

}  // namespace

void BuildingBySpellRecord::Encode(uint8_t out[kBuildingBySpellRecordSize]) const {
    std::memset(out, 0, kBuildingBySpellRecordSize);
    StoreI32(out + 0, id);
    StoreI16(out + 4, player);
    StoreU32(out + 8, code);
    StoreI16(out + 12, tileX);
    StoreI16(out + 14, tileY);
    StoreU32(out + 28, effectCode);
    StoreI32(out + 32, lifetimeMs);
}

BuildingBySpellRecord BuildingBySpellRecord::Decode(const uint8_t in[kBuildingBySpellRecordSize]) {
    BuildingBySpellRecord record;
    record.id = LoadI32(in + 0);
    record.player = LoadI16(in + 4);
    record.code = LoadU32(in + 8);
    record.tileX = LoadI16(in + 12);
    record.tileY = LoadI16(in + 14);
    record.effectCode = LoadU32(in + 28);
    record.lifetimeMs = LoadI32(in + 32);
    return record;
}

bool BuildingBySpellRecord::IsValid() const {
    // Lifetimes come from spell durations; a longer one from a peer would overflow the removal time.
    return IsValidSide(player) && FindBuildingType(code) != nullptr && OnMap(tileX, tileY) && id >= -1 &&
           lifetimeMs >= 0 && lifetimeMs <= kSpellEffectMaxDurationMs;
}

void SendBuildingBySpellWithNewId(BuildingBySpellRecord record) {
    if (gObjects == nullptr || gMap == nullptr || !record.IsValid()) return;
    int32_t px = 0;
    int32_t py = 0;
    gMap->TileToViewPixel(record.tileX, record.tileY, &px, &py);
    if (!CanPlaceObject(record.code, px, py, nullptr, false)) return;
    const int32_t id = gObjects->AllocateId(record.player);
    if (id < 0) return;
    record.id = id;
    uint8_t payload[kBuildingBySpellRecordSize];
    record.Encode(payload);
    SendGameMessageToAll(kBuildingBySpellMessage, payload, kBuildingBySpellRecordSize, true);
}

void ApplyBuildingBySpell(GameMessage* message) {
    const BuildingBySpellRecord record = BuildingBySpellRecord::Decode(message->payload);
    if (!record.IsValid() || gObjects == nullptr) {
        CountDroppedMessage();
        return;
    }
    if (record.id == -1) {
        if (IsHostMachine()) SendBuildingBySpellWithNewId(record);
        return;
    }
    // The id must lie in the owner's block and name nothing yet.
    BuildingStats stats{};
    if (record.id / kIdsPerPlayer != record.player || gObjects->FindById(record.id) != nullptr ||
        !InitBuildingStats(record.player, record.code, stats)) {
        CountDroppedMessage();
        return;
    }
    auto* sprite = new BuildingSprite(record.code, 0, 0, 0, -1);
    auto* building = new Building(stats, record.player, sprite, record.id);
    sprite->PlaceAtTile(record.tileX, record.tileY, building);
    if (sprite->hiddenAtTile == 0) sprite->seen = 1;
    building->OccupyCells(0);
    building->LinkToPlayerList();
    if (!building->IsWorkPending()) {
        (void)RecordBuildingStatistic(building->GetTypeIndex(), kBuildingEventMade, record.player, -1);
    }
    building->Stats().hitPoints = building->GetMaxHitPoints(kCurrentValue);
    if (record.lifetimeMs > 0) building->SetRemoveTime(gGameTimeMs + record.lifetimeMs);
    if (record.effectCode != 0) {
        const bool behind = std::find(std::begin(kEffectsBehind), std::end(kEffectsBehind), record.effectCode) !=
                            std::end(kEffectsBehind);
        (void)SpawnEffectAtCell(record.tileX, record.tileY, record.effectCode, true,
                                behind ? kBehindRowOffset : kInFrontRowOffset, false, nullptr, false, false);
    }
}
