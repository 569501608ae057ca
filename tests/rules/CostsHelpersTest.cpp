// The small shared rules of the cost code: hero item bonuses, spell slots, the level option, the
// facing of a moving group and the seating of a transport.

#include "rules/CostsHelpers.h"
#include "rules/Side.h"
#include "tests/rules/TechTreeTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

ItemRecord Item(std::vector<std::pair<int32_t, int32_t>> propertiesAndLevels, int32_t presence = kItemPresent) {
    ItemRecord item{};
    for (int i = 0; i < kItemPositionCount; ++i) item.properties[i] = -1;
    for (size_t i = 0; i < propertiesAndLevels.size(); ++i) {
        item.properties[i] = propertiesAndLevels[i].first;
        item.levels[i] = propertiesAndLevels[i].second;
    }
    item.presence = presence;
    return item;
}

}  // namespace

using CostsHelpersTest = TechTreeTestWorld;

TEST_F(CostsHelpersTest, ItemBonusesSumOverTheHerosCarriedItems) {
    PlayerHeroState& state = gPlayerHeroStates[2];
    for (ItemRecord& item : state.items) item = Item({}, kItemEmptyRecord);
    state.items[0] = Item({{3, 2}, {5, 1}});
    state.items[1] = Item({{5, 4}, {3, -1}, {3, 5}});   // only the first position with the property
    state.items[4] = Item({{3, 3}}, kItemEmptyRecord);   // not there
    state.items[6] = Item({{7, 1}, {8, 1}, {3, -2}});

    EXPECT_EQ(Side::SumHeroItemBonus(2, 3), 0) << "no hero on the map";
    Unit* hero = AddHero(2, {});
    EXPECT_EQ(Side::SumHeroItemBonus(2, 3), 2 - 1 - 2);
    EXPECT_EQ(Side::SumHeroItemBonus(2, 5), 5);
    EXPECT_EQ(Side::SumHeroItemBonus(2, 9), 0);
    hero->Stats().hitPoints = 0;
    EXPECT_EQ(Side::SumHeroItemBonus(2, 5), 5) << "0 hit points still counts";
    hero->Stats().hitPoints = -1;
    EXPECT_EQ(Side::SumHeroItemBonus(2, 5), 0);
    EXPECT_EQ(Side::SumHeroItemBonus(7, 5), 0);
}

TEST_F(CostsHelpersTest, TheLocalSideMayUseTheSpellsItsHeroKnows) {
    EXPECT_TRUE(IsCommandSlotAvailable(1, 40)) << "other sides are not asked";
    EXPECT_FALSE(IsCommandSlotAvailable(0, 1));
    gPlayerHeroStates[0].commonSpells = 1;
    EXPECT_TRUE(IsCommandSlotAvailable(0, 0));
    EXPECT_TRUE(IsCommandSlotAvailable(0, 2));
    EXPECT_FALSE(IsCommandSlotAvailable(0, 3)) << "the common word opens only the common spells";
    for (int32_t spell : {83, 95, 1000, -1, -20}) EXPECT_FALSE(IsCommandSlotAvailable(0, spell)) << spell;
}

// Command slot n (3-82) reads the hero's spell byte n - 3; each case sets one byte alone and
// asks the slot that reads it and its neighbours, which must not see it.
TEST_F(CostsHelpersTest, ASpellSlotReadsTheHerosByteThreeBelowIt) {
    struct Case {
        int32_t slot;
        int32_t flag;
    };
    const std::vector<Case> cases = {{3, 0}, {12, 9}, {13, 10}, {80, 77}, {81, 78}, {82, 79}};
    for (const Case& c : cases) {
        EXPECT_EQ(HeroSpellFlagOfSlot(c.slot), c.flag) << c.slot;
        std::fill(std::begin(gCurrentHero.spellFlags), std::end(gCurrentHero.spellFlags), uint8_t{0});
        gCurrentHero.spellFlags[c.flag] = 1;
        EXPECT_TRUE(IsCommandSlotAvailable(0, c.slot)) << c.slot;
        EXPECT_TRUE(HeroKnowsSpellSlot(gCurrentHero, c.slot)) << c.slot;
        for (int32_t other = 0; other <= 84; ++other) {
            if (other == c.slot) continue;
            EXPECT_FALSE(HeroKnowsSpellSlot(gCurrentHero, other)) << c.slot << " seen by " << other;
        }
    }
    // The whole flag array lit: every school slot is known, the common slots and the abilities
    // read no byte.
    std::fill(std::begin(gCurrentHero.spellFlags), std::end(gCurrentHero.spellFlags), uint8_t{1});
    gPlayerHeroStates[0].commonSpells = 0;
    for (int32_t slot = 0; slot <= 84; ++slot) {
        const bool school = slot >= 3 && slot <= 82;
        EXPECT_EQ(IsCommandSlotAvailable(0, slot), school) << slot;
        EXPECT_EQ(HeroSpellFlagOfSlot(slot) >= 0, school) << slot;
    }
}

TEST_F(CostsHelpersTest, TheLevelOptionStaysWithinItsRange) {
    const std::vector<std::pair<int16_t, int16_t>> cases = {{-3, 0}, {0, 0}, {3, 3}, {5, 5}, {9, 5}};
    for (const auto& [option, expected] : cases) {
        gSetupLevelOption = option;
        EXPECT_EQ(GetSetupLevelOption(4), expected) << option;
    }
}

TEST_F(CostsHelpersTest, AMovedGroupFacesItsDirection) {
    struct Case {
        int32_t dx, dy;
        uint8_t current;
        bool changes;
        int32_t facing;
    };
    const std::vector<Case> cases = {
        {3, 4, 0, false, 0},    {10, 3, 6, false, 0},  {10, 3, 0, true, 6},   {2, 10, 0, true, 4},
        {5, 5, 0, true, 5},     {10, -3, 0, true, 6},  {6, -5, 0, true, 7},   {1, -10, 4, true, 0},
        {-10, 3, 0, true, 2},   {-5, 5, 0, true, 3},   {-1, 10, 0, true, 4},  {-10, -3, 0, true, 2},
        {-5, -5, 0, true, 1},   {0, -10, 4, true, 0},  {0, -10, 0, false, 0}, {-4, 4, 0, false, 0},
    };
    for (const Case& c : cases) {
        int32_t facing = -1;
        EXPECT_EQ(ComputeFacingChange(c.dx, c.dy, 12345, c.current, facing), c.changes) << c.dx << "," << c.dy;
        EXPECT_EQ(facing, c.changes ? c.facing : -1) << c.dx << "," << c.dy;
    }
}

TEST_F(CostsHelpersTest, PassengersAreSeatedByTheirSize) {
    const auto passenger = [&](int16_t cost) {
        Unit* unit = AddUnit(0, "AHBX");
        unit->Stats().populationCost = cost;
        return static_cast<int16_t>(unit->GetId());
    };
    const int16_t large = passenger(4);
    const int16_t small1 = passenger(1);
    const int16_t medium = passenger(2);
    const int16_t small2 = passenger(0);
    const int16_t odd = passenger(3);
    const int16_t small3 = passenger(1);
    const int16_t building = static_cast<int16_t>(AddBuildingObject(0, "BKP0")->GetId());
    const std::vector<int16_t> ids = {large, small1, medium, small2, odd, small3, building, 9999};

    // The last small passenger finds no seat left: the running position passes the end.
    std::vector<int16_t> seats(8, 77);
    EXPECT_EQ(OrderListByPriority(static_cast<int16_t>(ids.size()), ids.data(), 8, seats.data()), 9);
    EXPECT_EQ(seats, (std::vector<int16_t>{0, 0, 2, 1, 0, 0, 2, 3}));

    // Two large passengers fill both rows; the medium one would sit past the end and is left out.
    const int16_t large2 = passenger(5);
    const std::vector<int16_t> crowded = {large, medium, large2};
    std::vector<int16_t> guarded(12, 77);
    EXPECT_EQ(OrderListByPriority(3, crowded.data(), 8, guarded.data()), 9);
    EXPECT_EQ(guarded, (std::vector<int16_t>{0, 0, 2, 2, 0, 0, 2, 2, 77, 77, 77, 77}));
}
