/*
 * Converts a building's type record between its 1700 stored bytes and the struct, and clamps the
 * two counts that bound its production lists. Both converters walk the record at the same fixed
 * offsets and carry the reserved bytes along, so decoding and encoding again preserves them. The
 * counts are kept as stored even when out of range; loops over production entries or their options
 * should take their limits from the clamping methods.
 */
#include "rules/BuildingType.h"

#include "engine/core/LittleEndian.h"

#include <algorithm>
#include <cstring>

int ProductionEntry::ValidOptionCount() const {
    // A stored -1 becomes 0 and a stored 9 becomes 5, so the result is a valid bound for
    // optionCodes.
    return std::clamp<int>(optionCount, 0, kProductionOptionCount);
}

int BuildingType::ValidProductionCount() const {
    // With 25 stored, callers get 20, the number of entries production has.
    return std::clamp<int>(productionCount, 0, kProductionEntryCount);
}

BuildingType DecodeBuildingType(const uint8_t* bytes) {
    BuildingType t{};
    t.code = LoadU32(bytes + 0);
    t.stockFlag = bytes[4];
    // The name is copied as a fixed-width field; no terminator is added.
    std::memcpy(t.name, bytes + 5, sizeof t.name);
    t.reserved25 = bytes[25];
    t.buildTime = LoadI16(bytes + 26);
    for (int r = 0; r < 4; ++r) t.cost[r] = LoadI16(bytes + 28 + 2 * r);
    t.armor = LoadI16(bytes + 36);
    t.rateOfFire = LoadI16(bytes + 38);
    t.spareStatistic = LoadI16(bytes + 40);
    t.hitPoints = LoadI16(bytes + 42);
    t.animationClass = LoadI16(bytes + 44);
    t.defense = DecodeDefenseRows(bytes + 46);
    t.attack = DecodeAttackValues(bytes + 56);
    t.footprintWidth = bytes[62];
    t.footprintHeight = bytes[63];
    t.footprintRows = DecodeFootprintMask(bytes + 64);
    t.specialAttackStrength = bytes[96];
    t.specialAttackKind = bytes[97];
    t.specialAttackReserve = LoadI16(bytes + 98);
    std::memcpy(t.reserved100, bytes + 100, sizeof t.reserved100);
    t.productionCount = LoadI16(bytes + 1076);
    std::memcpy(t.reserved1078, bytes + 1078, sizeof t.reserved1078);
    // All 20 slots are read whatever productionCount says, so unused ones survive a round trip.
    // Slot 19 starts at 1080 + 28 * 19 = 1612 and ends at 1640, where the next field begins.
    for (int i = 0; i < kProductionEntryCount; ++i) {
        const uint8_t* entry = bytes + 1080 + 28 * i;
        ProductionEntry& out = t.production[i];
        out.unitCode = LoadU32(entry);
        out.optionCount = LoadI16(entry + 4);
        std::memcpy(out.reserved6, entry + 6, sizeof out.reserved6);
        for (int k = 0; k < kProductionOptionCount; ++k) out.optionCodes[k] = LoadU32(entry + 8 + 4 * k);
    }
    std::memcpy(t.reserved1640, bytes + 1640, sizeof t.reserved1640);
    t.ambientSound = bytes[1642];
    std::memcpy(t.reserved1643, bytes + 1643, sizeof t.reserved1643);
    // The three effect offsets take 12 bytes, 1652 to 1663, and the five facing points 20, up to
    // 1683.
    DecodeFacingPoints(bytes + 1652, t.effectOffsets, kBuildingEffectCount);
    DecodeFacingPoints(bytes + 1664, t.facingPoints, kBuildingFacingCount);
    std::memcpy(t.reserved1684, bytes + 1684, sizeof t.reserved1684);
    t.damageOverlay = LoadI16(bytes + 1696);
    t.attackTargets = LoadI16(bytes + 1698);
    return t;
}

// The attack range is written as held: once the loader has multiplied it by 4, a stored 2 goes out
// as 8.
void EncodeBuildingType(const BuildingType& t, uint8_t* bytes) {
    StoreU32(bytes + 0, t.code);
    bytes[4] = t.stockFlag;
    std::memcpy(bytes + 5, t.name, sizeof t.name);
    bytes[25] = t.reserved25;
    StoreI16(bytes + 26, t.buildTime);
    for (int r = 0; r < 4; ++r) StoreI16(bytes + 28 + 2 * r, t.cost[r]);
    StoreI16(bytes + 36, t.armor);
    StoreI16(bytes + 38, t.rateOfFire);
    StoreI16(bytes + 40, t.spareStatistic);
    StoreI16(bytes + 42, t.hitPoints);
    StoreI16(bytes + 44, t.animationClass);
    EncodeDefenseRows(t.defense, bytes + 46);
    EncodeAttackValues(t.attack, bytes + 56);
    bytes[62] = t.footprintWidth;
    bytes[63] = t.footprintHeight;
    EncodeFootprintMask(t.footprintRows, bytes + 64);
    bytes[96] = t.specialAttackStrength;
    bytes[97] = t.specialAttackKind;
    StoreI16(bytes + 98, t.specialAttackReserve);
    std::memcpy(bytes + 100, t.reserved100, sizeof t.reserved100);
    StoreI16(bytes + 1076, t.productionCount);
    std::memcpy(bytes + 1078, t.reserved1078, sizeof t.reserved1078);
    for (int i = 0; i < kProductionEntryCount; ++i) {
        uint8_t* entry = bytes + 1080 + 28 * i;
        const ProductionEntry& in = t.production[i];
        StoreU32(entry, in.unitCode);
        StoreI16(entry + 4, in.optionCount);
        std::memcpy(entry + 6, in.reserved6, sizeof in.reserved6);
        // The fifth option code ends at entry byte 27, which completes the 28-byte stride.
        for (int k = 0; k < kProductionOptionCount; ++k) StoreU32(entry + 8 + 4 * k, in.optionCodes[k]);
    }
    std::memcpy(bytes + 1640, t.reserved1640, sizeof t.reserved1640);
    bytes[1642] = t.ambientSound;
    std::memcpy(bytes + 1643, t.reserved1643, sizeof t.reserved1643);
    EncodeFacingPoints(t.effectOffsets, kBuildingEffectCount, bytes + 1652);
    EncodeFacingPoints(t.facingPoints, kBuildingFacingCount, bytes + 1664);
    std::memcpy(bytes + 1684, t.reserved1684, sizeof t.reserved1684);
    StoreI16(bytes + 1696, t.damageOverlay);
    StoreI16(bytes + 1698, t.attackTargets);
}
