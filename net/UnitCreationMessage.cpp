/*
 * Sends unit creations and later builds the units from queued records. The two
 * SendCreateUnitMessage forms end in one record, with its statistics refilled and scaled before it
 * is sent, so receivers take the values as they stand. All traffic goes through gPendingUnits; the
 * unit itself is made only when FlushPendingUnitCreations hands the records to CreateQueuedUnit.
 * Code that sends or queues a creation therefore can't expect the unit to exist on return.
 */
#include "net/UnitCreationMessage.h"

#include "engine/core/FourCharCode.h"
#include "engine/core/GameState.h"
#include "engine/core/LittleEndian.h"
#include "engine/core/Options.h"
#include "heroes/data/PlayerHeroState.h"
#include "map/Map.h"
#include "map/UnitSprite.h"
#include "net/CreationQueue.h"
#include "rules/RuleLookups.h"
#include "rules/Side.h"
#include "rules/SideRecord.h"
#include "rules/TypeLookup.h"
#include "rules/UnitType.h"
#include "scenario/GameMode.h"
#include "scenario/GameStatistics.h"
#include "scenario/GameWorldState.h"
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

// Builds one unit from a record. An id that is already in use is skipped, so a repeated record
// doesn't make a second unit. The player indexes the hero tables without a check here, so the
// record must already name a valid side.
void CreateQueuedUnit(const UnitCreationRecord& record) {
    if (gObjects == nullptr || gObjects->FindById(record.id) != nullptr) return;
    const UnitType* type = FindUnitType(record.code);
    int32_t tileX = 0;
    int32_t tileY = 0;
    Map::PixelToTile(record.pixelX, record.pixelY, &tileX, &tileY);
    const int32_t movementClass = type != nullptr ? type->movementClass : 0;
    // The search uses a square as wide as the footprint's longer side: a 2 by 3 type asks for size
    // 3. A type without a footprint still needs one cell.
    const int32_t size =
        type != nullptr ? std::max<int32_t>(1, std::max(type->footprintWidth, type->footprintHeight)) : 1;
    const FreeCell cell = gObjects->FindFreeCell(tileX, tileY, movementClass, nullptr, 0, 0, nullptr, size);
    // With no free cell the record is given up before anything is allocated, and no unit appears.
    if (cell.x < 0) return;
    const int16_t player = static_cast<int16_t>(record.player);
    auto* sprite = new UnitSprite(record.code, 0, 4, 0, 0);
    // The sprite comes first because the unit's constructor takes it; it can be placed only
    // afterwards, since placing it needs the unit.
    auto* unit = new Unit(record.stats, player, sprite, record.id, record.retinueFlag, record.retinueIndex);
    sprite->PlaceAtTile(cell.x, cell.y, unit);
    unit->LinkToPlayerList();
    // Retinue units are left out of the count of units made.
    if (record.retinueFlag == 0) (void)RecordUnitStatistic(unit->GetTypeIndex(), kUnitEventMade, player, -1);
    if (!unit->IsHero()) {
        if (record.experience > 0) unit->AddExperience(record.experience);
    } else {
        // A hero becomes its player's hero with an empty pool the size its spellcraft allows.
        gPlayerHeroes[player] = unit;
        gPlayerHeroIds[player] = record.id;
        PlayerHeroState& hero = gPlayerHeroStates[player];
        // The capacity is worked out in 32 bits and clamped to 0-32767, so a large spellcraft
        // can't wrap to a negative pool.
        hero.maxMana = static_cast<int16_t>(std::clamp<int32_t>(
            StatCapacity(unit->GetHeroSpellcraft(kCurrentValue)), 0, INT16_MAX));
        hero.mana = 0;
        // A hero's experience is kept in the player's hero state and set outright; other units
        // have theirs added through AddExperience.
        hero.experience = record.experience;
    }
    (void)gObjects->RecountPlayer(player);
}

constexpr uint32_t kTrainingResearch = MakeFourCharCode("PTRN");
constexpr int16_t kTrainedExperience = 10;
constexpr int16_t kDifficultyEasy = 0;
constexpr int16_t kDifficultyHard = 2;

// The starting experience when the caller gives none: 10 once the side has any level of the
// research, otherwise 0. Higher levels add nothing more.
int16_t TrainedExperience(int32_t player) {
    if (!IsValidSide(player)) return 0;
    return Side::GetResearchLevel(static_cast<int16_t>(player), kTrainingResearch) > 0 ? kTrainedExperience : 0;
}

// What RefreshUnitStatsFromType refills: not a named unit or a hero, and a type it knows.
bool IsRefilledFromType(uint32_t code, const UnitStats& stats) {
    return stats.namedFlag == 0 && stats.heroFlag == 0 && FindUnitType(code) != nullptr;
}

// A campaign's computer sides that play by the standard or the raiding setting are made weaker or
// stronger by the difficulty; at least 1 hit point, formed in 32 bits.
void ScaleForCampaignDifficulty(int32_t player, UnitStats& stats) {
    if (gGameMode != kGameModeCampaign || player < 0 || player >= kPlayerSideCount) return;
    if (gComputerPlayer[player] == 0) return;
    const int16_t setting = gSides[player].computerPlayerSetting;
    // Computer sides with another setting keep the type's plain hit points, as do human players.
    if (setting != 0 && setting != 4) return;
    int numerator = 0;
    if (gOptions.difficulty == kDifficultyEasy) numerator = 3;
    if (gOptions.difficulty == kDifficultyHard) numerator = 5;
    // Zero means neither easy nor hard was chosen, so the values stay as they are.
    if (numerator == 0) return;
    const auto scale = [numerator](int16_t value) {
        // Easy turns 50 into 37 (150 / 4 rounded down) and hard turns it into 62. The lower bound
        // matters for tiny values: 1 on easy would become 0. The upper one stops 30000 on hard,
        // 37500, from overflowing 16 bits.
        return static_cast<int16_t>(std::clamp<int32_t>(int32_t{value} * numerator / 4, 1, INT16_MAX));
    };
    // Both values go through the same scaling, so hit points that were within the maximum stay
    // within it, as CreationHitPointsFit demands.
    stats.hitPoints = scale(stats.hitPoints);
    stats.maxHitPoints = scale(stats.maxHitPoints);
}

}  // namespace

bool CreationHitPointsFit(const UnitStats& stats) {
    return stats.hitPoints >= 0 && stats.hitPoints <= stats.maxHitPoints;
}

bool IsCreatableUnitCode(uint32_t code) {
    // Unused hero rows of the type table carry code 0: no unit is made from one.
    return code != 0 && FindUnitType(code) != nullptr;
}

bool UnitCreationRecord::IsValid() const {
    // The side is held twice, in the record and in its statistics, and the two must agree.
    if (!IsValidSide(player) || stats.side != player || !IsCreatableUnitCode(code)) return false;
    if (!CreationHitPointsFit(stats)) return false;
    if (!CreationPixelOnMap(pixelX, pixelY) || retinueFlag > 1 || retinueIndex < -1) return false;
    // Each player owns a block of ids: player 2 has 2 * kIdsPerPlayer up to 3 * kIdsPerPlayer - 1.
    // Besides those only -1 passes.
    return id == -1 || (id >= 0 && id / kIdsPerPlayer == player);
}

void SendCreateUnitMessage(uint32_t code, int32_t player, int32_t x, int32_t y, const UnitStats& stats, bool keepStats,
                           uint8_t retinueFlag, int16_t retinueIndex, int16_t experience) {
    UnitCreationRecord record;
    record.code = code;
    record.player = player;
    record.pixelX = ClampCreationPixel(x);
    record.pixelY = ClampCreationPixel(y);
    record.stats = stats;
    record.retinueFlag = retinueFlag;
    record.retinueIndex = retinueIndex;
    // Zero means that the caller gave no experience, so the side's trained value is used instead.
    record.experience = experience != 0 ? experience : TrainedExperience(player);
    // The type's values replace the given ones, unless they are the unit's own (a name the
    // scenario's author gave, a hero); the campaign's difficulty then applies to what was refilled,
    // so stats already scaled when they were made are not scaled twice.
    if (!keepStats && IsRefilledFromType(code, record.stats)) {
        RefreshUnitStatsFromType(code, record.stats);
        ScaleForCampaignDifficulty(player, record.stats);
    }
    gPendingUnits.Send(record, CreateUnitWithNewId);
}

// Reads the code, position and statistics from a raw record and takes the player from the side in
// those statistics. The statistics are kept as given if no refresh is asked for or the unit is
// outside play. A retinue index of 0 or more also sets the retinue flag.
void SendCreateUnitMessage(const uint8_t* armhRecord, uint8_t refreshStats, int16_t retinueIndex, bool outsidePlay,
                           int16_t experience) {
    if (armhRecord == nullptr) return;
    const UnitStats stats = DecodeUnitStats(armhRecord + kArmhStatsAt);
    SendCreateUnitMessage(LoadU32(armhRecord), stats.side, LoadI32(armhRecord + kArmhPixelXAt),
                          LoadI32(armhRecord + kArmhPixelYAt), stats, refreshStats == 0 || outsidePlay,
                          retinueIndex >= 0 ? 1 : 0, retinueIndex, experience);
}

void QueueUnitCreation(const UnitCreationRecord& record) { gPendingUnits.Queue(record); }

void CreateUnitWithNewId(UnitCreationRecord record) { gPendingUnits.SendWithNewId(record); }

void ApplyUnitCreation(GameMessage* message) { gPendingUnits.Apply(message, CreateUnitWithNewId); }

void FlushPendingUnitCreations() { gPendingUnits.Flush(CreateQueuedUnit); }

int32_t PendingUnitCreationCount() { return gPendingUnits.Count(); }
