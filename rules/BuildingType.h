#pragma once
// The type record of a building: entry "<code>.BUI" of "GameData.xcr", 1700 bytes. The tables
// keep the record as stored, except that the loader multiplies the attack range by 4.

#include "rules/AttackValues.h"
#include "rules/DefenseRows.h"
#include "rules/FacingPoint.h"
#include "rules/FootprintMask.h"
#include "rules/UnitType.h"

#include <cstddef>
#include <cstdint>

inline constexpr int kBuildingTypeRecordSize = 1700;
inline constexpr int kProductionEntryCount = 20;
inline constexpr int kProductionOptionCount = 5;
inline constexpr int kBuildingEffectCount = 3;
inline constexpr int kBuildingFacingCount = 5;
inline constexpr int16_t kMaxRateOfFire = 16;

#pragma pack(push, 1)
struct ProductionEntry {
    uint32_t unitCode;
    int16_t optionCount;   // at most 5
    uint8_t reserved6[2];
    uint32_t optionCodes[kProductionOptionCount];

    // The option count as far as the record has room for it.
    int ValidOptionCount() const;
};

struct BuildingType {
    uint32_t code;                    // first letter 'B'
    uint8_t stockFlag;
    char name[kTypeNameSize];         // replaced at load by the names file
    uint8_t reserved25;
    int16_t buildTime;                // seconds
    int16_t cost[4];
    int16_t armor;
    int16_t rateOfFire;               // 0-16, above 16 counts as 16
    int16_t spareStatistic;           // copied into the statistics, read by no rule
    int16_t hitPoints;
    int16_t animationClass;           // 0-48
    DefenseRows defense;
    AttackValues attack;              // damage 0: no attack; range already x 4 once loaded
    uint8_t footprintWidth;           // at most 16
    uint8_t footprintHeight;
    FootprintMask footprintRows;
    uint8_t specialAttackStrength;
    uint8_t specialAttackKind;
    int16_t specialAttackReserve;
    uint8_t reserved100[976];
    int16_t productionCount;          // at most 20
    uint8_t reserved1078[2];
    ProductionEntry production[kProductionEntryCount];
    uint8_t reserved1640[2];
    uint8_t ambientSound;             // 1: the sprite loops the building's ambient sound
    uint8_t reserved1643[9];
    FacingPoint effectOffsets[kBuildingEffectCount];
    FacingPoint facingPoints[kBuildingFacingCount];
    uint8_t reserved1684[12];
    int16_t damageOverlay;            // 1-3 select EDB0-EDB2
    int16_t attackTargets;            // as UnitType::attackTargets

    // The production count as far as the record has room for it.
    int ValidProductionCount() const;
};
#pragma pack(pop)

static_assert(sizeof(ProductionEntry) == 28);
static_assert(offsetof(ProductionEntry, optionCount) == 4);
static_assert(offsetof(ProductionEntry, optionCodes) == 8);
static_assert(sizeof(BuildingType) == kBuildingTypeRecordSize);
static_assert(offsetof(BuildingType, stockFlag) == 4);
static_assert(offsetof(BuildingType, name) == 5);
static_assert(offsetof(BuildingType, reserved25) == 25);
static_assert(offsetof(BuildingType, buildTime) == 26);
static_assert(offsetof(BuildingType, cost) == 28);
static_assert(offsetof(BuildingType, armor) == 36);
static_assert(offsetof(BuildingType, rateOfFire) == 38);
static_assert(offsetof(BuildingType, spareStatistic) == 40);
static_assert(offsetof(BuildingType, hitPoints) == 42);
static_assert(offsetof(BuildingType, animationClass) == 44);
static_assert(offsetof(BuildingType, defense) == 46);
static_assert(offsetof(BuildingType, attack) == 56);
static_assert(offsetof(BuildingType, attack) + offsetof(AttackValues, damageKind) == 58);
static_assert(offsetof(BuildingType, attack) + offsetof(AttackValues, range) == 60);
static_assert(offsetof(BuildingType, footprintWidth) == 62);
static_assert(offsetof(BuildingType, footprintHeight) == 63);
static_assert(offsetof(BuildingType, footprintRows) == 64);
static_assert(offsetof(BuildingType, specialAttackStrength) == 96);
static_assert(offsetof(BuildingType, specialAttackKind) == 97);
static_assert(offsetof(BuildingType, specialAttackReserve) == 98);
static_assert(offsetof(BuildingType, reserved100) == 100);
static_assert(offsetof(BuildingType, productionCount) == 1076);
static_assert(offsetof(BuildingType, reserved1078) == 1078);
static_assert(offsetof(BuildingType, production) == 1080);
static_assert(offsetof(BuildingType, reserved1640) == 1640);
static_assert(offsetof(BuildingType, ambientSound) == 1642);
static_assert(offsetof(BuildingType, reserved1643) == 1643);
static_assert(offsetof(BuildingType, effectOffsets) == 1652);
static_assert(offsetof(BuildingType, facingPoints) == 1664);
static_assert(offsetof(BuildingType, reserved1684) == 1684);
static_assert(offsetof(BuildingType, damageOverlay) == 1696);
static_assert(offsetof(BuildingType, attackTargets) == 1698);

// bytes holds kBuildingTypeRecordSize bytes. Decoding keeps the stored range; the loader scales it.
BuildingType DecodeBuildingType(const uint8_t* bytes);
void EncodeBuildingType(const BuildingType& type, uint8_t* bytes);
