#pragma once
// Each side's research: the codes done, the unit upgrades, sight bonus, granted spells and rule
// flags they bring. A saved game stores these blocks raw, so their layouts are stored formats:
// the first five back to back (EncodeResearchBlock), the flags on their own.

#include "rules/SideRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr int kResearchDoneSlots = 50;
inline constexpr int kResearchFlagCount = 10;
inline constexpr int kUnitUpgradeSlots = 100;
inline constexpr int kUnitUpgradeSize = 5;
inline constexpr int kGrantedSpellSlots = 83;
inline constexpr int kSpellPoolSize = 84;

// Rows of gResearchFlags, one byte per side each.
enum ResearchFlag : int {
    kResearchFlagPPAL = 0,
    kResearchFlagPGRA = 1,
    kResearchFlagPZOM = 2,
    kResearchFlagPTOR = 3,
    kResearchFlagPFAL = 4,
    kResearchFlagPDKL = 5,
    kResearchFlagPNOP = 6,
    kResearchFlagPCOW = 7,
    kResearchFlagPRAB = 8,
    kResearchFlagPHUN = 9,
};

// Stat kinds of Side::UpgradeUnitStat; each names one byte of a UnitUpgrade.
enum UnitUpgradeKind : int16_t {
    kUpgradeCombat = 0,
    kUpgradeSpare = 1,
    kUpgradeArmor = 2,
    kUpgradeDamage = 3,
    kUpgradeRange = 4,
};

// Bonuses of one side for one unit type; the readers add them to units that are not heroes.
#pragma pack(push, 1)
struct UnitUpgrade {
    uint8_t combat;   // kind 0
    uint8_t armor;    // kind 2
    uint8_t spare;    // kind 1, read by no rule
    uint8_t damage;   // kind 3
    uint8_t range;    // kind 4: attack range of ranged units and the target search radius
};
#pragma pack(pop)

static_assert(sizeof(UnitUpgrade) == kUnitUpgradeSize);
static_assert(offsetof(UnitUpgrade, armor) == 1);
static_assert(offsetof(UnitUpgrade, spare) == 2);
static_assert(offsetof(UnitUpgrade, damage) == 3);
static_assert(offsetof(UnitUpgrade, range) == 4);

// Number of codes in each side's done list, 0-50.
extern int16_t gResearchCounts[kSideCount];
// Each side's done research codes in the order they were done.
extern uint32_t gResearchDone[kSideCount][kResearchDoneSlots];
// By side and unit type index.
extern UnitUpgrade gUnitUpgrades[kSideCount][kUnitUpgradeSlots];
// Added to the sight radius of the side's units and buildings.
extern int16_t gSightBonus[kSideCount];
// By side and spell index; nonzero makes the spell available to the side's hero.
extern int16_t gGrantedSpells[kSideCount][kGrantedSpellSlots];
extern uint8_t gResearchFlags[kResearchFlagCount][kSideCount];

// 1 where a research may grant the spell: the common spells and the first seven of each school,
// and for the advanced pool the last three of each school. Entry 83 is 0 in both.
extern const std::array<uint8_t, kSpellPoolSize> gSpellResearchPool;
extern const std::array<uint8_t, kSpellPoolSize> gAdvancedSpellResearchPool;

// The byte of a stat kind in an upgrade; null for a kind outside 0-4.
uint8_t* UnitUpgradeByte(UnitUpgrade& upgrade, int16_t kind);

// Empties every side's done list; called when play begins and when a scenario restarts.
void ClearResearchCounts();
// Clears the upgrades, sight bonuses, granted spells and rule flags before a scenario starts.
void ClearResearchGains();

inline constexpr int kResearchBlockSize = 2 * kSideCount + 4 * kSideCount * kResearchDoneSlots +
                                          kUnitUpgradeSize * kSideCount * kUnitUpgradeSlots + 2 * kSideCount +
                                          2 * kSideCount * kGrantedSpellSlots;
inline constexpr int kResearchFlagsSize = kResearchFlagCount * kSideCount;
static_assert(kResearchBlockSize == 6090);

// Counts, done lists, upgrades, sight bonuses and granted spells, in that order; bytes holds
// kResearchBlockSize bytes. The values come back as saved; every reader bounds them.
void EncodeResearchBlock(uint8_t* bytes);
void DecodeResearchBlock(const uint8_t* bytes);
// The rule flags; bytes holds kResearchFlagsSize bytes.
void EncodeResearchFlags(uint8_t* bytes);
void DecodeResearchFlags(const uint8_t* bytes);
