#pragma once
// The statistics of one unit: the values of its type that can change during play. Each unit holds
// one, and it travels whole (116 bytes) in unit creation messages and hero retinue entries.

#include "rules/AttackValues.h"
#include "rules/DefenseRows.h"

#include <cstddef>
#include <cstdint>

inline constexpr int kUnitStatsSize = 116;
inline constexpr int kUnitStatsNameSize = 16;
// Game text of an illusion's name.
inline constexpr int32_t kIllusionNameText = 57;

#pragma pack(push, 1)
struct UnitStats {
    int16_t level;
    uint8_t reserved2[2];
    int32_t experience;
    uint8_t worldData8[32];           // kept by the unit and hero code
    int16_t typeIndex;                // slot in gUnitTypes; -1 when the code was not found
    char name[kUnitStatsNameSize];
    uint8_t worldData58[4];           // kept by the unit code
    uint8_t flags[3];                 // 1, 0, 1 when created (an illusion 1, 0, 0)
    uint8_t namedFlag;                // a unit with a name of its own keeps its statistics
    int16_t combat;
    int16_t armor;
    int16_t resistance;
    int16_t maxHitPoints;
    int16_t animationClass;
    int16_t hitPoints;
    AttackValues attack;
    DefenseRows defense;
    uint8_t specialAttackStrength;
    uint8_t specialAttackKind;
    int16_t specialAttackReserve;
    int16_t populationCost;
    uint8_t heroFlag;
    uint8_t worldData101[5];          // kept by the unit code
    int16_t conditionFlags;
    int32_t value108;                 // 0 when created
    int16_t side;
    uint8_t activeFlag;               // 1 when created (an illusion 0)
    uint8_t reserved115;
};
#pragma pack(pop)

static_assert(sizeof(UnitStats) == kUnitStatsSize);
static_assert(offsetof(UnitStats, experience) == 4);
static_assert(offsetof(UnitStats, worldData8) == 8);
static_assert(offsetof(UnitStats, typeIndex) == 40);
static_assert(offsetof(UnitStats, name) == 42);
static_assert(offsetof(UnitStats, worldData58) == 58);
static_assert(offsetof(UnitStats, flags) == 62);
static_assert(offsetof(UnitStats, namedFlag) == 65);
static_assert(offsetof(UnitStats, combat) == 66);
static_assert(offsetof(UnitStats, armor) == 68);
static_assert(offsetof(UnitStats, resistance) == 70);
static_assert(offsetof(UnitStats, maxHitPoints) == 72);
static_assert(offsetof(UnitStats, animationClass) == 74);
static_assert(offsetof(UnitStats, hitPoints) == 76);
static_assert(offsetof(UnitStats, attack) == 78);
static_assert(offsetof(UnitStats, defense) == 84);
static_assert(offsetof(UnitStats, specialAttackStrength) == 94);
static_assert(offsetof(UnitStats, specialAttackKind) == 95);
static_assert(offsetof(UnitStats, specialAttackReserve) == 96);
static_assert(offsetof(UnitStats, populationCost) == 98);
static_assert(offsetof(UnitStats, heroFlag) == 100);
static_assert(offsetof(UnitStats, worldData101) == 101);
static_assert(offsetof(UnitStats, conditionFlags) == 106);
static_assert(offsetof(UnitStats, value108) == 108);
static_assert(offsetof(UnitStats, side) == 112);
static_assert(offsetof(UnitStats, activeFlag) == 114);

// bytes holds kUnitStatsSize bytes.
UnitStats DecodeUnitStats(const uint8_t* bytes);
void EncodeUnitStats(const UnitStats& stats, uint8_t* bytes);

// Fills a new unit's statistics from its standard type. The fields the unit and hero code keep
// are left as they are. An unknown code (codes come from scenarios and peers) sets the creation
// fields with type index -1, copies nothing and returns false.
[[nodiscard]] bool InitUnitStats(int16_t side, uint32_t code, UnitStats& out);
// The same for an illusion copy of a unit of that type: weak, unnamed, inactive.
[[nodiscard]] bool InitIllusionStats(int16_t side, uint32_t code, UnitStats& out);
// Copies the type values again (heroes included) into existing statistics; a named unit, a hero
// or an unknown code leaves them unchanged.
void RefreshUnitStatsFromType(uint32_t code, UnitStats& stats);
