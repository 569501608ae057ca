/*
 * Turns a spell's or event's request for a building into a finished building on every machine. The
 * same record passes through ApplyBuildingBySpell in two roles: with an id of -1 only the host
 * acts on it, checking the site, taking an id and sending the record out again; with a real id the
 * receiver builds from it. The host creates nothing while answering, because creation happens when
 * the numbered record is handled.
 */
#include "net/BuildingBySpellMessage.h"

#include "engine/core/GameClock.h"
#include "map/BuildingSprite.h"
#include "map/Map.h"
#include "map/SpawnEffect.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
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

namespace {

// These effects stand one row behind what they show at (drawn before it), the byte 255 of the
// message's display value; the rest one row in front.
constexpr uint32_t kEffectsBehind[] = {
    SpellSpriteCode("EZ40"), SpellSpriteCode("EZ14"), SpellSpriteCode("EZ34"),
    SpellSpriteCode("EZ35"), SpellSpriteCode("EZ08"), SpellSpriteCode("EZ18"),
};
constexpr int32_t kBehindRowOffset = -1;
constexpr int32_t kInFrontRowOffset = 1;

// Without a map only negative coordinates are refused.
bool OnMap(int32_t x, int32_t y) {
    if (x < 0 || y < 0) return false;
    return gMap == nullptr || (x < gMap->WidthInTiles() && y < gMap->HeightInTiles());
}

}  // namespace

bool BuildingBySpellRecord::IsValid() const {
    // Lifetimes come from spell durations; a longer one from a peer would overflow the removal time.
    return IsValidSide(player) && FindBuildingType(code) != nullptr && OnMap(tileX, tileY) && id >= -1 &&
           lifetimeMs >= 0 && lifetimeMs <= kSpellEffectMaxDurationMs;
}

void SendBuildingBySpellWithNewId(BuildingBySpellRecord record) {
    if (gObjects == nullptr || gMap == nullptr || !record.IsValid()) return;
    int32_t px = 0;
    int32_t py = 0;
    // CanPlaceObject takes view pixels, so the tile is converted first.
    gMap->TileToViewPixel(record.tileX, record.tileY, &px, &py);
    if (!CanPlaceObject(record.code, px, py, nullptr, false)) return;
    // The id is taken after the site passes, so a refused request uses none up. A negative result
    // means none was given, and nothing is sent.
    const int32_t id = gObjects->AllocateId(record.player);
    if (id < 0) return;
    record.id = id;
    SendToAll(record);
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
    // Integer division finds the block: with N ids per player, player 2 owns 2N to 3N - 1.
    // InitBuildingStats runs last and fills the stats the constructor needs.
    if (record.id / kIdsPerPlayer != record.player || gObjects->FindById(record.id) != nullptr ||
        !InitBuildingStats(record.player, record.code, stats)) {
        CountDroppedMessage();
        return;
    }
    auto* sprite = new BuildingSprite(record.code, 0, 0, 0, -1);
    auto* building = new Building(stats, record.player, sprite, record.id);
    sprite->PlaceAtTile(record.tileX, record.tileY, building);
    // The sprite's hidden mark is read only after it has been placed at its tile.
    if (sprite->hiddenAtTile == 0) sprite->seen = 1;
    building->OccupyCells(0);
    building->LinkToPlayerList();
    if (!building->IsWorkPending()) {
        (void)RecordBuildingStatistic(building->GetTypeIndex(), kBuildingEventMade, record.player, -1);
    }
    // Full hit points go with a building that appears finished rather than under construction.
    building->Stats().hitPoints = building->GetMaxHitPoints(kCurrentValue);
    // The removal time is absolute: a lifetime of 5000 at game time 20000 gives 25000. Zero sets
    // none.
    if (record.lifetimeMs > 0) building->SetRemoveTime(gGameTimeMs + record.lifetimeMs);
    if (record.effectCode != 0) {
        const bool behind = std::find(std::begin(kEffectsBehind), std::end(kEffectsBehind), record.effectCode) !=
                            std::end(kEffectsBehind);
        (void)SpawnEffectAtCell(record.tileX, record.tileY, record.effectCode, true,
                                behind ? kBehindRowOffset : kInFrontRowOffset, false, nullptr, false, false);
    }
}
