#pragma once
// The strip along the bottom of the game screen, 150 pixels high: the minimap, the local hero,
// the selection, nine command buttons and two small buttons (send resources, game menu), and on a
// 1024-wide screen a box for the object under the pointer and one for a pinned object. It owns no
// game state: it reads the selection and the world and turns clicks into commands, messages and
// panels.
//
// Six areas each keep a state, a dirty flag (set by whatever changes what the area shows) and a
// redraw flag: the tick turns dirty areas into device rectangles and redraw flags, and the draw
// repaints exactly the areas whose redraw flag is set.
//
// The panel's work is spread over several files: ControlPanel.cpp (areas, tick, minimap alert,
// timer, game events, hover and pinned boxes, the minimap window), ControlPanelButtons.cpp (the
// command button sets), ControlPanelInput.cpp (pointer, keys, hit tests, the tooltip box),
// ControlPanelDraw.cpp (art and drawing) and SelectionBoxDraw.cpp (area 3).

#include <cstdint>

class GameObject;
class Unit;
struct InterfaceEvent;

// Game events the world, the messages and the quests report.
inline constexpr int16_t kPanelEventRemoved = 0;
inline constexpr int16_t kPanelEventChanged = 1;
inline constexpr int16_t kPanelEventHeroBox = 2;

struct ControlPanelEvent {
    int16_t kind;
    int32_t owner;
    int32_t id;
};

// Area 0's states (the button sets) besides the selection kinds 0, 3, 4 and 5.
inline constexpr int16_t kButtonsPlacing = 6;
inline constexpr int16_t kButtonsFormations = 7;
// Area 3's resistance page.
inline constexpr int16_t kSelectionStatistics = 8;

// A rectangle of the panel's layout; all -1 for a box the screen lacks.
struct PanelBox {
    int16_t x = -1;
    int16_t y = -1;
    int16_t width = -1;
    int16_t height = -1;
};

// A button's action, called with the button's value: its position, or for a unit ability button
// the ability's number.
using ButtonAction = void (*)(int16_t value);
void DoNothingAction(int16_t value);

// The stances' list that replaces the button grid while it is shown. Row values: 100-104 the
// stances 0-4, -1 a gap, 105 cancel.
struct StanceList {
    static constexpr int kRowCount = 7;
    bool shown = false;
    bool changed = false;
    int16_t highlighted = -1;
    int16_t rows[kRowCount] = {100, 101, 102, 103, 104, -1, 105};
};

// What a tooltip shows and where (filled by the tooltip builders and their layout).
struct TooltipText {
    static constexpr int kTextLength = 80;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    char title[kTextLength] = {};
    // Resources 0-3 and mana.
    int16_t amounts[5] = {};
    char lines[2][kTextLength] = {};
};

// The panel's tooltip box.
struct PanelTooltip {
    TooltipText text;
    // Kind, value and item of the tooltip shown.
    int16_t keyKind = -1;
    int16_t keyValue = 0;
    int16_t keyItem = 0;
    bool shown = false;
    PanelBox rect;
    PanelBox oldRect;
    // Set by the tick when the box or the old box was invalidated; read by the draw.
    bool drawn = false;
    bool oldPending = false;
    // Set by show and hide, consumed by the tick.
    bool needsDraw = false;
    bool needsErase = false;
};

// Tooltip kinds: a command button or stance row, the hero box, the selection box, the hover box
// and the pinned box.
inline constexpr int16_t kTooltipButton = 0;
inline constexpr int16_t kTooltipHeroBox = 2;
inline constexpr int16_t kTooltipSelection = 3;
inline constexpr int16_t kTooltipHover = 4;
inline constexpr int16_t kTooltipPinned = 5;

class ControlPanel {
public:
    static constexpr int kAreaCount = 6;
    static constexpr int kButtonCount = 9;
    static constexpr int32_t kPanelHeight = 150;
    static constexpr int32_t kArtMargin = 39;
    static constexpr int32_t kPanelImage = 85;
    static constexpr int32_t kButtonsImage = 188;
    static constexpr int32_t kIconsImage = 189;
    // Areas 2 and 3 return to their first page after this long.
    static constexpr uint32_t kPageRevertMs = 9000;
    static constexpr uint32_t kDoubleClickMs = 250;

    // Clears all state, opens the minimap window (dialog 126) and resets the minimap schedule
    // and alert.
    ControlPanel();
    virtual ~ControlPanel();
    ControlPanel(const ControlPanel&) = delete;
    ControlPanel& operator=(const ControlPanel&) = delete;

    // --- areas, tick, alerts and events (ControlPanel.cpp) ---
    // Points the race's pictures at its files, sets the layout for the display width, resets
    // the areas and loads the hero portrait (ControlPanelDraw.cpp).
    void LoadRaceArt();
    virtual void SetAreaState(int16_t area, int16_t value);
    int16_t AreaState(int16_t area) const;
    // Areas 4 and 5 only when the screen has them; other numbers do nothing.
    virtual void InvalidateArea(int16_t area);
    // Areas 0-3, 4-5 when present, and the tooltip box.
    virtual void InvalidateAll();
    // The frame step: minimap schedule, alert box, dirty areas to device rectangles, tooltip.
    virtual void Tick();
    // Only the dirty areas to device rectangles (a portrait video started or ended).
    void MergeDirtyRect();
    // An alert at a map tile: kept among the recent events, and a box flashes on the minimap
    // unless one already does.
    void FlashMinimap(int32_t tileX, int32_t tileY);
    // The interface timer of the panel's dialog (about every 50 ms).
    void OnTimer(const InterfaceEvent& event);
    virtual void OnGameEvent(const ControlPanelEvent& event);
    // The special building under the pointer, or null (1024 wide only).
    virtual void SetHoverObject(GameObject* object);
    void SetPinnedObject(GameObject* object);
    // Creates the minimap's surfaces for the window's origin.
    void PlaceMinimap();
    // The map tile under a screen point on the minimap; false off it.
    virtual bool MinimapPointToTile(int32_t x, int32_t y, int32_t* tileX, int32_t* tileY);

    // --- command buttons (ControlPanelButtons.cpp) ---
    // Rebuilds the nine buttons for area 0's state; with reset the pressed button is cleared.
    virtual void Refresh(bool reset);
    // Fills buttons 6-8 for one unit or several (kind 3 or 4); returns how many it filled.
    int16_t BuildAbilityButtons(int16_t kind);
    // Runs an enabled button's action (a stance row's in list mode), then tells the events.
    bool PressButtonAt(int16_t position);
    // Runs the first button with the icon, enabled or not, then tells the events.
    bool PressButtonByIcon(int16_t icon);
    void OpenStanceList();
    void ApplyStanceChoice(int16_t value);

    // --- input and the tooltip box (ControlPanelInput.cpp) ---
    int32_t OnPanelEvent(InterfaceEvent* event);
    // True when the press armed a command button.
    bool OnMouseDown(const InterfaceEvent& event);
    bool OnMouseUp(const InterfaceEvent& event);
    void OnHover(const InterfaceEvent& event);
    bool OnKey(const InterfaceEvent& event);
    // The button (0-8; a row value in list mode) under a screen point, -1 none; with any a
    // disabled button counts too.
    int16_t ButtonAt(int32_t x, int32_t y, bool any) const;
    // -1 outside the hero box; else 0 portrait, 1 spell book, 2 items, 3 quest; item names the
    // statistic under the point on pages 1-3 (-1 none).
    int16_t HeroBoxHit(int32_t x, int32_t y, int16_t* item) const;
    // -1 outside the selection box or on nothing; else the hit code, with the object it names.
    int16_t SelectionBoxHit(int32_t x, int32_t y, int16_t* item, GameObject** object) const;
    bool PinnedBoxHit(int32_t x, int32_t y) const;
    void ShowTooltip(int16_t kind, int16_t value, int16_t item);
    void HideTooltip();
    void MarkAreasUnder(const PanelBox& rect);
    // Draws the shown box, or (draw false) restores the panel picture under the old one.
    void DrawTooltip(bool draw);

    // --- drawing (ControlPanelDraw.cpp, SelectionBoxDraw.cpp) ---
    void Draw();
    void DrawButton(int16_t icon, int16_t position, bool pressed, bool enabled);
    void DrawSelectionBox();

    // --- what the parts share ---
    struct Button {
        int16_t icon = 0;
        ButtonAction action = DoNothingAction;
        int16_t value = 0;
        bool enabled = false;
    };
    // Anything outside 0-8 (a stance row's value among them) reads as an empty slot.
    const Button& ButtonAtPosition(int16_t position) const {
        static const Button kEmpty{};
        return position >= 0 && position < kButtonCount ? mButtons[position] : kEmpty;
    }
    int16_t PressedButton() const { return mPressedButton; }
    bool RedrawFlag(int16_t area) const { return mRedraw[area] != 0; }
    bool DirtyFlag(int16_t area) const { return mDirty[area] != 0; }
    bool HasHoverBoxes() const { return mHoverBoxPresent; }
    const StanceList& Stances() const { return mStanceList; }
    const PanelTooltip& Tooltip() const { return mTooltip; }
    int32_t PanelTop() const { return mPanelTop; }
    const PanelBox& ButtonGridRect() const { return mButtonGridRect; }
    const PanelBox& MinimapRect() const { return mMinimapRect; }
    const PanelBox& HeroRect() const { return mHeroRect; }
    const PanelBox& SelectionRect() const { return mSelectionRect; }
    const PanelBox& HoverBoxRect() const { return mHoverBoxRect; }
    const PanelBox& PinnedBoxRect() const { return mPinnedBoxRect; }
    int16_t HoverOwner() const { return mHoverOwner; }
    int32_t HoverId() const { return mHoverId; }
    int16_t PinnedOwner() const { return mPinnedOwner; }
    int32_t PinnedId() const { return mPinnedId; }
    int16_t AnimationFrame() const { return mAnimationFrame; }
    int32_t FlashTicks() const { return mFlashTicks; }
    // Destination x, y in the minimap, source offset x, y, width, height.
    const int32_t (&FlashRect() const)[6] { return mFlashRect; }
    bool IsArtLoaded() const { return mArtLoaded; }

protected:
    void SetLayout(int32_t displayWidth);
    void SetButton(int16_t position, int16_t icon, ButtonAction action, bool enabled, int16_t value = -1);
    void ClearButtons();
    void RefreshBuilding();
    void DrawHeroBox();
    void DrawHoverBox(bool pinned);
    void DrawMinimapArea();
    void DrawSmallButtons();
    // The text of a tooltip key and its box laid out at the pointer; false when there is nothing
    // to show (ControlPanelInput.cpp).
    virtual bool BuildTooltip(int16_t kind, int16_t value, int16_t item, TooltipText& text);

    bool mArtLoaded = false;
    int32_t mPanelTop = 618;
    int32_t mArtMargin = kArtMargin;
    int32_t mPanelImage = kPanelImage;
    int32_t mButtonsImage = kButtonsImage;
    int32_t mIconsImage = kIconsImage;
    PanelBox mMinimapRect;
    PanelBox mHeroRect;
    // y relative to the panel top.
    PanelBox mSelectionRect;
    PanelBox mButtonGridRect;
    PanelBox mPortraitWindowRect;
    // y of these points relative to the panel top.
    int16_t mPortraitPoint[2] = {};
    int16_t mNamePoint[2] = {};
    int16_t mGroupGridOrigin[2] = {};
    int16_t mBuildingPortraitPoint[2] = {};
    int16_t mBuildingNamePoint[2] = {};
    PanelBox mSendResourcesRect;
    PanelBox mGameMenuRect;
    // 0 normal, 1 hover, 2 pressed.
    uint8_t mSendResourcesLook = 0;
    uint8_t mGameMenuLook = 0;
    int16_t mAreaState[kAreaCount] = {};
    // x 0, y panel top, width, height 150: the clip of all panel drawing.
    int32_t mPanelRect[4] = {};
    int32_t mScreenRect[4] = {};
    int32_t mFlashTicks = 0;
    int32_t mFlashRect[6] = {};
    uint8_t mRedraw[kAreaCount] = {};
    uint8_t mDirty[kAreaCount] = {};
    int16_t mPressedButton = -1;
    bool mPressedLook = false;
    bool mPointerDown = false;
    Button mButtons[kButtonCount];
    uint32_t mHeroPageRevertTime = 0;
    uint32_t mHeroDoubleClickTime = 0;
    uint32_t mStatisticsRevertTime = 0;
    uint32_t mPortraitDoubleClickTime = 0;
    bool mHoverBoxPresent = false;
    PanelBox mHoverBoxRect;
    int16_t mHoverOwner = -1;
    int32_t mHoverId = 0;
    bool mPinnedBoxPresent = false;
    PanelBox mPinnedBoxRect;
    int16_t mPinnedOwner = -1;
    int32_t mPinnedId = 0;
    uint32_t mPinnedDoubleClickTime = 0;
    PanelTooltip mTooltip;
    StanceList mStanceList;
    // Screen rectangles.
    PanelBox mStanceMarkA;
    PanelBox mStanceMarkB;
    int16_t mAnimationFrame = 0;
    // The stance row value (100-105) a press armed in list mode, -1 none; matched with the
    // release only, never used as a button position.
    int16_t mPressedRow = -1;
};

// The callback of the panel's dialog 123.
int32_t ControlPanelOnPanelEvent(InterfaceEvent* event);
// The callback of the minimap window, dialog 126.
int32_t OnMinimapEvent(InterfaceEvent* event);
// Frees the minimap's surfaces and closes its window; before the panel is deleted.
void CloseMinimapWindow();

// The draw hook of the panel's owner-drawn control.
void DrawControlPanel(ControlPanel* panel);

// With set kind, area 0 takes the selection kind first; then the buttons are rebuilt with reset.
void RefreshControlPanel(bool setKind);
// The buttons rebuilt without reset.
void RefreshControlPanelButtons();
// Some selected unit of the code has at least the mana.
bool SelectionHasManaFor(uint32_t code, int16_t mana);
// With a list: fills the spell book's contents for the hero's side. Without: whether the hero's
// side has any spell to show (ControlPanelButtons.cpp).
struct SpellBookContents;
bool CollectHeroSpells(Unit* hero, SpellBookContents* list);

// A unit's frame by size class and health, then its sprite (SelectionBoxDraw.cpp).
void DrawUnitIcon(const Unit& unit, int32_t x, int32_t y);
// "%d" when equal, else "%d +%d" or "%d %d" with the difference second.
void FormatBaseAndBonus(int32_t base, int32_t current, char* out, int outSize);
// The game text of a resistance level 0-8 (1106 for any other).
void GetResistanceLevelText(int32_t level, char* out, int outSize);

// The minimap window's origin and state, shared by the panel's files.
extern int16_t gMinimapWindowX;
extern int16_t gMinimapWindowY;
extern bool gMinimapCreated;
extern bool gMinimapDragging;
// 0-18: the step of the minimap's layer schedule.
extern int16_t gMinimapRefreshCounter;
extern bool gMinimapFlashActive;

// Null outside a game.
extern ControlPanel* gControlPanel;
