#pragma once
// The statistics of one building, held by each building and carried whole (108 bytes) in
// building creation messages.

#include "rules/AttackValues.h"
#include "rules/DefenseRows.h"

#include <cstddef>
#include <cstdint>

inline constexpr int kBuildingStatsSize = 108;
inline constexpr int kBuildingCounterCount = 8;

#pragma pack(push, 1)
struct BuildingStats {
    int16_t typeIndex;                // slot in gBuildingTypes; -1 when the code was not found
    uint8_t flags[2];                 // 1, 0 when created
    uint8_t worldData4[19];           // kept by the building code
    uint8_t ownValuesFlag;            // nonzero: refreshing from the type leaves the building alone
    int16_t armor;
    int16_t rateOfFire;
    int16_t spareStatistic;
    int16_t maxHitPoints;
    int16_t animationClass;
    DefenseRows defense;
    AttackValues attack;
    int16_t hitPoints;
    uint8_t specialAttackStrength;
    uint8_t specialAttackKind;
    int16_t specialAttackReserve;
    int16_t side;
    uint8_t flag58;                   // 0 when created
    uint8_t reserved59;
    int16_t counters[kBuildingCounterCount];   // the last four count the production queue
    int32_t value76;                  // 0 when created
    uint8_t worldData80[28];          // kept by the building code
};
#pragma pack(pop)

static_assert(sizeof(BuildingStats) == kBuildingStatsSize);
static_assert(offsetof(BuildingStats, flags) == 2);
static_assert(offsetof(BuildingStats, worldData4) == 4);
static_assert(offsetof(BuildingStats, ownValuesFlag) == 23);
static_assert(offsetof(BuildingStats, armor) == 24);
static_assert(offsetof(BuildingStats, rateOfFire) == 26);
static_assert(offsetof(BuildingStats, spareStatistic) == 28);
static_assert(offsetof(BuildingStats, maxHitPoints) == 30);
static_assert(offsetof(BuildingStats, animationClass) == 32);
static_assert(offsetof(BuildingStats, defense) == 34);
static_assert(offsetof(BuildingStats, attack) == 44);
static_assert(offsetof(BuildingStats, hitPoints) == 50);
static_assert(offsetof(BuildingStats, specialAttackStrength) == 52);
static_assert(offsetof(BuildingStats, specialAttackKind) == 53);
static_assert(offsetof(BuildingStats, specialAttackReserve) == 54);
static_assert(offsetof(BuildingStats, side) == 56);
static_assert(offsetof(BuildingStats, flag58) == 58);
static_assert(offsetof(BuildingStats, counters) == 60);
static_assert(offsetof(BuildingStats, value76) == 76);
static_assert(offsetof(BuildingStats, worldData80) == 80);

// bytes holds kBuildingStatsSize bytes.
BuildingStats DecodeBuildingStats(const uint8_t* bytes);
void EncodeBuildingStats(const BuildingStats& stats, uint8_t* bytes);

// Fills a new building's statistics from its type, with the "PENG" hit point bonus. An unknown
// code sets the type index to -1, copies nothing and returns false.
[[nodiscard]] bool InitBuildingStats(int16_t side, uint32_t code, BuildingStats& out);
// Copies the type values again, without the bonus; own values or an unknown code leave the
// statistics unchanged.
void RefreshBuildingStatsFromType(uint32_t code, BuildingStats& stats);
