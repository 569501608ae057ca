// The control panel's own bookkeeping: the minimap schedule and alert box, dirty areas turned into
// device rectangles, area states, game events, the interface timer, the hover and pinned boxes,
// and the minimap window's points and presses.

#include "gameui/ControlPanel.h"

#include "audio/world/UnitVoicePortrait.h"
#include "engine/core/DisplayWidth.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/ui/InterfaceTypes.h"
#include "gameui/GameScreen.h"
#include "gameui/Minimap.h"
#include "gameui/SelectionGroups.h"
#include "map/Map.h"
#include "scenario/GameWorldState.h"
#include "tests/world/ObjectWorldFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace {

using objecttest::ObjectWorldTest;
using objecttest::TestUnit;

// A panel with the 1024 x 768 layout of its rectangles, that counts button rebuilds.
class TestPanel : public ControlPanel {
public:
    // Records the reset argument instead of rebuilding, so tests can check both how often a
    // rebuild was asked for and with which flag.
    void Refresh(bool reset) override { refreshes.push_back(reset); }

    // The selection, hover and pinned rectangles hold a y relative to mPanelTop, the others are in
    // screen coordinates. The selection's y of 2 thus becomes 618 + 2 = 620 on the device, and the
    // boxes' 5 becomes 623.
    void UseWideLayout() {
        mPanelTop = 618;
        mMinimapRect = {133, 626, 128, 128};
        mHeroRect = {293, 632, 104, 120};
        mSelectionRect = {416, 2, 342, 144};
        mButtonGridRect = {762, 620, 134, 134};
        mPortraitWindowRect = {465, 640, 110, 110};
        mHoverBoxRect = {915, 5, 100, 135};
        mPinnedBoxRect = {9, 5, 100, 135};
    }
    // Writes the state directly, without the dirty mark and the Refresh that SetAreaState would
    // add, so a test can start from a state with clean flags.
    void ForceState(int16_t area, int16_t value) { mAreaState[area] = value; }
    void SetRevertTimes(uint32_t heroPage, uint32_t statistics) {
        mHeroPageRevertTime = heroPage;
        mStatisticsRevertTime = statistics;
    }
    uint32_t HeroPageRevertTime() const { return mHeroPageRevertTime; }
    uint32_t StatisticsRevertTime() const { return mStatisticsRevertTime; }
    void ShowStances(bool shown) { mStanceList.shown = shown; }
    // Resets the dirty flags alone: redraw flags, area states and the recorded refreshes carry
    // over, so later size checks on refreshes count from the start of the test.
    void ClearDirty() {
        for (uint8_t& flag : mDirty) flag = 0;
    }

    std::vector<bool> refreshes;
};

// Ordered by x, y, width, height so that it can live in a std::set; the equality is what lets two
// whole sets be compared.
struct Rect {
    int32_t x, y, width, height;
    bool operator<(const Rect& other) const {
        return std::tie(x, y, width, height) < std::tie(other.x, other.y, other.width, other.height);
    }
    bool operator==(const Rect& other) const = default;
};

class ControlPanelTest : public ObjectWorldTest {
protected:
    // These globals outlive a test, and the panel reads some of them while it is being built, so
    // they must have their values before MakePanel runs. A test that needs another width or fog
    // setting changes it first and then makes its panel.
    void SetUp() override {
        ObjectWorldTest::SetUp();
        gDisplayWidth = 1024;
        gFogSetting = 0;
        gShroudSetting = 0;
        gPortraitVideoPlaying = 0;
        SelectionGroups::Reset();
    }
    // The global pointers are cleared before the objects they point to are destroyed, and the base
    // fixture goes last because the world has to outlast both.
    void TearDown() override {
        gGraphics = nullptr;
        mDevice.reset();
        gMap = nullptr;
        mMap.reset();
        ObjectWorldTest::TearDown();
    }

    // Building a panel has side effects on globals: it places the minimap window and clears the
    // running alert and the schedule counter. The rectangles are overwritten afterwards, so they
    // are the same for a narrow and a wide display.
    std::unique_ptr<TestPanel> MakePanel() {
        auto panel = std::make_unique<TestPanel>();
        panel->UseWideLayout();
        return panel;
    }
    // May be called repeatedly in one test. The assignment destroys the previous map, so gMap has
    // to be pointed at the new one straight after.
    void UseMap(int32_t width, int32_t height) {
        mMap = std::make_unique<Map>(0, 0, 1024, 768, 0, 0, 1024, 618, width, height);
        gMap = mMap.get();
    }
    // A device that only collects dirty rectangles.
    void UseDevice() {
        mDevice = std::make_unique<GraphicsDevice>();
        gGraphics = mDevice.get();
    }
    // Leaves out empty rectangles, and the set drops order and duplicates. A test therefore checks
    // which areas were reported, not how often or in what sequence.
    std::set<Rect> DirtyRects() const {
        std::set<Rect> out;
        const DirtyRectList& list = mDevice->GetDirtyRects();
        for (int32_t i = 0; i < list.count; ++i) {
            const ScreenRect& r = list.rects[i];
            if (r.width > 0 && r.height > 0) out.insert({r.x, r.y, r.width, r.height});
        }
        return out;
    }
    // Selection is kept in two places, a flag on the object and the manager's list, and both are
    // set here so that they agree.
    void Select(std::initializer_list<GameObject*> objects) {
        mManager->ClearSelection();
        for (GameObject* object : objects) {
            object->SetSelected(true);
            mManager->AddToSelection(object);
        }
    }

    std::unique_ptr<GraphicsDevice> mDevice;
    std::unique_ptr<Map> mMap;
};

// Each row gives the state of area 1 on odd ticks, on the eighth and on the nineteenth; the
// remaining even ticks expect 17. With fog 2 and shroud 1, ticks 1 to 3 give 5, 17, 5, tick 8
// gives 7 and tick 19 gives 10.
TEST_F(ControlPanelTest, TheMinimapScheduleFollowsFogAndShroudOverNineteenTicks) {
    struct Case {
        int16_t fog;
        uint8_t shroud;
        int16_t odd, eighth, last;
    };
    const Case cases[] = {
        {0, 0, 6, 5, 5},
        {0, 1, 6, 8, 8},
        {1, 0, 6, 7, 7},
        {2, 0, 6, 7, 7},
        {2, 1, 5, 7, 10},
    };
    for (const Case& c : cases) {
        gFogSetting = c.fog;
        gShroudSetting = c.shroud;
        auto panel = MakePanel();
        // One step more than the cycle is long, to see it wrap.
        for (int32_t step = 1; step <= 20; ++step) {
            panel->Tick();
            const int32_t counter = step == 20 ? 1 : step;
            // The nineteenth tick must be tested before the parity, because 19 is odd too and
            // would otherwise expect the odd state.
            const int16_t expected = counter == 19 ? c.last : counter == 8 ? c.eighth : counter % 2 == 1 ? c.odd : 17;
            EXPECT_EQ(panel->AreaState(1), expected) << "fog " << c.fog << " shroud " << int(c.shroud) << " step "
                                                     << step;
            EXPECT_TRUE(panel->RedrawFlag(1));
        }
        // The twentieth tick restarts the count at 1, not 0; 0 is the value of a panel that has
        // not ticked yet.
        EXPECT_EQ(gMinimapRefreshCounter, 1);
    }
}

TEST_F(ControlPanelTest, TheTickTurnsDirtyAreasIntoDeviceRectangles) {
    UseDevice();
    auto panel = MakePanel();
    panel->InvalidateAll();
    panel->Tick();
    // One rectangle for each of the six areas, with the three panel-relative ones already moved
    // down by 618.
    const std::set<Rect> expected = {
        {762, 620, 134, 134}, {133, 626, 128, 128}, {293, 632, 104, 120},
        {416, 620, 342, 144}, {915, 623, 100, 135}, {9, 623, 100, 135},
    };
    EXPECT_EQ(DirtyRects(), expected);
    // The tick turns each dirty flag into a redraw flag. With the dirty flag cleared, the same
    // area is not reported again until something invalidates it.
    for (int16_t area = 0; area < ControlPanel::kAreaCount; ++area) {
        EXPECT_TRUE(panel->RedrawFlag(area)) << area;
        EXPECT_FALSE(panel->DirtyFlag(area)) << area;
    }
}

TEST_F(ControlPanelTest, APlayingPortraitVideoKeepsItsWindowOutOfTheSelectionRectangles) {
    UseDevice();
    auto panel = MakePanel();
    gPortraitVideoPlaying = 1;
    panel->InvalidateArea(3);
    panel->MergeDirtyRect();
    // The selection box runs 416-758 across and 620-764 down; the video window 465-575, 640-750.
    const std::set<Rect> expected = {
        {416, 620, 342, 20}, {416, 750, 342, 14}, {416, 640, 49, 110}, {575, 640, 183, 110},
    };
    EXPECT_EQ(DirtyRects(), expected);
    // Cutting the video out changes the reported rectangles, not the area's own need to be drawn.
    EXPECT_TRUE(panel->RedrawFlag(3));
}

TEST_F(ControlPanelTest, TheFlashBoxIsCentredOnTheTileAndCutAtTheMinimapEdges) {
    struct Case {
        int32_t mapWidth, mapHeight, tileX, tileY;
        // Fields 0 and 1 are the position on the minimap, 2 and 3 the part cut off the box's left
        // and top, 4 and 5 the size left over from 64 by 64.
        int32_t rect[6];
    };
    // The tile is scaled to minimap pixels and 32 is taken off to centre the box. On a 128 map,
    // column 120 gives x = 88 and a width of 128 - 88 = 40. On a 64 map, tile 10 lies at pixel 20,
    // so the box would start at -12: it starts at 0 with 12 cut off and 52 left.
    const Case cases[] = {
        {128, 128, 0, 0, {0, 0, 32, 32, 32, 32}},
        {128, 128, 120, 60, {88, 28, 0, 0, 40, 64}},
        {128, 128, 96, 127, {64, 95, 0, 0, 64, 33}},
        // An oblong map keeps the scale of its larger side: 64 rows fill the top half.
        {128, 64, 120, 60, {88, 28, 0, 0, 40, 64}},
        {128, 64, 0, 63, {0, 31, 32, 0, 32, 64}},
        {64, 64, 10, 10, {0, 0, 12, 12, 52, 52}},
        {256, 256, 200, 255, {68, 95, 0, 0, 60, 33}},
        {512, 512, 256, 0, {32, 0, 0, 32, 64, 32}},
        // Tiles off the map stay on the minimap.
        {128, 128, -40, 900, {0, 95, 32, 0, 32, 33}},
    };
    for (const Case& c : cases) {
        UseMap(c.mapWidth, c.mapHeight);
        auto panel = MakePanel();
        panel->FlashMinimap(c.tileX, c.tileY);
        const int32_t (&rect)[6] = panel->FlashRect();
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(rect[i], c.rect[i]) << c.mapWidth << "x" << c.mapHeight << " at " << c.tileX << "," << c.tileY
                                          << " field " << i;
        }
        // Holds for any tile, on the map or off it: the box ends within the 128-pixel minimap, the
        // part shown stays within the 64-pixel box, and something is left to show.
        for (int axis = 0; axis < 2; ++axis) {
            EXPECT_LE(rect[axis] + rect[4 + axis], 128);
            EXPECT_LE(rect[2 + axis] + rect[4 + axis], 64);
            EXPECT_GT(rect[4 + axis], 0);
        }
        EXPECT_TRUE(gMinimapFlashActive);
    }
}

// Tile 10 lies 22 pixels too close to the left edge for a centred box, hence position 0 with 22
// cut off. Had the second alert moved the box, its position would be 68.
TEST_F(ControlPanelTest, AFlashRunsAHundredTicksAndASecondOneIsOnlyRecorded) {
    UseMap(128, 128);
    auto panel = MakePanel();
    panel->FlashMinimap(10, 20);
    panel->FlashMinimap(100, 100);
    // The box stays where the first alert put it; both alerts are recent events.
    EXPECT_EQ(panel->FlashRect()[0], 0);
    EXPECT_EQ(panel->FlashRect()[2], 22);
    // Recent events are stored newest first, so the second alert is at index 0 and has pushed the
    // first to index 1.
    EXPECT_EQ(gSelectionGroups.eventX[0], 100);
    EXPECT_EQ(gSelectionGroups.eventX[1], 10);
    EXPECT_EQ(gSelectionGroups.eventY[1], 20);
    // Ninety-nine ticks leave the alert running; the hundredth, made on its own below, ends it.
    for (int32_t tick = 1; tick < 100; ++tick) panel->Tick();
    EXPECT_TRUE(gMinimapFlashActive);
    panel->Tick();
    EXPECT_FALSE(gMinimapFlashActive);
    EXPECT_EQ(panel->FlashTicks(), 100);
    // A new panel starts with the alert and the schedule cleared.
    panel->FlashMinimap(1, 1);
    // A value other than 0, so that the reset by the next panel can be told from a counter that
    // was never touched.
    gMinimapRefreshCounter = 7;
    auto next = MakePanel();
    EXPECT_FALSE(gMinimapFlashActive);
    EXPECT_EQ(gMinimapRefreshCounter, 0);
}

// A new panel already has area 0 in state 0, so the first call is no change and must leave neither
// a dirty mark nor a rebuild. A real change asks for a rebuild with reset true, and repeating it
// adds nothing.
TEST_F(ControlPanelTest, AreaZeroRebuildsItsButtonsOnlyWhenItsStateChanges) {
    auto panel = MakePanel();
    panel->SetAreaState(0, 0);
    EXPECT_TRUE(panel->refreshes.empty());
    EXPECT_FALSE(panel->DirtyFlag(0));
    panel->SetAreaState(0, 3);
    EXPECT_EQ(panel->refreshes, std::vector<bool>{true});
    EXPECT_TRUE(panel->DirtyFlag(0));
    panel->SetAreaState(0, 3);
    EXPECT_EQ(panel->refreshes.size(), 1u);
    // Other areas store and mark, without a rebuild.
    panel->SetAreaState(2, 1);
    EXPECT_EQ(panel->AreaState(2), 1);
    EXPECT_TRUE(panel->DirtyFlag(2));
    EXPECT_EQ(panel->refreshes.size(), 1u);
    // An index the panel has no area for is ignored when written and reads back as 0.
    panel->SetAreaState(9, 1);
    EXPECT_EQ(panel->AreaState(9), 0);
}

TEST_F(ControlPanelTest, TheHoverAndPinnedBoxesExistOnlyOnAWideScreen) {
    TestUnit* unit = AddUnit(0);
    // The width is read when the panel is built, so it has to be set before each MakePanel call.
    gDisplayWidth = 800;
    auto narrow = MakePanel();
    EXPECT_FALSE(narrow->HasHoverBoxes());
    // The minimap window's position is set by building the panel, from the display width; it does
    // not come from the rectangles of UseWideLayout.
    EXPECT_EQ(gMinimapWindowX, 21);
    EXPECT_EQ(gMinimapWindowY, 458);
    narrow->InvalidateArea(4);
    narrow->InvalidateArea(5);
    // Even a living unit is refused here, and -1 stands for no owner.
    narrow->SetHoverObject(unit);
    narrow->SetPinnedObject(unit);
    EXPECT_FALSE(narrow->DirtyFlag(4));
    EXPECT_FALSE(narrow->DirtyFlag(5));
    EXPECT_EQ(narrow->HoverOwner(), -1);
    EXPECT_EQ(narrow->PinnedOwner(), -1);

    gDisplayWidth = 1024;
    auto wide = MakePanel();
    EXPECT_EQ(gMinimapWindowX, 133);
    wide->InvalidateArea(4);
    EXPECT_TRUE(wide->DirtyFlag(4));
}

TEST_F(ControlPanelTest, AHoverOrPinnedObjectMustBeAlive) {
    TestUnit* living = AddUnit(0);
    TestUnit* dead = AddUnit(1);
    // Zero hit points make the unit dead while the object itself still exists, which is the case
    // the panel has to detect.
    dead->SetHitPoints(0, nullptr, 0);
    auto panel = MakePanel();

    panel->SetHoverObject(living);
    EXPECT_EQ(panel->HoverOwner(), 0);
    EXPECT_EQ(panel->HoverId(), living->GetId());
    EXPECT_TRUE(panel->DirtyFlag(4));
    // With the mark from the first call gone, the next check shows that setting the same object
    // again causes no redraw.
    panel->ClearDirty();
    panel->SetHoverObject(living);
    EXPECT_FALSE(panel->DirtyFlag(4));

    // Nothing was pinned before, so refusing the dead unit changes nothing and the box stays
    // clean.
    panel->SetPinnedObject(dead);
    EXPECT_EQ(panel->PinnedOwner(), -1);
    EXPECT_EQ(panel->PinnedId(), 0);
    EXPECT_FALSE(panel->DirtyFlag(5));
    panel->SetPinnedObject(living);
    panel->ClearDirty();
    // Now a living unit is pinned, and the dead one empties the box instead of leaving the old
    // object in it. That is a visible change, so area 5 is marked.
    panel->SetPinnedObject(dead);
    EXPECT_EQ(panel->PinnedOwner(), -1);
    EXPECT_EQ(panel->PinnedId(), 0);
    EXPECT_TRUE(panel->DirtyFlag(5));
    panel->SetHoverObject(nullptr);
    EXPECT_EQ(panel->HoverOwner(), -1);
}

// What counts is how many living units remain selected: a dead one still in the list is
// subtracted. Two selected with one dead leave one, which gives state 3; three with one dead leave
// two, which keeps state 4.
TEST_F(ControlPanelTest, LosingAGroupMemberFallsBackToTheOneUnitBox) {
    // How many stay selected, whether the removed unit is dead and still selected, and the
    // state areas 3 and 0 end in.
    struct Case {
        int selected;
        bool removedStillSelected;
        int16_t expected;
    };
    const Case cases[] = {
        {2, true, 3},   // the second-last unit died while still selected
        {2, false, 4},  // two living units remain
        {1, false, 3},  // the removed unit has already left the selection
        {3, true, 4},
    };
    for (const Case& c : cases) {
        // Units of earlier cases remain in the world, so the selection is cleared for each case
        // and the event names this case's unit by its id.
        std::vector<TestUnit*> units;
        for (int i = 0; i < 3; ++i) units.push_back(AddUnit(0));
        TestUnit* removed = units[0];
        removed->SetHitPoints(0, nullptr, 0);
        mManager->ClearSelection();
        int taken = 0;
        if (c.removedStillSelected) {
            Select({removed});
            ++taken;
        }
        // Fills up with living units from index 1. There are just two of them, so a case with
        // three selected must count the removed unit among them.
        for (int i = 1; taken < c.selected; ++i, ++taken) {
            units[i]->SetSelected(true);
            mManager->AddToSelection(units[i]);
        }
        auto panel = MakePanel();
        // Both areas start in 4, the state for several units, so a 3 afterwards can only come from
        // the event.
        panel->ForceState(3, 4);
        panel->ForceState(0, 4);
        panel->OnGameEvent({kPanelEventRemoved, 0, removed->GetId()});
        EXPECT_EQ(panel->AreaState(3), c.expected) << c.selected << " " << c.removedStillSelected;
        EXPECT_EQ(panel->AreaState(0), c.expected) << c.selected << " " << c.removedStillSelected;
        // A redraw is due if the removed unit was still part of the displayed selection or if the
        // state falls back to 3. With two living units left and the dead one already gone, the
        // area stays clean.
        EXPECT_EQ(panel->DirtyFlag(3), c.removedStillSelected || c.expected == 3);
    }
}

TEST_F(ControlPanelTest, GameEventsMarkTheAreasThatShowTheObject) {
    TestUnit* hero = AddUnit(0);
    // The hero's box is looked up through these globals, which the world fixture does not fill for
    // this test.
    gPlayerHeroes[0] = hero;
    gPlayerHeroIds[0] = hero->GetId();
    objecttest::TestBuilding* hall = AddBuilding(0);
    Select({hall});
    auto panel = MakePanel();
    panel->ForceState(3, 5);
    panel->SetHoverObject(hero);
    panel->ClearDirty();

    // The hall is selected but not hovered, so area 3 is marked and area 4 is not. The buttons are
    // refreshed with reset false, unlike after a change of area 0's state.
    panel->OnGameEvent({kPanelEventChanged, 0, hall->GetId()});
    EXPECT_TRUE(panel->DirtyFlag(3));
    EXPECT_EQ(panel->refreshes, std::vector<bool>{false});
    EXPECT_FALSE(panel->DirtyFlag(4));

    // The stance list keeps its rows while it is shown.
    panel->ClearDirty();
    panel->ShowStances(true);
    panel->OnGameEvent({kPanelEventChanged, 0, hall->GetId()});
    EXPECT_FALSE(panel->DirtyFlag(3));
    EXPECT_EQ(panel->refreshes.size(), 1u);

    // The hero appears in two places, its own box and the hover box, and both are marked; nothing
    // is pinned, so area 5 stays clean.
    panel->OnGameEvent({kPanelEventRemoved, 0, hero->GetId()});
    EXPECT_TRUE(panel->DirtyFlag(2));
    EXPECT_TRUE(panel->DirtyFlag(4));
    EXPECT_FALSE(panel->DirtyFlag(5));

    panel->ClearDirty();
    // This event marks the hero area with neither the local player as owner nor a valid object id.
    panel->OnGameEvent({kPanelEventHeroBox, 1, 0});
    EXPECT_TRUE(panel->DirtyFlag(2));
    // The arrays are global, and the unit goes away with the fixture.
    gPlayerHeroes[0] = nullptr;
    gPlayerHeroIds[0] = -1;
}

TEST_F(ControlPanelTest, TheInterfaceTimerAnimatesRebuildsAndRevertsPages) {
    auto panel = MakePanel();
    // The time travels in the event's ninth field, so a test can pick any moment without touching
    // a clock.
    auto tick = [&](uint32_t now) {
        panel->OnTimer(InterfaceEvent{kEventTick, 0, 0, 0, 0, 0, 0, 0, static_cast<int32_t>(now), 0});
    };
    // The frame advances on every fifth event: 26 / 5 gives 5 steps. The count of 27 for the
    // rebuild has not been reached yet.
    for (int i = 1; i <= 26; ++i) tick(0);
    EXPECT_EQ(panel->AnimationFrame(), 5);
    EXPECT_TRUE(panel->refreshes.empty());
    tick(0);
    EXPECT_EQ(panel->refreshes, std::vector<bool>{false});
    EXPECT_TRUE(panel->DirtyFlag(5));
    // While the stance list shows, the 27th event leaves the buttons alone.
    panel->ShowStances(true);
    // Brings the total to 54, twice 27, so a second rebuild would be due if the list were not
    // shown.
    for (int i = 0; i < 27; ++i) tick(0);
    EXPECT_EQ(panel->refreshes.size(), 1u);
    EXPECT_EQ(panel->AnimationFrame(), 2);  // 54 events: 10 steps, wrapping at 8

    panel->ForceState(2, 2);
    panel->ForceState(3, kSelectionStatistics);
    // The two pages get different times to show that they revert independently of each other.
    panel->SetRevertTimes(9000, 9500);
    tick(8999);
    EXPECT_EQ(panel->AreaState(2), 2);
    EXPECT_EQ(panel->AreaState(3), kSelectionStatistics);
    // The time itself already counts as reached, while 8999 did not. The revert time then goes
    // back to 0, and the statistics page stays until its own 9500.
    tick(9000);
    EXPECT_EQ(panel->AreaState(2), 0);
    EXPECT_EQ(panel->HeroPageRevertTime(), 0u);
    EXPECT_EQ(panel->AreaState(3), kSelectionStatistics);
    tick(9500);
    EXPECT_EQ(panel->AreaState(3), 3);
    EXPECT_EQ(panel->StatisticsRevertTime(), 0u);
}

// The square covers x 133 to 260 and y 626 to 753, both ends included. The larger map side sets
// the scale for both axes, and the result is limited to the map: on 64x256 a pixel is two tiles,
// so pixel 127 gives row 254, while the column is cut to 63.
TEST_F(ControlPanelTest, MinimapPointsMapToTilesOnTheMinimapsScaleAndOffTheSquareToNothing) {
    struct Case {
        int32_t mapWidth, mapHeight, x, y;
        bool inside;
        int32_t tileX, tileY;
    };
    const Case cases[] = {
        {128, 64, 133, 626, true, 0, 0},
        {128, 64, 260, 753, true, 127, 63},
        {128, 64, 197, 690, true, 64, 63},
        {64, 256, 260, 753, true, 63, 254},
        {512, 512, 260, 753, true, 508, 508},
        {128, 64, 261, 700, false, 0, 0},
        {128, 64, 132, 700, false, 0, 0},
        {128, 64, 200, 625, false, 0, 0},
        {128, 64, 200, 754, false, 0, 0},
        // A map narrower than the minimap's scale still gives a tile on it.
        {1, 1, 260, 753, true, 0, 0},
    };
    for (const Case& c : cases) {
        UseMap(c.mapWidth, c.mapHeight);
        auto panel = MakePanel();
        int32_t tileX = -7;
        int32_t tileY = -7;
        EXPECT_EQ(panel->MinimapPointToTile(c.x, c.y, &tileX, &tileY), c.inside) << c.x << "," << c.y;
        // For a point off the square only the return value is checked, not what happens to the
        // outputs.
        if (!c.inside) continue;
        EXPECT_EQ(tileX, c.tileX) << c.mapWidth << "x" << c.mapHeight << " " << c.x << "," << c.y;
        EXPECT_EQ(tileY, c.tileY) << c.mapWidth << "x" << c.mapHeight << " " << c.x << "," << c.y;
    }
    // Without a map the minimap counts one tile a pixel.
    auto panel = MakePanel();
    gMap = nullptr;
    int32_t tileX = 0;
    int32_t tileY = 0;
    // The offset in the square is the tile itself: 200 - 133 = 67 and 700 - 626 = 74.
    ASSERT_TRUE(panel->MinimapPointToTile(200, 700, &tileX, &tileY));
    EXPECT_EQ(tileX, 67);
    EXPECT_EQ(tileY, 74);
}

TEST_F(ControlPanelTest, TheMinimapWindowCentresTheViewOnLeftPressesAndDrags) {
    UseMap(256, 128);
    gPanelTop = 618;
    auto panel = MakePanel();
    auto event = [](int32_t kind, int32_t control, int32_t x, int32_t y, int32_t modifiers) {
        InterfaceEvent e{kind, control, 0, x, y, 0, 0, modifiers, 0, 0};
        return e;
    };
    // The map stores the view's top left tile, so centring on a tile means subtracting half the
    // view from it.
    const int32_t halfX = mMap->ViewWidthInTiles() / 2;
    const int32_t halfY = mMap->ViewHeightInTiles() / 2;

    // Both axes on the scale of the larger side, as the layers draw the map: its 128 rows fill the
    // minimap's top half.
    InterfaceEvent press = event(kEventPress, 103, 133 + 64, 626 + 32, kEventModLeft);
    EXPECT_EQ(OnMinimapEvent(&press), 0);
    // A 256-tile side on 128 pixels makes two tiles a pixel: offset 64, 32 is tile 128, 64.
    EXPECT_EQ(mMap->PendingOriginX(), 128 - halfX);
    EXPECT_EQ(mMap->PendingOriginY(), 64 - halfY);
    EXPECT_TRUE(gMinimapDragging);

    // Offset 80, 35 gives tile 160, 70. The left press before it is what allows the drag to move
    // the view.
    InterfaceEvent drag = event(kEventDrag, 103, 133 + 80, 626 + 35, kEventModLeft);
    (void)OnMinimapEvent(&drag);
    EXPECT_EQ(mMap->PendingOriginX(), 160 - halfX);
    EXPECT_EQ(mMap->PendingOriginY(), 70 - halfY);

    // Another control's events and drags after a right press leave the view alone.
    InterfaceEvent other = event(kEventPress, 21087, 133 + 10, 626 + 10, kEventModLeft);
    (void)OnMinimapEvent(&other);
    EXPECT_EQ(mMap->PendingOriginX(), 160 - halfX);
    InterfaceEvent right = event(kEventPress, 103, 133 + 10, 626 + 10, kEventModRight);
    (void)OnMinimapEvent(&right);
    // A right press ends the dragging, so a following drag is ignored even if it reports the left
    // button.
    EXPECT_FALSE(gMinimapDragging);
    (void)OnMinimapEvent(&drag);
    // The earlier drag points at the place already centred and could not show a change. This one
    // would aim at column 20, so an unchanged origin proves that it was ignored.
    InterfaceEvent far = event(kEventDrag, 103, 133 + 10, 626 + 10, kEventModLeft);
    (void)OnMinimapEvent(&far);
    EXPECT_EQ(mMap->PendingOriginX(), 160 - halfX);
}

TEST_F(ControlPanelTest, PlacingAndClosingTheMinimapKeepTheCreatedFlag) {
    UseMap(192, 64);
    auto panel = MakePanel();
    panel->PlaceMinimap();
    EXPECT_TRUE(gMinimapCreated);
    EXPECT_TRUE(Minimap::IsCreated());
    // A second creation changes nothing.
    EXPECT_TRUE(Minimap::Create(0, 0, 0));
    // Closing has to clear both records of the window, the panel's global flag and the minimap's
    // own state; otherwise they would disagree about whether it exists.
    CloseMinimapWindow();
    EXPECT_FALSE(gMinimapCreated);
    EXPECT_FALSE(Minimap::IsCreated());
}

}  // namespace
