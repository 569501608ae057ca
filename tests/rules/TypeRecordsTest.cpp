// Stored layouts of the type records against hand-made bytes, the code helpers and the lookups.

#include "engine/core/FourCharCode.h"
#include "rules/BuildingType.h"
#include "rules/FeatureType.h"
#include "rules/GameDataTables.h"
#include "rules/TerrainMoveCost.h"
#include "rules/TypeCodeTables.h"
#include "rules/TypeLookup.h"
#include "rules/UnitType.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// One field of a record: where the bytes put it, the value written there and how the decoded
// record shows it.
template <typename Record>
struct FieldCase {
    std::string name;
    int offset;
    int width;   // 1, 2 or 4 bytes, little-endian
    // Signed and wide enough for both kinds of field: a test writes -3 and expects -3 back from a
    // signed field, or writes 0x8001 and expects 32769 from an unsigned row mask.
    int64_t value;
    // The readers widen with braces, int64_t{...}, which the compiler refuses for a narrowing
    // conversion. A field's own signedness therefore reaches the comparison intact.
    std::function<int64_t(const Record&)> read;
};

// Stores the low bytes of the value, least significant first, and leaves the rest of the buffer
// alone. There is no bounds check, so offset plus width must stay within the vector. Offset 92,
// width 2 and value -3 give byte 92 = 0xFD and byte 93 = 0xFF.
void Put(std::vector<uint8_t>& bytes, int offset, int width, int64_t value) {
    for (int i = 0; i < width; ++i) bytes[static_cast<size_t>(offset + i)] = static_cast<uint8_t>(value >> (8 * i));
}

// Fills a buffer from a linear congruential generator. Equal size and seed give equal bytes, so a
// failure can be repeated from the seed in its message. Seed 1 makes the first state 0x41C67EA6,
// and the first byte is 0xC6.
std::vector<uint8_t> Pattern(size_t size, uint32_t seed) {
    std::vector<uint8_t> bytes(size);
    uint32_t state = seed;
    for (uint8_t& byte : bytes) {
        // Unsigned arithmetic wraps modulo 2 to the 32nd, which the sequence relies on; a signed
        // state would overflow with undefined behaviour.
        state = state * 1103515245u + 12345u;
        // Bits 16 to 23 are taken because the low bits of such a generator repeat after very few
        // steps; the lowest one merely alternates.
        byte = static_cast<uint8_t>(state >> 16);
    }
    return bytes;
}

// Writes every case into one zeroed record, decodes that record once and compares each field. With
// all values present together, a field decoded from a wrong offset tends to show a neighbour's
// value or a zero. The cases must not overlap, since a later one would overwrite the bytes of an
// earlier one.
template <typename Record>
void ExpectFields(const std::vector<FieldCase<Record>>& cases, size_t size, Record (*decode)(const uint8_t*)) {
    std::vector<uint8_t> bytes(size, 0);
    for (const auto& c : cases) Put(bytes, c.offset, c.width, c.value);
    const Record record = decode(bytes.data());
    for (const auto& c : cases) EXPECT_EQ(c.read(record), c.value) << c.name << " at " << c.offset;
}

// Decodes patterned bytes and encodes the result into a second buffer, which must equal the first.
// Unlike the field cases this names no field; it catches bytes that either direction drops or
// changes, but not two fields swapped the same way in both directions.
template <typename Record>
void ExpectRoundTrip(size_t size, Record (*decode)(const uint8_t*), void (*encode)(const Record&, uint8_t*)) {
    // Several seeds make it unlikely that a lost byte goes unnoticed because the pattern happened
    // to match it.
    for (uint32_t seed : {1u, 77u, 4242u}) {
        const std::vector<uint8_t> bytes = Pattern(size, seed);
        // The 0xEE fill exposes bytes that encode does not write: they stay 0xEE and differ from
        // the pattern, save where the pattern holds 0xEE itself.
        std::vector<uint8_t> again(size, 0xEE);
        encode(decode(bytes.data()), again.data());
        EXPECT_EQ(again, bytes) << "seed " << seed;
    }
}

// The tables and counts are globals shared by the tests of this program, so rows and counts are
// wiped together. Clearing just one of them would leave a count that speaks for rows no longer
// there, or the reverse.
void ClearTables() {
    std::memset(gUnitTypes, 0, sizeof gUnitTypes);
    std::memset(gBuildingTypes, 0, sizeof gBuildingTypes);
    std::memset(gFeatureTypes, 0, sizeof gFeatureTypes);
    gUnitTypeCount = 0;
    gBuildingTypeCount = 0;
    gFeatureTypeCount = 0;
}

}  // namespace

// Arrays are pinned by their first and last elements, which also fixes the stride. Ability kinds
// at 104 and 176 are three entries apart, so an entry takes 24 bytes and the fourth ends at 200,
// where the population cost begins. The eight facing points fill 268 to 299 at four bytes each,
// and the anchors follow directly at 300.
TEST(TypeRecordsTest, UnitTypeFieldsSitAtTheirOffsets) {
    using U = UnitType;
    // The values are picked to show width and sign. Sprite flags of 0x013C would read as 0x3C if
    // just one byte were decoded, and the negative entries, such as -7 for point 0 x, fail if the
    // field is read as unsigned.
    const std::vector<FieldCase<U>> cases = {
        {"code", 0, 4, MakeFourCharCode("AHIX"), [](const U& t) { return int64_t{t.code}; }},
        {"stock flag", 4, 1, 1, [](const U& t) { return int64_t{t.stockFlag}; }},
        {"movement class", 5, 1, 3, [](const U& t) { return int64_t{t.movementClass}; }},
        {"name", 6, 1, 'K', [](const U& t) { return int64_t{t.name[0]}; }},
        {"name end", 25, 1, 'z', [](const U& t) { return int64_t{t.name[19]}; }},
        {"race mask", 26, 2, 0x52, [](const U& t) { return int64_t{t.raceMask}; }},
        {"build time", 28, 2, 45, [](const U& t) { return int64_t{t.buildTime}; }},
        {"combat", 30, 2, 12, [](const U& t) { return int64_t{t.combat}; }},
        {"armour", 32, 2, 9, [](const U& t) { return int64_t{t.armor}; }},
        {"resistance", 34, 2, 4, [](const U& t) { return int64_t{t.resistance}; }},
        {"hit points", 36, 2, 310, [](const U& t) { return int64_t{t.hitPoints}; }},
        {"animation class", 38, 2, 27, [](const U& t) { return int64_t{t.animationClass}; }},
        {"defence row 0", 40, 2, 1, [](const U& t) { return int64_t{t.defense.rows[0]}; }},
        {"defence row 4", 48, 2, 9, [](const U& t) { return int64_t{t.defense.rows[4]}; }},
        {"damage", 50, 2, 17, [](const U& t) { return int64_t{t.attack.damage}; }},
        {"damage kind", 52, 2, 4, [](const U& t) { return int64_t{t.attack.damageKind}; }},
        {"range", 54, 2, 6, [](const U& t) { return int64_t{t.attack.range}; }},
        {"footprint width", 56, 1, 2, [](const U& t) { return int64_t{t.footprintWidth}; }},
        {"footprint height", 57, 1, 3, [](const U& t) { return int64_t{t.footprintHeight}; }},
        {"reserved 58", 58, 1, 0xA5, [](const U& t) { return int64_t{t.reserved58[0]}; }},
        {"special strength", 90, 1, 7, [](const U& t) { return int64_t{t.specialAttackStrength}; }},
        {"special kind", 91, 1, 5, [](const U& t) { return int64_t{t.specialAttackKind}; }},
        {"special reserve", 92, 2, -3, [](const U& t) { return int64_t{t.specialAttackReserve}; }},
        {"cost 0", 94, 2, 150, [](const U& t) { return int64_t{t.cost[0]}; }},
        {"cost 3", 100, 2, 20, [](const U& t) { return int64_t{t.cost[3]}; }},
        {"ability 0 kind", 104, 4, 50, [](const U& t) { return int64_t{t.abilities[0].kind}; }},
        {"ability 0 value", 108, 2, 10, [](const U& t) { return int64_t{t.abilities[0].value}; }},
        {"ability 3 kind", 176, 4, 60, [](const U& t) { return int64_t{t.abilities[3].kind}; }},
        {"ability 3 value", 180, 2, -2, [](const U& t) { return int64_t{t.abilities[3].value}; }},
        {"population cost", 200, 2, 2, [](const U& t) { return int64_t{t.populationCost}; }},
        {"retinue price", 202, 2, 35, [](const U& t) { return int64_t{t.retinuePrice}; }},
        {"idle chance", 204, 2, 15, [](const U& t) { return int64_t{t.idleChance}; }},
        {"sound set", 206, 2, 11, [](const U& t) { return int64_t{t.soundSet}; }},
        {"attack sound class", 208, 2, 3, [](const U& t) { return int64_t{t.attackSoundClass}; }},
        {"idle voice", 210, 1, 1, [](const U& t) { return int64_t{t.idleVoiceFlag}; }},
        {"walk step 0", 211, 1, 4, [](const U& t) { return int64_t{t.walkSteps[0]}; }},
        {"walk step 31", 242, 1, 6, [](const U& t) { return int64_t{t.walkSteps[31]}; }},
        {"target category", 243, 1, 0x5A, [](const U& t) { return int64_t{t.targetCategory}; }},
        {"death effect", 244, 2, 1, [](const U& t) { return int64_t{t.deathEffectKind}; }},
        {"default stance", 246, 2, 2, [](const U& t) { return int64_t{t.defaultStance}; }},
        {"walk multiplier", 248, 2, 3, [](const U& t) { return int64_t{t.walkFactor[0]}; }},
        {"walk divisor", 250, 2, 2, [](const U& t) { return int64_t{t.walkFactor[1]}; }},
        {"other multiplier", 252, 2, 5, [](const U& t) { return int64_t{t.otherWalkFactor[0]}; }},
        {"other divisor", 254, 2, 4, [](const U& t) { return int64_t{t.otherWalkFactor[1]}; }},
        {"attack targets", 256, 2, 3, [](const U& t) { return int64_t{t.attackTargets}; }},
        {"overlay effect", 258, 2, 6, [](const U& t) { return int64_t{t.overlayEffect}; }},
        {"sprite flags", 260, 2, 0x013C, [](const U& t) { return int64_t{t.spriteFlags}; }},
        {"voice variants", 262, 2, 4, [](const U& t) { return int64_t{t.voiceVariantCount}; }},
        {"approach", 264, 2, 2, [](const U& t) { return int64_t{t.approachDistance}; }},
        {"death sound", 266, 2, 14, [](const U& t) { return int64_t{t.deathSound}; }},
        {"point 0 x", 268, 2, -7, [](const U& t) { return int64_t{t.facingPoints[0].x}; }},
        {"point 7 y", 298, 2, 21, [](const U& t) { return int64_t{t.facingPoints[7].y}; }},
        {"anchor 0 x", 300, 2, 16, [](const U& t) { return int64_t{t.anchorPoints[0].x}; }},
        {"anchor 7 y", 330, 2, -12, [](const U& t) { return int64_t{t.anchorPoints[7].y}; }},
    };
    // The size is also the length of the buffer that the cases write into, so it must reach past
    // the last one, anchor 7 y, which ends at byte 332.
    ExpectFields<U>(cases, kUnitTypeRecordSize, DecodeUnitType);
}

// The production list carries most of the layout. Entry 0 starts at 1080 and entry 19 at 1612, so
// an entry takes 532 / 19 = 28 bytes: the unit code, the option count at +4 and five option codes
// from +8. Entry 19, option 4 therefore sits at 1612 + 8 + 16 = 1636.
TEST(TypeRecordsTest, BuildingTypeFieldsSitAtTheirOffsets) {
    using B = BuildingType;
    // The name starts at 5 here and at 6 in a unit record, which has its movement class at byte 5.
    // Row mask 0 is 0x8001, with the top bit set, so it compares equal only when the rows decode
    // as unsigned.
    const std::vector<FieldCase<B>> cases = {
        {"code", 0, 4, MakeFourCharCode("BKP2"), [](const B& t) { return int64_t{t.code}; }},
        {"stock flag", 4, 1, 1, [](const B& t) { return int64_t{t.stockFlag}; }},
        {"name", 5, 1, 'K', [](const B& t) { return int64_t{t.name[0]}; }},
        {"reserved 25", 25, 1, 0x77, [](const B& t) { return int64_t{t.reserved25}; }},
        {"build time", 26, 2, 90, [](const B& t) { return int64_t{t.buildTime}; }},
        {"cost 0", 28, 2, 400, [](const B& t) { return int64_t{t.cost[0]}; }},
        {"cost 3", 34, 2, 25, [](const B& t) { return int64_t{t.cost[3]}; }},
        {"armour", 36, 2, 14, [](const B& t) { return int64_t{t.armor}; }},
        {"rate of fire", 38, 2, 16, [](const B& t) { return int64_t{t.rateOfFire}; }},
        {"spare statistic", 40, 2, 8, [](const B& t) { return int64_t{t.spareStatistic}; }},
        {"hit points", 42, 2, 1500, [](const B& t) { return int64_t{t.hitPoints}; }},
        {"animation class", 44, 2, 20, [](const B& t) { return int64_t{t.animationClass}; }},
        {"defence row 0", 46, 2, 5, [](const B& t) { return int64_t{t.defense.rows[0]}; }},
        {"defence row 4", 54, 2, 3, [](const B& t) { return int64_t{t.defense.rows[4]}; }},
        {"damage", 56, 2, 22, [](const B& t) { return int64_t{t.attack.damage}; }},
        {"damage kind", 58, 2, 0, [](const B& t) { return int64_t{t.attack.damageKind}; }},
        {"range", 60, 2, 3, [](const B& t) { return int64_t{t.attack.range}; }},
        {"footprint width", 62, 1, 4, [](const B& t) { return int64_t{t.footprintWidth}; }},
        {"footprint height", 63, 1, 3, [](const B& t) { return int64_t{t.footprintHeight}; }},
        {"row mask 0", 64, 2, 0x8001, [](const B& t) { return int64_t{t.footprintRows.rows[0]}; }},
        {"row mask 15", 94, 2, 0x00F0, [](const B& t) { return int64_t{t.footprintRows.rows[15]}; }},
        {"special strength", 96, 1, 3, [](const B& t) { return int64_t{t.specialAttackStrength}; }},
        {"special kind", 97, 1, 6, [](const B& t) { return int64_t{t.specialAttackKind}; }},
        {"special reserve", 98, 2, 4, [](const B& t) { return int64_t{t.specialAttackReserve}; }},
        {"reserved 100", 100, 1, 0x33, [](const B& t) { return int64_t{t.reserved100[0]}; }},
        {"reserved 1075", 1075, 1, 0x44, [](const B& t) { return int64_t{t.reserved100[975]}; }},
        {"production count", 1076, 2, 3, [](const B& t) { return int64_t{t.productionCount}; }},
        {"entry 0 unit", 1080, 4, MakeFourCharCode("AHIX"), [](const B& t) { return int64_t{t.production[0].unitCode}; }},
        {"entry 0 options", 1084, 2, 2, [](const B& t) { return int64_t{t.production[0].optionCount}; }},
        {"entry 0 option 0", 1088, 4, MakeFourCharCode("PWE0"), [](const B& t) { return int64_t{t.production[0].optionCodes[0]}; }},
        {"entry 0 option 4", 1104, 4, MakeFourCharCode("PAR1"), [](const B& t) { return int64_t{t.production[0].optionCodes[4]}; }},
        {"entry 19 unit", 1612, 4, MakeFourCharCode("ASCA"), [](const B& t) { return int64_t{t.production[19].unitCode}; }},
        {"entry 19 option 4", 1636, 4, MakeFourCharCode("PLI1"), [](const B& t) { return int64_t{t.production[19].optionCodes[4]}; }},
        {"ambient sound", 1642, 1, 1, [](const B& t) { return int64_t{t.ambientSound}; }},
        {"effect 0 x", 1652, 2, -20, [](const B& t) { return int64_t{t.effectOffsets[0].x}; }},
        {"effect 2 y", 1662, 2, 30, [](const B& t) { return int64_t{t.effectOffsets[2].y}; }},
        {"facing 0 x", 1664, 2, 11, [](const B& t) { return int64_t{t.facingPoints[0].x}; }},
        {"facing 4 y", 1682, 2, -9, [](const B& t) { return int64_t{t.facingPoints[4].y}; }},
        {"reserved 1684", 1684, 1, 0x66, [](const B& t) { return int64_t{t.reserved1684[0]}; }},
        {"damage overlay", 1696, 2, 2, [](const B& t) { return int64_t{t.damageOverlay}; }},
        {"attack targets", 1698, 2, 3, [](const B& t) { return int64_t{t.attackTargets}; }},
    };
    ExpectFields<B>(cases, kBuildingTypeRecordSize, DecodeBuildingType);
}

// This record has no stock flag, so the name follows the code at byte 4 and runs to 23. The
// sixteen row masks take 26 to 57, two bytes each, and push the passable flag to 58.
TEST(TypeRecordsTest, FeatureTypeFieldsSitAtTheirOffsets) {
    using F = FeatureType;
    const std::vector<FieldCase<F>> cases = {
        {"code", 0, 4, MakeFourCharCode("FPB0"), [](const F& t) { return int64_t{t.code}; }},
        {"name", 4, 1, 'O', [](const F& t) { return int64_t{t.name[0]}; }},
        {"name end", 23, 1, 'k', [](const F& t) { return int64_t{t.name[19]}; }},
        {"footprint width", 24, 1, 16, [](const F& t) { return int64_t{t.footprintWidth}; }},
        {"footprint height", 25, 1, 2, [](const F& t) { return int64_t{t.footprintHeight}; }},
        {"row mask 0", 26, 2, 0x0003, [](const F& t) { return int64_t{t.footprintRows.rows[0]}; }},
        {"row mask 15", 56, 2, 0xC000, [](const F& t) { return int64_t{t.footprintRows.rows[15]}; }},
        {"passable", 58, 1, 1, [](const F& t) { return int64_t{t.passable}; }},
        {"reserved 59", 59, 1, 0x12, [](const F& t) { return int64_t{t.reserved59}; }},
        {"ambient sound", 60, 1, 1, [](const F& t) { return int64_t{t.ambientSound}; }},
        {"reserved 67", 67, 1, 0x9C, [](const F& t) { return int64_t{t.reserved61[6]}; }},
    };
    ExpectFields<F>(cases, kFeatureTypeRecordSize, DecodeFeatureType);
}

// Every byte, reserved ones included, survives a decode and encode, so records copied through
// the tables stay byte for byte what the archive or a saved game held.
TEST(TypeRecordsTest, RecordsEncodeBackToTheirBytes) {
    // The patterns put arbitrary values into counts, flags and reserved bytes too, so decoding
    // must keep them as stored. A decoder that clamped the production count, for example, would
    // fail here; limiting it belongs to the Valid... methods.
    ExpectRoundTrip<UnitType>(kUnitTypeRecordSize, DecodeUnitType, EncodeUnitType);
    ExpectRoundTrip<BuildingType>(kBuildingTypeRecordSize, DecodeBuildingType, EncodeBuildingType);
    ExpectRoundTrip<FeatureType>(kFeatureTypeRecordSize, DecodeFeatureType, EncodeFeatureType);
}

// The stored counts are raw 16-bit numbers, while loops over the arrays need 0 to 20 entries and 0
// to 5 options. The accessors clamp when asked and leave the field itself unchanged.
TEST(TypeRecordsTest, CountsFromTheRecordAreKeptInsideIt) {
    BuildingType building{};
    // Each pair is the stored count and the production count it should yield: negatives become 0,
    // and 21 and 32767 become 20, the length of the production array.
    for (const auto& [stored, valid] : std::vector<std::pair<int16_t, int>>{{-1, 0}, {0, 0}, {7, 7}, {20, 20}, {21, 20}, {32767, 20}}) {
        building.productionCount = stored;
        EXPECT_EQ(building.ValidProductionCount(), valid) << stored;
        building.production[0].optionCount = stored;
        // Limiting to 20 first and then to 5 gives the same result as limiting to 5 directly, so
        // one table serves both counts: 7 gives 7 entries but 5 options, and -1 gives 0 for both.
        EXPECT_EQ(building.production[0].ValidOptionCount(), std::min(valid, 5)) << stored;
    }
}

// Kind 50 appears twice, with values 10 and 14, and the later slot decides. A search that stopped
// at the first match would return 10.
TEST(TypeRecordsTest, FindAbilityTakesTheLastEntryOfAKind) {
    UnitType type{};
    type.abilities[0] = {50, 10, {}};
    type.abilities[1] = {25, 3, {}};
    type.abilities[2] = {50, 14, {}};
    int16_t value = -1;
    EXPECT_TRUE(type.FindAbility(50, value));
    EXPECT_EQ(value, 14);
    EXPECT_TRUE(type.FindAbility(25, value));
    EXPECT_EQ(value, 3);
    // Resetting the output before the miss shows that a failed search leaves the caller's variable
    // untouched; without it the old 3 would still be there.
    value = -1;
    EXPECT_FALSE(type.FindAbility(60, value));
    EXPECT_EQ(value, -1);
}

TEST(TypeRecordsTest, FourCharacterCodesReadAsTheirText) {
    // The constexpr forces evaluation during compilation, as the code tables and the
    // static_asserts below need.
    constexpr uint32_t code = MakeFourCharCode("AHHX");
    // The first letter goes into the lowest byte, so a code stored little-endian spells its text
    // in reading order. AHHX is 0x58484841.
    static_assert(code == (uint32_t{'A'} | uint32_t{'H'} << 8 | uint32_t{'H'} << 16 | uint32_t{'X'} << 24));
    static_assert(FourCharCodeChar(code, 0) == 'A' && FourCharCodeChar(code, 3) == 'X');
    EXPECT_STREQ(FourCharCodeText(code).c_str(), "AHHX");
    // A text shorter than four characters leaves the upper bytes zero: AB becomes 0x4241.
    EXPECT_EQ(MakeFourCharCode("AB"), uint32_t{'A'} | uint32_t{'B'} << 8);

    // The level is the last character when that is a digit from 0 to 4. A 5, or a letter as in
    // PIBX, gives -1, so callers must be ready for a code without a level.
    const std::vector<std::pair<const char*, int>> levels = {{"BKP0", 0}, {"BKP4", 4}, {"BWG2", 2}, {"BRS0", 0},
                                                             {"BKP5", -1}, {"PIBX", -1}, {"BASH", -1}};
    for (const auto& [text, level] : levels) EXPECT_EQ(FourCharCodeLevel(MakeFourCharCode(text)), level) << text;

    // A well-formed list is four-character codes separated by single spaces. The short second code
    // in the next assertion yields -1 rather than a count of 1, so a mistyped list can be told
    // from a shorter one.
    static_assert(CountCodeList("AAAA BBBB") == 2);
    static_assert(CountCodeList("AAAA BBB") == -1);
    static_assert(CountCodeList("") == 0);
}

// A code's position in its list is the table row the lookup tests expect it in. Checking slots at
// both ends of the longer lists catches a code inserted or removed in between, because everything
// after it shifts.
TEST(TypeRecordsTest, CodeListsKeepTheirSlotOrder) {
    const std::vector<std::pair<uint32_t, const char*>> cases = {
        {kStandardUnitCodes[0], "AEIX"},  {kStandardUnitCodes[85], "AAEW"}, {kHeroUnitCodes[0], "AHHX"},
        {kHeroUnitCodes[7], "AOHX"},      {kHeroSpriteCodes[0], "AEHX"},    {kHeroSpriteCodes[7], "AKHX"},
        {kBuildingCodes[0], "BKT0"},      {kBuildingCodes[7], "BKP2"},      {kBuildingCodes[79], "BMFL"},
        {kFeatureCodes[0], "FPB0"},       {kFeatureCodes[118], "FSH5"},     {kMissileSpriteCodes[15], "EMM5"},
        {kEffectSpriteCodes[0], "EPGR"},  {kEffectSpriteCodes[104], "EMDV"}, {kItemSpriteCodes[1], "IMAP"},
    };
    for (const auto& [code, text] : cases) EXPECT_STREQ(FourCharCodeText(code).c_str(), text);
    // AUHX and AUIX differ in the third letter alone, and just the first is a hero.
    EXPECT_TRUE(IsHeroUnitCode(MakeFourCharCode("AUHX")));
    EXPECT_FALSE(IsHeroUnitCode(MakeFourCharCode("AUIX")));
}

// Livestock and ships are named by code wherever the world asks, so a code the unit list does not
// hold, or a unit wrongly counted in, would silently change herding, counts and broadsides.
TEST(TypeRecordsTest, LivestockAndShipsAreExactlyTheirUnitCodes) {
    // Collecting the matches from the whole unit list, instead of asking about known codes,
    // exposes a missing code as well as one that should not be there. The names arrive in list
    // order, so reordering kStandardUnitCodes also changes the expected vectors.
    std::vector<std::string> livestock;
    std::vector<std::string> ships;
    for (uint32_t code : kStandardUnitCodes) {
        if (IsLivestockCode(code)) livestock.push_back(FourCharCodeText(code).c_str());
        if (IsShipCode(code)) ships.push_back(FourCharCodeText(code).c_str());
    }
    // Heroes are kept in a list of their own, so they need a separate pass.
    for (uint32_t code : kHeroUnitCodes) EXPECT_FALSE(IsLivestockCode(code) || IsShipCode(code));
    EXPECT_EQ(livestock, (std::vector<std::string>{"ACSH", "ACCO", "ACGO"}));
    EXPECT_EQ(ships, (std::vector<std::string>{"ASWM", "ASFC", "ASFM", "ASFP", "ASWC", "ASWP"}));
}

TEST(TypeRecordsTest, EachHunterTakesItsOwnLivestock) {
    struct Case {
        const char* hunter;
        const char* prey;
        bool hunts;
    };
    // AOMX takes ACSH, ASCA takes ACCO, and AMIX takes both. ACGO counts as livestock, yet neither
    // AMIX nor AOMX hunts it, so being livestock is not enough. The last two rows cover a unit
    // that hunts nothing here and a prey that is not livestock.
    const Case cases[] = {
        {"AOMX", "ACSH", true},  {"AOMX", "ACCO", false}, {"ASCA", "ACCO", true},  {"ASCA", "ACSH", false},
        {"AMIX", "ACSH", true},  {"AMIX", "ACCO", true},  {"AMIX", "ACGO", false}, {"AOMX", "ACGO", false},
        {"AHIX", "ACSH", false}, {"AMIX", "AHIX", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HuntsLivestock(MakeFourCharCode(c.hunter), MakeFourCharCode(c.prey)), c.hunts)
            << c.hunter << " on " << c.prey;
    }
}

// Gives the lookups tables in which row i holds code i of its list and every other field is zero,
// so an expected row can be read straight from the code lists.
class TypeLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearTables();
        for (int i = 0; i < kStandardUnitTypeCount; ++i) gUnitTypes[i].code = kStandardUnitCodes[static_cast<size_t>(i)];
        // Heroes go directly behind the standard units: with 86 of those, hero 0 lands in row 86
        // and hero 7 in row 93.
        for (int i = 0; i < kHeroTypeCount; ++i) gUnitTypes[kStandardUnitTypeCount + i].code = kHeroUnitCodes[static_cast<size_t>(i)];
        for (int i = 0; i < kBuildingTypeCount; ++i) gBuildingTypes[i].code = kBuildingCodes[static_cast<size_t>(i)];
        for (int i = 0; i < kFeatureTypeCount; ++i) gFeatureTypes[i].code = kFeatureCodes[static_cast<size_t>(i)];
        // The count covers the standard units and leaves the hero rows beyond it. This split is
        // what separates the pointer lookup from the index lookup.
        gUnitTypeCount = kStandardUnitTypeCount;
        gBuildingTypeCount = kBuildingTypeCount;
        gFeatureTypeCount = kFeatureTypeCount;
    }
    // Empties the globals again, so tests that run afterwards do not find these rows.
    void TearDown() override { ClearTables(); }
};

// FindUnitType reaches past gUnitTypeCount to the hero rows, while FindUnitTypeIndex answers -1
// for a hero. Code that needs a row for any unit must go through the pointer, and code that uses
// the index must handle -1.
TEST_F(TypeLookupTest, HeroesAreFoundByPointerButHaveNoStandardIndex) {
    const uint32_t hero = MakeFourCharCode("AHHX");
    EXPECT_EQ(FindUnitType(hero), &gUnitTypes[86]);
    EXPECT_EQ(FindUnitTypeIndex(hero), -1);
    EXPECT_EQ(FindUnitType(MakeFourCharCode("AOHX")), &gUnitTypes[93]);
    EXPECT_EQ(FindUnitTypeIndex(MakeFourCharCode("AHIX")), 11);
    EXPECT_EQ(FindBuildingType(MakeFourCharCode("BKP2")), &gBuildingTypes[7]);
    EXPECT_EQ(FindBuildingTypeIndex(MakeFourCharCode("BMFL")), 79);
    EXPECT_EQ(FindFeatureType(MakeFourCharCode("FSH5")), &gFeatureTypes[118]);
}

TEST_F(TypeLookupTest, LookupsCompareTheWholeCodeAndTakeTheFirstMatch) {
    // Same first three letters, different fourth: no match.
    EXPECT_EQ(FindUnitType(MakeFourCharCode("AHIY")), nullptr);
    EXPECT_EQ(FindBuildingType(MakeFourCharCode("BKP5")), nullptr);
    EXPECT_EQ(FindFeatureType(MakeFourCharCode("FPB9")), nullptr);
    // Unused rows hold code 0, so a scan running beyond the count would find one of them here.
    EXPECT_EQ(FindUnitTypeIndex(0), -1);

    // BKP2 now stands in rows 7 and 40, and the lower row must win.
    gBuildingTypes[40].code = MakeFourCharCode("BKP2");
    EXPECT_EQ(FindBuildingTypeIndex(MakeFourCharCode("BKP2")), 7);
    // The same rule holds across the border between standard units and heroes: row 5 comes before
    // the hero's own row 86.
    gUnitTypes[5].code = MakeFourCharCode("AHHX");
    EXPECT_EQ(FindUnitType(MakeFourCharCode("AHHX")), &gUnitTypes[5]);
}

TEST_F(TypeLookupTest, LookupsStayInsideCountsAndTables) {
    // A count of 10 admits rows 0 to 9, so BKP0 in row 5 is found. The row behind the last
    // admitted one still holds its code, which shows that the count ends the scan and not an empty
    // row.
    gBuildingTypeCount = 10;
    EXPECT_EQ(FindBuildingType(MakeFourCharCode("BKP0")), &gBuildingTypes[5]);
    EXPECT_EQ(FindBuildingType(MakeFourCharCode("BKH0")), nullptr) << "slot 10 lies past the count";

    // Counts restored from saved games or scenarios may be anything; scans stop at the table.
    gBuildingTypeCount = 32000;
    gFeatureTypeCount = 32000;
    gUnitTypeCount = 32000;
    EXPECT_EQ(FindBuildingType(MakeFourCharCode("ZZZZ")), nullptr);
    EXPECT_EQ(FindFeatureType(MakeFourCharCode("ZZZZ")), nullptr);
    EXPECT_EQ(FindUnitTypeIndex(MakeFourCharCode("ZZZZ")), -1);
    // Putting the code in the very last slot shows that the limit on an oversized count still
    // includes that row, so the scan is not one short.
    gUnitTypes[kUnitTypeSlots - 1].code = MakeFourCharCode("ZZZZ");
    EXPECT_EQ(FindUnitType(MakeFourCharCode("ZZZZ")), &gUnitTypes[kUnitTypeSlots - 1]);

    // A negative count must mean no rows at all. Both codes asked for sit in row 0, the first a
    // scan would touch.
    gUnitTypeCount = -5;
    gBuildingTypeCount = -5;
    EXPECT_EQ(FindUnitTypeIndex(MakeFourCharCode("AEIX")), -1);
    EXPECT_EQ(FindBuildingType(MakeFourCharCode("BKT0")), nullptr);
}

// Movement runs from 0 to 3 and terrain from 0 to 12; anything outside gives 1000. Valid pairs
// such as 2,0 give 1000 as well, so a caller cannot use that cost to detect a bad index.
TEST(TerrainMoveCostTest, TableAndBounds) {
    // The last four rows step just past each edge: movement -1 and 4, terrain -1 and 13. The pair
    // 0,12 gives 2000, so terrain 12 is still read from the table and 13 is not.
    const std::vector<std::tuple<int, int, int16_t>> cases = {
        {0, 0, 2}, {0, 3, 1000}, {0, 12, 2000}, {1, 5, 2}, {1, 12, 2000}, {2, 3, 2}, {2, 0, 1000},
        {3, 3, 2}, {3, 5, 1000}, {3, 10, 1000}, {-1, 0, 1000}, {4, 0, 1000}, {0, -1, 1000}, {0, 13, 1000},
    };
    for (const auto& [movement, terrain, cost] : cases) {
        EXPECT_EQ(GetTerrainMoveCost(movement, terrain), cost) << movement << "," << terrain;
    }
}
