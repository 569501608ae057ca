// Casting with a choice: the success roll and the level the cast order carries, the aim of every
// spell kind, summons out of a portal, the pick-one choices and their callbacks, the item offer
// and the water search. The cast orders are read back from the bytes of kCastOrderMessage.
#include "engine/core/GameClock.h"
#include "engine/sprites/SpriteSet.h"
#include "heroes/data/PlayerHeroState.h"
#include "map/MapPopup.h"
#include "net/CastOrderMessage.h"
#include "net/GameMessage.h"
#include "rules/Items.h"
#include "rules/ResearchState.h"
#include "rules/RuleLookups.h"
#include "scenario/GameWorldState.h"
#include "tests/engine/core/ScriptedRolls.h"
#include "tests/map/MapTestSupport.h"
#include "tests/world/PathTestWorld.h"
#include "tests/world/SpellBookWorld.h"
#include "world/InterfaceHooks.h"
#include "world/PlayerHeroes.h"
#include "world/Spell.h"
#include "world/SpellBook.h"
#include "world/SpellCostTable.h"
#include "world/SpellTable.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

class ChoiceHooks : public InterfaceHooks {
public:
    class Panel : public MapPopup {
    public:
        void Draw(int32_t, int32_t, int32_t, int32_t) override {}
    };
    MapPopup* CreatePickOnePanel(const char* panelTitle, const SpellChoiceSet& panelSet, void (*panelCallback)(int32_t),
                                 int16_t a, int16_t b) override {
        title = panelTitle;
        set = panelSet;
        callback = panelCallback;
        spacing = {a, b};
        ++opened;
        return new Panel;
    }
    void SetCommandMode(int16_t mode, int32_t code, int16_t radius, int16_t x, int16_t y) override {
        aim = {mode, code, radius, x, y};
        ++aims;
    }
    std::string title;
    SpellChoiceSet set{};
    void (*callback)(int32_t) = nullptr;
    std::vector<int32_t> spacing;
    int opened = 0;
    std::vector<int32_t> aim;
    int aims = 0;
};

class SpellBookTest : public spellbooktest::SpellBookWorld {
protected:
    void SetUp() override {
        UnitMessageWorld::SetUp();
        int16_t row = pathtest::kFlier2 + 1;
        for (const char* code : {"AUIX", "AUBX", "AUJX", "AASP", "AAEF", "AAIM"}) {
            UnitType& type = gUnitTypes[row++];
            type = gUnitTypes[pathtest::kWalker1];
            type.code = MakeSpriteCode(code);
            type.populationCost = 1;
        }
        gUnitTypeCount = row;
        SetUpCaster();
        if (HasFatalFailure()) return;
        gPlayerHeroStates[0].commandRadius = 10;
        gPlayerHeroStates[0].schoolSkills[1] = 5;
        for (int p = 0; p < kSideCount; ++p) {
            gSpellPower[p] = 0;
            gArmyCount[p] = 0;
            gArmyLimit[p] = 50;
        }
        SetInterfaceHooks(&mHooks);
    }
    void TearDown() override {
        TearDownCaster();
        SetInterfaceHooks(nullptr);
        if (gMap != nullptr) gMap->ClosePopup();
        std::memset(gGrantedSpells, 0, sizeof gGrantedSpells);
        for (int p = 0; p < kSideCount; ++p) {
            gSpellPower[p] = 0;
            gArmyLimit[p] = 0;
        }
        for (auto& sprite : mExtraSprites) gScene->RemoveFromRow(sprite.get());
        mExtraSprites.clear();
        SpellBook::ClearChosenItem();
        UnitMessageWorld::TearDown();
    }

    // The chance by its parts, looked up independently of the spell book.
    int16_t ExpectedChance(int16_t spell) const {
        const int32_t skill = mHero->GetSpellSuccessChance(static_cast<int16_t>(SpellSchoolOf(spell))) +
                              gGrantedSpells[0][spell] + gSpellCostTable[spell].successModifier;
        int16_t percent = 0;
        LookupLevelPercent(skill, &percent);
        return static_cast<int16_t>(percent + gNextSpellBonus[0]);
    }

    void AddBuildingSprite(const char* code, int32_t x, int32_t y) {
        mExtraSprites.push_back(std::make_unique<maptest::TestSprite>(MakeSpriteCode(code), kSpriteKindBuilding));
        MapSprite* sprite = mExtraSprites.back().get();
        sprite->tileX = static_cast<int16_t>(x);
        sprite->tileY = static_cast<int16_t>(y);
        gScene->InsertInRow(sprite);
    }

    ChoiceHooks mHooks;
    std::vector<std::unique_ptr<maptest::TestSprite>> mExtraSprites;
};

// Shield (school 0, no aim) with a roll equal to the chance succeeds at the spell power, one
// above it fails and still goes out with level -1; the next-spell bonus counts and stays.
TEST_F(SpellBookTest, RollAgainstTheChanceGivesTheLevelOrMinusOne) {
    gSpellPower[0] = 2;
    gGrantedSpells[0][5] = 10;
    gNextSpellBonus[0] = 7;
    for (int16_t spell : {int16_t{0}, int16_t{5}}) {
        const int16_t chance = ExpectedChance(spell);
        ASSERT_EQ(SpellBook::SuccessChance(*mHero, 0, spell), chance);
        ASSERT_LT(chance, 100);
        for (int32_t roll : {int32_t{chance}, chance + 1}) {
            mOrders.clear();
            ScriptRolls({{100, roll}});
            ASSERT_TRUE(SpellBook::CastWithChoice(mHero, spell, nullptr));
            ASSERT_EQ(mOrders.size(), 1u) << spell;
            const CastOrderRecord& order = mOrders[0];
            EXPECT_EQ(order.level, roll == chance ? 2 : -1) << "spell " << spell << " roll " << roll;
            EXPECT_EQ(order.spell, spell);
            EXPECT_EQ(order.player, 0);
            EXPECT_EQ(order.casterId, mHero->GetId());
            EXPECT_EQ(order.target.reserved0, -1);
            EXPECT_EQ(order.target.value, 0);
        }
    }
    EXPECT_EQ(gNextSpellBonus[0], 7) << "only the panel's cast resets the bonus";
}

TEST_F(SpellBookTest, NothingGoesOutWithoutManaOrCaster) {
    gPlayerHeroStates[0].mana = static_cast<int16_t>(Spell::ManaCostOf(0) - 1);
    EXPECT_FALSE(SpellBook::CastWithChoice(mHero, 0, nullptr));
    gFreeSpellsCheat = 1;
    EXPECT_TRUE(SpellBook::CastWithChoice(mHero, 0, nullptr));
    gFreeSpellsCheat = 0;
    EXPECT_FALSE(SpellBook::CastWithChoice(nullptr, 0, nullptr));
    EXPECT_FALSE(SpellBook::CastWithChoice(mHero, 83, nullptr)) << "abilities are not in the book";
    EXPECT_EQ(mOrders.size(), 1u);
}

TEST_F(SpellBookTest, TargetingKindsAndValues) {
    struct Case {
        int16_t spell;
        int16_t kind;
        int32_t value;  // for points: the building code; for items: the value at level 1
    };
    const Case cases[] = {
        {13, kSpellAimAtOnce, 0},  {14, kSpellAimAtOnce, 0},   {17, kSpellAimAtOnce, 0},  {53, kSpellAimAtOnce, 0},
        {57, kSpellAimAtOnce, 0},  {60, kSpellAimAtOnce, 0},   {62, kSpellAimAtOnce, 0},  {31, kSpellAimAtOnce, 0},
        {33, kSpellAimAtOnce, 0},  {37, kSpellAimAtOnce, 0},   {40, kSpellAimAtOnce, 0},  {58, kSpellAimAtOnce, 0},
        {67, kSpellAimAtOnce, 0},  {68, kSpellAimAtOnce, 0},   {70, kSpellAimAtOnce, 0},  {82, kSpellAimAtOnce, 0},
        {20, kSpellAimAtOnce, 0},
        {16, kSpellAimPoint, static_cast<int32_t>(MakeSpriteCode("BMBP"))},
        {38, kSpellAimPoint, static_cast<int32_t>(MakeSpriteCode("BWBR"))},
        {46, kSpellAimPoint, static_cast<int32_t>(MakeSpriteCode("BWGC"))},
        {49, kSpellAimPoint, static_cast<int32_t>(MakeSpriteCode("BWGS"))},
        {51, kSpellAimPoint, static_cast<int32_t>(MakeSpriteCode("BWGI"))},
        {54, kSpellAimPoint, static_cast<int32_t>(MakeSpriteCode("BMCP"))},
        {79, kSpellAimPoint, static_cast<int32_t>(MakeSpriteCode("BWGS"))},
        {41, kSpellAimWeather, 0}, {42, kSpellAimElement, 0}, {22, kSpellAimChampion, 0},
        {43, kSpellAimItem, 3},    {47, kSpellAimItem, 8},     {50, kSpellAimItem, 15},   {81, kSpellAimItem, 15},
        {52, kSpellAimItem, 40},
    };
    std::set<int16_t> aimed;
    for (const Case& c : cases) {
        CastTarget target{};
        EXPECT_TRUE(SpellBook::GetTargeting(c.spell, target, mHero->GetId(), 0, 1)) << c.spell;
        EXPECT_EQ(target.reserved0, c.kind) << c.spell;
        EXPECT_EQ(target.value, c.value) << c.spell;
        if (c.kind == kSpellAimAtOnce && c.spell != 20) {
            // Beside the hero: within two cells (the 1d5-3 move) or on the nearest free cell.
            EXPECT_LE(std::abs(target.x - 8), 3) << c.spell;
            EXPECT_LE(std::abs(target.y - 6), 3) << c.spell;
            EXPECT_EQ(target.second, 0) << c.spell;
        }
        aimed.insert(c.spell);
    }
    for (int16_t spell = 0; spell < kSpellCount; ++spell) {
        if (aimed.count(spell) != 0) continue;
        CastTarget target{};
        EXPECT_FALSE(SpellBook::GetTargeting(spell, target, mHero->GetId(), 0, 1)) << spell;
        EXPECT_EQ(target.reserved0, kSpellAimNone) << spell;
    }
    CastTarget target{};
    (void)SpellBook::GetTargeting(43, target, mHero->GetId(), 0, -1);
    EXPECT_EQ(target.value, 1) << "a failed roll offers items for the value of level -1";
}

TEST_F(SpellBookTest, ArmyTestCodeIsKeptForTheLocalPlayerOnly) {
    CastTarget target{};
    (void)SpellBook::GetTargeting(14, target, mHero->GetId(), 0, 0);
    EXPECT_EQ(gPendingCast.armyTestCode, MakeSpriteCode("AUBX"));
    (void)SpellBook::GetTargeting(13, target, mHero->GetId(), 3, 0);
    EXPECT_EQ(gPendingCast.armyTestCode, MakeSpriteCode("AUBX"));
}

// Raise Skeleton beside a Black Portal within the command radius comes out there one level
// higher; a failed roll stays failed; far from the portal it is cast at its own level.
TEST_F(SpellBookTest, SummonAtAPortalIsOneLevelHigher) {
    gSpellPower[0] = 2;
    AddBuildingSprite("BMBP", 14, 6);
    ScriptRolls({{100, 1}});
    ASSERT_TRUE(SpellBook::CastWithChoice(mHero, 13, nullptr));
    ScriptRolls({{100, 100}});
    ASSERT_TRUE(SpellBook::CastWithChoice(mHero, 13, nullptr));
    ASSERT_EQ(mOrders.size(), 2u);
    EXPECT_EQ(mOrders[0].level, 3);
    EXPECT_LE(std::abs(mOrders[0].target.x - 14), 1);
    EXPECT_LE(std::abs(mOrders[0].target.y - 6), 1);
    EXPECT_EQ(mOrders[1].level, -1);

    gPlayerHeroStates[0].commandRadius = 3;
    mOrders.clear();
    ScriptRolls({{100, 1}});
    ASSERT_TRUE(SpellBook::CastWithChoice(mHero, 13, nullptr));
    ASSERT_EQ(mOrders.size(), 1u);
    EXPECT_EQ(mOrders[0].level, 2) << "the portal lies outside the command radius";
}

TEST_F(SpellBookTest, SummonRefusedByTheArmySendsNothing) {
    gArmyLimit[0] = 0;
    const int16_t mana = gPlayerHeroStates[0].mana;
    EXPECT_FALSE(SpellBook::CastWithChoice(mHero, 13, nullptr));
    EXPECT_TRUE(mOrders.empty());
    EXPECT_EQ(gPlayerHeroStates[0].mana, mana);
}

// A point spell waits for the map click with the building code and the command radius.
TEST_F(SpellBookTest, PointSpellWaitsForTheMap) {
    ScriptRolls({{100, 1}});
    ASSERT_TRUE(SpellBook::CastWithChoice(mHero, 16, nullptr));
    EXPECT_TRUE(mOrders.empty());
    ASSERT_EQ(mHooks.aims, 1);
    EXPECT_EQ(mHooks.aim, (std::vector<int32_t>{9, static_cast<int32_t>(MakeSpriteCode("BMBP")), 10, 8, 6}));
    EXPECT_EQ(gPendingCast.kind, kSpellAimPoint);
    EXPECT_EQ(gPendingCast.order.spell, 16);
}

// A failed roll still opens the choice; the choice then goes out with level -1. A cancelled
// choice sends nothing, and a choice outside 0-3 is refused.
TEST_F(SpellBookTest, ChoicesGoOutThroughTheirCallbacks) {
    ScriptRolls({{100, 100}});
    ASSERT_TRUE(SpellBook::CastWithChoice(mHero, 41, nullptr));
    ASSERT_EQ(mHooks.opened, 1);
    EXPECT_EQ(mHooks.title, gSpellTable[41].name);
    EXPECT_EQ(mHooks.set.codes[0], MakeSpriteCode("EWTH"));
    EXPECT_EQ(mHooks.set.frames[3], 3);
    EXPECT_TRUE(mOrders.empty());
    mHooks.callback(-1);
    mHooks.callback(4);
    EXPECT_TRUE(mOrders.empty());
    mHooks.callback(2);
    ASSERT_EQ(mOrders.size(), 1u);
    EXPECT_EQ(mOrders[0].level, -1);
    EXPECT_EQ(mOrders[0].target.value, 2);

    mOrders.clear();
    ScriptRolls({{100, 1}});
    ASSERT_TRUE(SpellBook::CastWithChoice(mHero, 22, nullptr));
    EXPECT_EQ(mHooks.set.codes[1], MakeSpriteCode("AUMX"));
    mHooks.callback(1);
    ASSERT_EQ(mOrders.size(), 1u);
    EXPECT_EQ(mOrders[0].level, 0);
    EXPECT_EQ(mOrders[0].target.second, 1);
    EXPECT_LE(std::abs(mOrders[0].target.x - 8), 3);
}

TEST_F(SpellBookTest, ElementChoiceAwayFromWaterDisablesWater) {
    ASSERT_TRUE(SpellBook::CastWithChoice(mHero, 42, nullptr));
    ASSERT_EQ(mHooks.opened, 1);
    EXPECT_EQ(mHooks.set.codes[3], MakeSpriteCode("AAEW"));
    EXPECT_EQ(mHooks.set.enabled[3], 0);
    EXPECT_EQ(mHooks.set.frames[3], 4);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(mHooks.set.enabled[i], 1) << i;
}

// The four kinds are the first four different draws of 1d10-1; each slot keeps an item of its
// kind worth value - 5 to value (items of kind and worth are common at this value).
TEST_F(SpellBookTest, OfferItemsKeepsFourDifferentKinds) {
    constexpr int16_t kValue = 12;
    SeedRandom(1234);
    std::vector<int32_t> drawn;
    while (drawn.size() < 4) {
        const int32_t kind = RollDice(1, 10, -1);
        if (std::find(drawn.begin(), drawn.end(), kind) == drawn.end()) drawn.push_back(kind);
    }
    SeedRandom(1234);
    ASSERT_TRUE(SpellBook::OfferItems(kValue));
    ASSERT_EQ(mHooks.opened, 1);
    EXPECT_EQ(mHooks.title, "");
    EXPECT_EQ(mHooks.spacing, (std::vector<int32_t>{20, 20}));
    for (int i = 0; i < kSpellChoiceCount; ++i) {
        // The record is packed and may lie unaligned: the checks take copies of its fields.
        const ItemRecord& item = gPendingCast.items[i];
        const auto type = item.type;
        const auto worth = item.worth;
        const auto variant = item.variant;
        EXPECT_EQ(type, drawn[i]) << i;
        EXPECT_GE(worth, kValue - 5) << i;
        EXPECT_LE(worth, kValue) << i;
        EXPECT_EQ(mHooks.set.codes[i], MakeSpriteCode("IDLG"));
        EXPECT_EQ(mHooks.set.rows[i], type);
        EXPECT_EQ(mHooks.set.frames[i], variant);
        EXPECT_EQ(mHooks.set.enabled[i], 1);
    }

    mHooks.callback(2);
    ItemRecord chosen{};
    ASSERT_TRUE(SpellBook::GetChosenItem(chosen));
    const auto offeredType = gPendingCast.items[2].type;
    const auto chosenType = chosen.type;
    EXPECT_EQ(chosenType, offeredType);
    EXPECT_EQ(gPendingCast.chosenItem, 2);
    ASSERT_EQ(mOrders.size(), 1u) << "the choice sends the pending order";
}

TEST_F(SpellBookTest, ContentsFollowKnowledgeAndPowerUps) {
    gGrantedSpells[0][47] = 10;
    SpellBookContents contents{};
    SpellBook::BuildContents(0, mHero->GetId(), contents);
    EXPECT_EQ(contents.heroId, mHero->GetId());
    EXPECT_EQ(contents.known[47], 1);
    EXPECT_EQ(contents.schools[SpellSchoolOf(47)], 1);
    EXPECT_EQ(contents.schools[0], 1) << "any known spell sets school 0";
    gFreeSpellsCheat = 1;
    SpellBook::BuildContents(0, mHero->GetId(), contents);
    gFreeSpellsCheat = 0;
    EXPECT_TRUE(std::all_of(std::begin(contents.known), std::end(contents.known), [](uint8_t k) { return k == 1; }));
    EXPECT_TRUE(std::all_of(std::begin(contents.schools), std::end(contents.schools), [](uint8_t k) { return k == 1; }));
}

class SpellBookWaterTest : public pathtest::PathTestWorld {};

// Rings of spacing 0-8 around the point, nine points each (a outer, b inner): the first water
// point of the first ring with one wins, and water between the ring's points is not seen.
TEST_F(SpellBookWaterTest, FindWaterNearTakesTheFirstPointOfTheFirstRing) {
    std::vector<std::string> rows(20, std::string(20, '.'));
    rows[3][8] = '~';   // two cells away, but on no ring's points
    rows[2][9] = '~';   // spacing 3: a = 1, b = 0
    rows[8][6] = '~';   // spacing 3: a = 0, b = 2, before the one above
    rows[5][13] = '~';  // spacing 4
    BuildWorld(rows);
    EXPECT_EQ(SpellBook::FindWaterNear(9, 5), 6 | (8 << 16));
    rows[8][6] = '.';
    BuildWorld(rows);
    EXPECT_EQ(SpellBook::FindWaterNear(9, 5), 9 | (2 << 16));
    rows[2][9] = '.';
    BuildWorld(rows);
    EXPECT_EQ(SpellBook::FindWaterNear(9, 5), 13 | (5 << 16));
    BuildWorld(std::vector<std::string>(20, std::string(20, '.')));
    EXPECT_EQ(SpellBook::FindWaterNear(9, 5), -1);
}

}  // namespace
