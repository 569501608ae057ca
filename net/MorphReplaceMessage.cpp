/*
 * Replaces an object of any kind, not only a unit, by a new unit. A request with new id -1 reaches
 * ApplyMorphReplace on the host, which has SendMorphReplaceWithNewId fill in an id and send the
 * record to everyone; the same handler then does the replacement. The old object goes first, the
 * unit is spawned at the record's tile, and the record's costs are paid last.
 */
#include "net/MorphReplaceMessage.h"

#include "map/Map.h"
#include "map/SpawnEffect.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/ObjectCreation.h"
#include "net/PlayerState.h"
#include "net/SpellEffectMessage.h"
#include "net/UnitSpawnMessage.h"
#include "rules/ObjectRemoval.h"
#include "rules/ResourceAmounts.h"
#include "rules/Resources.h"
#include "rules/SideRecord.h"
#include "rules/TypeLookup.h"
#include "world/GameObject.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

namespace {

constexpr uint32_t kMorphEffect = SpellSpriteCode("EZ41");
constexpr const char* kMorphSound = "Morph.wav";

// The record's object of its player while it is in play, null for anything else.
GameObject* FindOldObject(const MorphReplaceRecord& record) {
    if (gObjects == nullptr || !ValidateObjectId(record.oldId)) return nullptr;
    GameObject* object = gObjects->FindById(record.oldId, record.player);
    return object != nullptr && object->GetState() != kObjectStateDead ? object : nullptr;
}

}  // namespace

bool MorphReplaceRecord::IsValid() const {
    if (!IsValidSide(player) || FindUnitType(code) == nullptr) return false;
    if (gMap != nullptr && (tileX >= gMap->WidthInTiles() || tileY >= gMap->HeightInTiles())) return false;
    for (int16_t cost : costs) {
        if (cost < 0) return false;
    }
    // A new id belongs to the player whose block it falls in. Negative ids other than -1 are
    // refused before the division, which would truncate small ones to block 0.
    return newId == -1 || (newId >= 0 && newId / kIdsPerPlayer == player);
}

// The id is allocated only after both checks, so a refused request costs none. SendToAll also
// executes the record here, which brings the host back into ApplyMorphReplace with the id set.
void SendMorphReplaceWithNewId(MorphReplaceRecord record) {
    if (!record.IsValid() || FindOldObject(record) == nullptr) return;
    const int32_t id = gObjects->AllocateId(record.player);
    if (id < 0) return;
    record.newId = static_cast<int16_t>(id);
    SendToAll(record);
}

void ApplyMorphReplace(GameMessage* message) {
    const MorphReplaceRecord record = ReadRecord<MorphReplaceRecord>(message);
    if (!record.IsValid() || gObjects == nullptr) {
        CountDroppedMessage();
        return;
    }
    if (record.newId == -1) {
        // Machines other than the host ignore a request without counting it as dropped.
        if (IsHostMachine()) SendMorphReplaceWithNewId(record);
        return;
    }
    GameObject* old = FindOldObject(record);
    if (old == nullptr || gObjects->FindById(record.newId) != nullptr) {
        CountDroppedMessage();
        return;
    }
    const int16_t player = record.player;
    const bool local = player == gLocalPlayer;
    // Saved before ClearSelection and the removal below, after which the old object can no longer
    // be asked.
    const bool wasSelected = old->IsSelected();
    (void)SpawnEffectAtObject(old, kMorphEffect, false, true, 0, false, kMorphSound, false, false);
    if (local) gObjects->ClearSelection();
    // A unit leaves play the way a morphed unit does, so that what still points at it (targets,
    // remains) keeps a live object; anything else is destroyed at once.
    if (Unit* unit = ObjectCast<Unit>(old)) {
        unit->RemoveFromPlay(false);
    } else {
        // The pointer must not be used after this; the rest of the handler works from the record's
        // old id.
        DestroyGameObject(old);
    }

    // A new unit in its own right: no experience carried over, counted in the statistics.
    UnitSpawnRecord spawn = UnitSpawnRecord::Request(player, record.code, record.tileX, record.tileY);
    spawn.id = record.newId;
    GameMessage made = {};
    made.header.type = kUnitSpawnMessage;
    spawn.Encode(made.payload);
    // Runs the spawn on this machine only, as each receiver of the record makes its own copy of
    // the unit under the same id.
    ApplyUnitSpawn(&made);

    ResourceAmounts costs = {};
    for (int i = 0; i < 4; ++i) costs.amounts[i] = record.costs[i];
    SpendResources(player, costs);
    if (local) {
        gInterfaceHooks->ObjectChanged(PanelEvent::Removed, player, record.oldId);
        // Looked up again by id, as the spawn handler returns nothing; null means there is no unit
        // to select.
        GameObject* now = gObjects->FindById(record.newId, player);
        if (wasSelected && now != nullptr) (void)now->Select(false);
    }
    (void)gObjects->RecountPlayer(player);
}
