// The executor of the pointer's commands on a small world: patrols through the queued points,
// follow and conversions over mixed selections, the keep flags of placements, the production
// panel against repairs, and DestroySelection's removal requests.

#include "net/GameMessage.h"
#include "net/RemoveUnitMessage.h"
#include "tests/gameui/MouseWorld.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using mousetest::At;
using mousetest::MouseWorld;
using mousetest::TileFog;

// Runs commands straight through ExecutePlayerCommand, or calls DestroySelection and ChooseCursor,
// against the world MouseWorld sets up, then reads the effect back from order lists, conversion
// progress, global flags or captured messages. Most tests first call Select, since the executor
// works on the current selection, and some enter a mode with SetCommandMode. The waypoint count,
// keep flags and command mode are globals that outlast a single command, so tests reset them by
// hand between steps where a leftover would blur the next check.
class PlayerCommandTest : public MouseWorld {
protected:
    // Fields not passed here, such as the repair target, keep the defaults of PlayerCommand and
    // are set by the caller.
    static PlayerCommand Command(int16_t type, GameObject* object, int16_t x = 0, int16_t y = 0) {
        PlayerCommand command;
        command.type = type;
        command.object = object;
        command.x = x;
        command.y = y;
        return command;
    }
    // The cells of the unit's queued patrol legs.
    static std::vector<std::pair<int, int>> PatrolLegs(const Unit* unit) {
        // Walks the whole order list and skips other kinds of order, so the result keeps the
        // sequence in which the legs will be run.
        std::vector<std::pair<int, int>> legs;
        for (const OrderNode* leg = unit->Orders().Head(); leg != nullptr; leg = leg->next) {
            if (leg->kind == kOrderPatrol) legs.emplace_back(leg->x, leg->y);
        }
        return legs;
    }
};

TEST_F(PlayerCommandTest, APatrolRunsThroughTheQueuedPointsTheClickAndTheOrigin) {
    Select({soldier});
    GameScreen::SetCommandMode(kCommandModePatrol, 0, 0, 0, 0);
    // Fills the queue with (20, 30) to (34, 30). The sixteenth point, (50, 50), must then be
    // dropped without disturbing those already held.
    for (int16_t i = 0; i < 15; ++i) (void)ExecutePlayerCommand(Command(kCommandQueueWaypoint, nullptr, 20 + i, 30));
    (void)ExecutePlayerCommand(Command(kCommandQueueWaypoint, nullptr, 50, 50));
    EXPECT_EQ(gWaypointCount, 15) << "the queue holds 15";
    (void)ExecutePlayerCommand(Command(kCommandPatrol, soldier, 40, 40));
    const auto legs = PatrolLegs(soldier);
    // 15 queued points, the click and the origin make 17 legs, so the click sits at index 15 and
    // the origin comes last.
    ASSERT_EQ(legs.size(), 17u);
    EXPECT_EQ(legs.front(), (std::pair<int, int>{20, 30}));
    EXPECT_EQ(legs[15], (std::pair<int, int>{40, 40}));
    EXPECT_EQ(legs.back(), (std::pair<int, int>{4, 2})) << "back where the unit stood";
    EXPECT_EQ(gWaypointCount, 0);
}

// A patrol needs two different points. The soldier stands on (4, 2), so a click there leaves only
// the origin twice and gives no order.
TEST_F(PlayerCommandTest, TwoEqualPatrolPointsOrderNothing) {
    Select({soldier});
    GameScreen::SetCommandMode(kCommandModePatrol, 0, 0, 0, 0);
    (void)ExecutePlayerCommand(Command(kCommandPatrol, soldier, 4, 2));
    EXPECT_TRUE(soldier->Orders().IsEmpty()) << "clicked on the origin";
    // Started by releasing Shift: one queued point on the origin, which stays queued.
    (void)ExecutePlayerCommand(Command(kCommandQueueWaypoint, nullptr, 4, 2));
    (void)ExecutePlayerCommand(Command(kCommandPatrol, soldier, -1, -1));
    EXPECT_TRUE(soldier->Orders().IsEmpty());
    EXPECT_EQ(gWaypointCount, 1);
    // The refused patrol left its point queued. Without this reset the next one would start with
    // that extra point instead of having just the click and the origin.
    gWaypointCount = 0;
    (void)ExecutePlayerCommand(Command(kCommandPatrol, soldier, 20, 10));
    EXPECT_EQ(PatrolLegs(soldier).size(), 2u);
}

TEST_F(PlayerCommandTest, FollowOrdersOnlyTheUnitsOfTheSelection) {
    // The building comes first in the selection, which shows that a head that is not a unit does
    // not keep the units behind it from following.
    Select({barracks, soldier, soldier2});
    gGameTimeMs = 5000;
    EXPECT_FALSE(ExecutePlayerCommand(Command(kCommandFollow, ally)));
    for (const Unit* unit : {soldier, soldier2}) {
        EXPECT_TRUE(unit->HasFormationLeader());
        EXPECT_EQ(unit->GetFormationLeaderId(), ally->GetId());
    }
    EXPECT_EQ(ally->GetSprite()->flashEffect, 2);
    // The flash ends 250 ms after the command: 5000 + 250 = 5250.
    EXPECT_EQ(ally->GetSprite()->flashEnd, 5250);
}

TEST_F(PlayerCommandTest, OnlyTheAltVariantsStopConversions) {
    auto converting = [](Unit* unit) {
        unit->Conversion().converting = 1;
        unit->Conversion().start = 0;
        unit->Conversion().end = 100000;
    };
    // At 1000 of 100000 ms the conversion is under way, so a progress of 0 can only mean that the
    // command stopped it.
    gGameTimeMs = 1000;
    struct Case {
        int16_t type;
        bool stops;
    };
    for (const Case& c : {Case{kCommandMovePaced, false}, Case{kCommandMovePacedShift, false},
                          Case{kCommandMovePacedAlt, true}, Case{kCommandMoveFreeAlt, true},
                          Case{kCommandAttackShift, false}, Case{kCommandAttackAlt, true}}) {
        SCOPED_TRACE(c.type);
        Select({soldier, soldier2});
        // Armed again for every case, because an Alt variant in an earlier round has already ended
        // the conversions.
        converting(soldier);
        converting(soldier2);
        PlayerCommand command = Command(c.type, enemy, 25, 25);
        (void)ExecutePlayerCommand(command);
        EXPECT_EQ(soldier->GetConversionProgress() == 0, c.stops);
        EXPECT_EQ(soldier2->GetConversionProgress() == 0, c.stops);
    }
}

TEST_F(PlayerCommandTest, ShiftBuildKeepsThePreviewAndTheMode) {
    Select({worker});
    const uint32_t hut = MakeFourCharCode("BPSM");
    GameScreen::SetCommandMode(kCommandModeBuild, static_cast<int32_t>(hut), 0, 0, 0);
    // The later checks that the preview survives or ends mean nothing unless entering build mode
    // really started one.
    ASSERT_TRUE(mMap->IsPlacementPreviewActive());
    (void)ExecutePlayerCommand(Command(kCommandBuildShift, worker, 25, 25));
    EXPECT_TRUE(mMap->IsPlacementPreviewActive());
    EXPECT_EQ(gKeepBuildMode, 1);
    EXPECT_EQ(gKeepCommandMode, 1);
    EXPECT_FALSE(worker->Orders().IsEmpty());
    // Cleared so that the next check proves the Alt command sets the flag itself, even with a null
    // builder.
    gKeepBuildMode = 0;
    gKeepCommandMode = 0;
    (void)ExecutePlayerCommand(Command(kCommandBuildAlt, nullptr, 25, 25));
    EXPECT_EQ(gKeepBuildMode, 1) << "the flags are set without a builder too";
    (void)ExecutePlayerCommand(Command(kCommandBuild, worker, 25, 27));
    EXPECT_FALSE(mMap->IsPlacementPreviewActive());
}

TEST_F(PlayerCommandTest, AWallLineBuildsEverySegmentInGhostOrder) {
    Select({worker});
    // Accepts every tile, so the result depends on the line alone and not on the terrain. TearDown
    // removes the test again.
    SetWallFitTest([](uint32_t, int32_t, int32_t) { return true; });
    StartWallLine(MakeFourCharCode("BWG0"), 10, 20);
    ASSERT_TRUE(PlaceWallSegment(12, 20));
    ASSERT_TRUE(PlaceWallSegment(14, 20));
    // The count is taken over before CancelWallLine ends the line. The command still has to find
    // all three segments afterwards, including the starting one at column 10.
    gWallSegmentCount = gWallGhostCount;
    CancelWallLine();
    (void)ExecutePlayerCommand(Command(kCommandBuildWall, worker));
    std::vector<int> columns;
    for (const OrderNode* order = worker->Orders().Head(); order != nullptr; order = order->next) {
        if (order->kind == kOrderBuild) columns.push_back(order->x);
    }
    EXPECT_EQ(columns, (std::vector<int>{10, 12, 14}));
}

TEST_F(PlayerCommandTest, ProductionPanelSelectsTheBuildingAndRepairOrdersTheBuilder) {
    Select({worker});
    (void)ExecutePlayerCommand(Command(kCommandProductionPanel, workshop));
    EXPECT_EQ(mObjects.GetFirstSelected(), workshop);
    Select({worker});
    PlayerCommand repair = Command(kCommandRepairShift, worker, 20, 10);
    repair.target = site;
    (void)ExecutePlayerCommand(repair);
    EXPECT_FALSE(worker->Orders().IsEmpty());
    EXPECT_EQ(gKeepCommandMode, 1);
}

TEST_F(PlayerCommandTest, DestroySelectionAsksTheHostToRemoveOwnObjects) {
    Building* flag = Place(0, 14, 14, "BMFL");
    // Reads everything captured so far, so sent must be cleared between steps. The id is stored
    // low byte first: bytes 0x34, 0x12 give 0x1234.
    auto removals = [this]() {
        std::vector<std::pair<int16_t, uint8_t>> out;
        for (const GameMessage& m : sent) {
            if (m.header.type != kRemoveUnitMessage) continue;
            EXPECT_EQ(m.header.target, kGameMessageToHost);
            out.emplace_back(static_cast<int16_t>(m.payload[0] | (m.payload[1] << 8)), m.payload[2]);
        }
        return out;
    };
    Select({soldier});
    DestroySelection();
    ASSERT_EQ(removals().size(), 1u);
    EXPECT_EQ(removals()[0].first, soldier->GetId());
    EXPECT_EQ(removals()[0].second, 0xE0) << "owner 0, to the host, removal mode";

    // Selected alone, each of these yields no request at all.
    for (GameObject* alone : std::vector<GameObject*>{hero, flag, enemy}) {
        sent.clear();
        Select({alone});
        DestroySelection();
        EXPECT_TRUE(removals().empty());
    }
    sent.clear();
    // In a mixed selection the hero and the flag building are passed over, while the two soldiers
    // are still requested in selection order.
    Select({hero, soldier, flag, soldier2});
    DestroySelection();
    const auto several = removals();
    ASSERT_EQ(several.size(), 2u);
    EXPECT_EQ(several[0].first, soldier->GetId());
    EXPECT_EQ(several[1].first, soldier2->GetId());
}

TEST_F(PlayerCommandTest, TheCursorShowsWhatAClickWouldDo) {
    struct Case {
        const char* name;
        std::vector<GameObject*> selection;
        int16_t mode;
        mousetest::ScreenPoint at;
        int32_t shape;
    };
    // Tile (22, 14) becomes pixel (720, 348), above the panel top at 450. The control panel case
    // uses y = 500 to fall below it.
    const mousetest::ScreenPoint ground = At(22, 14);
    const std::vector<Case> cases = {
        {"nothing selected", {}, 0, ground, 1},
        {"units, ground", {soldier}, 0, ground, 8},
        {"units, enemy", {soldier}, 0, At(16, 2), 7},
        {"units, ally", {soldier}, 0, At(16, 6), 6},
        {"one walker against a flier", {soldier}, 0, At(18, 2), 6},
        {"two walkers against a flier", {soldier, soldier2}, 0, At(18, 2), 7},
        {"units, own unit", {soldier}, 0, At(6, 2), 6},
        {"worker, site", {worker}, 0, At(8, 6), 13},
        {"soldier, tower", {soldier}, 0, At(12, 6), 13},
        {"soldier, transport", {soldier}, 0, At(2, 6), 13},
        {"hero, special site", {hero}, 0, At(20, 10), 12},
        {"building without attack, enemy", {farm}, 0, At(16, 2), 6},
        {"nothing selected, enemy", {}, 0, At(16, 2), 6},
        {"control panel", {soldier}, 0, mousetest::ScreenPoint{100, 500}, 2},
        {"move mode", {soldier}, 1, ground, 8},
        {"attack mode", {soldier}, 2, ground, 7},
        {"patrol mode", {soldier}, 4, ground, 9},
        {"follow mode", {soldier}, 5, ground, 14},
        {"rally mode", {barracks}, 7, ground, 6},
        {"build mode", {worker}, 8, ground, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select({});
        // Added from last to first, as Select does, so that the first object listed ends up at the
        // head of the selection.
        for (auto it = c.selection.rbegin(); it != c.selection.rend(); ++it) mObjects.AddToSelection(*it);
        gCommandMode = c.mode;
        EXPECT_EQ(GameScreen::ChooseCursor(c.at.x, c.at.y, 0), c.shape);
    }
    gCommandMode = 0;
    Select({soldier});
    TileFog fog;
    gFogOfWar = &fog;
    fog.fogged.insert({16, 2});
    // The same tile gave the attack shape 7 in the table. Fogged, it reads as plain ground, 8.
    EXPECT_EQ(GameScreen::ChooseCursor(At(16, 2).x, At(16, 2).y, 0), 8) << "nothing seen in the fog";
    (void)Press(true, At(22, 14));
    (void)Drag(At(24, 16));
    // The ally's tile gave 6 in the table, but an open drag takes precedence over what lies under
    // the pointer.
    EXPECT_EQ(GameScreen::ChooseCursor(At(16, 6).x, At(16, 6).y, 0), 1) << "while a rectangle is dragged";
    // No release follows the press, so the drag has to be ended by hand.
    GameScreen::CancelDragSelect();
}

}  // namespace
