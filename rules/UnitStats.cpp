/*
 * Builds a unit's statistics from its type record and converts them to and from their 116-byte
 * form. InitUnitStats and InitIllusionStats share their first steps: set the creation fields, look
 * up the type, copy its values. Each then makes its own changes on top, which the copy would
 * overwrite if it came later. RefreshUnitStatsFromType repeats only the copy. The type table,
 * research flags, side records, game mode and options are globals that this code reads but does
 * not change.
 */
#include "rules/UnitStats.h"

#include "engine/core/FourCharCode.h"
#include "engine/core/GameText.h"
#include "engine/core/LittleEndian.h"
#include "engine/core/Options.h"
#include "rules/GameDataTables.h"
#include "rules/ResearchState.h"
#include "rules/SideRecord.h"
#include "rules/TypeLookup.h"
#include "scenario/GameMode.h"
#include "scenario/GameWorldState.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr uint32_t kWolfRiderCode = MakeFourCharCode("AOCX");
constexpr uint32_t kDragonCode = MakeFourCharCode("AADR");
constexpr int16_t kDifficultyEasy = 0;
constexpr int16_t kDifficultyHard = 2;
constexpr uint8_t kDiseaseKind = 6;

// Step 1 of both initialisations: the fields every new unit starts with.
void SetCreationFields(int16_t side, UnitStats& out) {
    out.experience = 0;
    // Stays -1 unless the lookup that follows succeeds, which marks a record whose code was
    // unknown.
    out.typeIndex = -1;
    out.name[0] = '\0';
    out.flags[0] = 1;
    out.flags[1] = 0;
    out.flags[2] = 1;
    out.namedFlag = 0;
    out.heroFlag = 0;
    out.side = side;
    out.level = 0;
    out.conditionFlags = 0;
    out.value108 = 0;
}

// Sets current hit points to the type's maximum, so a refresh also brings a damaged unit back to
// full. Difficulty scaling is not part of the copy; InitUnitStats applies it afterwards.
void CopyTypeValues(const UnitType& type, UnitStats& out) {
    out.combat = type.combat;
    out.armor = type.armor;
    out.resistance = type.resistance;
    out.maxHitPoints = type.hitPoints;
    out.animationClass = type.animationClass;
    out.hitPoints = out.maxHitPoints;
    out.attack = type.attack;
    out.defense = type.defense;
    out.specialAttackStrength = type.specialAttackStrength;
    out.specialAttackKind = type.specialAttackKind;
    out.specialAttackReserve = type.specialAttackReserve;
    out.populationCost = type.populationCost;
}

bool CampaignDifficultyApplies(int16_t side) {
    if (!IsInGame() || gGameMode != kGameModeCampaign) return false;
    // The range test must come before the next lines, which use side as an index.
    if (side < 0 || side >= kPlayerSideCount) return false;
    if (!gComputerPlayer[side]) return false;
    const int16_t setting = gSides[side].computerPlayerSetting;
    return setting == 0 || setting == 4;
}

// Formed in 32 bits and saturated, so a strong type on hard does not wrap to negative.
int16_t ScaledHitPoints(int16_t hitPoints, int numerator, int denominator) {
    // Multiplies before dividing to keep precision: 30 * 3 / 4 = 22. The clamp turns 30000 * 5 / 4
    // = 37500 into 32767, and 1 * 3 / 4 = 0 into 1, so a scaled unit has at least one hit point.
    const int32_t scaled = int32_t{hitPoints} * numerator / denominator;
    return static_cast<int16_t>(std::clamp<int32_t>(scaled, 1, std::numeric_limits<int16_t>::max()));
}

}  // namespace

// Reads each field at its fixed offset, the same offsets the header asserts for the struct. The
// reserved and world data bytes are carried along too, so decoding and then encoding loses none of
// the 116 bytes.
UnitStats DecodeUnitStats(const uint8_t* bytes) {
    UnitStats s{};
    s.level = LoadI16(bytes + 0);
    std::memcpy(s.reserved2, bytes + 2, sizeof s.reserved2);
    s.experience = LoadI32(bytes + 4);
    std::memcpy(s.worldData8, bytes + 8, sizeof s.worldData8);
    s.typeIndex = LoadI16(bytes + 40);
    std::memcpy(s.name, bytes + 42, sizeof s.name);
    std::memcpy(s.worldData58, bytes + 58, sizeof s.worldData58);
    std::memcpy(s.flags, bytes + 62, sizeof s.flags);
    s.namedFlag = bytes[65];
    s.combat = LoadI16(bytes + 66);
    s.armor = LoadI16(bytes + 68);
    s.resistance = LoadI16(bytes + 70);
    s.maxHitPoints = LoadI16(bytes + 72);
    s.animationClass = LoadI16(bytes + 74);
    s.hitPoints = LoadI16(bytes + 76);
    s.attack = DecodeAttackValues(bytes + 78);
    s.defense = DecodeDefenseRows(bytes + 84);
    s.specialAttackStrength = bytes[94];
    s.specialAttackKind = bytes[95];
    s.specialAttackReserve = LoadI16(bytes + 96);
    s.populationCost = LoadI16(bytes + 98);
    s.heroFlag = bytes[100];
    std::memcpy(s.worldData101, bytes + 101, sizeof s.worldData101);
    s.conditionFlags = LoadI16(bytes + 106);
    s.value108 = LoadI32(bytes + 108);
    s.side = LoadI16(bytes + 112);
    s.activeFlag = bytes[114];
    s.reserved115 = bytes[115];
    return s;
}

// Mirror of DecodeUnitStats: a change to an offset or width here must be made there as well, or
// the two sides of a message or saved entry disagree.
void EncodeUnitStats(const UnitStats& s, uint8_t* bytes) {
    StoreI16(bytes + 0, s.level);
    std::memcpy(bytes + 2, s.reserved2, sizeof s.reserved2);
    StoreI32(bytes + 4, s.experience);
    std::memcpy(bytes + 8, s.worldData8, sizeof s.worldData8);
    StoreI16(bytes + 40, s.typeIndex);
    std::memcpy(bytes + 42, s.name, sizeof s.name);
    std::memcpy(bytes + 58, s.worldData58, sizeof s.worldData58);
    std::memcpy(bytes + 62, s.flags, sizeof s.flags);
    bytes[65] = s.namedFlag;
    StoreI16(bytes + 66, s.combat);
    StoreI16(bytes + 68, s.armor);
    StoreI16(bytes + 70, s.resistance);
    StoreI16(bytes + 72, s.maxHitPoints);
    StoreI16(bytes + 74, s.animationClass);
    StoreI16(bytes + 76, s.hitPoints);
    EncodeAttackValues(s.attack, bytes + 78);
    EncodeDefenseRows(s.defense, bytes + 84);
    bytes[94] = s.specialAttackStrength;
    bytes[95] = s.specialAttackKind;
    StoreI16(bytes + 96, s.specialAttackReserve);
    StoreI16(bytes + 98, s.populationCost);
    bytes[100] = s.heroFlag;
    std::memcpy(bytes + 101, s.worldData101, sizeof s.worldData101);
    StoreI16(bytes + 106, s.conditionFlags);
    StoreI32(bytes + 108, s.value108);
    StoreI16(bytes + 112, s.side);
    bytes[114] = s.activeFlag;
    bytes[115] = s.reserved115;
}

// Hero codes fail here like unknown ones, since FindUnitTypeIndex covers standard types only. On
// failure activeFlag keeps the value the caller's record had.
bool InitUnitStats(int16_t side, uint32_t code, UnitStats& out) {
    SetCreationFields(side, out);
    const int16_t index = FindUnitTypeIndex(code);
    if (index < 0) return false;
    out.typeIndex = index;
    CopyTypeValues(gUnitTypes[index], out);

    // Once the side has this research, the special attack just copied from the type is replaced.
    // IsValidSide comes before the flag lookup because side is its index.
    if (code == kWolfRiderCode && IsValidSide(side) && gResearchFlags[kResearchFlagPRAB][side]) {
        out.specialAttackKind = kDiseaseKind;
        out.specialAttackStrength = 6;
        out.specialAttackReserve = 1;
    }
    out.activeFlag = 1;

    // A type with 40 hit points gets 30 on easy and 50 on hard; other difficulty values keep 40.
    if (CampaignDifficultyApplies(side)) {
        if (gOptions.difficulty == kDifficultyEasy) {
            out.maxHitPoints = ScaledHitPoints(out.maxHitPoints, 3, 4);
        } else if (gOptions.difficulty == kDifficultyHard) {
            out.maxHitPoints = ScaledHitPoints(out.maxHitPoints, 5, 4);
        }
        // The copy set current hit points before the scaling, so they are matched to the new
        // maximum again.
        out.hitPoints = out.maxHitPoints;
    }
    return true;
}

bool InitIllusionStats(int16_t side, uint32_t code, UnitStats& out) {
    SetCreationFields(side, out);
    out.flags[2] = 0;
    // Written before the lookup, so the name is set even when the code is unknown and the call
    // returns false.
    GetGameText(kIllusionNameText, out.name, kUnitStatsNameSize - 1);
    const int16_t index = FindUnitTypeIndex(code);
    if (index < 0) return false;
    out.typeIndex = index;
    const UnitType& type = gUnitTypes[index];
    CopyTypeValues(type, out);

    out.combat = 1;
    // Taken from the type record with integer division, so 30 gives 7; the campaign difficulty
    // plays no part for illusions.
    out.maxHitPoints = static_cast<int16_t>(type.hitPoints / 4);
    out.hitPoints = out.maxHitPoints;
    out.attack.range = static_cast<int16_t>(out.attack.range / 2);
    out.resistance = 1;
    out.attack.damage = 1;
    out.defense = DefenseRows{{0, 0, 0, 4, 5}};
    // This one type keeps the population cost copied from its record; other illusions cost 1.
    if (code != kDragonCode) out.populationCost = 1;
    out.activeFlag = 0;
    return true;
}

// Looks up with FindUnitType, which also reaches the hero records. Level, experience, side, name
// and typeIndex stay as they were, because the copy does not touch them.
void RefreshUnitStatsFromType(uint32_t code, UnitStats& stats) {
    if (stats.namedFlag || stats.heroFlag) return;
    const UnitType* type = FindUnitType(code);
    if (!type) return;
    CopyTypeValues(*type, stats);
}
