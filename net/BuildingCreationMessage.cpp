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
#include "world/PlacementChecks.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kBldhStatsAt = 24;

CreationQueue<BuildingCreationRecord> gPendingBuildings;
GAME_STATE(gPendingBuildings);

void CreateQueuedBuilding(const BuildingCreationRecord& record) {
    if (gObjects == nullptr || gObjects->FindById(record.id) != nullptr) return;
    const int16_t player = static_cast<int16_t>(record.player);
    auto* sprite = new BuildingSprite(record.code, record.state, record.facing, record.frame, -1);
    auto* building = new Building(record.stats, player, sprite, record.id);
    sprite->SetPosition(record.pixelX, record.pixelY, building);
    building->OccupyCells(0);
    building->LinkToPlayerList();
    if (!building->YieldsResources()) {
        (void)RecordBuildingStatistic(building->GetTypeIndex(), kBuildingEventMade, player, -1);
    }
}

}  // namespace

bool BuildingCreationRecord::IsValid() const {
    if (!IsValidSide(player) || stats.side != player || FindBuildingType(code) == nullptr) return false;
    if (!CreationPixelOnMap(pixelX, pixelY) || state < 0 || facing < 0 || frame < 0) return false;
    return id == -1 || (id >= 0 && id / kIdsPerPlayer == player);
}

void SendCreateBuildingMessage(const uint8_t* bldhRecord, bool outsidePlay) {
    if (bldhRecord == nullptr) return;
    BuildingCreationRecord record;
    record.code = LoadU32(bldhRecord);
    record.state = LoadI32(bldhRecord + 4);
    record.facing = LoadI32(bldhRecord + 8);
    record.frame = LoadI32(bldhRecord + 12);
    record.pixelX = ClampCreationPixel(LoadI32(bldhRecord + 16));
    record.pixelY = ClampCreationPixel(LoadI32(bldhRecord + 20));
    record.stats = DecodeBuildingStats(bldhRecord + kBldhStatsAt);
    record.player = record.stats.side;
    if (!outsidePlay) {
        BuildingStats fresh{};
        if (!IsValidSide(record.player) ||
            !InitBuildingStats(static_cast<int16_t>(record.player), record.code, fresh)) {
            return;
        }
        record.stats = fresh;
    }
    gPendingBuildings.Send(record, CreateBuildingWithNewId);
}

void CreateBuildingWithNewId(BuildingCreationRecord record) {
    if (gObjects == nullptr) return;
    // The placement check reads view pixels: the record's map pixel goes through its tile.
    int32_t tileX = 0;
    int32_t tileY = 0;
    Map::PixelToTile(record.pixelX, record.pixelY, &tileX, &tileY);
    int32_t viewX = 0;
    int32_t viewY = 0;
    if (gMap != nullptr) gMap->TileToViewPixel(tileX, tileY, &viewX, &viewY);
    if (!CanPlaceObject(record.code, viewX, viewY, nullptr, false)) return;
    gPendingBuildings.SendWithNewId(record);
}

void ApplyBuildingCreation(GameMessage* message) { gPendingBuildings.Apply(message, CreateBuildingWithNewId); }

void FlushPendingBuildingCreations() { gPendingBuildings.Flush(CreateQueuedBuilding); }

int32_t PendingBuildingCreationCount() { return gPendingBuildings.Count(); }
