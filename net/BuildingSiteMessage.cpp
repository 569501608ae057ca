/*
 * Packs a building site into its wire record and takes it through two passes of the same handler.
 * While the id is -1 the host tests the place, takes an id for the owner and sends the record out
 * again; once it has an id, the handler creates the sprite and the building and starts the work.
 * Both passes look the builder up, as it may have died or gone inside something in between. The
 * place itself is tested in the first pass alone.
 */
#include "net/BuildingSiteMessage.h"

#include "engine/core/GameClock.h"
#include "engine/core/LittleEndian.h"
#include "map/BuildingSprite.h"
#include "map/Map.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/PlayerState.h"
#include "rules/BuildingStats.h"
#include "rules/Resources.h"
#include "rules/SideRecord.h"
#include "rules/TypeLookup.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/PlacementChecks.h"
#include "world/Unit.h"

namespace {

// A site shows the pictures of this action, one per third of the work.
constexpr int32_t kSiteAction = 5;

// The builder the record names: null when nothing lives under the id (the site then starts
// without a worker); a live unit of the site's owner, not inside anything, otherwise. False for
// anything else: a unit hidden elsewhere would end up working two sites.
bool FindBuilder(const BuildingSiteRecord& record, Unit*& out) {
    out = nullptr;
    GameObject* object = gObjects->FindById(record.builderId);
    if (object == nullptr) return true;
    Unit* unit = ObjectCast<Unit>(object);
    if (unit == nullptr || unit->GetOwner() != record.player || unit->GetState() == kObjectStateDead ||
        unit->IsHidden()) {
        return false;
    }
    out = unit;
    return true;
}

}  // namespace

void BuildingSiteRecord::Encode(uint8_t out[kBuildingSiteRecordSize]) const {
    StoreI16(out + 0, id);
    StoreU32(out + 2, code);
    for (int i = 0; i < 4; ++i) StoreI16(out + 6 + 2 * i, costs[i]);
    StoreI32(out + 14, buildTimeMs);
    // Player 2 with builder 300 packs to 300 * 65536 + 2 = 19660802, and Decode gets both back by
    // mask and shift. A builder id of -1 is masked to 16383 and comes back as that, not as -1; it
    // lies past the 14000 ids of the table.
    const uint32_t packed = (static_cast<uint32_t>(player) & 7u) |
                            ((static_cast<uint32_t>(builderId) & kPackedUnitIdMask) << 16);
    StoreU32(out + 18, packed);
    out[22] = anchorX;
    out[23] = anchorY;
    // Decode never reads this byte, but it is written so that the buffer's old content does not
    // travel.
    out[24] = 0;
}

BuildingSiteRecord BuildingSiteRecord::Decode(const uint8_t in[kBuildingSiteRecordSize]) {
    BuildingSiteRecord record;
    record.id = LoadI16(in + 0);
    record.code = LoadU32(in + 2);
    for (int i = 0; i < 4; ++i) record.costs[i] = LoadI16(in + 6 + 2 * i);
    record.buildTimeMs = LoadI32(in + 14);
    const uint32_t packed = LoadU32(in + 18);
    // Three bits can hold 7, one past the last side, so the player still has to go through
    // IsValid.
    record.player = static_cast<int16_t>(packed & 7u);
    record.builderId = static_cast<int16_t>((packed >> 16) & kPackedUnitIdMask);
    record.anchorX = in[22];
    record.anchorY = in[23];
    return record;
}

bool BuildingSiteRecord::IsValid() const {
    if (!IsValidSide(player) || FindBuildingType(code) == nullptr || buildTimeMs <= 0 || id < -1) return false;
    for (int16_t cost : costs) {
        if (cost < 0) return false;
    }
    // The anchors are unsigned bytes, so the upper bounds are enough. Without a map they go
    // unchecked.
    if (gMap != nullptr && (anchorX >= gMap->WidthInTiles() || anchorY >= gMap->HeightInTiles())) return false;
    return true;
}

void SendBuildingSiteToHost(const BuildingSiteRecord& record) {
    SendToHost(record);
}

// Takes the record by value because the id is filled in on this copy before it is sent on.
void SendBuildingPlacementWithNewId(BuildingSiteRecord record) {
    if (gObjects == nullptr || gMap == nullptr) return;
    Unit* builder = nullptr;
    if (!FindBuilder(record, builder)) return;
    int32_t px = 0;
    int32_t py = 0;
    gMap->TileToViewPixel(record.anchorX, record.anchorY, &px, &py);
    if (!CanPlaceObject(record.code, px, py, builder, false)) return;
    // Asked for last, so that a request refused above takes no id.
    const int32_t id = gObjects->AllocateId(record.player);
    if (id < 0) return;
    record.id = static_cast<int16_t>(id);
    // A send also runs on the sending machine, so the host enters ApplyBuildingSite again from
    // here, this time with an id, and lays its own copy of the site.
    SendToAll(record);
}

void ApplyBuildingSite(GameMessage* message) {
    const BuildingSiteRecord record = BuildingSiteRecord::Decode(message->payload);
    if (!record.IsValid() || gObjects == nullptr) {
        CountDroppedMessage();
        return;
    }
    if (record.id == -1) {
        if (IsHostMachine()) SendBuildingPlacementWithNewId(record);
        return;
    }
    // The id must lie in the owner's block and name nothing yet.
    Unit* builder = nullptr;
    BuildingStats stats{};
    // The integer division gives the block an id falls in: 0 to kIdsPerPlayer - 1 is player 0, the
    // next run player 1. InitBuildingStats stands last and fills the stats used below, so nothing
    // is allocated until every test has passed.
    if (record.id / kIdsPerPlayer != record.player || gObjects->FindById(record.id) != nullptr ||
        !FindBuilder(record, builder) || !InitBuildingStats(record.player, record.code, stats)) {
        CountDroppedMessage();
        return;
    }
    auto* sprite = new BuildingSprite(record.code, kSiteAction, 0, 0, -1);
    auto* building = new Building(stats, record.player, sprite, record.id);
    // The builder leaves its cells first, so that the footprint takes them.
    if (builder != nullptr) builder->EnterContainer();
    sprite->PlaceAtTile(record.anchorX, record.anchorY, building);
    if (sprite->hiddenAtTile == 0) sprite->seen = 1;
    building->OccupyCells(0);
    building->LinkToPlayerList();
    // The record holds a duration but no start, so the work counts from this machine's game time
    // when the handler runs.
    building->StartSite(builder, gGameTimeMs, record.buildTimeMs);
    // All machines share the steps above; the paid costs are noted and the resources spent just
    // where the owner is controlled.
    if (!IsPlayerLocallyControlled(record.player)) return;
    ResourceAmounts costs = {};
    for (int r = 0; r < kBuildingResourceCount; ++r) {
        building->SetPaidCost(r, record.costs[r]);
        costs.amounts[r] = record.costs[r];
    }
    SpendResources(record.player, costs);
}
