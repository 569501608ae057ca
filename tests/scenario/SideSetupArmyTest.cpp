// The starting armies: the codes drawn from the race's table on scripted dice (the first single
// unit, groups of up to eight, the cap of 50), the units placed near the side's start, a code
// without a free cell skipped, the multiplayer pacing, and the random cell near a start.

#include "tests/scenario/SideSetupWorld.h"

#include "engine/core/GameClock.h"
#include "engine/core/LittleEndian.h"
#include "heroes/data/Retinue.h"
#include "rules/TypeLookup.h"
#include "scenario/GameMode.h"
#include "scenario/GameSession.h"
#include "scenario/GameWorldState.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace sidesetuptest {
namespace {

constexpr int32_t kSeed = 4242;

// The shared dice from a known state; the first roll does not reseed them from the clock.
void Seed() {
    SeedRandom(kSeed);
    gRandomUnseeded = 0;
}

// The codes the table gives for the groups of these sizes after the first unit, each variant
// drawn in turn from the dice as seeded.
std::vector<uint32_t> ExpectedArmy(int16_t race, const std::vector<int>& sizes) {
    Seed();
    const auto& groups = gStartingArmyTable[static_cast<size_t>(race)];
    std::vector<uint32_t> codes = {groups[0][0]};
    for (int size : sizes) {
        const int variant = RollDice(1, 4, -1);
        for (uint32_t code : groups[static_cast<size_t>(4 * (size - 1) + variant)]) {
            if (code != 0) codes.push_back(code);
        }
    }
    return codes;
}

std::vector<uint32_t> Draw(int16_t race, int32_t units) {
    Seed();
    return DrawStartingArmy(race, units);
}

void SetStartingUnits(int16_t units) { StoreI16(gLobbySettings + kLobbyStartingUnitsAt, units); }

TEST(StartingArmyDraw, GroupsFollowTheStartingUnitsAndTheDice) {
    struct Case {
        const char* what;
        int16_t race;
        int32_t units;
        std::vector<int> sizes;
    };
    const Case cases[] = {
        {"one unit: the race's first single unit", 0, 1, {}},
        {"two units: a group of one", 0, 2, {1}},
        {"nine units: one group of eight", 0, 9, {8}},
        {"twenty units: eight, eight and three", 0, 20, {8, 8, 3}},
        {"another race", 5, 12, {8, 3}},
        {"the last race", 8, 20, {8, 8, 3}},
    };
    for (const Case& c : cases) {
        const std::vector<uint32_t> drawn = Draw(c.race, c.units);
        EXPECT_EQ(drawn, ExpectedArmy(c.race, c.sizes)) << c.what;
        EXPECT_LE(drawn.size(), static_cast<size_t>(c.units)) << c.what;
    }
    EXPECT_EQ(Draw(0, 1), std::vector<uint32_t>{MakeFourCharCode("AHBX")});
    EXPECT_EQ(Draw(7, 1), std::vector<uint32_t>{MakeFourCharCode("AEBX")});
    for (int32_t none : {0, -5}) EXPECT_TRUE(Draw(0, none).empty()) << none;
    for (int16_t race : {-1, 9}) EXPECT_TRUE(Draw(race, 10).empty()) << "race " << race;
}

TEST(StartingArmyDraw, NoArmyHoldsMoreThanFiftyCodes) {
    // Race 3's groups of eight hold two to four codes: 300 units would give far more than 50.
    std::vector<int> sizes(40, 8);
    const std::vector<uint32_t> uncapped = ExpectedArmy(3, sizes);
    ASSERT_GT(uncapped.size(), 50u);
    const std::vector<uint32_t> drawn = Draw(3, 300);
    ASSERT_EQ(drawn.size(), 50u);
    EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), uncapped.begin())) << "the first 50 of the draws";
    // 32767 units end at the cap too, without drawing on.
    EXPECT_EQ(Draw(3, INT16_MAX).size(), 50u);
}

class StartingArmyPlacement : public SideSetupWorld {};

TEST_F(StartingArmyPlacement, EachCodeStandsNearTheStartAndOneWithoutACellIsSkipped) {
    constexpr int16_t kSide = 1;
    gSides[kSide].race = 0;
    SetStartingUnits(20);
    const std::vector<uint32_t> expected = ExpectedArmy(0, {8, 8, 3});
    Seed();
    PlaceStartingArmy(kSide);
    std::vector<uint32_t> made;
    for (const Unit* unit : MadeUnits(kSide)) {
        made.push_back(unit->GetCode());
        EXPECT_LE(std::abs(unit->GetSprite()->GetTileColumn() - 15), 7);
        EXPECT_LE(std::abs(unit->GetSprite()->GetTileRow() - 10), 7);
        EXPECT_FALSE(unit->IsHero());
        EXPECT_EQ(unit->GetOwner(), kSide);
    }
    std::vector<uint32_t> want = expected;
    std::sort(made.begin(), made.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(made, want);

    // A boat finds no water on the field: its code is skipped, the others still stand.
    FreeUnits();
    const uint32_t boat = expected[1];
    FindUnitType(boat)->movementClass = 2;
    Seed();
    PlaceStartingArmy(kSide);
    made.clear();
    for (const Unit* unit : MadeUnits(kSide)) made.push_back(unit->GetCode());
    want.erase(std::remove(want.begin(), want.end(), boat), want.end());
    ASSERT_LT(want.size(), expected.size()) << "the draw holds a boat";
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, want);
}

TEST_F(StartingArmyPlacement, NoStartingUnitsPlaceNothing) {
    SetStartingUnits(0);
    PlaceStartingArmy(1);
    EXPECT_EQ(PendingUnitCreationCount(), 0);
}

TEST_F(StartingArmyPlacement, MultiplayerPlayPacesTheSends) {
    gSides[1].race = 0;
    gGameMode = kGameModeMultiplayer;
    // Twelve units: a pause after each, and a longer one after the eleventh.
    SetStartingUnits(12);
    const auto begin = std::chrono::steady_clock::now();
    PlaceStartingArmy(1);
    const auto elapsed = std::chrono::steady_clock::now() - begin;
    const int32_t sent = PendingUnitCreationCount();
    ASSERT_GT(sent, 0);
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(),
              sent * kArmyUnitPauseMs + (sent >= kArmyBatchUnits ? kArmyBatchPauseMs : 0));
}

TEST_F(StartingArmyPlacement, RetinuePlacementGivesArmiesToTheSidesItRuns) {
    SetStartingUnits(1);
    for (int side = 0; side < kPlayerSideCount; ++side) gSides[side].race = 0;
    gComputerPlayer[1] = 1;
    gComputerPlayer[3] = 1;
    gSides[5].active = 0;
    struct Case {
        const char* what;
        int16_t mode;
        std::vector<int16_t> sidesWithArmy;
    };
    const Case cases[] = {
        {"single player: the computer sides alone", kGameModeSkirmish, {1, 3}},
        {"multiplayer host: the own side and the computer sides", kGameModeMultiplayer, {0, 1, 3}},
    };
    for (const Case& c : cases) {
        gGameMode = c.mode;
        if (c.mode == kGameModeMultiplayer) {
            PlaceRetinuesMultiplayer();
        } else {
            PlaceRetinue();
        }
        FlushPendingUnitCreations();
        for (int16_t side = 0; side < kPlayerSideCount; ++side) {
            const bool wanted = std::find(c.sidesWithArmy.begin(), c.sidesWithArmy.end(), side) != c.sidesWithArmy.end();
            EXPECT_EQ(MadeUnits(side).size(), wanted ? 1u : 0u) << c.what << ", side " << side;
        }
        FreeUnits();
    }
}

TEST_F(StartingArmyPlacement, TheCellNearAStartStaysFiveCellsInsideTheMap) {
    const int32_t width = gMap->WidthInTiles();
    const int32_t height = gMap->HeightInTiles();
    struct Case {
        int32_t startX;
        int32_t startY;
    };
    const Case cases[] = {{15, 10}, {0, 0}, {width - 1, height - 1}, {width / 2, 2}};
    for (const Case& c : cases) {
        gSides[2].startX = c.startX;
        gSides[2].startY = c.startY;
        Seed();
        const int32_t dx = RollDice(1, 10, -5);
        const int32_t dy = RollDice(1, 10, -5);
        Seed();
        int32_t x = 0;
        int32_t y = 0;
        PickCellNearStart(x, y, 2);
        EXPECT_EQ(x, std::clamp(c.startX + dx, 5, width - 5)) << c.startX;
        EXPECT_EQ(y, std::clamp(c.startY + dy, 5, height - 5)) << c.startY;
    }
    // -1 is the local player's start.
    gLocalPlayer = 4;
    gSides[4].startX = 40;
    gSides[4].startY = 30;
    int32_t x = 0;
    int32_t y = 0;
    PickCellNearStart(x, y, -1);
    EXPECT_GE(x, 36);
    EXPECT_LE(x, 45);
    EXPECT_GE(y, 26);
    EXPECT_LE(y, 35);
}

}  // namespace
}  // namespace sidesetuptest
