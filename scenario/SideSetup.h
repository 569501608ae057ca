#pragma once
// Side set-up at the start of play: each side's hero (its player record, its abilities and
// its unit beside the start), the per-race starting armies, and the production requests that
// triggers and the interface send to a building.

#include "rules/SideRecord.h"
#include "rules/UnitStats.h"
#include "scenario/GameSessionFlags.h"

#include <array>
#include <cstdint>
#include <vector>

struct HeroRecord;
struct PlayerHeroState;

// --- tables (SideSetupTables.cpp) ---
inline constexpr int kHeroUnitRaceCount = 8;
// The hero unit's code by the hero record's race.
extern const std::array<uint32_t, kHeroUnitRaceCount> gHeroUnitCodes;
// The race group written into the hero unit's statistics, by the hero record's race.
extern const std::array<int16_t, kHeroUnitRaceCount> gHeroUnitRaceGroups;

// Five statistics values by the hero's profession (hero record +42, 0-15); not the wizard's class
// table. A profession outside the table takes kHeroProfessionStatsDefault for all five.
inline constexpr int kHeroProfessionCount = 16;
inline constexpr int kHeroProfessionStatCount = 5;
inline constexpr int16_t kHeroProfessionStatsDefault = 1;
extern const std::array<std::array<int16_t, kHeroProfessionStatCount>, kHeroProfessionCount>
    gHeroProfessionStatTable;

// Per race (side record race 0-8), 32 groups of up to four unit codes: group 4 * (size - 1) +
// variant holds variant 0-3 of a group of that size (1-8); empty slots are 0, so a group may hold
// fewer units than its size.
inline constexpr int kArmyGroupSlots = 4;
inline constexpr int kArmyGroupSizes = 8;
inline constexpr int kArmyGroupVariants = 4;
inline constexpr int kArmyGroupCount = kArmyGroupSizes * kArmyGroupVariants;
using ArmyGroup = std::array<uint32_t, kArmyGroupSlots>;
extern const std::array<std::array<ArmyGroup, kArmyGroupCount>, kRaceCount> gStartingArmyTable;

// --- per-side state written by the set-up ---
// Rows of gSideSkillFlags, one per hero skill that sets one.
inline constexpr int kSideSkillRowRecovery = 0;    // skill 44
inline constexpr int kSideSkillRowHealing = 2;     // skill 45
inline constexpr int kSideSkillRowIncome = 3;      // skill 50
// Per player, 1 when the side's hero holds skill 45: healing spells heal 20 more. The same bytes
// as that row of gSideSkillFlags.
extern uint8_t (&gHealBonus)[kSideCount];
// Per side: how many of the skills Spell Mastery and Spell Grandmastery the local hero holds.
extern int16_t gSpellMastery[kSideCount];

// --- the start of play ---
inline constexpr int kMaxStartingArmy = 50;
inline constexpr int kStartCellSearchRadius = 5;
inline constexpr int32_t kArmyUnitPauseMs = 5;
inline constexpr int32_t kArmyBatchPauseMs = 50;
inline constexpr int kArmyBatchUnits = 11;

// Gives a side this machine runs its hero when the scenario has heroes: fills the side's player
// record and abilities from the hero record (the local player's own, a generated one for
// a computer side), publishes its name and record and creates the hero unit at the free cell
// nearest the side's start. Without a free cell the side plays without a hero (noHero 1).
void SetupSidesAtStart(int16_t side);

// The player record's set-up fields from a hero record, after the start-of-game defaults.
void FillSetupFieldsFromHero(const HeroRecord& hero, PlayerHeroState& record);
// The hero unit's statistics, named fallbackName when the hero has no name; the skill tests read
// the side's hero skill slots (the local side's hero record), so they are filled first.
UnitStats BuildHeroUnitStats(const HeroRecord& hero, const PlayerHeroState& record, int16_t side,
                             const char* fallbackName);

// The unit codes of a race's starting army for n starting units, drawing a variant per group from
// the shared dice: the race's first single unit, then groups of up to eight until n is spent or
// the list holds kMaxStartingArmy codes. Empty for n of 0 or less or a race outside 0-8.
std::vector<uint32_t> DrawStartingArmy(int16_t race, int32_t startingUnits);
// Places the side's starting army (the game settings' starting units) near its start, each unit
// at a random cell close by; a unit without a free cell is skipped. Multiplayer play paces the
// sends; the session delivers waiting messages after each code.
void PlaceStartingArmy(int16_t side);

// Queues the code's production at the building: started at once when the building has no
// product, else appended to its queue and the panel told. Nothing happens when the building does
// not exist.
void QueueProductionAtBuilding(int16_t side, int32_t buildingId, uint32_t code);
