/*
 * Creates buildings from full creation records in two stages, so that messages only fill a pending
 * list and a later flush makes the objects. Both SendCreateBuildingMessage forms end in the shared
 * gPendingBuildings queue, which is given CreateBuildingWithNewId as the way to answer a request
 * without an id. Between arrival and flush a building exists only as a record, which is why
 * MarkPendingBuildingSites must block its cells for other placements.
 */
#include "net/BuildingCreationMessage.h"

#include "engine/core/GameState.h"
#include "engine/core/LittleEndian.h"
#include "map/BuildingSprite.h"
#include "map/Map.h"
#include "net/CreationQueue.h"
#include "rules/SideRecord.h"
#include "rules/TypeLookup.h"
#include "scenario/GameStatistics.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"
#include "world/PlacementChecks.h"

#include <algorithm>
#include <vector>

namespace {

// Six 4-byte fields come first (code, state, facing, frame, x, y), so the stats begin at byte 24.
constexpr int kBldhStatsAt = 24;
// The cells a building waiting for creation keeps clear: 12 wide from 6 left of its tile, 8 down.
constexpr int32_t kPendingSiteHalfWidth = 6;
constexpr int32_t kPendingSiteHeight = 8;

CreationQueue<BuildingCreationRecord> gPendingBuildings;
GAME_STATE(gPendingBuildings);

void CreateQueuedBuilding(const BuildingCreationRecord& record) {
    // A record whose id already names an object is skipped, so a repeated record cannot create a
    // second one.
    if (gObjects == nullptr || gObjects->FindById(record.id) != nullptr) return;
    const int16_t player = static_cast<int16_t>(record.player);
    auto* sprite = new BuildingSprite(record.code, record.state, record.facing, record.frame, -1);
    auto* building = new Building(record.stats, player, sprite, record.id);
    sprite->SetPosition(record.pixelX, record.pixelY, building);
    building->OccupyCells(0);
    building->LinkToPlayerList();
    // Buildings that yield resources are left out of the made count.
    if (!building->YieldsResources()) {
        (void)RecordBuildingStatistic(building->GetTypeIndex(), kBuildingEventMade, player, -1);
    }
}

}  // namespace

bool BuildingCreationRecord::IsValid() const {
    if (!IsValidSide(player) || stats.side != player || FindBuildingType(code) == nullptr) return false;
    if (!CreationPixelOnMap(pixelX, pixelY) || state < 0 || facing < 0 || frame < 0) return false;
    // The test for 0 or more is needed because division rounds toward zero: a small negative id
    // would otherwise count as player 0's.
    return id == -1 || (id >= 0 && id / kIdsPerPlayer == player);
}

void SendCreateBuildingMessage(uint32_t code, int32_t state, int32_t facing, int32_t frame, int32_t x, int32_t y,
                               const BuildingStats& stats, bool keepStats) {
    BuildingCreationRecord record;
    record.code = code;
    record.state = state;
    record.facing = facing;
    record.frame = frame;
    // The record holds pixels in 16 bits, so the 32-bit arguments are clamped before they are
    // stored.
    record.pixelX = ClampCreationPixel(x);
    record.pixelY = ClampCreationPixel(y);
    record.stats = stats;
    record.player = stats.side;
    if (!keepStats) RefreshBuildingStatsFromType(code, record.stats);
    gPendingBuildings.Send(record, CreateBuildingWithNewId);
}

void SendCreateBuildingMessage(const uint8_t* bldhRecord, bool outsidePlay) {
    if (bldhRecord == nullptr) return;
    BuildingStats stats = DecodeBuildingStats(bldhRecord + kBldhStatsAt);
    const uint32_t code = LoadU32(bldhRecord);
    // In play a scenario's building starts as its type makes it for its side.
    if (!outsidePlay) {
        BuildingStats fresh{};
        // A bad side or a type that yields no stats ends the call with nothing sent.
        if (!IsValidSide(stats.side) || !InitBuildingStats(stats.side, code, fresh)) return;
        stats = fresh;
    }
    // keepStats is true because the stats are settled by now, either as stored or made fresh
    // above.
    SendCreateBuildingMessage(code, LoadI32(bldhRecord + 4), LoadI32(bldhRecord + 8), LoadI32(bldhRecord + 12),
                              LoadI32(bldhRecord + 16), LoadI32(bldhRecord + 20), stats, true);
}

void QueueBuildingCreation(const BuildingCreationRecord& record) { gPendingBuildings.Queue(record); }

void MarkPendingBuildingSites() {
    if (gPathGrid == nullptr) return;
    gPendingBuildings.ForEachPending([](const BuildingCreationRecord& record) {
        int32_t tileX = 0;
        int32_t tileY = 0;
        Map::PixelToTile(record.pixelX, record.pixelY, &tileX, &tileY);
        // A pending building at tile (20, 10) blocks columns 14 to 25 and rows 10 to 17.
        gPathGrid->MarkBlocked(tileX - kPendingSiteHalfWidth, tileY, 2 * kPendingSiteHalfWidth, kPendingSiteHeight);
    });
}

void CreateBuildingWithNewId(BuildingCreationRecord record) {
    // The fit is tested under the lock too: a nested creation must not take the same site.
    CreationLock lock;
    if (gObjects == nullptr) return;
    // The placement check reads view pixels: the record's map pixel goes through its tile.
    int32_t tileX = 0;
    int32_t tileY = 0;
    Map::PixelToTile(record.pixelX, record.pixelY, &tileX, &tileY);
    int32_t viewX = 0;
    int32_t viewY = 0;
    if (gMap != nullptr) gMap->TileToViewPixel(tileX, tileY, &viewX, &viewY);
    if (!CanPlaceObject(record.code, viewX, viewY, nullptr, false)) return;
    // This variant relies on the CreationLock taken at the top of the function, so the lock has to
    // live until it returns.
    gPendingBuildings.SendWithNewIdLocked(record);
}

void ApplyBuildingCreation(GameMessage* message) { gPendingBuildings.Apply(message, CreateBuildingWithNewId); }

void FlushPendingBuildingCreations() { gPendingBuildings.Flush(CreateQueuedBuilding); }

int32_t PendingBuildingCreationCount() { return gPendingBuildings.Count(); }
