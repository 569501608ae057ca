// Unit and building statistics: their stored layouts and how they are filled from the types.

#include "tests/rules/LoadGameDataFixture.h"

#include "engine/core/GameText.h"
#include "engine/core/Options.h"
#include "engine/core/ShellState.h"
#include "rules/BuildingStats.h"
#include "rules/ResearchState.h"
#include "rules/SideRecord.h"
#include "rules/UnitStats.h"
#include "scenario/GameMode.h"
#include "scenario/GameWorldState.h"

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Checks the stored form of unit and building statistics byte by byte, then how new, illusion and
// refreshed statistics are filled from the type tables. The fixture installs a small set of types
// with known values and clears the global side, computer player and research state, which the fill
// functions read besides the type. Records are first filled with a marker byte, so a test can see
// which fields were written and which were left alone. Put writes values lowest byte first: 123456
// in four bytes becomes 40 E2 01 00.
void Put(std::vector<uint8_t>& bytes, int offset, int width, int64_t value) {
    for (int i = 0; i < width; ++i) bytes[static_cast<size_t>(offset + i)] = static_cast<uint8_t>(value >> (8 * i));
}

// One stored field: where it lies, how many bytes it takes, a sample value, and how to read it
// from the decoded record. Reading widens to 64 bits, so fields of different types compare in one
// way and negative values keep their sign.
template <typename Record>
struct FieldCase {
    const char* name;
    int offset;
    int width;
    int64_t value;
    std::function<int64_t(const Record&)> read;
};

// Tests a layout in two ways: each named field must decode from its own offset, and any bytes must
// survive decoding and encoding unchanged.
template <typename Record>
void ExpectLayout(const std::vector<FieldCase<Record>>& cases, size_t size, Record (*decode)(const uint8_t*),
                  void (*encode)(const Record&, uint8_t*)) {
    std::vector<uint8_t> bytes(size, 0);
    for (const auto& c : cases) Put(bytes, c.offset, c.width, c.value);
    const Record record = decode(bytes.data());
    for (const auto& c : cases) EXPECT_EQ(c.read(record), c.value) << c.name;
    // A pattern in which neighbouring bytes differ, so swapped or shifted bytes show up.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    std::vector<uint8_t> again(size, 0);
    encode(decode(bytes.data()), again.data());
    // This also covers bytes that no case names: a record must carry data it does not interpret
    // through to the encoded form.
    EXPECT_EQ(again, bytes);
}

constexpr uint32_t C(const char* text) { return MakeFourCharCode(text); }

// Types differ only in code and hit points, so the tests can expect the same fixed numbers for
// everything else. Fields not set here are zero.
UnitType MakeUnitType(uint32_t code, int16_t hitPoints) {
    UnitType t{};
    t.code = code;
    t.combat = 11;
    t.armor = 7;
    t.resistance = 3;
    t.hitPoints = hitPoints;
    t.animationClass = 20;
    t.attack = AttackValues{9, 2, 5};
    t.defense = DefenseRows{{1, 2, 3, 4, 5}};
    t.specialAttackStrength = 2;
    t.specialAttackKind = 5;
    t.specialAttackReserve = 4;
    t.populationCost = 3;
    return t;
}

// Statistics as the world code leaves them before creation: every byte set.
UnitStats FilledUnitStats() {
    UnitStats s;
    // A 16-bit field that nobody wrote reads 0xABAB afterwards, which is how the tests recognise
    // untouched fields.
    std::memset(&s, 0xAB, sizeof s);
    return s;
}

}  // namespace

class StatisticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTypeTables();
        // The hit points are chosen for the arithmetic: 10 shows rounding down, 1 and 3 show what
        // happens near zero, and 30000 overflows 16 bits when raised by a quarter.
        gUnitTypes[0] = MakeUnitType(C("AHIX"), 10);
        gUnitTypes[1] = MakeUnitType(C("AOCX"), 10);
        gUnitTypes[2] = MakeUnitType(C("AADR"), 200);
        gUnitTypes[3] = MakeUnitType(C("AUIX"), 3);
        gUnitTypes[4] = MakeUnitType(C("AEIX"), 1);
        gUnitTypes[5] = MakeUnitType(C("AKIX"), 30000);
        gUnitTypes[6] = MakeUnitType(C("AHHX"), 80);   // the first hero slot
        // The count covers the standard types only. The hero type in slot 6 lies beyond it, so
        // creation by code refuses it while a refresh still finds it.
        gUnitTypeCount = 6;

        BuildingType building{};
        building.code = C("BKP0");
        building.armor = 12;
        building.rateOfFire = 6;
        building.spareStatistic = 8;
        // 101 does not divide by 4, so the engineering bonus has to round.
        building.hitPoints = 101;
        building.animationClass = 30;
        building.defense = DefenseRows{{5, 4, 3, 2, 1}};
        building.attack = AttackValues{15, 0, 12};
        building.specialAttackStrength = 1;
        building.specialAttackKind = 6;
        building.specialAttackReserve = 2;
        gBuildingTypes[0] = building;
        // The second building is the first with another code and more hit points.
        building.code = C("BKP1");
        building.hitPoints = 30000;
        gBuildingTypes[1] = building;
        gBuildingTypeCount = 2;

        // Creation reads these globals, so leftovers from another test would change the results.
        std::memset(gSides, 0, sizeof gSides);
        std::memset(gComputerPlayer, 0, sizeof gComputerPlayer);
        std::memset(gResearchFlags, 0, sizeof gResearchFlags);
        std::memset(gResearchCounts, 0, sizeof gResearchCounts);
        // In game, mode 0 and difficulty 1: a state in which no difficulty rule applies, so tests
        // switch on just what they examine.
        gInGame = 1;
        gGameMode = 0;
        gOptions.difficulty = 1;
    }
    void TearDown() override {
        ResetTypeTables();
        gInGame = 0;
        gGameMode = -1;
    }
};

TEST_F(StatisticsTest, UnitStatsLayout) {
    using S = UnitStats;
    // Offsets and widths are those of the stored record. The samples at 42 and 57 are the two ends
    // of the 16-byte name, 0x0102 would expose swapped bytes, and -5 shows that the field at 108
    // is signed.
    const std::vector<FieldCase<S>> cases = {
        {"level", 0, 2, 3, [](const S& s) { return int64_t{s.level}; }},
        {"experience", 4, 4, 123456, [](const S& s) { return int64_t{s.experience}; }},
        {"type index", 40, 2, 85, [](const S& s) { return int64_t{s.typeIndex}; }},
        {"name", 42, 1, 'G', [](const S& s) { return int64_t{s.name[0]}; }},
        {"name end", 57, 1, 'x', [](const S& s) { return int64_t{s.name[15]}; }},
        {"flag 0", 62, 1, 1, [](const S& s) { return int64_t{s.flags[0]}; }},
        {"flag 2", 64, 1, 1, [](const S& s) { return int64_t{s.flags[2]}; }},
        {"named", 65, 1, 1, [](const S& s) { return int64_t{s.namedFlag}; }},
        {"combat", 66, 2, 14, [](const S& s) { return int64_t{s.combat}; }},
        {"armour", 68, 2, 9, [](const S& s) { return int64_t{s.armor}; }},
        {"resistance", 70, 2, 5, [](const S& s) { return int64_t{s.resistance}; }},
        {"maximum hit points", 72, 2, 250, [](const S& s) { return int64_t{s.maxHitPoints}; }},
        {"animation class", 74, 2, 33, [](const S& s) { return int64_t{s.animationClass}; }},
        {"hit points", 76, 2, 240, [](const S& s) { return int64_t{s.hitPoints}; }},
        {"damage", 78, 2, 18, [](const S& s) { return int64_t{s.attack.damage}; }},
        {"damage kind", 80, 2, 3, [](const S& s) { return int64_t{s.attack.damageKind}; }},
        {"range", 82, 2, 7, [](const S& s) { return int64_t{s.attack.range}; }},
        {"defence 0", 84, 2, 2, [](const S& s) { return int64_t{s.defense.rows[0]}; }},
        {"defence 4", 92, 2, 9, [](const S& s) { return int64_t{s.defense.rows[4]}; }},
        {"special strength", 94, 1, 4, [](const S& s) { return int64_t{s.specialAttackStrength}; }},
        {"special kind", 95, 1, 6, [](const S& s) { return int64_t{s.specialAttackKind}; }},
        {"special reserve", 96, 2, 20, [](const S& s) { return int64_t{s.specialAttackReserve}; }},
        {"population", 98, 2, 2, [](const S& s) { return int64_t{s.populationCost}; }},
        {"hero", 100, 1, 1, [](const S& s) { return int64_t{s.heroFlag}; }},
        {"condition flags", 106, 2, 0x0102, [](const S& s) { return int64_t{s.conditionFlags}; }},
        {"value 108", 108, 4, -5, [](const S& s) { return int64_t{s.value108}; }},
        {"side", 112, 2, 6, [](const S& s) { return int64_t{s.side}; }},
        {"active", 114, 1, 1, [](const S& s) { return int64_t{s.activeFlag}; }},
    };
    // The record type is named explicitly because the case list and the function pointers must
    // agree on it.
    ExpectLayout<S>(cases, kUnitStatsSize, DecodeUnitStats, EncodeUnitStats);
}

TEST_F(StatisticsTest, BuildingStatsLayout) {
    using S = BuildingStats;
    // Buildings keep the same kinds of values in an order of their own: the type index comes
    // first, and the current hit points lie after the attack instead of before it. The eight
    // counters take two bytes each, from 60 to 75.
    const std::vector<FieldCase<S>> cases = {
        {"type index", 0, 2, 79, [](const S& s) { return int64_t{s.typeIndex}; }},
        {"flag 0", 2, 1, 1, [](const S& s) { return int64_t{s.flags[0]}; }},
        {"own values", 23, 1, 1, [](const S& s) { return int64_t{s.ownValuesFlag}; }},
        {"armour", 24, 2, 12, [](const S& s) { return int64_t{s.armor}; }},
        {"rate of fire", 26, 2, 16, [](const S& s) { return int64_t{s.rateOfFire}; }},
        {"spare", 28, 2, 4, [](const S& s) { return int64_t{s.spareStatistic}; }},
        {"maximum hit points", 30, 2, 1500, [](const S& s) { return int64_t{s.maxHitPoints}; }},
        {"animation class", 32, 2, 40, [](const S& s) { return int64_t{s.animationClass}; }},
        {"defence 0", 34, 2, 6, [](const S& s) { return int64_t{s.defense.rows[0]}; }},
        {"defence 4", 42, 2, 9, [](const S& s) { return int64_t{s.defense.rows[4]}; }},
        {"damage", 44, 2, 30, [](const S& s) { return int64_t{s.attack.damage}; }},
        {"damage kind", 46, 2, 1, [](const S& s) { return int64_t{s.attack.damageKind}; }},
        {"range", 48, 2, 24, [](const S& s) { return int64_t{s.attack.range}; }},
        {"hit points", 50, 2, 1400, [](const S& s) { return int64_t{s.hitPoints}; }},
        {"special strength", 52, 1, 2, [](const S& s) { return int64_t{s.specialAttackStrength}; }},
        {"special kind", 53, 1, 5, [](const S& s) { return int64_t{s.specialAttackKind}; }},
        {"special reserve", 54, 2, 3, [](const S& s) { return int64_t{s.specialAttackReserve}; }},
        {"side", 56, 2, 4, [](const S& s) { return int64_t{s.side}; }},
        {"flag 58", 58, 1, 1, [](const S& s) { return int64_t{s.flag58}; }},
        {"counter 0", 60, 2, 7, [](const S& s) { return int64_t{s.counters[0]}; }},
        {"counter 7", 74, 2, 2, [](const S& s) { return int64_t{s.counters[7]}; }},
        {"value 76", 76, 4, 99999, [](const S& s) { return int64_t{s.value76}; }},
        {"world data 80", 80, 1, 0x5C, [](const S& s) { return int64_t{s.worldData80[0]}; }},
    };
    ExpectLayout<S>(cases, kBuildingStatsSize, DecodeBuildingStats, EncodeBuildingStats);
}

TEST_F(StatisticsTest, NewUnitTakesItsTypeValuesAndCreationFields) {
    // Starting from marker bytes means that every zero expected below was really written.
    UnitStats s = FilledUnitStats();
    ASSERT_TRUE(InitUnitStats(3, C("AHIX"), s));
    EXPECT_EQ(s.typeIndex, 0);
    EXPECT_EQ(s.level, 0);
    EXPECT_EQ(s.experience, 0);
    EXPECT_EQ(s.name[0], '\0');
    EXPECT_EQ(s.flags[0], 1);
    EXPECT_EQ(s.flags[1], 0);
    EXPECT_EQ(s.flags[2], 1);
    EXPECT_EQ(s.namedFlag, 0);
    EXPECT_EQ(s.heroFlag, 0);
    EXPECT_EQ(s.side, 3);
    EXPECT_EQ(s.conditionFlags, 0);
    EXPECT_EQ(s.value108, 0);
    EXPECT_EQ(s.activeFlag, 1);
    EXPECT_EQ(s.combat, 11);
    EXPECT_EQ(s.armor, 7);
    EXPECT_EQ(s.resistance, 3);
    EXPECT_EQ(s.maxHitPoints, 10);
    EXPECT_EQ(s.hitPoints, 10);
    EXPECT_EQ(s.animationClass, 20);
    EXPECT_EQ(s.attack.damage, 9);
    EXPECT_EQ(s.attack.damageKind, 2);
    EXPECT_EQ(s.attack.range, 5);
    // The type's rows are 1 to 5 in order, so row i holds i + 1.
    for (int i = 0; i < kDefenseRowCount; ++i) EXPECT_EQ(s.defense.rows[i], i + 1);
    EXPECT_EQ(s.specialAttackStrength, 2);
    EXPECT_EQ(s.specialAttackKind, 5);
    EXPECT_EQ(s.specialAttackReserve, 4);
    EXPECT_EQ(s.populationCost, 3);
    // What the unit and hero code keep is not touched.
    EXPECT_EQ(s.worldData8[0], 0xAB);
    EXPECT_EQ(s.worldData58[3], 0xAB);
    EXPECT_EQ(s.worldData101[4], 0xAB);
    // Only the first character of the name is cleared, which is enough to make it empty.
    EXPECT_EQ(s.name[1], static_cast<char>(0xAB));
}

// Codes arrive from scenarios and peers; one that is no standard type copies nothing.
TEST_F(StatisticsTest, UnknownCodesAreRefused) {
    // An unknown code, a hero code that lies beyond the standard count, and zero.
    for (uint32_t code : {C("ZZZZ"), C("AHHX"), uint32_t{0}}) {
        UnitStats s = FilledUnitStats();
        EXPECT_FALSE(InitUnitStats(1, code, s)) << FourCharCodeText(code).c_str();
        // The index is set to -1 even on refusal, so a record left by a failed call does not point
        // at a real type.
        EXPECT_EQ(s.typeIndex, -1);
        // Still the marker value: no statistics were copied.
        EXPECT_EQ(s.combat, static_cast<int16_t>(0xABAB));
        UnitStats illusion = FilledUnitStats();
        EXPECT_FALSE(InitIllusionStats(1, code, illusion));
        EXPECT_EQ(illusion.typeIndex, -1);
        EXPECT_EQ(illusion.combat, static_cast<int16_t>(0xABAB));
    }
}

TEST_F(StatisticsTest, CampaignDifficultyScalesComputerSides) {
    // One combination of game state, side and type, with the hit points expected from it.
    struct Case {
        const char* name;
        uint8_t inGame;
        int16_t mode;
        int16_t side;
        uint8_t computer;
        int16_t setting;
        int16_t difficulty;
        uint32_t code;
        int16_t expected;
    };
    // Scaling needs all of these: a running game, mode 2, a computer side other than 6, and
    // setting 0 or 4. Easy takes three quarters rounded down, so 10 becomes 7, but never below 1.
    // Hard adds a quarter, so 10 becomes 12 and 30000 would be 37500, which is held at SHRT_MAX.
    // Each remaining row breaks one condition and expects the plain type value.
    const std::vector<Case> cases = {
        {"easy", 1, 2, 1, 1, 0, 0, C("AHIX"), 7},
        {"hard", 1, 2, 1, 1, 0, 2, C("AHIX"), 12},
        {"normal", 1, 2, 1, 1, 0, 1, C("AHIX"), 10},
        {"easy keeps at least 1", 1, 2, 1, 1, 0, 0, C("AEIX"), 1},
        {"setting 4", 1, 2, 5, 1, 4, 0, C("AHIX"), 7},
        {"setting 1", 1, 2, 1, 1, 1, 0, C("AHIX"), 10},
        {"human side", 1, 2, 1, 0, 0, 0, C("AHIX"), 10},
        {"skirmish", 1, 0, 1, 1, 0, 0, C("AHIX"), 10},
        {"scenario editor", 0, 2, 1, 1, 0, 0, C("AHIX"), 10},
        {"neutral side", 1, 2, 6, 1, 0, 0, C("AHIX"), 10},
        {"side out of range", 1, 2, 9, 1, 0, 0, C("AHIX"), 10},
        {"hard saturates", 1, 2, 1, 1, 0, 2, C("AKIX"), SHRT_MAX},
    };
    for (const Case& c : cases) {
        std::memset(gSides, 0, sizeof gSides);
        std::memset(gComputerPlayer, 0, sizeof gComputerPlayer);
        gInGame = c.inGame;
        gGameMode = c.mode;
        // Side 9 has no entry in these arrays, so its row skips the writes. Creation must still
        // succeed for it.
        if (IsValidSide(c.side)) {
            gComputerPlayer[c.side] = c.computer;
            gSides[c.side].computerPlayerSetting = c.setting;
        }
        gOptions.difficulty = c.difficulty;
        UnitStats s = FilledUnitStats();
        ASSERT_TRUE(InitUnitStats(c.side, c.code, s)) << c.name;
        EXPECT_EQ(s.maxHitPoints, c.expected) << c.name;
        EXPECT_EQ(s.hitPoints, c.expected) << c.name;
    }
}

TEST_F(StatisticsTest, WolfRidersOfARabiesSideSpreadDisease) {
    // The flag belongs to side 2 only.
    gResearchFlags[kResearchFlagPRAB][2] = 1;
    UnitStats s = FilledUnitStats();
    ASSERT_TRUE(InitUnitStats(2, C("AOCX"), s));
    // Kind 6, strength 6 and reserve 1 replace the type's own 5, 2 and 4.
    EXPECT_EQ(s.specialAttackKind, 6);
    EXPECT_EQ(s.specialAttackStrength, 6);
    EXPECT_EQ(s.specialAttackReserve, 1);

    // A side without the research, and two numbers outside the side range, which must be treated
    // as having none. The same record is used again, so the type's values also have to overwrite
    // the earlier replacement.
    for (int16_t side : {int16_t{1}, int16_t{-1}, int16_t{40}}) {
        ASSERT_TRUE(InitUnitStats(side, C("AOCX"), s));
        EXPECT_EQ(s.specialAttackKind, 5) << side;
        EXPECT_EQ(s.specialAttackReserve, 4) << side;
    }
    // Another unit type of the same side keeps its own special attack.
    ASSERT_TRUE(InitUnitStats(2, C("AHIX"), s));
    EXPECT_EQ(s.specialAttackKind, 5);
}

TEST_F(StatisticsTest, IllusionsAreWeakCopies) {
    TempFolder folder;
    ScopedFileRoots roots(folder.Path());
    ResetShellState();
    folder.Write("English/GAME.TXT", "60\n[0057] Phantasm of the Deep Woods\n");
    ASSERT_TRUE(LoadGameText());

    // A campaign on easy would scale a real unit; an illusion takes no difficulty rule.
    gGameMode = 2;
    gComputerPlayer[1] = 1;
    gOptions.difficulty = 0;
    struct Case {
        uint32_t code;
        int16_t hitPoints;
        int16_t population;
    };
    // Hit points are a quarter of the type's, rounded down: 10 gives 2, 200 gives 50, and 3 gives
    // 0, with no minimum of 1 here. All three types cost 3 population; AADR keeps that, while the
    // other two drop to 1.
    for (const Case& c : std::vector<Case>{{C("AHIX"), 2, 1}, {C("AUIX"), 0, 1}, {C("AADR"), 50, 3}}) {
        UnitStats s = FilledUnitStats();
        ASSERT_TRUE(InitIllusionStats(1, c.code, s));
        // Fifteen characters and the terminator fill the field.
        EXPECT_STREQ(s.name, "Phantasm of the");
        EXPECT_EQ(s.flags[0], 1);
        EXPECT_EQ(s.flags[1], 0);
        // A real unit has 1 here and in the active flag, and an illusion has 0 in both.
        EXPECT_EQ(s.flags[2], 0);
        EXPECT_EQ(s.combat, 1);
        EXPECT_EQ(s.maxHitPoints, c.hitPoints);
        EXPECT_EQ(s.hitPoints, c.hitPoints);
        // Half of the type's range of 5, rounded down.
        EXPECT_EQ(s.attack.range, 2);
        EXPECT_EQ(s.attack.damage, 1);
        EXPECT_EQ(s.attack.damageKind, 2);
        EXPECT_EQ(s.resistance, 1);
        EXPECT_EQ(s.armor, 7);
        // The first three defence rows are cleared and the last two keep the type's values.
        const int16_t rows[] = {0, 0, 0, 4, 5};
        for (int i = 0; i < kDefenseRowCount; ++i) EXPECT_EQ(s.defense.rows[i], rows[i]);
        EXPECT_EQ(s.populationCost, c.population);
        EXPECT_EQ(s.activeFlag, 0);
    }
    // A negative range shows the rounding: division gives -1, where a shift would give -2.
    gUnitTypes[0].attack.range = -3;
    UnitStats s = FilledUnitStats();
    ASSERT_TRUE(InitIllusionStats(1, C("AHIX"), s));
    EXPECT_EQ(s.attack.range, -1) << "halved toward zero";
    FreeGameText();
}

TEST_F(StatisticsTest, RefreshCopiesTheTypeAgainUnlessTheUnitKeepsItsOwn) {
    UnitStats s = FilledUnitStats();
    ASSERT_TRUE(InitUnitStats(0, C("AHIX"), s));
    // Both values are changed away from the type's, so the refresh has something to restore.
    s.hitPoints = 2;
    s.combat = 40;
    RefreshUnitStatsFromType(C("AHIX"), s);
    EXPECT_EQ(s.combat, 11);
    // A refresh also brings the current hit points up to the type's maximum, so it undoes damage.
    EXPECT_EQ(s.hitPoints, 10);

    // Heroes are found too, though they have no standard index.
    RefreshUnitStatsFromType(C("AHHX"), s);
    EXPECT_EQ(s.maxHitPoints, 80);
    EXPECT_EQ(s.hitPoints, 80);

    // Each of the two flags must be enough alone to protect a unit's own values.
    for (const std::function<void(UnitStats&)>& keep : std::vector<std::function<void(UnitStats&)>>{
             [](UnitStats& u) { u.namedFlag = 1; }, [](UnitStats& u) { u.heroFlag = 1; }}) {
        // Creating the unit again clears the flag set by the round before.
        ASSERT_TRUE(InitUnitStats(0, C("AHIX"), s));
        keep(s);
        s.combat = 40;
        RefreshUnitStatsFromType(C("AHIX"), s);
        EXPECT_EQ(s.combat, 40);
    }
    ASSERT_TRUE(InitUnitStats(0, C("AHIX"), s));
    s.combat = 40;
    // An unknown code leaves the record as it was.
    RefreshUnitStatsFromType(C("ZZZZ"), s);
    EXPECT_EQ(s.combat, 40);
}

TEST_F(StatisticsTest, NewBuildingTakesItsTypeAndTheEngineeringBonus) {
    BuildingStats s;
    // As with the units, marker bytes show what creation leaves alone.
    std::memset(&s, 0xCD, sizeof s);
    ASSERT_TRUE(InitBuildingStats(4, C("BKP0"), s));
    EXPECT_EQ(s.typeIndex, 0);
    EXPECT_EQ(s.flags[0], 1);
    EXPECT_EQ(s.flags[1], 0);
    EXPECT_EQ(s.ownValuesFlag, 0);
    EXPECT_EQ(s.armor, 12);
    EXPECT_EQ(s.rateOfFire, 6);
    EXPECT_EQ(s.spareStatistic, 8);
    EXPECT_EQ(s.maxHitPoints, 101);
    EXPECT_EQ(s.hitPoints, 101);
    EXPECT_EQ(s.animationClass, 30);
    // The building's rows are 5 down to 1.
    for (int i = 0; i < kDefenseRowCount; ++i) EXPECT_EQ(s.defense.rows[i], 5 - i);
    EXPECT_EQ(s.attack.damage, 15);
    EXPECT_EQ(s.attack.range, 12);
    EXPECT_EQ(s.specialAttackStrength, 1);
    EXPECT_EQ(s.specialAttackKind, 6);
    EXPECT_EQ(s.specialAttackReserve, 2);
    EXPECT_EQ(s.side, 4);
    EXPECT_EQ(s.flag58, 0);
    for (int i = 0; i < kBuildingCounterCount; ++i) EXPECT_EQ(s.counters[i], 0) << i;
    EXPECT_EQ(s.value76, 0);
    EXPECT_EQ(s.worldData4[0], 0xCD);
    EXPECT_EQ(s.worldData80[27], 0xCD);

    gResearchDone[4][0] = C("PWE0");
    // PENG is put second, so the whole list has to be searched and not just its first entry.
    gResearchDone[4][1] = C("PENG");
    gResearchCounts[4] = 2;
    ASSERT_TRUE(InitBuildingStats(4, C("BKP0"), s));
    // A quarter more than 101 is 126.25, rounded down. For BKP1, 30000 would become 37500, which
    // does not fit in 16 bits.
    EXPECT_EQ(s.maxHitPoints, 126);
    EXPECT_EQ(s.hitPoints, 126);
    ASSERT_TRUE(InitBuildingStats(4, C("BKP1"), s));
    EXPECT_EQ(s.maxHitPoints, SHRT_MAX) << "saturates rather than wraps";
    // Side 3 has not done the research, so it gets the plain value again.
    ASSERT_TRUE(InitBuildingStats(3, C("BKP0"), s));
    EXPECT_EQ(s.maxHitPoints, 101);

    EXPECT_FALSE(InitBuildingStats(4, C("BZZZ"), s));
    EXPECT_EQ(s.typeIndex, -1);
}

TEST_F(StatisticsTest, BuildingRefreshSkipsOwnValuesAndTheBonus) {
    gResearchDone[0][0] = C("PENG");
    gResearchCounts[0] = 1;
    BuildingStats s{};
    ASSERT_TRUE(InitBuildingStats(0, C("BKP0"), s));
    // The bonus is in place before the refresh, so the next check can show it go.
    EXPECT_EQ(s.maxHitPoints, 126);
    RefreshBuildingStatsFromType(C("BKP0"), s);
    // The refresh copies the type's number without asking about research, so 126 falls back to
    // 101.
    EXPECT_EQ(s.maxHitPoints, 101);
    EXPECT_EQ(s.hitPoints, 101);

    s.armor = 99;
    // A code that is not in the table changes nothing.
    RefreshBuildingStatsFromType(C("BZZZ"), s);
    EXPECT_EQ(s.armor, 99);
    // With this flag set, even a known code must leave the record alone.
    s.ownValuesFlag = 1;
    RefreshBuildingStatsFromType(C("BKP0"), s);
    EXPECT_EQ(s.armor, 99);
}
