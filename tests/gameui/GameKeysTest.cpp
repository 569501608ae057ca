// The keyboard commands in a small world on a 64x64 map with the local player's units: the open
// panel's context, the refusals of network games, the speed and the pause, a group digit pressed
// twice, the recent-event jumps, the ability keys, the queued-order keys, and the production
// panel's building keys.
#include "gameui/GameKeys.h"

#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "engine/core/Options.h"
#include "gameui/ControlPanel.h"
#include "gameui/GamePanel.h"
#include "gameui/GameScreen.h"
#include "gameui/KeyMap.h"
#include "gameui/ProductionPanel.h"
#include "gameui/SelectionGroups.h"
#include "gameui/UnitAbilities.h"
#include "map/Map.h"
#include "rules/TechTree.h"
#include "scenario/GameMode.h"
#include "scenario/GameRunState.h"
#include "scenario/GameSessionFlags.h"
#include "scenario/GameTick.h"
#include "tests/gameui/PanelEvents.h"
#include "tests/world/ObjectWorldFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using objecttest::ObjectWorldTest;
using objecttest::TestUnit;

constexpr int32_t kF12 = 277;

// Sets up the globals that HandleGameKey works on: a map, a control panel, the default bindings
// and a running skirmish at speed 1. Tests then press keys and look at the command mode, the view
// and the units.
class GameKeysTest : public ObjectWorldTest {
protected:
    void SetUp() override {
        ObjectWorldTest::SetUp();
        mMap = std::make_unique<Map>(0, 0, 800, 600, 0, 0, 800, 450, 64, 64);
        gMap = mMap.get();
        // The global merely points at the fixture's member, so TearDown has to clear it before the
        // fixture goes away.
        gControlPanel = &mControlPanel;
        SetDefaultKeyBindings();
        SelectionGroups::Reset();
        gGameScreenActive = 1;
        gGameRunState = kGameRunRunning;
        gGameMode = kGameModeSkirmish;
        gGameSpeed = 1;
        // The command mode is global as well. It is reset both before and after a test, so that a
        // pointer mode left by one cannot change what the keys do in the next.
        GameScreen::SetCommandMode(0, 0, 0, 0, 0);
    }
    void TearDown() override {
        GameScreen::SetCommandMode(0, 0, 0, 0, 0);
        gControlPanel = nullptr;
        gMap = nullptr;
        mMap.reset();
        ObjectWorldTest::TearDown();
    }

    // The keys press the panel's buttons, so the panel follows the selection as in play.
    TestUnit* Select(TestUnit* unit) {
        // Adds to the selection instead of replacing it: two calls leave two units selected, which
        // the group and queue tests rely on.
        EXPECT_TRUE(unit->ToggleSelect(false));
        RefreshControlPanel(true);
        return unit;
    }

    static int16_t Mode() { return GameScreen::GetCommandMode().mode; }
    // The cell the view is to centre on from the next frame.
    static std::pair<int32_t, int32_t> Center() {
        // Undoes the centring: the pending origin is the view's top left cell, so half the view is
        // added back to get the cell that was jumped to.
        return {gMap->PendingOriginX() + gMap->ViewWidthInTiles() / 2,
                gMap->PendingOriginY() + gMap->ViewHeightInTiles() / 2};
    }

    std::unique_ptr<Map> mMap;
    ControlPanel mControlPanel;
};

// False means that the key was not used. That differs from a key that is consumed without effect,
// for which the other tests expect true.
TEST_F(GameKeysTest, NothingWhileTheScreenIsInactiveOrTheGameOver) {
    gGameScreenActive = 0;
    EXPECT_FALSE(HandleGameKey(kKeyEnter));
    gGameScreenActive = 1;
    gGameOver = 1;
    EXPECT_FALSE(HandleGameKey(kKeyEnter));
    EXPECT_FALSE(IsChatEntryOpen());
    // Has to be cleared before the last check, or the unbound key would be refused because of the
    // ended game.
    gGameOver = 0;
    EXPECT_FALSE(HandleGameKey('~')) << "an unbound key is not used";
}

TEST_F(GameKeysTest, AnOpenPanelsOwnKeyIsSwallowedElseTheCommandRuns) {
    Select(AddUnit(0, 1, "AHSW", 20, 20));
    // 'a' is both a spell book key (7) and the attack button's (16).
    gMap->AttachPopup(new GamePanel(100, 100, 10, 10, kPanelKindSpellBook));
    // The result is true although no command ran, so the mode is needed to tell a swallowed key
    // from an executed one.
    EXPECT_TRUE(HandleGameKey('a'));
    EXPECT_EQ(Mode(), 0) << "swallowed for the open spell book";
    gMap->ClosePopup();
    EXPECT_TRUE(HandleGameKey('a'));
    EXPECT_EQ(Mode(), 2) << "the attack button's pointer mode";
    // While pointing only the back button stands; the move key waits for the unit's set.
    (void)HandleGameKey('m');
    EXPECT_EQ(Mode(), 2);
    // Picking the attack mode replaced the unit's buttons. Rebuilding them brings the move button
    // back, and the same key then works.
    RefreshControlPanel(true);
    EXPECT_TRUE(HandleGameKey('m'));
    EXPECT_EQ(Mode(), 1);
}

// The speed keys stay within 1 to 5. Speed 0 is the pause, which plus and minus do not leave. In a
// multiplayer game neither the speed keys nor the pause change anything.
TEST_F(GameKeysTest, SpeedKeysAndThePause) {
    struct Case {
        int16_t mode;
        int16_t speed;
        int32_t key;
        int16_t after;
    };
    const Case cases[] = {
        {kGameModeSkirmish, 1, '=', 2},     {kGameModeSkirmish, 3, '+', 4},  {kGameModeSkirmish, 4, '+', 5},
        {kGameModeSkirmish, 5, '=', 5},     {kGameModeSkirmish, 2, '-', 1},  {kGameModeSkirmish, 1, '-', 1},
        {kGameModeSkirmish, 0, '+', 0},     {kGameModeSkirmish, 0, '-', 0},  {kGameModeMultiplayer, 2, '=', 2},
        {kGameModeMultiplayer, 2, '-', 2},  {kGameModeMultiplayer, 2, kF12, 2}, {kGameModeCampaign, 2, kF12, 0},
    };
    for (const Case& c : cases) {
        gGameMode = c.mode;
        gGameSpeed = c.speed;
        // The key counts as used in every row, including those where the speed is at its limit or
        // the change is refused.
        EXPECT_TRUE(HandleGameKey(c.key));
        EXPECT_EQ(gGameSpeed, c.after) << c.mode << " " << c.speed << " " << c.key;
    }
    gGameMode = kGameModeSkirmish;
    // The last row ended in a pause, so speed and volume are set anew. The next press must save 3
    // and 90, silence the effects and stop the game; the one after it restores both.
    gGameSpeed = 3;
    gOptions.soundVolume = 90;
    EXPECT_TRUE(HandleGameKey(kF12));
    EXPECT_EQ(gGameSpeed, 0);
    EXPECT_EQ(gOptions.soundVolume, 0);
    EXPECT_TRUE(HandleGameKey(kF12));
    EXPECT_EQ(gGameSpeed, 3);
    EXPECT_EQ(gOptions.soundVolume, 90);
    // Speed 0 that no pause saved: the game goes on, the effects volume stays.
    gGameSpeed = 0;
    // The saved speed was used up by the second press, so there is nothing to return to and the
    // game resumes at 1.
    TogglePause(false);
    EXPECT_EQ(gGameSpeed, 1);
    EXPECT_EQ(gOptions.soundVolume, 90);
}

TEST_F(GameKeysTest, AGroupDigitTwiceJumpsToTheGroup) {
    TestUnit* a = Select(AddUnit(0, 1, "AHSW", 40, 40));
    TestUnit* b = Select(AddUnit(0, 1, "AHSW", 41, 40));
    // Control with the digit stores the current selection as group 3; the plain digit recalls it.
    EXPECT_TRUE(HandleGameKey(kKeyCtrlDigit0 + 3));
    mManager->ClearSelection();
    const auto before = Center();
    EXPECT_TRUE(HandleGameKey('3'));
    const std::vector<GameObject*> selected = Selection();
    EXPECT_EQ(selected.size(), 2u);
    EXPECT_TRUE(a->IsSelected() && b->IsSelected());
    EXPECT_EQ(Center(), before) << "the first press only selects";
    // The clock is not advanced between the presses, so the second one counts as a repeat and
    // moves the view.
    EXPECT_TRUE(HandleGameKey('3'));
    // The view goes to the first unit of the selection, not to the middle of the group. Both stand
    // in row 40, so just the column depends on which one comes first.
    const GameObject* first = selected.front();
    EXPECT_EQ(Center(), (std::pair<int32_t, int32_t>{first->GetSprite()->GetTileColumn(), 40}));
    // An empty group does not clear what is selected.
    EXPECT_TRUE(HandleGameKey('4')) << "an unused group: consumed";
    EXPECT_EQ(Selection().size(), 2u);
}

// Events are visited from newest to oldest: 30,25, then 40,35, then 20,30. A press more than 2000
// ms after the previous one starts again at the newest.
TEST_F(GameKeysTest, SpaceStepsThroughTheRecentEventsWithin2Seconds) {
    PushMinimapEvent(20, 30);
    PushMinimapEvent(40, 35);
    PushMinimapEvent(30, 25);
    const auto center = [] { return Center(); };
    EXPECT_TRUE(HandleGameKey(' '));
    EXPECT_EQ(center(), (std::pair<int32_t, int32_t>{30, 25})) << "the newest first";
    mClock.Advance(2000);
    EXPECT_TRUE(HandleGameKey(' '));
    EXPECT_EQ(center(), (std::pair<int32_t, int32_t>{40, 35})) << "2000 ms is still within";
    mClock.Advance(1000);
    EXPECT_TRUE(HandleGameKey(' '));
    EXPECT_EQ(center(), (std::pair<int32_t, int32_t>{20, 30}));
    // Soon enough to go on stepping, but all three events have been visited, so this wraps around
    // instead of timing out.
    mClock.Advance(100);
    EXPECT_TRUE(HandleGameKey(' '));
    EXPECT_EQ(center(), (std::pair<int32_t, int32_t>{30, 25})) << "past the valid entries: back to the newest";
    EXPECT_EQ(gSelectionGroups.lastJumpIndex, 0);
    // Steps to the second event. Without the timeout the press after it would go to 20,30, so
    // landing on 30,25 shows that the wait restarted the sequence.
    EXPECT_TRUE(HandleGameKey(' '));
    mClock.Advance(2001);
    EXPECT_TRUE(HandleGameKey(' '));
    EXPECT_EQ(center(), (std::pair<int32_t, int32_t>{30, 25})) << "after waiting, the newest again";
}

// Neither unit can cast: the healer knows the ability but has 30 mana against a cost of 40, and
// the selected one has the mana but not the ability. The key still counts as used, and no mana is
// spent.
TEST_F(GameKeysTest, AnAbilityKeyWithoutAUnitOrManaDoesNothing) {
    // H: the group heal of "AHGW" for 40 mana.
    TestUnit* healer = AddUnit(0, 1, "AHGW", 20, 20);
    healer->SetMana(30, 100);
    TestUnit* other = Select(AddUnit(0, 1, "AHSW", 21, 20));
    other->SetMana(100, 100);
    EXPECT_TRUE(HandleGameKey('H'));
    EXPECT_EQ(healer->GetMana(), 30);
    EXPECT_EQ(other->GetMana(), 100);
    // The ability function checks for an active screen itself, so calling it directly does not get
    // past that condition.
    gGameScreenActive = 0;
    EXPECT_FALSE(UseUnitAbility(0));
}

TEST_F(GameKeysTest, AnAbilityKeyPaysWithTheFirstSuitableUnit) {
    // Selected first, then the view's units by rows: the selected healer pays.
    TestUnit* inView = AddUnit(0, 1, "AHGW", 3, 3);
    inView->SetMana(100, 100);
    TestUnit* selected = Select(AddUnit(0, 1, "AHGW", 20, 20));
    // Enough for one cast but not for two: 45 - 40 leaves 5, which forces the second call to look
    // outside the selection.
    selected->SetMana(45, 100);
    EXPECT_TRUE(UseUnitAbility(0));
    EXPECT_EQ(selected->GetMana(), 5);
    EXPECT_EQ(inView->GetMana(), 100);
    // Too little mana left in the selection: the healer in the view casts.
    EXPECT_TRUE(UseUnitAbility(0));
    // 100 - 40 = 60, while the first call left this unit untouched because a selected healer could
    // pay.
    EXPECT_EQ(inView->GetMana(), 60);
    EXPECT_FALSE(UseUnitAbility(15)) << "the brew is no cast of a unit";
}

TEST_F(GameKeysTest, TheBuildKeyOpensTheWorkersBuildList) {
    // A hero can always build.
    TestUnit* worker = AddUnit(0, 1, "AHPX", 20, 20);
    worker->Stats().heroFlag = 1;
    Select(worker);
    // Without a build skill the key would have no list to open, so this stops the test before a
    // misleading failure further down.
    ASSERT_GT(worker->GetBuildSkill(), 0);
    EXPECT_TRUE(HandleGameKey('b'));
    ASSERT_NE(gMap->Popup(), nullptr);
    EXPECT_EQ(gMap->Popup()->PanelKind(), kPanelKindProduction);
    // The cast relies on the panel kind checked just before.
    EXPECT_TRUE(static_cast<ProductionPanel*>(gMap->Popup())->IsBuildMode());
}

// Both commands work on every selected unit and spare the first order, the one at the head. Shift
// with Escape drops the last order, End drops everything behind the head.
TEST_F(GameKeysTest, QueuedOrderKeys) {
    TestUnit* unit = Select(AddUnit(0, 1, "AHSW", 20, 20));
    TestUnit* single = Select(AddUnit(0, 1, "AHSW", 21, 20));
    for (int16_t x : {1, 2, 3}) {
        OrderNode order{};
        order.kind = kOrderMove;
        order.x = x;
        ASSERT_TRUE(unit->Orders().PushBack(order));
    }
    OrderNode only{};
    only.kind = kOrderMove;
    ASSERT_TRUE(single->Orders().PushBack(only));
    // The orders with x 1, 2, 3 become 1, 2. The other unit has a single order, which is its head,
    // and keeps it.
    EXPECT_TRUE(HandleGameKey(kKeyEscape, kEventModShift));
    EXPECT_EQ(unit->Orders().Count(), 2);
    EXPECT_EQ(unit->Orders().Tail()->x, 2);
    EXPECT_EQ(single->Orders().Count(), 1);
    EXPECT_TRUE(HandleGameKey(kKeyEnd));
    EXPECT_EQ(unit->Orders().Count(), 1);
    EXPECT_EQ(unit->Orders().Head()->x, 1);
    // With one order left on each unit neither command has anything to remove, and both report
    // that by returning false.
    EXPECT_FALSE(ClearQueuedOrders()) << "nothing left to clear";
    EXPECT_FALSE(RemoveLastQueuedOrder());
}

// Control with Enter is used up even in a skirmish, where it opens nothing. While the line is
// open, letters go into the text and a plain Enter closes it.
TEST_F(GameKeysTest, ChatLinesToEveryoneAndInNetworkGamesToAllies) {
    EXPECT_TRUE(HandleGameKey(kKeyCtrlEnter));
    EXPECT_FALSE(IsChatEntryOpen()) << "no ally chat outside network games";
    gGameMode = kGameModeMultiplayer;
    EXPECT_TRUE(HandleGameKey(kKeyCtrlEnter));
    EXPECT_TRUE(IsChatEntryOpen());
    EXPECT_TRUE(HandleGameKey('H')) << "typed, not an ability";
    EXPECT_TRUE(HandleGameKey(kKeyEnter));
    EXPECT_FALSE(IsChatEntryOpen());
}

// A building can be chosen by its key or by a press on its cell. Either way the panel hands the
// code to the command mode, and by key it closes itself, so each part below starts with a new
// panel.
TEST_F(GameKeysTest, TheProductionPanelsBuildingKeyStartsPlacing) {
    ProductList list;
    const char* codes[] = {"BKP0", "BWTM", "BPWT"};
    // Each pass looks up code 0 and gives the entry found a real code, so the next pass finds
    // another free one. The table must have at least three such entries.
    for (int cell = 0; cell < 3; ++cell) {
        list.used[cell] = 1;
        list.codes[cell] = MakeFourCharCode(codes[cell]);
        // Entries without requirements: a code without one is never offered.
        FindTechEntry(0)->code = list.codes[cell];
    }
    gSides[0].resources[0] = 100;
    list.costs[2][0] = 500;   // "BPWT" cannot be paid for
    ProductionPanel panel(&list, true);
    // Cell 2 costs 500 against the side's 100. Its key is reported as not used, and no placing
    // begins.
    EXPECT_FALSE(panel.OnKey(paneltest::KeyEvent('w'))) << "an unaffordable building's key is not taken";
    EXPECT_EQ(Mode(), 0);
    EXPECT_TRUE(panel.OnKey(paneltest::KeyEvent('t')));
    EXPECT_EQ(Mode(), ProductionPanel::kPlaceBuildingMode);
    EXPECT_EQ(static_cast<uint32_t>(GameScreen::GetCommandMode().code), MakeFourCharCode("BWTM"));
    EXPECT_TRUE(panel.IsClosed());

    ProductionPanel pressed(&list, true);
    // The first cell starts 41 to the right and 30 below the panel's corner; 5 more puts the point
    // inside it.
    const int32_t x = pressed.Left() + 41 + 5;
    const int32_t y = pressed.Top() + 30 + 5;
    EXPECT_TRUE(pressed.OnMouseDown(paneltest::PointerEvent(x, y)));
    EXPECT_EQ(static_cast<uint32_t>(GameScreen::GetCommandMode().code), MakeFourCharCode("BKP0"));
    // The point 200 further right lies on cell 2. The last argument decides whether a cell that
    // cannot be paid for still counts: without it the result is -1, with it the index.
    EXPECT_EQ(pressed.HitCell(x + 200, y, false), -1) << "the unaffordable cell is not available";
    EXPECT_EQ(pressed.HitCell(x + 200, y, true), 2);

    ProductionPanel closing(&list, true);
    // The button starts at 339, 379 within the panel, and 15 more lands inside it. Closing takes a
    // press and a release at the same place, whereas a building cell already acts on the press.
    const auto onClose = paneltest::PointerEvent(closing.Left() + 339 + 15, closing.Top() + 379 + 15);
    EXPECT_TRUE(closing.OnMouseDown(onClose));
    EXPECT_TRUE(closing.OnMouseUp(onClose));
    EXPECT_TRUE(closing.IsClosed()) << "the close button at its own place";
}

}  // namespace
