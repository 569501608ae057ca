/*
 * Converts a unit type between its 332-byte stored record and the UnitType struct, and looks up an
 * ability in a decoded record. DecodeUnitType and EncodeUnitType go through the same offsets in
 * the same order, so a change to one must be made in the other and in the offset asserts of the
 * header. Reserved bytes are carried across too, so that they survive a decode followed by an
 * encode. Neither direction checks the pointer or the range of a value; the caller must supply
 * room for the whole record.
 */
#include "rules/UnitType.h"

#include "engine/core/LittleEndian.h"

#include <cstring>

// Does not stop at a match, so a later duplicate overwrites an earlier one: entries of kinds 50,
// 7, 50 with values 3, 1, 9 give 9 for kind 50. Without a match value keeps what the caller put
// there. An all-zero entry counts as a match for kind 0.
bool UnitType::FindAbility(int32_t kind, int16_t& value) const {
    bool found = false;
    for (const UnitAbilityEntry& entry : abilities) {
        if (entry.kind == kind) {
            value = entry.value;
            found = true;
        }
    }
    return found;
}

UnitType DecodeUnitType(const uint8_t* bytes) {
    UnitType t{};
    t.code = LoadU32(bytes + 0);
    t.stockFlag = bytes[4];
    t.movementClass = bytes[5];
    // Copies all 20 bytes, 6 to 25, and adds no terminator; a name that fills the field has no
    // closing zero.
    std::memcpy(t.name, bytes + 6, sizeof t.name);
    t.raceMask = LoadI16(bytes + 26);
    t.buildTime = LoadI16(bytes + 28);
    t.combat = LoadI16(bytes + 30);
    t.armor = LoadI16(bytes + 32);
    t.resistance = LoadI16(bytes + 34);
    t.hitPoints = LoadI16(bytes + 36);
    t.animationClass = LoadI16(bytes + 38);
    // The two nested blocks take bytes 40-49 and 50-55; their inner layout belongs to their own
    // decoders.
    t.defense = DecodeDefenseRows(bytes + 40);
    t.attack = DecodeAttackValues(bytes + 50);
    t.footprintWidth = bytes[56];
    t.footprintHeight = bytes[57];
    std::memcpy(t.reserved58, bytes + 58, sizeof t.reserved58);
    t.specialAttackStrength = bytes[90];
    t.specialAttackKind = bytes[91];
    t.specialAttackReserve = LoadI16(bytes + 92);
    // Four 16-bit values at 94, 96, 98 and 100, which end where reserved102 begins.
    for (int r = 0; r < 4; ++r) t.cost[r] = LoadI16(bytes + 94 + 2 * r);
    std::memcpy(t.reserved102, bytes + 102, sizeof t.reserved102);
    for (int i = 0; i < kUnitAbilityCount; ++i) {
        // Entries are 24 bytes apart: 104, 128, 152 and 176. The last ends at 200, where
        // populationCost starts.
        const uint8_t* entry = bytes + 104 + 24 * i;
        t.abilities[i].kind = LoadI32(entry);
        t.abilities[i].value = LoadI16(entry + 4);
        std::memcpy(t.abilities[i].reserved6, entry + 6, sizeof t.abilities[i].reserved6);
    }
    t.populationCost = LoadI16(bytes + 200);
    t.retinuePrice = LoadI16(bytes + 202);
    t.idleChance = LoadI16(bytes + 204);
    t.soundSet = LoadI16(bytes + 206);
    t.attackSoundClass = LoadI16(bytes + 208);
    t.idleVoiceFlag = bytes[210];
    // Starts at an odd offset and runs to byte 242; being single bytes, the steps need no byte
    // order conversion.
    std::memcpy(t.walkSteps, bytes + 211, sizeof t.walkSteps);
    t.targetCategory = bytes[243];
    t.deathEffectKind = LoadI16(bytes + 244);
    t.defaultStance = LoadI16(bytes + 246);
    t.walkFactor[0] = LoadI16(bytes + 248);
    t.walkFactor[1] = LoadI16(bytes + 250);
    t.otherWalkFactor[0] = LoadI16(bytes + 252);
    t.otherWalkFactor[1] = LoadI16(bytes + 254);
    t.attackTargets = LoadI16(bytes + 256);
    t.overlayEffect = LoadI16(bytes + 258);
    t.spriteFlags = LoadU16(bytes + 260);
    t.voiceVariantCount = LoadI16(bytes + 262);
    t.approachDistance = LoadI16(bytes + 264);
    t.deathSound = LoadI16(bytes + 266);
    // Eight points fill 32 bytes, 4 each, so the two arrays take 268-299 and 300-331 and close the
    // record.
    DecodeFacingPoints(bytes + 268, t.facingPoints, kUnitFacingCount);
    DecodeFacingPoints(bytes + 300, t.anchorPoints, kUnitFacingCount);
    return t;
}

// The fields adjoin without a gap from byte 0 to byte 331, so a field cannot grow without moving
// those after it.
void EncodeUnitType(const UnitType& t, uint8_t* bytes) {
    StoreU32(bytes + 0, t.code);
    bytes[4] = t.stockFlag;
    bytes[5] = t.movementClass;
    std::memcpy(bytes + 6, t.name, sizeof t.name);
    StoreI16(bytes + 26, t.raceMask);
    StoreI16(bytes + 28, t.buildTime);
    StoreI16(bytes + 30, t.combat);
    StoreI16(bytes + 32, t.armor);
    StoreI16(bytes + 34, t.resistance);
    StoreI16(bytes + 36, t.hitPoints);
    StoreI16(bytes + 38, t.animationClass);
    EncodeDefenseRows(t.defense, bytes + 40);
    EncodeAttackValues(t.attack, bytes + 50);
    bytes[56] = t.footprintWidth;
    bytes[57] = t.footprintHeight;
    std::memcpy(bytes + 58, t.reserved58, sizeof t.reserved58);
    bytes[90] = t.specialAttackStrength;
    bytes[91] = t.specialAttackKind;
    StoreI16(bytes + 92, t.specialAttackReserve);
    for (int r = 0; r < 4; ++r) StoreI16(bytes + 94 + 2 * r, t.cost[r]);
    std::memcpy(bytes + 102, t.reserved102, sizeof t.reserved102);
    for (int i = 0; i < kUnitAbilityCount; ++i) {
        // Must use the same 24-byte spacing as the decoder; entry 2, for instance, goes to byte
        // 152.
        uint8_t* entry = bytes + 104 + 24 * i;
        StoreI32(entry, t.abilities[i].kind);
        StoreI16(entry + 4, t.abilities[i].value);
        std::memcpy(entry + 6, t.abilities[i].reserved6, sizeof t.abilities[i].reserved6);
    }
    StoreI16(bytes + 200, t.populationCost);
    StoreI16(bytes + 202, t.retinuePrice);
    StoreI16(bytes + 204, t.idleChance);
    StoreI16(bytes + 206, t.soundSet);
    StoreI16(bytes + 208, t.attackSoundClass);
    bytes[210] = t.idleVoiceFlag;
    std::memcpy(bytes + 211, t.walkSteps, sizeof t.walkSteps);
    bytes[243] = t.targetCategory;
    StoreI16(bytes + 244, t.deathEffectKind);
    StoreI16(bytes + 246, t.defaultStance);
    StoreI16(bytes + 248, t.walkFactor[0]);
    StoreI16(bytes + 250, t.walkFactor[1]);
    StoreI16(bytes + 252, t.otherWalkFactor[0]);
    StoreI16(bytes + 254, t.otherWalkFactor[1]);
    StoreI16(bytes + 256, t.attackTargets);
    StoreI16(bytes + 258, t.overlayEffect);
    StoreU16(bytes + 260, t.spriteFlags);
    StoreI16(bytes + 262, t.voiceVariantCount);
    StoreI16(bytes + 264, t.approachDistance);
    StoreI16(bytes + 266, t.deathSound);
    EncodeFacingPoints(t.facingPoints, kUnitFacingCount, bytes + 268);
    EncodeFacingPoints(t.anchorPoints, kUnitFacingCount, bytes + 300);
}
