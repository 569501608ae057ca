#pragma once
// The in-game interface's side of the model's interface hooks: panel notices go to the control
// panel in play (gControlPanel, when there is one), description requests to the type texts, the
// map frame's questions to the game screen, loading progress to the loading screen.

#include "world/InterfaceHooks.h"

class ControlPanelHooks : public InterfaceHooks {
public:
    void ObjectChanged(PanelEvent kind, int16_t side, int32_t objectId) override;
    void InvalidatePanelArea(int16_t area) override;
    void SetPanelAreaState(int16_t area, int16_t state) override;
    // Flag 0 rebuilds the buttons; any other value first gives area 0 the selection kind.
    void RefreshPanel(int16_t flag) override;
    void InvalidatePanel() override;
    void MergePanelDirtyRect() override;
    bool IsPlacingWall() override;
    bool GetDragSelectRect(int16_t (&box)[4]) override;
    int16_t GetWallGhostCount() override;
    bool GetWallGhostSegment(int16_t index, uint32_t* code, int16_t* tileX, int16_t* tileY) override;
    int16_t GetPendingPointCount() override;
    bool GetPendingPoint(int16_t index, int16_t* tileX, int16_t* tileY) override;
    void SetLoadingProgress(int16_t percent) override;
    bool DescribeUnitType(uint32_t code, char* title, char* line1, char* line2) override;
    bool DescribeBuildingType(uint32_t code, char* title, char* line1, char* line2) override;
    bool DescribePowerType(uint32_t code, char* title, char* line1, char* line2) override;

    // --- selection groups and the item exchange (SelectionGroups.cpp, ItemExchangePanel.cpp) ---
    int16_t FindSelectionGroupOf(int32_t unitId) override;
    // The panel keeps the alert among the recent events the space key visits and flashes it;
    // without a panel the alert is still kept.
    void FlashMinimap(int32_t tileX, int32_t tileY) override;
    void ReplaceSelectionGroupUnit(int32_t oldId, int32_t newId) override;
    MapPopup* CreateItemExchangePanel() override;

    // --- spell book: the pick-one panel and the aiming pointer (ControlPanelHooks.cpp) ---
    MapPopup* CreatePickOnePanel(const char* title, const SpellChoiceSet& set, void (*callback)(int32_t choice),
                                 int16_t a, int16_t b) override;
    void SetCommandMode(int16_t mode, int32_t code, int16_t radius, int16_t x, int16_t y) override;
    MapPopup* CreateTransmutePanel(const char* title, int16_t rate, int16_t option) override;

    // --- quests (QuestOfferPanel.cpp) ---
    void CancelDragSelect() override;
    MapPopup* CreateResultBannerPanel(bool victory) override;
    MapPopup* CreateQuestOfferPanel(int16_t mode, const QuestRecord& quest, Building* site) override;
    void QuestCompleted(int16_t giverOwner, int32_t giverId) override;
};

// Installs the in-game interface's hooks for the whole run; the shell calls it at start-up.
void InstallControlPanelHooks();
