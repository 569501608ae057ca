#include "net/UnitCreationMessage.h"

#include "engine/core/GameState.h"
#include "engine/core/LittleEndian.h"
#include "heroes/data/PlayerHeroState.h"
#include "map/Map.h"
#include "map/UnitSprite.h"
#include "net/CreationQueue.h"
#include "rules/RuleLookups.h"
#include "rules/SideRecord.h"
#include "rules/TypeLookup.h"
#include "rules/UnitType.h"
#include "scenario/GameStatistics.h"
#include "world/ObjectManager.h"
#include "world/PlayerHeroes.h"
#include "world/Unit.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kArmhPixelXAt = 8;
constexpr int kArmhPixelYAt = 12;
constexpr int kArmhStatsAt = 16;

CreationQueue<UnitCreationRecord> gPendingUnits;
GAME_STATE(gPendingUnits);

void CreateQueuedUnit(const UnitCreationRecord& record) {
    if (gObjects == nullptr || gObjects->FindById(record.id) != nullptr) return;
    const UnitType* type = FindUnitType(record.code);
    int32_t tileX = 0;
    int32_t tileY = 0;
    Map::PixelToTile(record.pixelX, record.pixelY, &tileX, &tileY);
    const int32_t movementClass = type != nullptr ? type->movementClass : 0;
    const int32_t size =
        type != nullptr ? std::max<int32_t>(1, std::max(type->footprintWidth, type->footprintHeight)) : 1;
    const FreeCell cell = gObjects->FindFreeCell(tileX, tileY, movementClass, nullptr, 0, 0, nullptr, size);
    if (cell.x < 0) return;
    const int16_t player = static_cast<int16_t>(record.player);
    auto* sprite = new UnitSprite(record.code, 0, 4, 0, 0);
    auto* unit = new Unit(record.stats, player, sprite, record.id, record.retinueFlag, record.retinueIndex);
    sprite->PlaceAtTile(cell.x, cell.y, unit);
    unit->LinkToPlayerList();
    if (record.retinueFlag == 0) (void)RecordUnitStatistic(unit->GetTypeIndex(), kUnitEventMade, player, -1);
    if (!unit->IsHero()) {
        if (record.experience > 0) unit->AddExperience(record.experience);
    } else {
        // A hero becomes its player's hero with an empty pool the size its spellcraft allows.
        gPlayerHeroes[player] = unit;
        gPlayerHeroIds[player] = record.id;
        PlayerHeroState& hero = gPlayerHeroStates[player];
        hero.maxMana = static_cast<int16_t>(std::clamp<int32_t>(
            StatCapacity(unit->GetHeroSpellcraft(kCurrentValue)), 0, INT16_MAX));
        hero.mana = 0;
        hero.experience = record.experience;
    }
    (void)gObjects->RecountPlayer(player);
}

}  // namespace

bool UnitCreationRecord::IsValid() const {
    if (!IsValidSide(player) || stats.side != player || FindUnitType(code) == nullptr) return false;
    if (!CreationPixelOnMap(pixelX, pixelY) || retinueFlag > 1 || retinueIndex < -1) return false;
    return id == -1 || (id >= 0 && id / kIdsPerPlayer == player);
}

void SendCreateUnitMessage(const uint8_t* armhRecord, uint8_t refreshStats, int16_t retinueIndex, bool outsidePlay,
                           int16_t experience) {
    if (armhRecord == nullptr) return;
    UnitCreationRecord record;
    record.code = LoadU32(armhRecord);
    record.pixelX = ClampCreationPixel(LoadI32(armhRecord + kArmhPixelXAt));
    record.pixelY = ClampCreationPixel(LoadI32(armhRecord + kArmhPixelYAt));
    record.stats = DecodeUnitStats(armhRecord + kArmhStatsAt);
    record.player = record.stats.side;
    record.experience = experience;
    record.retinueIndex = retinueIndex;
    record.retinueFlag = retinueIndex >= 0 ? 1 : 0;
    // The type's values replace the stored ones, unless the stats are the unit's own (a name the
    // scenario's author gave, a hero); hero rows lie past the standard types, so the refill goes
    // by the type table that holds them all.
    if (refreshStats != 0 && !outsidePlay) RefreshUnitStatsFromType(record.code, record.stats);
    gPendingUnits.Send(record, CreateUnitWithNewId);
}

void CreateUnitWithNewId(UnitCreationRecord record) { gPendingUnits.SendWithNewId(record); }

void ApplyUnitCreation(GameMessage* message) { gPendingUnits.Apply(message, CreateUnitWithNewId); }

void FlushPendingUnitCreations() { gPendingUnits.Flush(CreateQueuedUnit); }

int32_t PendingUnitCreationCount() { return gPendingUnits.Count(); }
