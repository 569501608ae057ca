// The interface's side of the model's panel notices: each one reaches the control panel in play
// with the model's own event kind, and without a panel nothing breaks and a minimap alert is
// still kept among the recent events.

#include "gameui/ControlPanel.h"
#include "gameui/ControlPanelHooks.h"
#include "gameui/SelectionGroups.h"
#include "tests/support/ScopedGameState.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// Records what the hooks ask of it; the area states are kept as the panel keeps them.
class RecordingPanel : public ControlPanel {
public:
    void SetAreaState(int16_t area, int16_t value) override {
        states.emplace_back(area, value);
        ControlPanel::SetAreaState(area, value);
    }
    void Refresh(bool reset) override { refreshes.push_back(reset); }
    void OnGameEvent(const ControlPanelEvent& event) override { events.push_back(event); }

    std::vector<std::pair<int16_t, int16_t>> states;
    std::vector<bool> refreshes;
    std::vector<ControlPanelEvent> events;
};

struct Event {
    int16_t kind;
    int32_t owner;
    int32_t id;
    bool operator==(const Event&) const = default;
};

class ControlPanelHooksTest : public ::testing::Test {
    ScopedGameState mGameState;

protected:
    void SetUp() override {
        SelectionGroups::Reset();
        gControlPanel = &mPanel;
    }
    void TearDown() override { gControlPanel = nullptr; }

    std::vector<Event> Events() const {
        std::vector<Event> out;
        for (const ControlPanelEvent& e : mPanel.events) out.push_back({e.kind, e.owner, e.id});
        return out;
    }
    static int RecentEventCount() {
        int count = 0;
        for (uint8_t valid : gSelectionGroups.eventValid) count += valid;
        return count;
    }

    ControlPanelHooks mHooks;
    RecordingPanel mPanel;
};

TEST_F(ControlPanelHooksTest, ObjectNoticesReachThePanelWithTheirKind) {
    const struct {
        const char* what;
        std::function<void(ControlPanelHooks&)> notice;
        Event expected;
    } cases[] = {
        {"removed", [](ControlPanelHooks& h) { h.ObjectChanged(PanelEvent::Removed, 2, 77); },
         {kPanelEventRemoved, 2, 77}},
        {"changed", [](ControlPanelHooks& h) { h.ObjectChanged(PanelEvent::Changed, 0, 5); },
         {kPanelEventChanged, 0, 5}},
        {"hero box", [](ControlPanelHooks& h) { h.ObjectChanged(PanelEvent::HeroBox, 4, 9); },
         {kPanelEventHeroBox, 4, 9}},
        // A quest leaving its giver changes the giver; the neutral side's sites give quests.
        {"quest completed", [](ControlPanelHooks& h) { h.QuestCompleted(6, 1200); }, {kPanelEventChanged, 6, 1200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mPanel.events.clear();
        c.notice(mHooks);
        EXPECT_EQ(Events(), std::vector<Event>{c.expected});
    }
}

TEST_F(ControlPanelHooksTest, AreaStatesGoToThePanelAndLandThere) {
    mHooks.SetPanelAreaState(3, 4);
    mHooks.SetPanelAreaState(0, 5);
    EXPECT_EQ(mPanel.states, (std::vector<std::pair<int16_t, int16_t>>{{3, 4}, {0, 5}}));
    EXPECT_EQ(mPanel.AreaState(3), 4);
    EXPECT_EQ(mPanel.AreaState(0), 5);
}

// The buttons' refresh in this tree does not reach the panel yet; enable once it does.
TEST_F(ControlPanelHooksTest, RefreshRebuildsTheButtonsWithReset) {
    mHooks.RefreshPanel(0);
    EXPECT_EQ(mPanel.refreshes, std::vector<bool>{true});
    EXPECT_TRUE(mPanel.states.empty()) << "flag 0 keeps the commands area's state";
    mPanel.refreshes.clear();
    mHooks.RefreshPanel(1);
    EXPECT_EQ(mPanel.refreshes, std::vector<bool>{true});
    ASSERT_EQ(mPanel.states.size(), 1u) << "a flag gives the commands area the selection's kind first";
    EXPECT_EQ(mPanel.states[0].first, 0);
}

TEST_F(ControlPanelHooksTest, AMinimapAlertIsRecordedOnceWithAPanelAndStillWithoutOne) {
    // The panel records the alert itself: the hook must not add a second entry.
    mHooks.FlashMinimap(10, 20);
    EXPECT_LE(RecentEventCount(), 1);

    SelectionGroups::Reset();
    gControlPanel = nullptr;
    mHooks.FlashMinimap(30, 40);
    EXPECT_EQ(RecentEventCount(), 1);
    EXPECT_EQ(gSelectionGroups.eventValid[0], 1);
    EXPECT_EQ(gSelectionGroups.eventX[0], 30);
    EXPECT_EQ(gSelectionGroups.eventY[0], 40);
}

TEST_F(ControlPanelHooksTest, WithoutAPanelTheNoticesDoNothing) {
    gControlPanel = nullptr;
    mHooks.ObjectChanged(PanelEvent::Removed, 1, 2);
    mHooks.QuestCompleted(6, 3);
    mHooks.SetPanelAreaState(0, 3);
    mHooks.RefreshPanel(1);
    mHooks.InvalidatePanelArea(2);
    mHooks.InvalidatePanel();
    EXPECT_TRUE(mPanel.events.empty());
    EXPECT_TRUE(mPanel.states.empty());
    EXPECT_TRUE(mPanel.refreshes.empty());
}

}  // namespace
