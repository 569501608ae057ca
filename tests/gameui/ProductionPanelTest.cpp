// The production panel over a small world of the local player's buildings: what each cell offers
// (costs, family levels, requirements, done and running research), pressing products in both
// modes, the once-a-second re-check and the closing rules.

#include "gameui/ProductionPanel.h"

#include "engine/core/FourCharCode.h"
#include "engine/ui/InterfaceTypes.h"
#include "gameui/ControlPanel.h"
#include "gameui/GameScreen.h"
#include "map/Map.h"
#include "net/PlayerState.h"
#include "rules/ResearchState.h"
#include "rules/Side.h"
#include "rules/TechTree.h"
#include "tests/gameui/PanelEvents.h"
#include "tests/world/ObjectWorldFixture.h"
#include "world/OrderNode.h"
#include "world/WorldVocabulary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>

namespace {

using objecttest::ObjectWorldTest;
using paneltest::KeyEvent;
using paneltest::PointerEvent;
using paneltest::TickEvent;

uint32_t C(const char* code) { return MakeFourCharCode(code); }

// The hooks of the world fixture, with a description for every code.
class DescribingHooks : public objecttest::PanelLog {
public:
    // The three overrides share Describe, so a unit, building or power code gives the same pattern
    // of texts, and returning true reports that a description was found.
    bool DescribeUnitType(uint32_t code, char* title, char* line1, char* line2) override {
        Describe(code, title, line1, line2);
        return true;
    }
    bool DescribeBuildingType(uint32_t code, char* title, char* line1, char* line2) override {
        Describe(code, title, line1, line2);
        return true;
    }
    bool DescribePowerType(uint32_t code, char* title, char* line1, char* line2) override {
        Describe(code, title, line1, line2);
        return true;
    }
    // As the control panel does, a change of an object reaches the open panel.
    void ObjectChanged(PanelEvent, int16_t, int32_t) override {
        // The map is checked first because TearDown clears gMap before the base fixture is taken
        // down. The cast relies on the popup being a GamePanel, which holds here as Open attaches
        // nothing but production panels.
        if (forwardChanges && gMap != nullptr && gMap->Popup() != nullptr) {
            static_cast<GamePanel*>(gMap->Popup())->OnGameChanged();
        }
    }
    // Off by default, so a panel hears of changes during an order just in the test that asks for
    // it; the hooks belong to the fixture object, so each test starts with it off again.
    bool forwardChanges = false;

private:
    // Nothing is bounded here: each buffer must hold its text and the terminator, seven bytes for
    // "second".
    static void Describe(uint32_t code, char* title, char* line1, char* line2) {
        std::strcpy(title, FourCharCodeText(code).c_str());
        std::strcpy(line1, "first");
        std::strcpy(line2, "second");
    }
};

// Side 0 gets two buildings and a unit. Production lists belong to the workshop and build lists to
// the worker, while the barracks serves as the other building, for orders made elsewhere and for a
// selection that does not match the panel.
class ProductionPanelTest : public ObjectWorldTest {
protected:
    void SetUp() override {
        ObjectWorldTest::SetUp();
        SetInterfaceHooks(&mHooks);
        mMap = std::make_unique<Map>(0, 0, 800, 600, 0, 0, 800, 450, 64, 64);
        gMap = mMap.get();
        gLocalPlayer = 0;
        gSides[0].race = 0;
        // With 100 of every resource, a cost of 100 can just be paid and 101 cannot.
        for (int16_t& amount : gSides[0].resources) amount = 100;
        // The command mode is static state of GameScreen and outlives a test object, so it is
        // reset here and again in TearDown; otherwise a placement chosen in one test would carry
        // over into the next.
        GameScreen::SetCommandMode(0, 0, 0, 0, 0);
        GameScreen::SetDragSelecting(false);
        workshop = AddBuilding(0, "BPAC");
        barracks = AddBuilding(0, "BBAR");
        worker = AddUnit(0);
    }
    void TearDown() override {
        GameScreen::SetCommandMode(0, 0, 0, 0, 0);
        gMap = nullptr;
        mMap.reset();
        ObjectWorldTest::TearDown();
    }

    // A technology entry for the code with the race-0 requirements given.
    static void Tech(const char* code, std::initializer_list<const char*> requirements = {}) {
        // Looking up code 0 finds an unused entry. Writing the code below claims it, so the next
        // call gets another one. A failed assertion leaves just this helper, not the calling test.
        TechEntry* entry = FindTechEntry(0);
        ASSERT_NE(entry, nullptr);
        entry->code = C(code);
        int slot = 0;
        for (const char* requirement : requirements) entry->requirements[0][slot++] = C(requirement);
    }
    // A research the local side has done.
    static void Done(const char* code) {
        // Both records are written together: the code goes into the slot given by the old count,
        // which then rises by one, and the side's tech count is raised as well. The first call
        // fills slot 0 and leaves a count of 1.
        gResearchDone[0][gResearchCounts[0]++] = C(code);
        Side::AddTechCount(0, C(code));
    }

    // Cells in order from 0, each its code and its cost in resource 0.
    ProductList ListOf(std::initializer_list<std::pair<const char*, int16_t>> cells, bool build = false) {
        ProductList list;
        // Just one owner is set, the worker for a build list or the workshop for a production
        // list; the other pair keeps its defaults.
        if (build) {
            list.builderId = worker->GetId();
            list.builder = worker;
        } else {
            list.buildingId = workshop->GetId();
            list.building = workshop;
        }
        // Cells fill without gaps and those after the last pair keep their defaults, so pass at
        // most kProductCellCount pairs.
        int cell = 0;
        for (const auto& [code, cost] : cells) {
            list.used[cell] = 1;
            list.codes[cell] = C(code);
            list.costs[cell][0] = cost;
            list.pictureSource[cell] = build ? kProductFromCommandList : kProductFromUnit;
            ++cell;
        }
        return list;
    }

    // The panel attached to the map, as the control panel opens it.
    ProductionPanel* Open(const ProductList& list, bool build = false) {
        // Tests often pass a temporary list that is gone when the calling statement ends, so the
        // panel must not need it after construction. The returned pointer is good just while the
        // popup is attached; once it may have closed, tests ask gMap->Popup() instead.
        gMap->AttachPopup(new ProductionPanel(&list, build));
        return static_cast<ProductionPanel*>(gMap->Popup());
    }

    static InterfaceEvent AtCell(const ProductionPanel& panel, int cell, int32_t modifiers = 0) {
        // Cells lie three to a row, 100 pixels apart, the first at offset 41, 30; the added 45
        // aims well inside. Cell 4 is column 1, row 1, which gives Left + 186 and Top + 175. The
        // panel's position is read here, so the panel must still be open.
        InterfaceEvent event =
            PointerEvent(panel.Left() + 41 + 100 * (cell % 3) + 45, panel.Top() + 30 + 100 * (cell / 3) + 45);
        event.modifiers = modifiers;
        return event;
    }

    // The old selection is cleared first so that the object becomes its head; null leaves nothing
    // selected. The object's own flag and the manager's list are separate and both need setting.
    void SelectOnly(GameObject* object) {
        mManager->ClearSelection();
        if (object == nullptr) return;
        object->SetSelected(true);
        mManager->AddToSelection(object);
    }

    // Counts waiting orders, not the product in the making, which is held apart as the building's
    // product code. The target id is signed, hence the cast before it is compared with a code.
    static int QueuedOf(const Building& building, uint32_t code) {
        int count = 0;
        for (const OrderNode* order = building.Orders().Head(); order != nullptr; order = order->next) {
            if (order->kind == kOrderProduce && static_cast<uint32_t>(order->targetId) == code) ++count;
        }
        return count;
    }

    DescribingHooks mHooks;
    std::unique_ptr<Map> mMap;
    objecttest::TestBuilding* workshop = nullptr;
    objecttest::TestBuilding* barracks = nullptr;
    objecttest::TestUnit* worker = nullptr;
};

TEST_F(ProductionPanelTest, EachCellsOfferFollowsCostsLevelsAndRequirements) {
    Tech("AHSW");
    Tech("AKNI", {"BSTA"});  // a stable the side lacks
    Tech("AARC", {"BBAR"});
    Tech("BBAR");
    Side::AddTechCount(0, C("BBAR"));
    Tech("PAB0");
    Tech("PAB1");  // its family has no level yet
    Tech("PCD0");
    Tech("PCD1");
    Done("PCD0");
    Tech("PDON");
    Done("PDON");
    Tech("AEXP");
    // "AZZZ" has no technology entry.
    struct Case {
        const char* code;
        int16_t cost;
        bool canProduce;
        uint8_t state;
    };
    // The two answers are checked apart because they can disagree: PAB1 cannot be produced yet its
    // state is available, and PDON is done yet CanProduce still says true. The array is indexed by
    // cell below, so it needs one row for each of the kProductCellCount cells.
    const Case cases[] = {
        {"AHSW", 100, true, ProductionPanel::kStateAvailable},
        {"AKNI", 0, false, ProductionPanel::kStateRequirementMissing},
        {"AARC", 0, true, ProductionPanel::kStateAvailable},
        {"PAB0", 0, true, ProductionPanel::kStateAvailable},
        {"PAB1", 0, false, ProductionPanel::kStateAvailable},
        {"PCD1", 0, true, ProductionPanel::kStateAvailable},
        {"PDON", 0, true, ProductionPanel::kStateDone},
        {"AZZZ", 0, false, ProductionPanel::kStateRequirementMissing},
        {"AEXP", 101, false, ProductionPanel::kStateTooDear},
    };
    ProductList list;
    for (int cell = 0; cell < kProductCellCount; ++cell) {
        list.used[cell] = 1;
        list.codes[cell] = C(cases[cell].code);
        list.costs[cell][0] = cases[cell].cost;
    }
    const ProductionPanel panel(&list, false);
    for (int16_t cell = 0; cell < kProductCellCount; ++cell) {
        EXPECT_EQ(panel.CanProduce(cell), cases[cell].canProduce) << cases[cell].code;
        EXPECT_EQ(panel.ProductState(cell), cases[cell].state) << cases[cell].code;
        EXPECT_EQ(panel.CachedState(cell), cases[cell].state) << "computed on opening: " << cases[cell].code;
    }
    // An index below the first cell must be refused, not used to read the list.
    EXPECT_FALSE(panel.CanProduce(-1));
    EXPECT_FALSE(ProductionPanel(nullptr, false).CanProduce(0)) << "without a list every cell is empty";
}

TEST_F(ProductionPanelTest, ProductsBeingMadeAreMarkedOnlyInProductionMode) {
    for (const char* code : {"BUP1", "BUP2", "BUP3", "PRS1", "PRS2", "PRS3", "AHSW"}) Tech(code);
    Done("PRS3");
    // The workshop makes BUP1 while BUP2 waits in its queue, so cells 0 and 1 cover both ways a
    // product can be under way in the panel's own building.
    workshop->SetProductCode(C("BUP1"));
    OrderNode order;
    order.kind = kOrderProduce;
    order.targetId = static_cast<int32_t>(C("BUP2"));
    ASSERT_TRUE(workshop->Orders().PushBack(order));
    // Elsewhere: an upgrade of another building does not count, a research does.
    barracks->SetProductCode(C("BUP3"));
    order.targetId = static_cast<int32_t>(C("PRS1"));
    ASSERT_TRUE(barracks->Orders().PushBack(order));
    order.targetId = static_cast<int32_t>(C("PRS3"));
    ASSERT_TRUE(barracks->Orders().PushBack(order));
    const ProductList list = ListOf({{"BUP1", 0}, {"BUP2", 0}, {"BUP3", 0}, {"PRS1", 0}, {"PRS2", 0}, {"PRS3", 0},
                                     {"AHSW", 500}});
    struct Case {
        int16_t cell;
        uint8_t production;
        uint8_t build;
    };
    // PRS2 is ordered nowhere and serves as the control: it stays available beside PRS1, so
    // research is matched by its own code. The build column differs from the production column
    // just where an order is under way.
    const Case cases[] = {
        {0, ProductionPanel::kStateBeingMade, ProductionPanel::kStateAvailable},
        {1, ProductionPanel::kStateBeingMade, ProductionPanel::kStateAvailable},
        {2, ProductionPanel::kStateAvailable, ProductionPanel::kStateAvailable},
        {3, ProductionPanel::kStateBeingMade, ProductionPanel::kStateAvailable},
        {4, ProductionPanel::kStateAvailable, ProductionPanel::kStateAvailable},
        // Done comes first, even while a copy is still queued.
        {5, ProductionPanel::kStateDone, ProductionPanel::kStateDone},
        {6, ProductionPanel::kStateTooDear, ProductionPanel::kStateTooDear},
    };
    // Both panels read the same list, with the workshop as its building, so a difference between
    // them comes from the mode flag alone.
    const ProductionPanel production(&list, false);
    const ProductionPanel build(&list, true);
    for (const Case& c : cases) {
        EXPECT_EQ(production.ProductState(c.cell), c.production) << "cell " << c.cell;
        EXPECT_EQ(build.ProductState(c.cell), c.build) << "cell " << c.cell;
    }
    // A building that makes nothing has nothing queued that counts.
    workshop->SetProductCode(0);
    // BUP2 is still in the queue, yet the same panel object now gives another answer: ProductState
    // works from the present game, not from the state stored on opening.
    EXPECT_EQ(production.ProductState(1), ProductionPanel::kStateAvailable);
}

TEST_F(ProductionPanelTest, AUnitClickedWithShiftIsOrderedFiveTimes) {
    Tech("AHSW");
    Tech("PAB0");
    workshop->SetProductCode(C("AARC"));  // busy: every order waits in the queue
    // The seven orders placed below cost 70 in all, within the 100 in stock, so price cannot be
    // what limits a count.
    ProductionPanel* panel = Open(ListOf({{"AHSW", 10}, {"PAB0", 10}}));
    EXPECT_TRUE(panel->OnMouseDown(AtCell(*panel, 0, kEventModShift)));
    EXPECT_EQ(QueuedOf(*workshop, C("AHSW")), 5);
    EXPECT_TRUE(panel->OnMouseUp(AtCell(*panel, 0)));
    EXPECT_TRUE(panel->OnMouseDown(AtCell(*panel, 0)));
    EXPECT_EQ(QueuedOf(*workshop, C("AHSW")), 6) << "without Shift one";
    EXPECT_TRUE(panel->OnMouseUp(AtCell(*panel, 0)));
    EXPECT_TRUE(panel->OnMouseDown(AtCell(*panel, 1, kEventModShift)));
    EXPECT_EQ(QueuedOf(*workshop, C("PAB0")), 1) << "Shift multiplies units only";
    // Build mode differs: there a release after the choice closes the panel.
    EXPECT_EQ(gMap->Popup(), panel) << "the production panel stays open after a product";
    // The next tick re-checks at once: the queued research now shows as being made.
    (void)panel->OnTick(TickEvent(mClock.NowMs()));
    // The clock has not moved since the panel opened, so this refresh comes from the press and not
    // from the one-second interval.
    EXPECT_EQ(panel->CachedState(1), ProductionPanel::kStateBeingMade);
    // A cell being made no longer counts as hit, so another press there finds no product.
    EXPECT_EQ(panel->HitCell(AtCell(*panel, 1).x, AtCell(*panel, 1).y, false), -1);
}

// The first queued order's notice closes the panel whose building no longer leads the selection;
// the press still orders all five and touches nothing of the closed panel.
TEST_F(ProductionPanelTest, APanelClosedByItsOwnOrderStillQueuesAllFive) {
    Tech("AHSW");
    // A busy workshop keeps all five orders in the queue, where QueuedOf can count them; an idle
    // one could take an order up as its product.
    workshop->SetProductCode(C("AARC"));
    SelectOnly(barracks);
    // From here an order's change notice runs back into OnGameChanged while OnMouseDown is still
    // at work. With the barracks leading the selection, that closes the workshop's panel in the
    // middle of the five orders.
    mHooks.forwardChanges = true;
    ProductionPanel* panel = Open(ListOf({{"AHSW", 10}}));
    EXPECT_TRUE(panel->OnMouseDown(AtCell(*panel, 0, kEventModShift)));
    // The panel pointer is stale from here on, so the checks go through the map and the workshop.
    EXPECT_EQ(gMap->Popup(), nullptr);
    EXPECT_EQ(QueuedOf(*workshop, C("AHSW")), 5);
}

TEST_F(ProductionPanelTest, DoneResearchCannotBeClickedButIsDescribed) {
    Tech("PDON");
    Done("PDON");
    Tech("AHSW");
    ProductionPanel* panel = Open(ListOf({{"PDON", 0}, {"AHSW", 0}}));
    ASSERT_EQ(panel->CachedState(0), ProductionPanel::kStateDone);
    EXPECT_TRUE(panel->OnMouseDown(AtCell(*panel, 0))) << "consumed inside the panel";
    // The idle workshop has taken up nothing, so the true result above means the press was used
    // up, not that an order was placed.
    EXPECT_EQ(workshop->GetProductCode(), 0u);
    EXPECT_TRUE(panel->OnMouseUp(AtCell(*panel, 0)));

    // HitTest does two jobs: it tells whether the point is in the panel, and it updates the
    // hovered code and description, even for a done cell that cannot be pressed.
    EXPECT_TRUE(panel->HitTest(AtCell(*panel, 0)));
    EXPECT_EQ(panel->HoveredCode(), C("PDON"));
    EXPECT_STREQ(panel->Description(0), "PDON");
    EXPECT_STREQ(panel->Description(2), "second");
    EXPECT_TRUE(panel->HitTest(AtCell(*panel, 1)));
    EXPECT_EQ(panel->HoveredCode(), C("AHSW"));
    // Offset 5, 5 is inside the panel but before the first cell, which starts at 41, 30.
    EXPECT_TRUE(panel->HitTest(PointerEvent(panel->Left() + 5, panel->Top() + 5)));
    EXPECT_EQ(panel->HoveredCode(), 0u) << "no description off the cells";
    EXPECT_STREQ(panel->Description(0), "");
    // A product is hovered again first, so that the 0 expected below must come from leaving the
    // panel and not from the earlier check.
    EXPECT_TRUE(panel->HitTest(AtCell(*panel, 1)));
    EXPECT_FALSE(panel->HitTest(PointerEvent(panel->Left() - 1, panel->Top())));
    EXPECT_EQ(panel->HoveredCode(), 0u) << "nor outside the panel";
}

TEST_F(ProductionPanelTest, SelectingAnotherBuildingClosesThePanelWithinASecond) {
    Tech("AHSW");
    SelectOnly(workshop);
    ProductionPanel* panel = Open(ListOf({{"AHSW", 0}}));
    SelectOnly(worker);
    // The ticks fall 1000, 1500 and 2000 ms after opening. The first re-check meets the worker and
    // keeps the panel, the second tick comes too early to notice the barracks, and the third
    // closes it.
    mClock.Advance(1000);
    (void)panel->OnTick(TickEvent(mClock.NowMs()));
    ASSERT_EQ(gMap->Popup(), panel) << "a unit at the head of the selection does not close it";
    SelectOnly(barracks);
    mClock.Advance(500);
    (void)panel->OnTick(TickEvent(mClock.NowMs()));
    ASSERT_EQ(gMap->Popup(), panel) << "re-checked once a second";
    mClock.Advance(500);
    (void)panel->OnTick(TickEvent(mClock.NowMs()));
    EXPECT_EQ(gMap->Popup(), nullptr);
}

TEST_F(ProductionPanelTest, AGameChangeClosesThePanelUnlessItsObjectStillLeadsTheSelection) {
    Tech("AHSW");
    Tech("BKP0");
    struct Case {
        bool build;
        GameObject* head;
        bool stays;
    };
    // The production panel belongs to the workshop and the build panel to the worker. An empty
    // selection closes the panel as well, since nothing then leads it.
    const Case cases[] = {
        {false, workshop, true}, {false, barracks, false}, {false, nullptr, false},
        {true, worker, true},    {true, workshop, false},
    };
    for (const Case& c : cases) {
        SelectOnly(c.head);
        (void)Open(ListOf({{c.build ? "BKP0" : "AHSW", 0}}, c.build), c.build);
        // One game event can reach the panel twice; the second finds what the first left.
        for (int call = 0; call < 2; ++call) {
            // The popup is fetched anew for each call because the first may have closed the panel,
            // and a pointer kept from before would then be stale.
            if (auto* open = static_cast<GamePanel*>(gMap->Popup())) open->OnGameChanged();
        }
        EXPECT_EQ(gMap->Popup() != nullptr, c.stays) << (c.build ? "build" : "production");
        // Clears a panel that stayed, so the next case starts without one; in the closing cases
        // there is no popup left at this point.
        gMap->ClosePopup();
    }
}

TEST_F(ProductionPanelTest, ABuildingPressedThenAMoveOntoTheMapClosesThePanelAndKeepsPlacing) {
    Tech("BKP0");
    Tech("BWTM");
    ProductionPanel* panel = Open(ListOf({{"BKP0", 0}, {"BWTM", 0}}, true), true);
    EXPECT_TRUE(panel->OnMouseDown(AtCell(*panel, 1)));
    // The press alone sets the placing mode and its code; the panel is still open and closes with
    // a later move or release.
    EXPECT_EQ(GameScreen::GetCommandMode().mode, ProductionPanel::kPlaceBuildingMode);
    EXPECT_EQ(static_cast<uint32_t>(GameScreen::GetCommandMode().code), C("BWTM"));
    EXPECT_FALSE(panel->OnMouseMove(AtCell(*panel, 0)));
    ASSERT_EQ(gMap->Popup(), panel) << "moves inside keep it";
    // The log is emptied so that the last entry checked below must come from the move that closes
    // the panel, not from the press.
    mHooks.states.clear();
    // The move closes the panel but returns false, so it is not consumed. The point must lie
    // outside the panel for this to hold.
    EXPECT_FALSE(panel->OnMouseMove(PointerEvent(100, 100)));
    EXPECT_EQ(gMap->Popup(), nullptr);
    EXPECT_EQ(GameScreen::GetCommandMode().mode, ProductionPanel::kPlaceBuildingMode);
    ASSERT_FALSE(mHooks.states.empty());
    EXPECT_EQ(mHooks.states.back(), std::make_pair(kPanelAreaCommands, kButtonsPlacing));

    // A release on the panel after the choice closes it into placement as well.
    GameScreen::SetCommandMode(0, 0, 0, 0, 0);
    // The first panel is gone, so a new one is opened, with the mode reset so that placing must
    // come from this press.
    panel = Open(ListOf({{"BKP0", 0}}, true), true);
    EXPECT_TRUE(panel->OnMouseDown(AtCell(*panel, 0)));
    mHooks.states.clear();
    // The release returns true, unlike the closing move above, which is left unconsumed.
    EXPECT_TRUE(panel->OnMouseUp(AtCell(*panel, 0)));
    EXPECT_EQ(gMap->Popup(), nullptr);
    EXPECT_EQ(GameScreen::GetCommandMode().mode, ProductionPanel::kPlaceBuildingMode);
    ASSERT_FALSE(mHooks.states.empty());
    EXPECT_EQ(mHooks.states.back(), std::make_pair(kPanelAreaCommands, kButtonsPlacing));
}

TEST_F(ProductionPanelTest, WithoutAPressMovesOffThePanelAndKeysOtherThanEscapeKeepItOpen) {
    Tech("AHSW");
    ProductionPanel* panel = Open(ListOf({{"AHSW", 0}}));
    // The same kind of move closes a build panel once a building has been chosen; here nothing was
    // pressed, so it has no effect.
    EXPECT_FALSE(panel->OnMouseMove(PointerEvent(10, 10)));
    EXPECT_FALSE(panel->OnKey(KeyEvent('a')));
    ASSERT_EQ(gMap->Popup(), panel);
    EXPECT_FALSE(panel->OnMouseDown(PointerEvent(10, 10))) << "a press outside is the map's";
    EXPECT_TRUE(panel->OnKey(KeyEvent(kKeyEscape)));
    EXPECT_EQ(gMap->Popup(), nullptr);
}

}  // namespace
