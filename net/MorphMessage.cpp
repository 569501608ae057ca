/*
 * Replaces a unit by one of another type in two passes through the same handler. SendMorphCommand
 * sends the host a request whose new id is -1; ApplyMorph there passes it to SendMorphWithNewId,
 * which fills in an id and sends the record to everyone. ApplyMorph then runs again, this time
 * with an id, and does the replacement. The id and the costs travel in the record, so the machines
 * do not work them out separately.
 */
#include "net/MorphMessage.h"

#include "engine/core/LittleEndian.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/SpawnEffect.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/ObjectCreation.h"
#include "net/PlayerState.h"
#include "net/SpellEffectMessage.h"
#include "net/UnitSpawnMessage.h"
#include "rules/Costs.h"
#include "rules/ResourceAmounts.h"
#include "rules/Resources.h"
#include "rules/RuleLookups.h"
#include "rules/SideRecord.h"
#include "rules/TypeLookup.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/PlayerHeroes.h"
#include "world/Unit.h"

#include <algorithm>

namespace {

constexpr uint32_t kMorphEffect = SpellSpriteCode("EZ41");
constexpr const char* kMorphSound = "Morph.wav";

// Only the upper edges are tested, because both tiles come from unsigned bytes. Without a map
// every tile passes.
bool OnMap(int32_t x, int32_t y) {
    return gMap == nullptr || (x < gMap->WidthInTiles() && y < gMap->HeightInTiles());
}

// The record's living unit of its player, null for anything else.
Unit* FindOldUnit(const MorphRecord& record) {
    if (gObjects == nullptr || !ValidateObjectId(record.oldId)) return nullptr;
    Unit* unit = gObjects->FindUnit(record.oldId, record.player);
    return unit != nullptr && unit->GetState() != kObjectStateDead ? unit : nullptr;
}

// What the spawn adds again for the player's living hero.
int32_t HeroSummoningBonus(int16_t player) {
    // The player indexes the array unchecked, so the record must have passed IsValid first.
    const Unit* hero = gPlayerHeroes[player];
    if (hero == nullptr || hero->GetHitPoints() <= 0 || hero->GetState() == kObjectStateDead) return 0;
    return StatLevelBonus(hero->GetHeroSummoning(kCurrentValue));
}

}  // namespace

void MorphRecord::Encode(uint8_t out[kMorphRecordSize]) const {
    StoreI16(out + 0, oldId);
    StoreI16(out + 2, newId);
    // Player 3 with the sound packs to 0x13, without it to 0x03.
    out[4] = static_cast<uint8_t>((player & kMorphPlayerMask) | (sound ? kMorphSoundBit : 0));
    StoreU32(out + 5, code);
    out[9] = tileX;
    out[10] = tileY;
    for (int i = 0; i < 4; ++i) StoreI16(out + 11 + 2 * i, costs[i]);
}

MorphRecord MorphRecord::Decode(const uint8_t in[kMorphRecordSize]) {
    MorphRecord record;
    record.oldId = LoadI16(in + 0);
    record.newId = LoadI16(in + 2);
    // Bits the record does not use are kept in the player, so that a damaged byte fails the check.
    record.player = static_cast<uint8_t>(in[4] & ~kMorphSoundBit);
    record.sound = (in[4] & kMorphSoundBit) != 0;
    record.code = LoadU32(in + 5);
    record.tileX = in[9];
    record.tileY = in[10];
    for (int i = 0; i < 4; ++i) record.costs[i] = LoadI16(in + 11 + 2 * i);
    return record;
}

bool MorphRecord::IsValid() const {
    if (!IsValidSide(player) || FindUnitType(code) == nullptr || !OnMap(tileX, tileY)) return false;
    for (int16_t cost : costs) {
        if (cost < 0) return false;
    }
    // The sign test is needed besides the division: -5 divided by a larger block size truncates to
    // 0 and would pass as an id of player 0.
    return newId == -1 || (newId >= 0 && newId / kIdsPerPlayer == player);
}

// Takes the record by value and writes the id into its own copy. Both checks come before
// AllocateId, so a refused request uses up no id; FindOldUnit also establishes that gObjects is
// not null.
void SendMorphWithNewId(MorphRecord record) {
    if (!record.IsValid() || FindOldUnit(record) == nullptr) return;
    const int32_t id = gObjects->AllocateId(record.player);
    if (id < 0) return;
    record.newId = static_cast<int16_t>(id);
    SendToAll(record);
}

void ApplyMorph(GameMessage* message) {
    const MorphRecord record = MorphRecord::Decode(message->payload);
    if (!record.IsValid() || gObjects == nullptr) {
        CountDroppedMessage();
        return;
    }
    if (record.newId == -1) {
        if (IsHostMachine()) SendMorphWithNewId(record);
        return;
    }
    Unit* old = FindOldUnit(record);
    // The unit can have died while the record travelled, and a new id that is already taken must
    // not name a second object.
    if (old == nullptr || gObjects->FindById(record.newId) != nullptr) {
        CountDroppedMessage();
        return;
    }
    const int16_t player = record.player;
    const bool local = player == gLocalPlayer;
    // Read before the old unit leaves play, since the selection is handed to the new unit at the
    // end.
    const bool wasSelected = old->IsSelected();
    (void)SpawnEffectAtObject(old, kMorphEffect, false, true, 0, false, record.sound ? kMorphSound : nullptr, false,
                              false);
    // The spawn adds the hero's bonus itself, so it is taken off first: with experience 100 and a
    // bonus of 30 the record carries 70. The result may be negative: 10 gives -20, which the spawn
    // brings back to 10.
    const int32_t experience = old->GetExperience() - HeroSummoningBonus(player);
    old->RemoveFromPlay(false);

    // The spawn handler is called directly on a message built here. Nothing is sent, because every
    // machine that got the morph record makes the unit for itself.
    UnitSpawnRecord spawn = UnitSpawnRecord::Request(player, record.code, record.tileX, record.tileY);
    spawn.id = record.newId;
    spawn.experience = static_cast<int16_t>(std::clamp<int32_t>(experience, INT16_MIN, INT16_MAX));
    spawn.uncounted = 1;
    GameMessage made = {};
    made.header.type = kUnitSpawnMessage;
    spawn.Encode(made.payload);
    ApplyUnitSpawn(&made);

    ResourceAmounts costs = {};
    for (int i = 0; i < 4; ++i) costs.amounts[i] = record.costs[i];
    SpendResources(player, costs);
    if (local) {
        gInterfaceHooks->ReplaceSelectionGroupUnit(record.oldId, record.newId);
        gInterfaceHooks->ObjectChanged(PanelEvent::Removed, player, record.oldId);
        GameObject* now = gObjects->FindById(record.newId, player);
        if (wasSelected && now != nullptr) (void)now->Select(false);
    }
    (void)gObjects->RecountPlayer(player);
}

bool SendMorphCommand(int16_t player, int32_t unitId, uint32_t newCode, const ResourceAmounts& amounts) {
    if (!IsValidSide(player) || gObjects == nullptr) return false;
    const Unit* unit = gObjects->FindUnit(unitId, player);
    if (unit == nullptr || unit->GetState() == kObjectStateDead || unit->IsHidden() || unit->IsAboard()) return false;
    // The amounts passed in only decide whether the side holds enough; the record carries the
    // price found by GetCostForSide below, which can differ from them.
    for (int r = 0; r < kResourceCount; ++r) {
        if (gSides[player].resources[r] < amounts.amounts[r]) return false;
    }
    const MapSprite* sprite = unit->GetSprite();
    // The record has one byte for each tile coordinate: column 255 still fits, while 256 would
    // wrap to 0 in the cast.
    if (sprite == nullptr || sprite->GetTileColumn() < 0 || sprite->GetTileRow() < 0 ||
        sprite->GetTileColumn() > UINT8_MAX || sprite->GetTileRow() > UINT8_MAX) {
        return false;
    }
    ResearchCost cost = {};
    if (!GetCostForSide(newCode, unit->GetCode(), player, cost)) return false;
    MorphRecord record;
    record.oldId = static_cast<int16_t>(unitId);
    record.newId = -1;
    record.player = static_cast<uint8_t>(player);
    record.sound = true;
    record.code = newCode;
    record.tileX = static_cast<uint8_t>(sprite->GetTileColumn());
    record.tileY = static_cast<uint8_t>(sprite->GetTileRow());
    for (int r = 0; r < kResourceCount; ++r) record.costs[r] = cost.costs[r];
    if (!record.IsValid()) return false;
    // True means that the request went out, not that the unit will change: the host checks it
    // again and may refuse it.
    SendToHost(record);
    return true;
}
