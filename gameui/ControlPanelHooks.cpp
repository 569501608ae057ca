/*
 * Connects the game's interface hooks to the control panel, the game screen and the other panels,
 * so that code holding only the hooks can reach them. InstallControlPanelHooks registers the one
 * hooks object, and must run before calls can arrive here. Most methods only pass their arguments
 * on. Those that address the control panel first test gControlPanel, and without a panel they do
 * nothing, except that a minimap alert is still recorded.
 */
#include "gameui/ControlPanelHooks.h"

#include "frontend/LoadingScreen.h"
#include "gameui/BannerPanel.h"
#include "gameui/ControlPanel.h"
#include "gameui/GameScreen.h"
#include "gameui/ItemExchangePanel.h"
#include "gameui/PickOnePanel.h"
#include "gameui/QuestOfferPanel.h"
#include "gameui/ResultBannerPanel.h"
#include "gameui/SelectionGroups.h"
#include "gameui/TransmutePanel.h"
#include "gameui/TypeDescriptions.h"
#include "scenario/GameBanners.h"
#include "scenario/GameEnd.h"

// The model's event kinds are the panel's own numbers.
static_assert(static_cast<int16_t>(PanelEvent::Removed) == kPanelEventRemoved);
static_assert(static_cast<int16_t>(PanelEvent::Changed) == kPanelEventChanged);
static_assert(static_cast<int16_t>(PanelEvent::HeroBox) == kPanelEventHeroBox);

// Turns the model's event into the panel's own. The kind is cast straight across without a table,
// which is right only as long as the asserts above hold, so a new kind needs its own assert.
void ControlPanelHooks::ObjectChanged(PanelEvent kind, int16_t side, int32_t objectId) {
    if (gControlPanel) gControlPanel->OnGameEvent(ControlPanelEvent{static_cast<int16_t>(kind), side, objectId});
}

void ControlPanelHooks::InvalidatePanelArea(int16_t area) {
    if (gControlPanel) gControlPanel->InvalidateArea(area);
}

void ControlPanelHooks::SetPanelAreaState(int16_t area, int16_t state) {
    if (gControlPanel) gControlPanel->SetAreaState(area, state);
}

// RefreshControlPanel is a free function, but it is still called only when a panel exists. Any
// flag other than 0 counts as true.
void ControlPanelHooks::RefreshPanel(int16_t flag) {
    if (gControlPanel) RefreshControlPanel(flag != 0);
}

void ControlPanelHooks::InvalidatePanel() {
    if (gControlPanel) gControlPanel->InvalidateAll();
}

void ControlPanelHooks::MergePanelDirtyRect() {
    if (gControlPanel) gControlPanel->MergeDirtyRect();
}

bool ControlPanelHooks::IsPlacingWall() { return GameScreen::IsPlacingWall(); }

bool ControlPanelHooks::GetDragSelectRect(int16_t (&box)[4]) { return GameScreen::GetDragSelectRect(box); }

// The leading :: is needed here and in the similar methods below: without it the name would find
// this method itself, and the call would never end.
int16_t ControlPanelHooks::GetWallGhostCount() { return ::GetWallGhostCount(); }

bool ControlPanelHooks::GetWallGhostSegment(int16_t index, uint32_t* code, int16_t* tileX, int16_t* tileY) {
    // The free function takes the code last, while the hook takes it before the tile, so the
    // pointers change places here.
    return ::GetWallGhostSegment(index, tileX, tileY, code);
}

int16_t ControlPanelHooks::GetPendingPointCount() { return ::GetPendingPointCount(); }

bool ControlPanelHooks::GetPendingPoint(int16_t index, int16_t* tileX, int16_t* tileY) {
    return ::GetPendingPoint(index, tileX, tileY);
}

void ControlPanelHooks::SetLoadingProgress(int16_t percent) { LoadingScreen::SetProgress(percent); }

bool ControlPanelHooks::DescribeUnitType(uint32_t code, char* title, char* line1, char* line2) {
    return ::DescribeUnitType(code, title, line1, line2);
}

bool ControlPanelHooks::DescribeBuildingType(uint32_t code, char* title, char* line1, char* line2) {
    return ::DescribeBuildingType(code, title, line1, line2);
}

bool ControlPanelHooks::DescribePowerType(uint32_t code, char* title, char* line1, char* line2) {
    return ::DescribePowerType(code, title, line1, line2);
}

void InstallControlPanelHooks() {
    // Static, so the pointer handed to SetInterfaceHooks stays valid after this function returns.
    // A second call hands over the same object.
    static ControlPanelHooks hooks;
    SetInterfaceHooks(&hooks);
    // Tells the banner panel how to end the game: true ends it with a victory, false with a
    // defeat.
    BannerPanel::SetGameEndCall([](bool won) { won ? EndGameWithVictory() : EndGameWithDefeat(); });
}

// --- result banners ---
void ControlPanelHooks::CancelDragSelect() { GameScreen::CancelDragSelect(); }

MapPopup* ControlPanelHooks::CreateResultBannerPanel(bool victory) { return ResultBannerPanel::Create(victory); }

// --- quests: the offer panel and the completion notice ---
MapPopup* ControlPanelHooks::CreateQuestOfferPanel(int16_t mode, const QuestRecord& quest, Building* site) {
    // The new panel is returned as a plain pointer and not kept here, so the caller has to take it
    // over. The pick-one and transmute panels below work the same way.
    return new QuestOfferPanel(mode, quest, site);
}

void ControlPanelHooks::QuestCompleted(int16_t giverOwner, int32_t giverId) {
    // A finished quest reaches the panel as a Changed event for its giver, the same event
    // ObjectChanged sends for that kind, so the panel needs no event kind of its own for quests.
    if (gControlPanel) gControlPanel->OnGameEvent(ControlPanelEvent{kPanelEventChanged, giverOwner, giverId});
}

// --- spell book: the pick-one panel and the aiming pointer ---
MapPopup* ControlPanelHooks::CreatePickOnePanel(const char* title, const SpellChoiceSet& set,
                                                void (*callback)(int32_t choice), int16_t a, int16_t b) {
    return new PickOnePanel(title, set, callback, a, b);
}

void ControlPanelHooks::SetCommandMode(int16_t mode, int32_t code, int16_t radius, int16_t x, int16_t y) {
    GameScreen::SetCommandMode(mode, code, radius, x, y);
}

// The spell's exchange: option 1 closes the panel after one exchange.
MapPopup* ControlPanelHooks::CreateTransmutePanel(const char* title, int16_t rate, int16_t option) {
    return new TransmutePanel(title, rate, option);
}

// --- selection groups and the item exchange ---
int16_t ControlPanelHooks::FindSelectionGroupOf(int32_t unitId) { return SelectionGroups::FindGroupOf(unitId); }

void ControlPanelHooks::ReplaceSelectionGroupUnit(int32_t oldId, int32_t newId) {
    SelectionGroups::ReplaceUnit(oldId, newId);
}

void ControlPanelHooks::FlashMinimap(int32_t tileX, int32_t tileY) {
    // The panel records the alert itself before it flashes; recording it here too would list it twice.
    if (gControlPanel) {
        gControlPanel->FlashMinimap(tileX, tileY);
    } else {
        // With no panel there is nothing to flash, but the alert still goes into the list of
        // minimap events.
        PushMinimapEvent(tileX, tileY);
    }
}

MapPopup* ControlPanelHooks::CreateItemExchangePanel() { return ::CreateItemExchangePanel(); }
