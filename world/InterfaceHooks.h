#pragma once
// What the game model tells the in-game interface, and the texts it asks of it. The screens stand
// above the model, so they install their implementation when the interface starts; until then
// every call does nothing, which lets the world run headless for tests and computer players.

#include "world/WorldVocabulary.h"

#include <cstdint>

class MapPopup;

class InterfaceHooks {
public:
    virtual ~InterfaceHooks() = default;

    // A unit's or building's data changed, it is gone, or its side's hero box changed: the panel
    // refreshes what shows it.
    virtual void ObjectChanged(PanelEvent kind, int16_t side, int32_t objectId) {}
    // Marks one area (kPanelArea..., WorldVocabulary.h) of the control panel for redrawing.
    virtual void InvalidatePanelArea(int16_t area) {}
    // Sets the state of a control panel area (the commands or the selection): 0 nothing, 3 one
    // own unit, 4 several; the commands area also rebuilds its buttons.
    virtual void SetPanelAreaState(int16_t area, int16_t state) {}
    // Marks every area of the control panel for redrawing.
    virtual void InvalidatePanel() {}
    // Merges the panel's pending dirty rectangle into the screen's.
    virtual void MergePanelDirtyRect() {}
    // Records a minimap alert at a map cell and starts its flash box.
    virtual void FlashMinimap(int32_t tileX, int32_t tileY) {}

    // The game screen's state that the map frame draws: a wall line being placed, and the drag
    // selection box (x, y, width, height in view pixels; false when none or of zero size).
    virtual bool IsPlacingWall() { return false; }
    virtual bool GetDragSelectRect(int16_t (&box)[4]) { return false; }
    // The loading screen's progress in percent while a world is built.
    virtual void SetLoadingProgress(int16_t percent) {}

    // Title and two description lines of a unit, building or power code into the buffers given
    // (any may be null); false, the buffers as given, when the interface has no text for the code.
    virtual bool DescribeUnitType(uint32_t code, char* title, char* line1, char* line2) { return false; }
    virtual bool DescribeBuildingType(uint32_t code, char* title, char* line1, char* line2) { return false; }
    virtual bool DescribePowerType(uint32_t code, char* title, char* line1, char* line2) { return false; }

    // The control group (0-9) a unit of the local player belongs to, -1 for none.
    virtual int16_t FindSelectionGroupOf(int32_t unitId) { return -1; }
    // A unit changed its type and id: its place in the selection groups passes to the new id.
    virtual void ReplaceSelectionGroupUnit(int32_t oldId, int32_t newId) {}
    // A new item exchange panel for the local hero, to be attached to the map (the map owns it
    // then); null while the interface has none.
    virtual MapPopup* CreateItemExchangePanel() { return nullptr; }

    // --- spell panels (SpellRoutinesB.cpp) ---
    // A new transmute panel (the resource exchange) with its title, exchange rate in percent and
    // option, to be attached to the map (the map owns it then); null while the interface has none.
    virtual MapPopup* CreateTransmutePanel(const char* title, int16_t rate, int16_t option) { return nullptr; }
    // Rebuilds the control panel's command buttons for the current selection and marks it dirty;
    // a flag other than 0 first gives the commands area the selection's kind.
    virtual void RefreshPanel(int16_t flag) {}

    // --- spell book (SpellBook.cpp) ---
    // A new pick-one panel over the four pictures of the set (copied), calling back with the
    // chosen index or a negative value when cancelled; a and b are the spacing of its pictures
    // (0 for the panel's own). To be attached to the map; null while the interface has none.
    virtual MapPopup* CreatePickOnePanel(const char* title, const struct SpellChoiceSet& set,
                                         void (*callback)(int32_t choice), int16_t a, int16_t b) {
        return nullptr;
    }
    // The map pointer aims: mode 9 a spell whose previewed code is code, within radius cells of
    // the caster's cell; the next click completes the pending cast.
    virtual void SetCommandMode(int16_t mode, int32_t code, int16_t radius, int16_t x, int16_t y) {}

    // --- quests (Quest.cpp) ---
    // A new quest offer panel in mode 0-3 or 5 for the quest and its site (null for none), to be
    // attached to the map (the map owns it then); null while the interface has none.
    virtual MapPopup* CreateQuestOfferPanel(int16_t mode, const struct QuestRecord& quest, class Building* site) {
        return nullptr;
    }
    // A quest left its giver by completion: the panel refreshes what shows the giver.
    virtual void QuestCompleted(int16_t giverOwner, int32_t giverId) {}

    // --- placement preview (map/PlacementPreview.cpp) ---
    // The ghost segments of the wall line being placed: how many, and segment i's code and tile
    // (false for an index out of range).
    virtual int16_t GetWallGhostCount() { return 0; }
    virtual bool GetWallGhostSegment(int16_t index, uint32_t* code, int16_t* tileX, int16_t* tileY) { return false; }

    // --- order lines (map/WorldEffectsOrderLines.cpp) ---
    // The points (tile cells) queued in the move command being entered, at most 15; false for an
    // index without a point.
    virtual int16_t GetPendingPointCount() { return 0; }
    virtual bool GetPendingPoint(int16_t index, int16_t* tileX, int16_t* tileY) { return false; }

    // --- result banners (scenario/GameBanners.cpp) ---
    // Ends a rectangle selection being dragged, as a banner takes the pointer.
    virtual void CancelDragSelect() {}
    // A new victory or defeat banner, to be attached to the map (the map owns it then); null while
    // the interface has none.
    virtual MapPopup* CreateResultBannerPanel(bool victory) { return nullptr; }
};

// Never null: the screens' implementation once installed, else one that does nothing.
extern InterfaceHooks* gInterfaceHooks;

// Installs hooks (null: the silent ones again).
void SetInterfaceHooks(InterfaceHooks* hooks);
