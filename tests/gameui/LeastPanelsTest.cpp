// The bare send resources, game menu, repair and transmute panels: kind, size and place at both
// display widths, the close button and Escape, opening onto the map, and the model's transmute hook.

#include "engine/ui/InterfaceTypes.h"
#include "gameui/ControlPanelHooks.h"
#include "gameui/GameMenuPanel.h"
#include "gameui/GameScreen.h"
#include "gameui/RepairPanel.h"
#include "gameui/SendResourcesPanel.h"
#include "gameui/TransmutePanel.h"
#include "map/Map.h"
#include "tests/gameui/PanelEvents.h"
#include "tests/support/ScopedGameState.h"
#include "world/InterfaceHooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using paneltest::KeyEvent;
using paneltest::PointerEvent;

// Keeps the area and state pairs in the order they arrive, so a test can count the control panel
// updates that one action causes.
class RecordingHooks : public InterfaceHooks {
public:
    void SetPanelAreaState(int16_t area, int16_t state) override { areaStates.emplace_back(area, state); }
    std::vector<std::pair<int16_t, int16_t>> areaStates;
};

struct PanelCase {
    const char* name;
    uint8_t kind;
    // A factory and not a finished panel, because one case may need several panels: the closing
    // test destroys the first by Escape and then makes a second for the close button.
    std::function<GamePanel*()> make;
};

// The panels are made when make() runs, not when this list is built. A caller must therefore have
// its map and display width in place before calling make(), because a panel already has its
// position after construction.
std::vector<PanelCase> Panels() {
    return {
        {"send resources", kPanelKindSendResources, [] { return new SendResourcesPanel(); }},
        {"game menu", kPanelKindGameMenu, [] { return new GameMenuPanel(); }},
        {"repair", kPanelKindRepair, [] { return new RepairPanel(nullptr); }},
        {"transmute", kPanelKindTransmute, [] { return new TransmutePanel("Transmute", 50, 0); }},
    };
}

class LeastPanelsTest : public ::testing::Test {
    // Declared before the hooks and the map, so it is constructed first and destroyed last, after
    // both of them.
    ScopedGameState mGameState;

protected:
    void SetUp() override {
        SetInterfaceHooks(&mHooks);
        GameScreen::SetDragSelecting(false);
        UseWidth(800);
    }
    // The global map pointer is cleared before the map is destroyed. The hooks stay installed
    // until the map is gone, so a report made during its destruction would still reach a live
    // object.
    void TearDown() override {
        gMap = nullptr;
        mMap.reset();
        SetInterfaceHooks(nullptr);
    }

    // Width 1024 selects the large layout and any other value the 800 x 600 one. In both the map
    // view ends 150 rows above the bottom of the screen (768 - 618 and 600 - 450). gMap is null
    // while the old map is being replaced.
    void UseWidth(int32_t width) {
        gMap = nullptr;
        mMap = width == 1024 ? std::make_unique<Map>(0, 0, 1024, 768, 0, 0, 1024, 618, 64, 64)
                             : std::make_unique<Map>(0, 0, 800, 600, 0, 0, 800, 450, 64, 64);
        gMap = mMap.get();
    }

    // The downcast is unchecked. It holds because the tests here attach nothing but GamePanel
    // types, and a null popup stays null.
    GamePanel* Attached() const { return static_cast<GamePanel*>(gMap->Popup()); }

    RecordingHooks mHooks;
    std::unique_ptr<Map> mMap;
};

TEST_F(LeastPanelsTest, EachPanelHasItsKindSizeAndPlaceAtBothWidths) {
    struct Width {
        int32_t width;
        int32_t x;
        int32_t y;
    };
    // The right margin is 10 pixels at both widths: 684 + 330 = 1014 of 1024, and 460 + 330 = 790
    // of 800.
    for (const Width& w : {Width{1024, 684, 120}, Width{800, 460, 40}}) {
        UseWidth(w.width);
        for (const PanelCase& c : Panels()) {
            // This panel is never attached to the map, so the test has to own and delete it.
            const std::unique_ptr<GamePanel> panel(c.make());
            EXPECT_EQ(panel->PanelKind(), c.kind) << c.name;
            EXPECT_EQ(panel->Width(), 330) << c.name;
            EXPECT_EQ(panel->Height(), 370) << c.name;
            EXPECT_EQ(panel->Left(), w.x) << c.name << " at " << w.width;
            EXPECT_EQ(panel->Top(), w.y) << c.name << " at " << w.width;
        }
    }
}

TEST_F(LeastPanelsTest, EscapeAndTheCloseButtonCloseEachPanel) {
    for (const PanelCase& c : Panels()) {
        gMap->AttachPopup(c.make());
        GamePanel* panel = Attached();
        // False means that the panel did not use the event. An ordinary key and a press 5 pixels
        // left of the panel are passed over, while a press inside is taken even though it closes
        // nothing.
        EXPECT_FALSE(panel->OnKey(KeyEvent('a'))) << c.name;
        EXPECT_FALSE(panel->OnMouseDown(PointerEvent(panel->Left() - 5, panel->Top()))) << c.name << ": outside";
        EXPECT_TRUE(panel->OnMouseDown(PointerEvent(panel->Left() + 5, panel->Top() + 5))) << c.name << ": inside";
        EXPECT_TRUE(panel->OnMouseUp(PointerEvent(panel->Left() + 5, panel->Top() + 5))) << c.name;
        ASSERT_EQ(Attached(), panel) << c.name;
        // Attaching the panel may already have reported states, so the list is emptied to make the
        // count below belong to Escape alone.
        mHooks.areaStates.clear();
        EXPECT_TRUE(panel->OnKey(KeyEvent(kKeyEscape))) << c.name;
        EXPECT_EQ(gMap->Popup(), nullptr) << c.name;
        EXPECT_EQ(mHooks.areaStates.size(), 1u) << c.name << ": the control panel gets the selection's buttons";

        // Escape has closed the first panel, so its pointer must not be used again and a new panel
        // is attached for the mouse.
        gMap->AttachPopup(c.make());
        panel = Attached();
        const auto onClose = PointerEvent(panel->Left() + GamePanel::kCloseButtonX + 10,
                                          panel->Top() + GamePanel::kCloseButtonY + 10);
        EXPECT_TRUE(panel->HitTest(onClose)) << c.name;
        EXPECT_TRUE(panel->OnMouseDown(onClose)) << c.name;
        ASSERT_EQ(Attached(), panel) << c.name << ": the press only arms the button";
        EXPECT_TRUE(panel->OnMouseUp(onClose)) << c.name;
        EXPECT_EQ(gMap->Popup(), nullptr) << c.name;
    }
}

TEST_F(LeastPanelsTest, OpenAttachesAPanelOnlyWhileNoneIsAttached) {
    ASSERT_TRUE(SendResourcesPanel::Open());
    GamePanel* first = Attached();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->PanelKind(), kPanelKindSendResources);
    // Neither another kind of panel nor a second one of the same kind may replace the open one.
    EXPECT_FALSE(GameMenuPanel::Open());
    EXPECT_FALSE(SendResourcesPanel::Open());
    EXPECT_EQ(Attached(), first) << "the open panel stays untouched";
    gMap->ClosePopup();
    ASSERT_TRUE(GameMenuPanel::Open());
    EXPECT_EQ(Attached()->PanelKind(), kPanelKindGameMenu);
    // Only the global pointer is cleared. The map, with the game menu still attached, stays in
    // mMap until TearDown.
    gMap = nullptr;
    EXPECT_FALSE(SendResourcesPanel::Open()) << "no map, no panel";
    EXPECT_FALSE(GameMenuPanel::Open());
}

TEST_F(LeastPanelsTest, TheModelsTransmuteHookMakesTheTransmutePanel) {
    ControlPanelHooks hooks;
    struct Case {
        int16_t rate;
        int16_t option;
        bool closesAfter;
    };
    for (const Case& c : {Case{50, 0, false}, Case{90, 1, true}}) {
        // The hook hands back a raw pointer that is not attached to a map, so the test takes
        // ownership.
        const std::unique_ptr<MapPopup> popup(hooks.CreateTransmutePanel("Transmute", c.rate, c.option));
        ASSERT_NE(popup, nullptr);
        // The kind is asserted first because the static_cast below would not notice a different
        // type.
        ASSERT_EQ(popup->PanelKind(), kPanelKindTransmute);
        const auto& panel = static_cast<const TransmutePanel&>(*popup);
        EXPECT_EQ(panel.Rate(), c.rate);
        EXPECT_EQ(panel.ClosesAfterOneExchange(), c.closesAfter);
    }
}

}  // namespace
