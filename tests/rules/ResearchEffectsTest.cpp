// The immediate effect of every research code, the effects that act on the side's objects, and
// the unit upgrade operation behind them.

#include "rules/AbilityMask.h"
#include "rules/ResearchEffectTables.h"
#include "rules/ResearchMessage.h"
#include "rules/ResearchState.h"
#include "rules/Side.h"
#include "rules/TypeLookup.h"
#include "rules/UnitStats.h"
#include "tests/map/MapTestSupport.h"
#include "tests/rules/TechTreeTestWorld.h"
#include "world/WorldVocabulary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace {

// Byte offsets inside a UnitUpgrade.
constexpr int kCombat = 0;
// These offsets are written out by hand and must match the layout of UnitUpgrade, because they are
// compared with what ByteOfKind takes from offsetof.
constexpr int kArmour = 1;
constexpr int kDamage = 3;
constexpr int kRange = 4;
// Flags are numbered from 0, so -1 matches none of them and a code with this value is expected to
// set no flag.
constexpr int kNoFlag = -1;

struct Bonus {
    int byte;
    int amount;
    const char* units;   // null: every standard type without mask bits 18 and 21
};

// The defaults describe a code without any immediate effect, which is what a code missing from the
// tables is checked against.
struct Expected {
    std::vector<Bonus> bonuses;
    int flag = kNoFlag;
    int sight = 0;
};

// SameBonuses compares unit lists as text, so the order and spacing here must equal those of the
// table row.
const char* const kBowmen = "AHMX ADMX AEMX AWMX AKMX AEGX AASP";

// Splits a list of four-character codes separated by single spaces. After a code the step is 5 if
// a space follows and 4 if the text ends: "AHMX ADMX" goes from 0 to 5 and then to 9, the
// terminator. A code of another length would throw the steps off.
std::vector<uint32_t> Codes(const char* text) {
    std::vector<uint32_t> codes;
    for (const char* p = text; *p != '\0'; p += (p[4] == ' ' ? 5 : 4)) codes.push_back(MakeFourCharCode(p));
    return codes;
}

// Turns the kind of a table row into the byte it changes. Anything but the first three kinds is
// taken as range, so a row of a further kind would need a case of its own.
int ByteOfKind(int16_t kind) {
    switch (kind) {
    case kUpgradeCombat: return static_cast<int>(offsetof(UnitUpgrade, combat));
    case kUpgradeArmor: return static_cast<int>(offsetof(UnitUpgrade, armor));
    case kUpgradeDamage: return static_cast<int>(offsetof(UnitUpgrade, damage));
    default: return static_cast<int>(offsetof(UnitUpgrade, range));
    }
}

// What each research code should do, gathered from the effect tables row by row; the sight
// bonuses of the scouting codes are rules of their own.
std::vector<std::pair<std::string, Expected>> ExpectedEffects() {
    std::vector<std::pair<std::string, Expected>> effects = {
        {"PRA0", {{}, kNoFlag, 2}},
        {"PRA1", {{}, kNoFlag, 1}},
        {"PRA2", {{}, kNoFlag, 1}},
    };
    // Finds the entry of a code or appends an empty one. The reference points into the vector and
    // a later append may move its elements, so it is used at once and not kept.
    const auto entry = [&effects](uint32_t code) -> Expected& {
        const std::string text = FourCharCodeText(code).c_str();
        for (auto& [listed, effect] : effects) {
            if (listed == text) return effect;
        }
        return effects.emplace_back(text, Expected{}).second;
    };
    // A row may list several research codes and a code may appear in several rows, so bonuses are
    // appended in row order: PBOM gets its range bonus first and its damage bonus second.
    for (const ResearchUpgradeRow& row : kResearchUpgradeRows) {
        for (uint32_t code : Codes(row.research)) {
            entry(code).bonuses.push_back({ByteOfKind(row.kind), row.amount, row.unitTypes});
        }
    }
    // Going through the same lookup adds the flag to an entry that already has bonuses, as for
    // PZOM, or creates one that has only the flag, as for PPAL.
    for (const ResearchFlagRow& row : kResearchFlagRows) entry(row.research).flag = row.flag;
    return effects;
}

// Compares two lists in order. A null unit list equals only another null; it is handled first
// because a std::string cannot be made from it.
bool SameBonuses(const std::vector<Bonus>& a, const std::vector<Bonus>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const bool sameUnits = a[i].units == nullptr || b[i].units == nullptr
                                   ? a[i].units == b[i].units
                                   : std::string(a[i].units) == b[i].units;
        if (a[i].byte != b[i].byte || a[i].amount != b[i].amount || !sameUnits) return false;
    }
    return true;
}

// Every distinct research code of the technology tree.
std::vector<uint32_t> AllResearchCodes() {
    std::vector<uint32_t> codes;
    for (const TechEntry& entry : gTechTable) {
        const char first = FourCharCodeChar(entry.code, 0);
        // A code may stand in the table more than once. Keeping only the entry that the lookup
        // itself returns lists each code a single time.
        if ((first == 'P' || first == 'R') && FindTechEntry(entry.code) == &entry) codes.push_back(entry.code);
    }
    return codes;
}

// Needed between cases within one test: a code still marked as done would be ignored when applied
// again, and gains from an earlier case would add to the next.
void ResetResearch() {
    ClearResearchCounts();
    std::memset(gResearchDone, 0, sizeof gResearchDone);
    ClearResearchGains();
}

// Raw bytes let a test compare the whole record, including bytes that no listed bonus touches.
const uint8_t* UpgradeBytes(int side, int typeIndex) {
    return reinterpret_cast<const uint8_t*>(&gUnitUpgrades[side][typeIndex]);
}

constexpr ResearchRandomChoice kNoChoice{kNoResearchSpell, 0};

// Replaces the sight update with a counter, so a test can see how often an upgrade asked for it.
class CountingUnit : public Unit {
public:
    using Unit::Unit;
    void UpdateSightRange() override { ++refreshes; }
    int refreshes = 0;
};

}  // namespace

class ResearchEffectsTest : public TechTreeTestWorld {
protected:
    void Apply(int16_t side, const char* code, ResearchRandomChoice choice = kNoChoice) {
        Side::ApplyResearch(side, C(code), choice);
    }
};

// The rows the tables begin and end with and those that need more than one plain row: codes
// sharing a row, a code with two rows, the row for every type, upgrades that also set a flag.
TEST_F(ResearchEffectsTest, TheEffectTablesHoldTheirEdgeRows) {
    // Spelled out by hand on purpose. EveryCodeHasExactlyItsListedEffect takes its expectations
    // from the effect tables, so a wrong row there would go unnoticed without these.
    const std::vector<std::pair<std::string, Expected>> edges = {
        {"PPGU", {{{kCombat, 3, "AHIX"}}}},
        {"PRGU", {{{kCombat, 3, "AHIX"}}}},
        {"PBOM", {{{kRange, 2, kBowmen}, {kDamage, 5, kBowmen}}}},
        {"PKNI", {{{kCombat, 2, "AHDX"}, {kArmour, 2, "AHDX"}}}},
        {"PWE0", {{{kDamage, 5, nullptr}}}},
        {"PZOM", {{{kCombat, 2, "AUBX"}}, kResearchFlagPZOM}},
        {"PHUN", {{{kRange, 2, "ABIX"}}, kResearchFlagPHUN}},
        {"PDAR", {{{kDamage, 10, "AKNX"}}}},
        {"PPAL", {{}, kResearchFlagPPAL}},
    };
    const auto effects = ExpectedEffects();
    for (const auto& [code, wanted] : edges) {
        // The init capture is there because C++17 does not let a lambda capture a structured
        // binding by its plain name.
        const auto found = std::find_if(effects.begin(), effects.end(),
                                        [&code = code](const auto& effect) { return effect.first == code; });
        ASSERT_NE(found, effects.end()) << code;
        EXPECT_TRUE(SameBonuses(found->second.bonuses, wanted.bonuses)) << code;
        EXPECT_EQ(found->second.flag, wanted.flag) << code;
    }
}

TEST_F(ResearchEffectsTest, EveryCodeHasExactlyItsListedEffect) {
    const auto expectations = ExpectedEffects();
    const std::vector<uint32_t> codes = AllResearchCodes();
    // Pins the size of the list, so that a change to the table or to the filter cannot quietly
    // leave codes untested.
    ASSERT_EQ(codes.size(), 120u);
    constexpr int16_t kSide = 1;
    for (uint32_t code : codes) {
        const std::string text = FourCharCodeText(code).c_str();
        // Each code starts from nothing researched, so whatever is found afterwards is the effect
        // of that code alone.
        ResetResearch();
        ASSERT_TRUE(BuildTechTree());
        Side::ApplyResearch(kSide, code, kNoChoice);

        Expected expected;
        for (const auto& [listed, effect] : expectations) {
            if (listed == text) expected = effect;
        }
        // Starts at zero for every slot and byte, so a bonus given to the wrong type or the wrong
        // field fails as surely as a missing one.
        uint8_t wanted[kUnitUpgradeSlots][kUnitUpgradeSize] = {};
        for (const Bonus& bonus : expected.bonuses) {
            for (int i = 0; i < gUnitTypeCount; ++i) {
                const uint32_t unit = gUnitTypes[i].code;
                bool selected = false;
                if (bonus.units == nullptr) {
                    // Either of the two bits is enough to leave a type out.
                    selected = (GetAbilityMask(unit) & ((1u << 18) | (1u << 21))) == 0;
                } else {
                    for (uint32_t listed : Codes(bonus.units)) selected = selected || listed == unit;
                }
                // Rows that hit the same byte add up, and the cast keeps the sum to 8 bits like
                // the field itself.
                if (selected) wanted[i][bonus.byte] = static_cast<uint8_t>(wanted[i][bonus.byte] + bonus.amount);
            }
        }
        for (int i = 0; i < kUnitUpgradeSlots; ++i) {
            for (int b = 0; b < kUnitUpgradeSize; ++b) {
                EXPECT_EQ(UpgradeBytes(kSide, i)[b], wanted[i][b]) << text << " type " << i << " byte " << b;
            }
        }
        for (int flag = 0; flag < kResearchFlagCount; ++flag) {
            EXPECT_EQ(gResearchFlags[flag][kSide], flag == expected.flag ? 1 : 0) << text << " flag " << flag;
        }
        EXPECT_EQ(gSightBonus[kSide], expected.sight) << text;

        // These two are never entered in the list of done research, so the count, the ownership
        // and the level all stay 0 and they can be applied again.
        const bool repeatable = text == "PSPR" || text == "PARR";
        EXPECT_EQ(gResearchCounts[kSide], repeatable ? 0 : 1) << text;
        EXPECT_EQ(Owned(kSide, text.c_str()), repeatable ? 0 : 1) << text;
        EXPECT_EQ(Side::GetResearchLevel(kSide, code), repeatable ? 0 : 1) << text;
        for (int side = 0; side < kSideCount; ++side) {
            if (side != kSide) {
                EXPECT_EQ(gResearchCounts[side], 0) << text;
            }
        }
    }
}

TEST_F(ResearchEffectsTest, TheAllTypesUpgradeLeavesFlyersAndBit18TypesAlone) {
    Apply(0, "PWE0");
    const auto damage = [](const char* code) {
        const int16_t index = FindUnitTypeIndex(C(code));
        return gUnitUpgrades[0][index].damage;
    };
    EXPECT_EQ(damage("AHBX"), 5);
    EXPECT_EQ(damage("AHDX"), 5);
    EXPECT_EQ(damage("ASFP"), 5);
    EXPECT_EQ(damage("AADR"), 0) << "bit 21, airborne";
    EXPECT_EQ(damage("AHGR"), 0) << "bit 18";
    EXPECT_EQ(damage("ASCA"), 0) << "bit 18";
}

TEST_F(ResearchEffectsTest, FamilyLevelsCountTheHighestDone) {
    struct Case {
        std::vector<const char*> done;
        const char* asked;
        uint8_t level;
    };
    // A code ending in X asks for the whole family and gives the highest level done, so PIB2 alone
    // answers 3 even without PIB0 and PIB1. A full code asks only about itself and gives 1 or 0,
    // so PAR1 answers 1 although it is the second of its family.
    const std::vector<Case> cases = {
        {{}, "PIBX", 0},
        {{"PIB0"}, "PIBX", 1},
        {{"PIB0", "PIB1", "PIB2"}, "PIBX", 3},
        {{"PIB2"}, "PIBX", 3},
        {{"PIB2", "PIB0"}, "PIBX", 3},
        {{"PAR1"}, "PARX", 2},     // applied without PAR0: the order is kept where research is offered
        {{"PIB1"}, "PARX", 0},
        {{"PAR1"}, "PAR1", 1},
        {{"PAR1"}, "PAR0", 0},
        {{"PSPR"}, "PSPR", 0},     // never recorded
    };
    for (const Case& c : cases) {
        ResetResearch();
        for (const char* code : c.done) Apply(0, code);
        EXPECT_EQ(Side::GetResearchLevel(0, C(c.asked)), c.level) << c.asked << " after " << c.done.size();
    }
    // A negative side must give 0 and not be used as an index.
    EXPECT_EQ(Side::GetResearchLevel(-1, C("PIBX")), 0);
}

TEST_F(ResearchEffectsTest, AResearchCountsOnceAndTheListHoldsFifty) {
    Apply(0, "PRA0");
    Apply(0, "PRA1");
    Apply(0, "PRA2");
    Apply(0, "PRA1");
    // 2 + 1 + 1 makes 4; the second PRA1 would have made it 5.
    EXPECT_EQ(gSightBonus[0], 4);
    EXPECT_EQ(gResearchCounts[0], 3);

    Apply(0, "PFLE");
    Apply(0, "PBOW");
    Apply(0, "PBOM");
    for (const char* code : {"AHMX", "ADMX", "AEMX", "AWMX", "AKMX", "AEGX", "AASP"}) {
        const UnitUpgrade& upgrade = gUnitUpgrades[0][FindUnitTypeIndex(C(code))];
        // PBOM alone gives damage 5 and range 2, so these totals show that the bonuses of separate
        // research codes add up on the same unit.
        EXPECT_EQ(upgrade.damage, 10) << code;
        EXPECT_EQ(upgrade.range, 4) << code;
    }

    ResetResearch();
    const std::vector<uint32_t> codes = AllResearchCodes();
    int recorded = 0;
    for (uint32_t code : codes) {
        // PSPR and PARR are never recorded and would leave the list short. PWE0 is held back to be
        // the code that arrives when the list is full.
        if (code == C("PSPR") || code == C("PARR") || code == C("PWE0")) continue;
        if (recorded++ == kResearchDoneSlots) break;
        Side::ApplyResearch(0, code, kNoChoice);
    }
    ASSERT_EQ(gResearchCounts[0], kResearchDoneSlots);
    // Taken now because the codes applied so far may already have raised this damage; only the
    // change made by PWE0 matters.
    const uint8_t damageBefore = gUnitUpgrades[0][FindUnitTypeIndex(C("AHBX"))].damage;
    Apply(0, "PWE0");
    EXPECT_EQ(gResearchCounts[0], kResearchDoneSlots);
    EXPECT_EQ(Side::GetResearchLevel(0, C("PWE0")), 0) << "the 51st code is not recorded";
    EXPECT_EQ(gUnitUpgrades[0][FindUnitTypeIndex(C("AHBX"))].damage, damageBefore) << "and has no effect";

    // A count damaged in a saved game cannot write outside the list.
    ResetResearch();
    // The negative count must be treated as an empty list: the code lands in slot 0 and the count
    // becomes 1.
    gResearchCounts[2] = -7;
    Apply(2, "PRA0");
    EXPECT_EQ(gResearchCounts[2], 1);
    EXPECT_EQ(gResearchDone[2][0], C("PRA0"));
}

TEST_F(ResearchEffectsTest, TheLocalSideHearsAndSeesItsResearch) {
    // Both are switched on first, so that lifting them for side 0, the local side, and leaving
    // them for side 1 can be told apart.
    mFog.SetFog(true);
    mFog.SetShroud(true);
    Apply(1, "PFAR");
    EXPECT_TRUE(mFog.IsFogEnabled());
    EXPECT_TRUE(mFog.IsShroudEnabled());
    EXPECT_FALSE(mScene.allSeen);
    EXPECT_TRUE(mScene.announcements.empty());
    EXPECT_TRUE(mPanel.areas.empty());
    EXPECT_EQ(Side::GetResearchLevel(1, C("PFAR")), 1) << "another side's PFAR only counts as done";

    Apply(0, "PFAR");
    EXPECT_FALSE(mFog.IsFogEnabled());
    EXPECT_FALSE(mFog.IsShroudEnabled());
    EXPECT_TRUE(mScene.allSeen);
    EXPECT_TRUE(mMap.IsFullRedrawRequested());
    EXPECT_EQ(mScene.announcements, std::vector<int16_t>{8});
    // The selection's statistics and the hero box, never the command buttons (area 0).
    EXPECT_EQ(mPanel.areas, (std::vector<int16_t>{3, 2}));
    // Repeats the check with the named constants, which pins their values to the plain numbers
    // above. The order of the two refreshes counts as well.
    EXPECT_EQ(mPanel.areas, (std::vector<int16_t>{kPanelAreaSelection, kPanelAreaHeroBox}));

    mScene.announcements.clear();
    Apply(0, "PFAR");
    EXPECT_TRUE(mScene.announcements.empty()) << "a research done already is ignored";
}

TEST_F(ResearchEffectsTest, ManaResearchFeedsTheSidesSpellcasters) {
    Unit* caster = AddUnit(0, "AHGW");
    // The arguments are the current and the highest mana. PLI0 raises both by 15, so 20 of 40
    // becomes 35 of 55.
    caster->SetMana(20, 40);
    Unit* fighter = AddUnit(0, "AHBX");
    Unit* hero = AddHero(0, {});
    hero->SetMana(5, 50);
    Unit* necromancer = AddUnit(0, "AKNX");
    necromancer->SetMana(0, 30);
    Unit* enemy = AddUnit(1, "AHGW");
    enemy->SetMana(10, 10);

    Apply(0, "PLI0");
    EXPECT_EQ(caster->GetMana(), 35);
    EXPECT_EQ(caster->GetMaxMana(), 55);
    EXPECT_EQ(fighter->GetMaxMana(), 0);
    EXPECT_EQ(hero->GetMana(), 5) << "the hero's mana lives in the player record";
    EXPECT_EQ(necromancer->GetMaxMana(), 45);
    EXPECT_EQ(enemy->GetMaxMana(), 10);
    // One event each for the caster and the necromancer. The fighter has no mana, the hero is
    // passed over and the enemy belongs to another side.
    ASSERT_EQ(mPanel.events.size(), 2u);
    EXPECT_EQ(mPanel.events[0].objectId, caster->GetId());
    EXPECT_EQ(mPanel.events[0].side, 0);

    Apply(0, "PSO0");
    EXPECT_EQ(caster->GetMaxMana(), 55) << "PSO0 feeds AKNX alone";
    EXPECT_EQ(necromancer->GetMaxMana(), 60);
}

TEST_F(ResearchEffectsTest, EngineeringRaisesRepairableBuildingsWithoutWrapping) {
    Building* small = AddBuildingObject(0, "BPSM", 300);
    // Lowered below the maximum to show that both values grow by a quarter: 200 becomes 250 and
    // 300 becomes 375.
    small->Stats().hitPoints = 200;
    // A quarter more would be 37500, which does not fit in a signed 16-bit value, so the result
    // has to stop at 32767.
    Building* huge = AddBuildingObject(0, "BKP4", 30000);
    Building* bridge = AddBuildingObject(0, "BASH", 400);
    Building* busy = AddBuildingObject(0, "BABA", 400);
    busy->SetRate(0, 2);   // a yielding site is never repaired
    Building* enemy = AddBuildingObject(1, "BPSM", 300);

    Apply(0, "PENG");
    EXPECT_EQ(small->Stats().hitPoints, 250);
    EXPECT_EQ(small->Stats().maxHitPoints, 375);
    EXPECT_EQ(huge->Stats().maxHitPoints, 32767);
    EXPECT_EQ(bridge->Stats().maxHitPoints, 400);
    EXPECT_EQ(busy->Stats().maxHitPoints, 400);
    EXPECT_EQ(enemy->Stats().maxHitPoints, 300);
}

TEST_F(ResearchEffectsTest, RabiesGivesWolfRidersTheirDisease) {
    // Both units exist before the research, so their statistics can change only through
    // ApplyResearch. Units made later take another path, InitUnitStats, which is checked at the
    // end.
    Unit* rider = AddUnit(3, "AOCX");
    Unit* grunt = AddUnit(3, "AOBX");
    Apply(3, "PRAB");
    EXPECT_EQ(rider->Stats().specialAttackStrength, 5);
    EXPECT_EQ(rider->Stats().specialAttackKind, 6);
    EXPECT_EQ(rider->Stats().specialAttackReserve, 1);
    EXPECT_EQ(grunt->Stats().specialAttackKind, 0);
    EXPECT_EQ(gResearchFlags[kResearchFlagPRAB][3], 1);

    UnitStats later{};
    ASSERT_TRUE(InitUnitStats(3, C("AOCX"), later));
    EXPECT_EQ(later.specialAttackStrength, 6) << "units made later get the stronger disease";
}

TEST_F(ResearchEffectsTest, PrimingDependsOnTheSeedAloneAndOnlyForComputers) {
    // Runs the research on sixteen fresh units and returns one mark for each, '1' for primed, so
    // that whole runs can be compared as text.
    const auto primed = [&](uint16_t seed, bool computer) {
        ResetResearch();
        gComputerPlayer[4] = computer ? 1 : 0;
        std::vector<Unit*> units;
        for (int i = 0; i < 16; ++i) units.push_back(AddUnit(4, "AMIX"));
        Unit* other = AddUnit(4, "ABIX");
        // The shared generator must play no part: every machine has its own state of it.
        SeedRandom(static_cast<int32_t>(seed) * 7 + 3);
        Apply(4, "PTHA", ResearchRandomChoice{kNoResearchSpell, seed});
        std::string marks;
        for (Unit* unit : units) {
            // Priming has to set both fields alike; one without the other fails here.
            EXPECT_EQ(unit->GetDamageFlag(), unit->GetActionCounter());
            marks += unit->GetDamageFlag() ? '1' : '0';
        }
        EXPECT_EQ(other->GetDamageFlag(), 0);
        // The units of this run must leave the side's list, or the next run would prime them as
        // well and its marks could shift. The next object is read before the removal because
        // removing an object may change its links.
        for (GameObject* o = mObjects.FirstObjectOf(4); o != nullptr;) {
            GameObject* next = o->GetNextOfPlayer();
            mObjects.RemoveFromPlayerList(o);
            o = next;
        }
        return marks;
    };
    const std::string first = primed(1234, true);
    EXPECT_EQ(primed(1234, true), first);
    // At least one unit of each kind shows that the seed gives a mixture and not the same answer
    // for every unit.
    EXPECT_NE(first.find('1'), std::string::npos);
    EXPECT_NE(first.find('0'), std::string::npos);
    EXPECT_EQ(primed(1234, false), std::string(16, '0')) << "a side played by a person is not primed";
}

TEST_F(ResearchEffectsTest, UpgradesAddWrapCapAndRefreshSightRanges) {
    const int16_t ahmx = FindUnitTypeIndex(C("AHMX"));
    Side::UpgradeUnitStat(0, false, kUpgradeCombat, 250, C("AHMX"), false, false);
    Side::UpgradeUnitStat(0, false, kUpgradeCombat, 10, C("AHMX"), false, false);
    // 250 + 10 is 260, which leaves 4 after wrapping at 256.
    EXPECT_EQ(gUnitUpgrades[0][ahmx].combat, 4) << "8-bit, wrapping";
    Side::UpgradeUnitStat(0, false, kUpgradeSpare, 7, C("AHMX"), false, false);
    EXPECT_EQ(gUnitUpgrades[0][ahmx].spare, 7);
    // With the second argument true the amount is an upper limit and not an addition: 7 comes down
    // to 3, while a type at 0 stays there. The target of all ones selects every type.
    Side::UpgradeUnitStat(0, true, kUpgradeSpare, 3, 0xFFFFFFFFu, false, false);
    EXPECT_EQ(gUnitUpgrades[0][ahmx].spare, 3);
    EXPECT_EQ(gUnitUpgrades[0][0].spare, 0) << "capping never raises";
    Side::UpgradeUnitStat(0, false, 5, 9, 0xFFFFFFFFu, false, false);
    Side::UpgradeUnitStat(7, false, kUpgradeCombat, 9, 0xFFFFFFFFu, false, false);

    UnitStats stats{};
    CountingUnit bowman(900, 0, stats);
    maptest::TestSprite sprite(C("AHMX"));
    // The unit is matched by the code of its sprite, so without this it would not count as an
    // AHMX.
    bowman.SetSprite(&sprite);
    ASSERT_TRUE(mObjects.AddToPlayerList(&bowman));
    Side::UpgradeUnitStat(0, false, kUpgradeRange, 2, C("AHMX"), false, false);
    // A range upgrade refreshes the sight of units already on the map once; the damage upgrade
    // after it must leave the counter at 1.
    EXPECT_EQ(bowman.refreshes, 1);
    Side::UpgradeUnitStat(0, false, kUpgradeDamage, 2, C("AHMX"), false, false);
    EXPECT_EQ(bowman.refreshes, 1);
    // Mask mode: every type sharing a bit of the target.
    Side::UpgradeUnitStat(0, false, kUpgradeArmor, 1, kAbilityAirborne, true, false);
    EXPECT_EQ(gUnitUpgrades[0][FindUnitTypeIndex(C("AADR"))].armor, 1);
    EXPECT_EQ(gUnitUpgrades[0][ahmx].armor, 0);
    // The unit lives on the stack, so it has to leave the list before the test returns, or the
    // list would keep a pointer to a destroyed object.
    mObjects.RemoveFromPlayerList(&bowman);
}
