/*
 * Creates, refreshes and serialises the statistics block of a building. Creation looks up the
 * type, copies its values and then applies the research bonus; a refresh repeats only the copy,
 * through the same helper. The decode and encode pair maps the struct to its 108-byte form field
 * by field, with the same offsets in both directions, so a layout change has to be made in both
 * and in the header's assertions.
 */
#include "rules/BuildingStats.h"

#include "engine/core/FourCharCode.h"
#include "engine/core/LittleEndian.h"
#include "rules/GameDataTables.h"
#include "rules/Side.h"
#include "rules/TypeLookup.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr uint32_t kEngineeringCode = MakeFourCharCode("PENG");

void CopyTypeValues(const BuildingType& type, BuildingStats& out) {
    out.armor = type.armor;
    out.rateOfFire = type.rateOfFire;
    out.spareStatistic = type.spareStatistic;
    out.maxHitPoints = type.hitPoints;
    out.animationClass = type.animationClass;
    out.defense = type.defense;
    out.attack = type.attack;
    // Taken from the maximum just copied, so a refresh also sets the current hit points back to
    // the type's full value.
    out.hitPoints = out.maxHitPoints;
    out.specialAttackStrength = type.specialAttackStrength;
    out.specialAttackKind = type.specialAttackKind;
    out.specialAttackReserve = type.specialAttackReserve;
}

// Formed in 32 bits and saturated, so a building above 26213 hit points does not wrap.
int16_t FiveQuarters(int16_t value) {
    // The division drops the fraction: 101 gives 505 / 4 = 126.
    const int32_t scaled = int32_t{value} * 5 / 4;
    return static_cast<int16_t>(std::clamp<int32_t>(scaled, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

}  // namespace

BuildingStats DecodeBuildingStats(const uint8_t* bytes) {
    BuildingStats s{};
    s.typeIndex = LoadI16(bytes + 0);
    std::memcpy(s.flags, bytes + 2, sizeof s.flags);
    std::memcpy(s.worldData4, bytes + 4, sizeof s.worldData4);
    s.ownValuesFlag = bytes[23];
    s.armor = LoadI16(bytes + 24);
    s.rateOfFire = LoadI16(bytes + 26);
    s.spareStatistic = LoadI16(bytes + 28);
    s.maxHitPoints = LoadI16(bytes + 30);
    s.animationClass = LoadI16(bytes + 32);
    s.defense = DecodeDefenseRows(bytes + 34);
    s.attack = DecodeAttackValues(bytes + 44);
    s.hitPoints = LoadI16(bytes + 50);
    s.specialAttackStrength = bytes[52];
    s.specialAttackKind = bytes[53];
    s.specialAttackReserve = LoadI16(bytes + 54);
    s.side = LoadI16(bytes + 56);
    s.flag58 = bytes[58];
    s.reserved59 = bytes[59];
    // Eight counters fill bytes 60 to 75, ending right before value76.
    for (int i = 0; i < kBuildingCounterCount; ++i) s.counters[i] = LoadI16(bytes + 60 + 2 * i);
    s.value76 = LoadI32(bytes + 76);
    std::memcpy(s.worldData80, bytes + 80, sizeof s.worldData80);
    return s;
}

// The fields cover all 108 bytes without a gap, so the target needs no clearing beforehand.
void EncodeBuildingStats(const BuildingStats& s, uint8_t* bytes) {
    StoreI16(bytes + 0, s.typeIndex);
    std::memcpy(bytes + 2, s.flags, sizeof s.flags);
    std::memcpy(bytes + 4, s.worldData4, sizeof s.worldData4);
    bytes[23] = s.ownValuesFlag;
    StoreI16(bytes + 24, s.armor);
    StoreI16(bytes + 26, s.rateOfFire);
    StoreI16(bytes + 28, s.spareStatistic);
    StoreI16(bytes + 30, s.maxHitPoints);
    StoreI16(bytes + 32, s.animationClass);
    EncodeDefenseRows(s.defense, bytes + 34);
    EncodeAttackValues(s.attack, bytes + 44);
    StoreI16(bytes + 50, s.hitPoints);
    bytes[52] = s.specialAttackStrength;
    bytes[53] = s.specialAttackKind;
    StoreI16(bytes + 54, s.specialAttackReserve);
    StoreI16(bytes + 56, s.side);
    bytes[58] = s.flag58;
    bytes[59] = s.reserved59;
    for (int i = 0; i < kBuildingCounterCount; ++i) StoreI16(bytes + 60 + 2 * i, s.counters[i]);
    StoreI32(bytes + 76, s.value76);
    std::memcpy(bytes + 80, s.worldData80, sizeof s.worldData80);
}

// worldData4, worldData80 and reserved59 are not touched here, so out keeps whatever the caller
// had in them.
bool InitBuildingStats(int16_t side, uint32_t code, BuildingStats& out) {
    const int16_t index = FindBuildingTypeIndex(code);
    out.typeIndex = index;
    if (index < 0) return false;
    out.flags[0] = 1;
    out.flags[1] = 0;
    out.ownValuesFlag = 0;
    CopyTypeValues(gBuildingTypes[index], out);
    out.side = side;
    out.flag58 = 0;
    for (int i = 0; i < kBuildingCounterCount; ++i) out.counters[i] = 0;
    out.value76 = 0;
    // Must follow CopyTypeValues, which would overwrite the raised values. Any nonzero level gives
    // the same single bonus, and both figures are raised alike, so the building starts undamaged:
    // 400 becomes 500 of 500.
    if (Side::GetResearchLevel(side, kEngineeringCode) != 0) {
        out.hitPoints = FiveQuarters(out.hitPoints);
        out.maxHitPoints = FiveQuarters(out.maxHitPoints);
    }
    return true;
}

void RefreshBuildingStatsFromType(uint32_t code, BuildingStats& stats) {
    if (stats.ownValuesFlag) return;
    const BuildingType* type = FindBuildingType(code);
    if (!type) return;
    // typeIndex, side and the counters are outside this copy and survive a refresh.
    CopyTypeValues(*type, stats);
}
