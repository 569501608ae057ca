// The pointer on the map turned into commands: right presses by selection and object under the
// pointer, left clicks, double clicks and rectangles, the command modes and their releases.

#include "gameui/ControlPanel.h"
#include "tests/gameui/MouseWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using mousetest::At;
using mousetest::MouseWorld;
using mousetest::TileFog;
using mousetest::ScreenPoint;

constexpr int32_t kCtrl = kEventModControl;
constexpr int32_t kShift = kEventModShift;
constexpr int32_t kAlt = kEventModAlt;

class MouseCommandsTest : public MouseWorld {};

// A minimap of 2 x 2 pixels a tile at the panel's left edge, and what the panel was told.
class RecordingPanel : public ControlPanel {
public:
    // The area is 128 x 128 pixels with its top at 450. The point 40, 510 gives tile 20, 30.
    // Outside the area the outputs are left untouched and false is returned.
    bool MinimapPointToTile(int32_t x, int32_t y, int32_t* tileX, int32_t* tileY) override {
        if (x >= 128 || y < 450 || y >= 578) return false;
        *tileX = x / 2;
        *tileY = (y - 450) / 2;
        return true;
    }
    // Null is recorded too, so a test can tell the box being cleared from the box not being told
    // at all.
    void SetHoverObject(GameObject* object) override { hovers.push_back(object); }
    void SetAreaState(int16_t area, int16_t state) override { areas.emplace_back(area, state); }
    std::vector<GameObject*> hovers;
    std::vector<std::pair<int16_t, int16_t>> areas;
};

class PanelMouseTest : public MouseWorld {
protected:
    void SetUp() override {
        MouseWorld::SetUp();
        // The panel is installed after the base world is ready and removed before that world is
        // torn down.
        gControlPanel = &mPanel;
    }
    void TearDown() override {
        gControlPanel = nullptr;
        MouseWorld::TearDown();
    }
    RecordingPanel mPanel;
};

TEST_F(PanelMouseTest, ARightPressOnTheMinimapSendsTheSelectionThere) {
    Select({soldier});
    const ScreenPoint minimap{40, 450 + 60};
    struct Case {
        int16_t mode;
        int32_t modifiers;
        int16_t type;
        int16_t modeAfter;
    };
    // The columns are mode, modifiers, command type and the mode left after the press. Mode 4
    // stays on with Shift and ends without it. Mode 5 takes no point on the minimap, so it yields
    // type 0 and stays on.
    for (const Case& c : {Case{0, 0, 4, 0}, Case{1, kCtrl, 33, 0}, Case{2, 0, 26, 0}, Case{4, kShift, 14, 4},
                          Case{4, 0, 13, 0}, Case{5, 0, 0, 5}}) {
        SCOPED_TRACE(c.type);
        GameScreen::SetCommandMode(c.mode, 0, 0, 0, 0);
        // Emptied in each round, so the comparison below also proves that the panel was told
        // exactly once.
        mPanel.areas.clear();
        const Result r = Press(false, minimap, c.modifiers);
        // The press is reported for execution even when the command is the empty type 0.
        EXPECT_TRUE(r.execute);
        EXPECT_EQ(r.command.type, c.type);
        EXPECT_EQ(gCommandMode, c.modeAfter);
        if (c.type != 0) {
            EXPECT_EQ(r.command.x, 20);
            EXPECT_EQ(r.command.y, 30);
        }
        if (c.modeAfter == 0) {
            EXPECT_EQ(mPanel.areas, (std::vector<std::pair<int16_t, int16_t>>{{0, 3}})) << "one unit's commands";
        }
    }
    GameScreen::SetCommandMode(0, 0, 0, 0, 0);
    EXPECT_FALSE(Press(true, minimap).execute);
    EXPECT_EQ(Press(false, ScreenPoint{300, 500}).command.type, 0) << "off the minimap";
    // The press lands on the minimap as before, so the missing command is due to the selection
    // alone.
    Select({enemy});
    EXPECT_EQ(Press(false, minimap).command.type, 0) << "not the player's units";
}

TEST_F(PanelMouseTest, TheHoverBoxFollowsThePointer) {
    // Both flags are set before any pointer call. The end of the test shows that with this one off
    // nothing is reported, not even null.
    gPanelShowsHoverInfo = 1;
    gGameScreenActive = 1;
    Select({soldier});
    (void)GameScreen::ChooseCursor(At(16, 2).x, At(16, 2).y, 0);
    ASSERT_FALSE(mPanel.hovers.empty());
    EXPECT_EQ(mPanel.hovers.back(), enemy);
    for (int16_t mode : {1, 2}) {
        gCommandMode = mode;
        (void)GameScreen::ChooseCursor(At(8, 6).x, At(8, 6).y, 0);
        EXPECT_EQ(mPanel.hovers.back(), site) << "move mode shows it as the others do";
    }
    gCommandMode = 0;
    InterfaceEvent event{};
    event.kind = kEventMove;
    event.x = 100;
    // Row 500 is below the 450 rows of the map view, so the pointer is over the control panel and
    // no object is under it.
    event.y = 500;
    GameScreen::UpdateCursor(event);
    EXPECT_EQ(mPanel.hovers.back(), nullptr) << "cleared over the panel";
    event.kind = kEventLeftDown;
    // UpdateCursor also follows the left button: the press sets gButtonDown and the release clears
    // it, even over the panel.
    GameScreen::UpdateCursor(event);
    EXPECT_EQ(gButtonDown, 1);
    event.kind = kEventLeftUp;
    GameScreen::UpdateCursor(event);
    EXPECT_EQ(gButtonDown, 0);
    // Without the wide panel's box nothing is told.
    gPanelShowsHoverInfo = 0;
    // The earlier reports are dropped first, since they would hide whether the next call adds one.
    mPanel.hovers.clear();
    (void)GameScreen::ChooseCursor(At(16, 2).x, At(16, 2).y, 0);
    EXPECT_TRUE(mPanel.hovers.empty());
}

TEST_F(MouseCommandsTest, RightPressGivesTheCommandTheObjectUnderThePointerOffers) {
    // The ability bit that turns a soldier's command on livestock from type 4 into type 3.
    constexpr uint32_t kEatsLivestock = 0x80;
    struct Case {
        std::string name;
        std::vector<GameObject*> selection;
        ScreenPoint at;
        int32_t modifiers;
        bool groupMove;
        bool execute;
        int16_t type;
        GameObject* object;
        GameObject* target;
    };
    const ScreenPoint ground = At(22, 14);
    // For attacks and moves onto something, object is what lies under the pointer. For a worker at
    // a site, or a soldier at a tower or transport, object is the selected unit and target the
    // building. Without Control, Alt wins over Shift, and with Control it is the other way round.
    // Turning the option off swaps the meaning of Control: a plain press gives 33 and Control
    // gives 4. The ally row carries type 4 although nothing is to be executed, so execute has to
    // be checked before type.
    const std::vector<Case> cases = {
        {"nothing selected, ground", {}, ground, 0, true, false, 0, nullptr, nullptr},
        {"soldiers, ground", {soldier, soldier2}, ground, 0, true, true, 4, nullptr, nullptr},
        {"soldiers, ground, Shift", {soldier}, ground, kShift, true, true, 21, nullptr, nullptr},
        {"soldiers, ground, Alt", {soldier}, ground, kAlt, true, true, 24, nullptr, nullptr},
        {"Alt wins over Shift", {soldier}, ground, kAlt | kShift, true, true, 24, nullptr, nullptr},
        {"Control", {soldier}, ground, kCtrl, true, true, 33, nullptr, nullptr},
        {"Control and Alt", {soldier}, ground, kCtrl | kAlt, true, true, 35, nullptr, nullptr},
        {"with Control Shift wins", {soldier}, ground, kCtrl | kShift | kAlt, true, true, 34, nullptr, nullptr},
        {"option off, plain", {soldier}, ground, 0, false, true, 33, nullptr, nullptr},
        {"option off, Alt", {soldier}, ground, kAlt, false, true, 35, nullptr, nullptr},
        {"option off, Control", {soldier}, ground, kCtrl, false, true, 4, nullptr, nullptr},
        {"option off, Control and Shift", {soldier}, ground, kCtrl | kShift, false, true, 21, nullptr, nullptr},
        {"enemy", {soldier}, At(16, 2), 0, true, true, 3, enemy, nullptr},
        {"enemy, Shift", {soldier}, At(16, 2), kShift, true, true, 22, enemy, nullptr},
        {"enemy, Alt", {soldier}, At(16, 2), kAlt | kShift, true, true, 23, enemy, nullptr},
        {"ally", {soldier}, At(16, 6), 0, true, false, 4, ally, nullptr},
        {"worker on a site", {worker}, At(8, 6), 0, true, true, 29, worker, site},
        {"worker on a site, Shift", {worker}, At(8, 6), kShift, true, true, 30, worker, site},
        {"worker on a site, Alt", {worker}, At(8, 6), kAlt, true, true, 31, worker, site},
        {"worker on a resource site", {worker}, At(10, 6), 0, true, true, 36, worker, farm},
        {"soldier on a tower", {soldier}, At(12, 6), 0, true, true, 42, soldier, tower},
        {"soldier on a tower, Shift", {soldier}, At(12, 6), kShift, true, true, 43, soldier, tower},
        {"soldier on a tower, Alt", {soldier}, At(12, 6), kAlt, true, true, 42, soldier, tower},
        {"soldier on a transport", {soldier}, At(2, 6), 0, true, true, 39, soldier, transport},
        {"soldier on a transport, Shift", {soldier}, At(2, 6), kShift, true, true, 40, soldier, transport},
        {"soldier on own livestock", {soldier}, At(4, 6), 0, true, true, 4, sheep, nullptr},
        {"worker on a finished workshop", {worker}, At(8, 10), 0, true, true, 48, workshop, nullptr},
        {"soldier on a workshop site", {soldier}, At(8, 6), 0, true, true, 48, site, nullptr},
        {"nothing selected, workshop", {}, At(8, 10), 0, true, true, 48, workshop, nullptr},
        {"soldier on own soldier", {soldier}, At(6, 2), 0, true, true, 4, soldier2, nullptr},
        {"hero on a special site", {hero}, At(20, 10), 0, true, true, 18, shrine, nullptr},
        {"hero on a special site, Shift", {hero}, At(20, 10), kShift, true, true, 53, shrine, nullptr},
        {"hero on a special site, Alt", {hero}, At(20, 10), kAlt, true, true, 54, shrine, nullptr},
        {"soldier on a special site", {soldier}, At(20, 10), 0, true, true, 3, shrine, nullptr},
        {"trainer, ground", {barracks}, ground, 0, true, true, 12, barracks, nullptr},
        {"enemy selected, ground", {enemy}, ground, 0, true, false, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared first because the loop below only adds, and the objects of the case before would
        // otherwise stay selected.
        Select({});
        for (auto it = c.selection.rbegin(); it != c.selection.rend(); ++it) {
            (*it)->SetSelected(true);
            mObjects.AddToSelection(*it);
        }
        // Style 1 is the setting in which a plain press on the ground gives type 4. Style 0 gives
        // that command to Control.
        gOptions.mouseCommandStyle = c.groupMove ? 1 : 0;
        const Result r = Press(false, c.at, c.modifiers);
        EXPECT_EQ(r.execute, c.execute);
        EXPECT_EQ(r.command.type, c.type);
        EXPECT_EQ(r.command.object, c.object);
        EXPECT_EQ(r.command.target, c.target);
    }

    // A unit that eats livestock attacks it.
    Select({soldier});
    soldier->SetAbilityMask(kEatsLivestock);
    // The same press gave type 4 in the table, so the ability alone makes the difference.
    const Result eat = Press(false, At(4, 6));
    EXPECT_EQ(eat.command.type, 3);
    EXPECT_EQ(eat.command.object, sheep);

    // The ground move carries the tile; a move onto an own unit goes to that unit's tile.
    const Result move = Press(false, At(22, 15));
    EXPECT_EQ(move.command.x, 22);
    EXPECT_EQ(move.command.y, 15);
    const Result onto = Press(false, At(6, 2));
    EXPECT_EQ(onto.command.x, 6);
    EXPECT_EQ(onto.command.y, 2);
    // Tile 0 is no target for a move.
    EXPECT_FALSE(Press(false, At(0, 5)).execute);

    // A rally point on an own resource site is the site's tile.
    Select({barracks});
    // With tiles of 32 x 24 pixels the point 323, 147 lies 3 pixels inside the upper left corner
    // of tile 10, 6, well away from its middle.
    const Result rally = Press(false, ScreenPoint{10 * 32 + 3, 6 * 24 + 3});
    EXPECT_EQ(rally.command.type, 12);
    EXPECT_EQ(rally.command.x, 10);
    EXPECT_EQ(rally.command.y, 6);

    // Without quests a special site is only attacked.
    gQuestSetting = 0;
    Select({hero});
    // The same hero on the same site gave type 18 in the table while quests were on.
    EXPECT_EQ(Press(false, At(20, 10)).command.type, 3);
}

TEST_F(MouseCommandsTest, FogAndShroudHideWhatIsUnderThePointer) {
    TileFog fog;
    gFogOfWar = &fog;
    Select({soldier});
    fog.fogged.insert({16, 2});
    // The tile is treated as bare ground, so the soldier gets the plain move, type 4, and not the
    // attack, type 3.
    EXPECT_EQ(Press(false, At(16, 2)).command.type, 4) << "an enemy unit in fog is not seen";
    fog.fogged.insert({8, 6});
    const Result own = Press(false, At(8, 6));
    EXPECT_EQ(own.command.object, site) << "own objects are known under fog";
    const Building* enemyHall = Place(1, 18, 14, "BPSM");
    fog.fogged.insert({18, 14});
    const Result seen = Press(false, At(18, 14));
    EXPECT_EQ(seen.command.type, 3) << "a seen building stays in memory";
    EXPECT_EQ(seen.command.object, enemyHall);
    // The fog is lifted everywhere first, so the next result comes from the tile being unexplored
    // and from nothing else.
    fog.fogged.clear();
    fog.unexplored.insert({18, 14});
    EXPECT_EQ(Press(false, At(18, 14)).command.type, 4) << "nothing is known of unexplored tiles";
    // A click does not select what the player cannot see either.
    Select({});
    fog.fogged.insert({16, 2});
    // Type 5 is what a click on empty ground gives, so the click does not reveal that a unit
    // stands in the fog.
    EXPECT_EQ(Click(At(16, 2)).command.type, 5);
}

TEST_F(MouseCommandsTest, ClicksDoubleClicksAndRectangles) {
    // A click selects; a second on the same unit within 8 ticks picks its type in the view; a
    // third is a plain click again.
    Result first = Click(At(4, 2));
    EXPECT_TRUE(first.execute);
    EXPECT_EQ(first.command.type, 1);
    EXPECT_EQ(first.command.object, soldier);
    // The value acts as the time since the last click, not as a running clock: 7 is in time and 8
    // is too late, even though the click before was made at 7.
    gGameScreenTickCount = 7;
    Result second = Click(At(4, 2));
    EXPECT_EQ(second.command.type, 15);
    EXPECT_EQ(gDoubleClickTypeCode, soldier->GetCode());
    // The double click covers the whole 800 x 450 map view and not the surroundings of the unit.
    EXPECT_EQ(second.command.x, 0);
    EXPECT_EQ(second.command.y, 0);
    EXPECT_EQ(second.command.x2, 800);
    EXPECT_EQ(second.command.y2, 450);
    EXPECT_EQ(Click(At(4, 2)).command.type, 1) << "the third quick click";
    gGameScreenTickCount = 8;
    EXPECT_EQ(Click(At(4, 2)).command.type, 1) << "too late for a double click";

    // Shift adds a unit to a unit selection; buildings, others and the ground.
    Select({soldier});
    EXPECT_EQ(Click(At(6, 2), kShift).command.type, 19);
    Select({farm});
    // Far above the limit of 8, so the clicks that follow count as single ones.
    gGameScreenTickCount = 100;
    EXPECT_EQ(Click(At(6, 2), kShift).command.type, 1) << "Shift adds to units only";
    const Result building = Click(At(10, 6));
    EXPECT_EQ(building.command.type, 1);
    EXPECT_EQ(building.command.object, farm);
    const Result other = Click(At(16, 2));
    EXPECT_EQ(other.command.type, 1);
    EXPECT_EQ(other.command.object, enemy);
    EXPECT_EQ(Click(At(22, 14)).command.type, 5);

    // A rectangle round one own unit is a click on it, a second one in time a double click.
    gGameScreenTickCount = 100;
    // Plays a whole left drag: press, one move, release. The move must already yield a command of
    // type 11 and turn drag selection on. The release gives the final command, which the caller
    // checks.
    auto box = [this](ScreenPoint from, ScreenPoint to, int32_t modifiers) {
        (void)Press(true, from, modifiers);
        const Result drag = Drag(to, modifiers);
        EXPECT_TRUE(drag.execute);
        EXPECT_EQ(drag.command.type, 11);
        EXPECT_TRUE(GameScreen::IsDragSelecting());
        return Release(true, to, modifiers);
    };
    // The rectangle runs from 187, 43 to 232, 78 and encloses tile 6, 2, which covers 192 to 223
    // by 48 to 71. The other soldier on tile 4 ends at 159 and stays outside.
    const Result one = box(ScreenPoint{6 * 32 - 5, 2 * 24 - 5}, ScreenPoint{6 * 32 + 40, 2 * 24 + 30}, 0);
    EXPECT_EQ(one.command.type, 1);
    EXPECT_EQ(one.command.object, soldier2);
    EXPECT_FALSE(GameScreen::IsDragSelecting());
    // Less than 8, so the second rectangle round the same unit counts as a double click.
    gGameScreenTickCount = 3;
    EXPECT_EQ(box(ScreenPoint{6 * 32 - 5, 2 * 24 - 5}, ScreenPoint{6 * 32 + 40, 2 * 24 + 30}, 0).command.type, 15);

    // Several units give the rectangle in map pixels, with its variants.
    Select({});
    // Round both soldiers, dragged from the bottom left to the top right.
    const ScreenPoint from{4 * 32 - 5, 2 * 24 + 30};
    // The drag goes from 123, 78 up to 232, 43. The command must hold sorted corners, 123, 43 and
    // 232, 78, whatever the direction of the drag.
    const ScreenPoint to{6 * 32 + 40, 2 * 24 - 5};
    struct Case {
        int32_t modifiers;
        bool unitsSelected;
        int16_t type;
    };
    // Shift matters only when units are already selected: without them it gives the plain type 2,
    // with them type 20. Control and Alt pick a further variant in both cases.
    for (const Case& c : {Case{0, false, 2}, Case{kCtrl, false, 49}, Case{kAlt | kCtrl, false, 50},
                          Case{kShift, false, 2}, Case{kShift, true, 20}, Case{kShift | kCtrl, true, 51},
                          Case{kShift | kAlt | kCtrl, true, 52}}) {
        SCOPED_TRACE(c.type);
        // The selection is set anew for each case, since it decides between the plain and the
        // adding variants.
        if (c.unitsSelected) Select({worker});
        else Select({});
        const Result rect = box(from, to, c.modifiers);
        EXPECT_EQ(rect.command.type, c.type);
        EXPECT_EQ(rect.command.x, 4 * 32 - 5);
        EXPECT_EQ(rect.command.y, 2 * 24 - 5);
        EXPECT_EQ(rect.command.x2, 6 * 32 + 40);
        EXPECT_EQ(rect.command.y2, 2 * 24 + 30);
    }
    // An empty rectangle is a rectangle too.
    EXPECT_EQ(box(At(22, 14), At(24, 16), 0).command.type, 2);
}

TEST_F(MouseCommandsTest, TheDragRectangleAndItsCancel) {
    int16_t rect[4] = {};
    EXPECT_FALSE(GameScreen::GetDragSelectRect(rect));
    (void)Press(true, ScreenPoint{100, 80});
    EXPECT_FALSE(GameScreen::GetDragSelectRect(rect)) << "not before the pointer moves";
    (void)Drag(ScreenPoint{60, 90});
    ASSERT_TRUE(GameScreen::GetDragSelectRect(rect));
    // The rectangle is left, top, width and height, with both end points included. From 100, 80 to
    // 60, 90 the left is 60, the width 100 - 60 + 1 = 41 and the height 90 - 80 + 1 = 11.
    EXPECT_EQ(rect[0], 60);
    EXPECT_EQ(rect[1], 80);
    EXPECT_EQ(rect[2], 41);
    EXPECT_EQ(rect[3], 11);
    // Cancelling also forgets the press, so later moves and the release of the still held button
    // give no command.
    GameScreen::CancelDragSelect();
    EXPECT_FALSE(GameScreen::IsDragSelecting());
    EXPECT_FALSE(Drag(ScreenPoint{70, 90}).execute) << "the press is gone";
    EXPECT_FALSE(Release(true, ScreenPoint{70, 90}).execute);
    // A press on the control panel: the left button nothing, the right one off the minimap no command.
    EXPECT_FALSE(Press(true, ScreenPoint{100, 500}).execute);
    Select({soldier});
    const Result panel = Press(false, ScreenPoint{100, 500});
    EXPECT_TRUE(panel.execute);
    // The right press is taken but gives the empty command, so the selected soldier does not walk
    // to a tile behind the panel.
    EXPECT_EQ(panel.command.type, 0);
}

TEST_F(MouseCommandsTest, CommandModesCompleteOnThePressAndEndOnTheRelease) {
    Select({soldier, soldier2});
    struct Case {
        int16_t mode;
        ScreenPoint at;
        int32_t modifiers;
        bool execute;
        int16_t type;
        GameObject* object;
    };
    const ScreenPoint ground = At(22, 14);
    // A mode limits what the press may hit. Mode 1 gives type 4 on the ground but the empty
    // command on an enemy, mode 2 attacks the enemy or gives type 26 on the ground, and mode 5
    // wants a unit such as the ally. For types 12 and 13 the object is the first selected soldier,
    // not something under the pointer.
    for (const Case& c : {Case{1, ground, 0, true, 4, nullptr}, Case{1, At(16, 2), 0, true, 0, nullptr},
                          Case{2, At(16, 2), 0, true, 3, enemy}, Case{2, ground, 0, true, 26, nullptr},
                          Case{4, ground, 0, true, 13, soldier}, Case{5, ground, 0, true, 0, nullptr},
                          Case{5, At(16, 6), 0, true, 32, ally}, Case{7, ground, 0, true, 12, soldier}}) {
        SCOPED_TRACE(c.mode);
        GameScreen::SetCommandMode(c.mode, 0, 0, 0, 0);
        const Result r = Press(true, c.at, c.modifiers);
        EXPECT_EQ(r.execute, c.execute);
        EXPECT_EQ(r.command.type, c.type);
        EXPECT_EQ(r.command.object, c.object);
        // The release gives no command of its own. It ends the mode even when the press hit
        // nothing fitting and gave type 0.
        EXPECT_FALSE(Release(true, c.at).execute);
        EXPECT_EQ(gCommandMode, 0) << "the release ends the mode";
    }
    // Another player's selection gives nothing.
    Select({enemy});
    GameScreen::SetCommandMode(2, 0, 0, 0, 0);
    EXPECT_FALSE(Press(true, ground).execute);
}

TEST_F(MouseCommandsTest, ShiftQueuesWaypointsAndKeepsTheModeForOneRelease) {
    Select({soldier});
    GameScreen::SetCommandMode(4, 0, 0, 0, 0);
    // Entering mode 4 takes the selected soldier's tile, 4, 2, as the start of the route.
    EXPECT_EQ(gWaypointOrigin.x, 4);
    EXPECT_EQ(gWaypointOrigin.y, 2);
    // Each round presses on the next tile of row 16, from 5 to 19. The command must also be
    // executed, because gWaypointCount grows there and the limit is checked against it.
    for (int i = 0; i < 15; ++i) {
        const Result r = Press(false, At(5 + i, 16), kShift);
        EXPECT_EQ(r.command.type, 14);
        (void)ExecutePlayerCommand(r.command);
        EXPECT_FALSE(Release(false, At(5 + i, 16), kShift).execute);
        EXPECT_EQ(gCommandMode, 4) << "the keep flag holds the mode";
        // The release uses the flag up instead of ending the mode, so each Shift press has to set
        // it again. A release without such a press would leave the mode.
        EXPECT_EQ(gKeepCommandMode, 0);
    }
    EXPECT_EQ(gWaypointCount, 15);
    // With 15 points stored, Shift can add no more, and the press gives type 13 as it would
    // without Shift.
    EXPECT_EQ(Press(false, At(20, 17), kShift).command.type, 13) << "a 16th point starts the patrol";
}

TEST_F(MouseCommandsTest, BuildModeCancelsPlacesAndDragsWallLines) {
    Select({worker});
    const uint32_t hut = MakeFourCharCode("BPSM");
    // The second argument is the code of the building to place, and setting the mode already
    // switches the placement preview on.
    GameScreen::SetCommandMode(8, static_cast<int32_t>(hut), 0, 0, 0);
    EXPECT_TRUE(mMap->IsPlacementPreviewActive());
    const Result cancel = Press(false, At(22, 14));
    EXPECT_TRUE(cancel.execute);
    // A right press gives the empty command, so the worker gets no order, and both the mode and
    // its preview end.
    EXPECT_EQ(cancel.command.type, 0);
    EXPECT_EQ(gCommandMode, 0);
    EXPECT_FALSE(mMap->IsPlacementPreviewActive());

    for (const auto& [modifiers, type] : {std::pair{0, 16}, std::pair{kShift, 28}, std::pair{kAlt, 27}}) {
        // The mode is entered again for each modifier, so no round depends on what the press
        // before left behind.
        GameScreen::SetCommandMode(8, static_cast<int32_t>(hut), 0, 0, 0);
        // Tile 0, 0 is a valid place for a building, whereas a move to column 0 is refused.
        const Result build = Press(true, At(0, 0), modifiers);
        EXPECT_TRUE(build.execute) << "placements take row and column 0";
        EXPECT_EQ(build.command.type, type);
        EXPECT_EQ(build.command.object, worker);
    }

    // A wall code starts a line on the press, the drag adds segments, the release builds them.
    SetWallFitTest([](uint32_t, int32_t, int32_t) { return true; });
    const uint32_t wall = MakeFourCharCode("BWG0");
    GameScreen::SetCommandMode(8, static_cast<int32_t>(wall), 0, 0, 0);
    // Nothing is built yet, so there is no command to execute. The press only fixes the first
    // segment of the line.
    EXPECT_FALSE(Press(true, At(10, 12)).execute);
    EXPECT_TRUE(GameScreen::IsPlacingWall());
    EXPECT_TRUE(Drag(At(12, 12)).execute);
    EXPECT_TRUE(Drag(At(14, 13)).execute);
    // One segment comes from the press at 10, 12 and one from each of the two drags. The fit test
    // above accepts any tile, so none is rejected.
    EXPECT_EQ(gWallGhostCount, 3);
    const Result line = Release(true, At(14, 13));
    EXPECT_TRUE(line.execute);
    EXPECT_EQ(line.command.type, 45);
    EXPECT_EQ(line.command.object, worker);
    // The release turns the three ghosts into segments for the command and clears the ghosts, so
    // the next line starts empty.
    EXPECT_EQ(gWallSegmentCount, 3);
    EXPECT_EQ(gWallGhostCount, 0);
    EXPECT_FALSE(GameScreen::IsPlacingWall());
    EXPECT_EQ(gCommandMode, 0);

    // A right press while a line is placed cancels it.
    GameScreen::SetCommandMode(8, static_cast<int32_t>(wall), 0, 0, 0);
    (void)Press(true, At(10, 12));
    // The right press is taken as a cancel although it lies over the map, and it drops the line,
    // its ghosts and the mode in one step.
    EXPECT_TRUE(Press(false, At(12, 12)).execute);
    EXPECT_FALSE(GameScreen::IsPlacingWall());
    EXPECT_EQ(gWallGhostCount, 0);
    EXPECT_EQ(gCommandMode, 0);
    // With Shift a wall code is placed as one building.
    GameScreen::SetCommandMode(8, static_cast<int32_t>(wall), 0, 0, 0);
    // Type 28 is what Shift gave for the ordinary building above, so no line is started here.
    EXPECT_EQ(Press(true, At(10, 12), kShift).command.type, 28);
}

}  // namespace
