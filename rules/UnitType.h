#pragma once
// The type record of a unit, creature or hero: entry "<code>.ARM" of "GameData.xcr", 332 bytes.
// The tables keep the record as stored; scenario files and saved games copy it byte for byte.

#include "rules/AttackValues.h"
#include "rules/DefenseRows.h"
#include "rules/FacingPoint.h"

#include <cstddef>
#include <cstdint>

inline constexpr int kUnitTypeRecordSize = 332;
inline constexpr int kTypeNameSize = 20;
inline constexpr int kUnitAbilityCount = 4;
inline constexpr int kWalkStepCount = 32;
inline constexpr int kUnitFacingCount = 8;

// Ability kinds share the numbering of the timed effects.
inline constexpr int32_t kAbilityRangedOrBuildRate = 50;

// Animation flags, UnitType::spriteFlags.
inline constexpr uint16_t kSpriteFlagTurnBeforeFirstStep = 0x0001;   // turns in place before leaving a stand
inline constexpr uint16_t kSpriteFlagDeathOneFacing = 0x0002;        // the death pictures have facing 0 only
inline constexpr uint16_t kSpriteFlagIdleChance = 0x0004;            // has idle acts, at idleChance percent
inline constexpr uint16_t kSpriteFlagMoreIdleActions = 0x0008;       // has idle turns
inline constexpr uint16_t kSpriteFlagTimedTurning = 0x0010;          // idle turns show walk pictures
inline constexpr uint16_t kSpriteFlagOneFacing = 0x0020;             // single picture: no walk or fight frames
inline constexpr uint16_t kSpriteFlagTurnBetweenSteps = 0x0100;      // turns in place between walk steps

#pragma pack(push, 1)
struct UnitAbilityEntry {
    int32_t kind;
    int16_t value;
    uint8_t reserved6[18];
};

struct UnitType {
    uint32_t code;                    // first letter 'A'
    uint8_t stockFlag;                // nonzero as shipped; the editor clears it when it changes the record
    uint8_t movementClass;            // 0-3, the row of gTerrainMoveCost; 1 is airborne
    char name[kTypeNameSize];         // replaced at load by the names file
    int16_t raceMask;                 // tested by Side::RaceMatchesMask
    int16_t buildTime;                // seconds
    int16_t combat;
    int16_t armor;
    int16_t resistance;
    int16_t hitPoints;
    int16_t animationClass;           // 0-48
    DefenseRows defense;
    AttackValues attack;
    uint8_t footprintWidth;           // cells
    uint8_t footprintHeight;
    uint8_t reserved58[32];
    uint8_t specialAttackStrength;
    uint8_t specialAttackKind;        // 5 poisons, 6 diseases
    int16_t specialAttackReserve;
    int16_t cost[4];                  // resources 0-3
    uint8_t reserved102[2];
    UnitAbilityEntry abilities[kUnitAbilityCount];
    int16_t populationCost;           // share of the side's unit limit; above 1 cannot board a transport
    int16_t retinuePrice;
    int16_t idleChance;               // percent, with kSpriteFlagIdleChance
    int16_t soundSet;                 // voices, 0-11
    int16_t attackSoundClass;         // attack sound entry + 1; 0 or less for entry 0
    uint8_t idleVoiceFlag;
    uint8_t walkSteps[kWalkStepCount];   // pixels per walk frame, used cyclically
    uint8_t targetCategory;           // impact sound variant of a blow that strikes the type
    int16_t deathEffectKind;          // 1 cycles EDTH, EDT1, EDT2; 2-5 EDTH; else none
    int16_t defaultStance;            // 0-4
    int16_t walkFactor[2];            // multiplier, divisor of the ordinary step
    int16_t otherWalkFactor[2];       // multiplier, divisor of the other step
    int16_t attackTargets;            // 0 none, 1 not airborne, 2 only classes 1 and 3, 3 all
    int16_t overlayEffect;            // 1-6 select EMS0-EMS5
    uint16_t spriteFlags;             // kSpriteFlag*
    int16_t voiceVariantCount;        // 1-4
    int16_t approachDistance;
    int16_t deathSound;               // above 0: the death sound number
    FacingPoint facingPoints[kUnitFacingCount];
    FacingPoint anchorPoints[kUnitFacingCount];

    // The value of the last ability entry of that kind; false when no entry has it.
    bool FindAbility(int32_t kind, int16_t& value) const;
};
#pragma pack(pop)

static_assert(sizeof(UnitAbilityEntry) == 24);
static_assert(offsetof(UnitAbilityEntry, value) == 4);
static_assert(sizeof(UnitType) == kUnitTypeRecordSize);
static_assert(offsetof(UnitType, stockFlag) == 4);
static_assert(offsetof(UnitType, movementClass) == 5);
static_assert(offsetof(UnitType, name) == 6);
static_assert(offsetof(UnitType, raceMask) == 26);
static_assert(offsetof(UnitType, buildTime) == 28);
static_assert(offsetof(UnitType, combat) == 30);
static_assert(offsetof(UnitType, armor) == 32);
static_assert(offsetof(UnitType, resistance) == 34);
static_assert(offsetof(UnitType, hitPoints) == 36);
static_assert(offsetof(UnitType, animationClass) == 38);
static_assert(offsetof(UnitType, defense) == 40);
static_assert(offsetof(UnitType, attack) == 50);
static_assert(offsetof(UnitType, attack) + offsetof(AttackValues, damageKind) == 52);
static_assert(offsetof(UnitType, attack) + offsetof(AttackValues, range) == 54);
static_assert(offsetof(UnitType, footprintWidth) == 56);
static_assert(offsetof(UnitType, footprintHeight) == 57);
static_assert(offsetof(UnitType, reserved58) == 58);
static_assert(offsetof(UnitType, specialAttackStrength) == 90);
static_assert(offsetof(UnitType, specialAttackKind) == 91);
static_assert(offsetof(UnitType, specialAttackReserve) == 92);
static_assert(offsetof(UnitType, cost) == 94);
static_assert(offsetof(UnitType, reserved102) == 102);
static_assert(offsetof(UnitType, abilities) == 104);
static_assert(offsetof(UnitType, populationCost) == 200);
static_assert(offsetof(UnitType, retinuePrice) == 202);
static_assert(offsetof(UnitType, idleChance) == 204);
static_assert(offsetof(UnitType, soundSet) == 206);
static_assert(offsetof(UnitType, attackSoundClass) == 208);
static_assert(offsetof(UnitType, idleVoiceFlag) == 210);
static_assert(offsetof(UnitType, walkSteps) == 211);
static_assert(offsetof(UnitType, targetCategory) == 243);
static_assert(offsetof(UnitType, deathEffectKind) == 244);
static_assert(offsetof(UnitType, defaultStance) == 246);
static_assert(offsetof(UnitType, walkFactor) == 248);
static_assert(offsetof(UnitType, otherWalkFactor) == 252);
static_assert(offsetof(UnitType, attackTargets) == 256);
static_assert(offsetof(UnitType, overlayEffect) == 258);
static_assert(offsetof(UnitType, spriteFlags) == 260);
static_assert(offsetof(UnitType, voiceVariantCount) == 262);
static_assert(offsetof(UnitType, approachDistance) == 264);
static_assert(offsetof(UnitType, deathSound) == 266);
static_assert(offsetof(UnitType, facingPoints) == 268);
static_assert(offsetof(UnitType, anchorPoints) == 300);

// bytes holds kUnitTypeRecordSize bytes.
UnitType DecodeUnitType(const uint8_t* bytes);
void EncodeUnitType(const UnitType& type, uint8_t* bytes);
