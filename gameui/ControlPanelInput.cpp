/*
 * Turns pointer, key and timer events on the control panel into selections, orders, page changes
 * and tooltips. OnPanelEvent hands each event to a handler, and the hit tests (ButtonAt,
 * HeroBoxHit, SelectionBoxHit, PinnedBoxHit) translate a screen point into a code that the press
 * and hover handlers share. A command button is armed on press and runs on release over the same
 * button, while the hero, group, cargo and pinned boxes act on the press itself. Handlers change
 * state and invalidate numbered panel areas instead of painting. The tooltip keeps its own record
 * of what to erase and what to draw, which DrawTooltip carries out.
 */
#include "gameui/ControlPanel.h"

#include "audio/GameSoundSets.h"
#include "audio/SoundSystem.h"
#include "audio/world/UnitVoicePortrait.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/ui/InterfaceTypes.h"
#include "gameui/ControlPanelCommands.h"
#include "gameui/GameKeys.h"
#include "gameui/GamePanel.h"
#include "gameui/GameScreen.h"
#include "gameui/PlayerCommand.h"
#include "gameui/PointerTarget.h"
#include "gameui/SendResourcesPanel.h"
#include "gameui/SpellBookPanel.h"
#include "gameui/TooltipLevel.h"
#include "gameui/Tooltips.h"
#include "map/FogOfWar.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "net/PlayerState.h"
#include "rules/CostsHelpers.h"
#include "rules/SideRecord.h"
#include "scenario/GameMode.h"
#include "scenario/GameRunState.h"
#include "scenario/GameSessionFlags.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/OrderNode.h"
#include "world/PlayerHeroes.h"
#include "world/QuestSlot.h"
#include "world/SpellBook.h"
#include "world/Unit.h"
#include "world/WorldVocabulary.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>

namespace {

constexpr int32_t kCellPitch = 45;
constexpr int32_t kGridColumns = 3;
constexpr int32_t kRowPitch = 17;
constexpr int32_t kRowTop = 2;
// One pixel less than the cell extent, so neighbouring cells share a border: the first covers 0 to
// 30, the second 29 to 59. The hit loops go through the cells in ascending order, so a shared
// pixel goes to the earlier cell.
constexpr int32_t kSlotPitch = 29;
// Slot cells are 30 pixels across, bounds included on both sides.
constexpr int32_t kSlotExtent = 30;
constexpr int32_t kCargoCells = 8;
constexpr int32_t kCargoColumns = 4;
// One box for the product under way and up to four for queued ones.
constexpr int32_t kQueueBoxes = 5;
// The production boxes' x from the selection box, and their y from the panel top.
constexpr int32_t kQueueBoxX[kQueueBoxes] = {16, 76, 136, 197, 258};
constexpr int32_t kQueueBoxY = 66;
constexpr int32_t kQueueBoxWidth = 33;
constexpr int32_t kQueueBoxHeight = 51;
constexpr int16_t kKeyPin = 12;
constexpr int16_t kKeyUnpin = 21;
constexpr int32_t kTooltipFont = 2;
constexpr int32_t kTooltipIconsImage = 321;
constexpr int32_t kTooltipLine = 12;
constexpr int32_t kCostRow = 17;
constexpr int32_t kCostStep = 68;
constexpr int32_t kFullTooltips = 2;

// The cost icons in drawing order, by the amount they stand for.
struct CostIcon {
    // Index into TooltipText::amounts; x and y are the icon's corner in the icon image, not on the
    // screen.
    int amount;
    int32_t x;
    int32_t y;
};
constexpr CostIcon kCostIcons[] = {{0, 170, 108}, {3, 186, 108}, {1, 202, 108}, {2, 218, 108}, {4, 170, 125}};

// Hit codes of the selection box.
constexpr int16_t kHitUnit = 32;
// The codes from here on form ranges that must not run into each other: five product boxes take 34
// to 38, just short of 39. Group slots are returned as their bare index, so they have to stay
// below 32.
constexpr int16_t kHitStatistics = 33;
constexpr int16_t kHitFirstProduct = 34;
constexpr int16_t kHitSendResources = 39;
constexpr int16_t kHitGameMenu = 40;
constexpr int16_t kHitFirstGarrison = 41;
constexpr int16_t kHitFirstCargo = 45;
constexpr int16_t kItemStance = 5;

// Counts the left and top edges but not the right and bottom ones: x 10 with width 20 takes 10 to
// 29. A width of 0 means the box is absent. Pass the panel top for boxes stored relative to the
// panel.
bool InHalfOpen(const PanelBox& box, int32_t x, int32_t y, int32_t top = 0) {
    return box.width > 0 && x >= box.x && x < box.x + box.width && y >= top + box.y && y < top + box.y + box.height;
}

// Stricter than InHalfOpen: the left and top edges are outside too, so x 10 with width 20 takes 11
// to 29.
bool Inside(const PanelBox& box, int32_t x, int32_t y, int32_t top = 0) {
    return box.width > 0 && x > box.x && x < box.x + box.width && y > top + box.y && y < top + box.y + box.height;
}

bool InSlot(int32_t cellX, int32_t cellY, int32_t x, int32_t y) {
    return x >= cellX && x <= cellX + kSlotExtent && y >= cellY && y <= cellY + kSlotExtent;
}

// Boxes that merely touch count as overlapping, which costs at most a needless redraw. Only b is
// shifted by bTop, because a is already in screen coordinates.
bool Overlaps(const PanelBox& a, const PanelBox& b, int32_t bTop = 0) {
    if (a.width < 0 || b.width < 0) return false;
    const int32_t by = bTop + b.y;
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= by + b.height && by <= a.y + a.height;
}

// Smallest box around both. For example (10, 10, 20, 20) and (25, 5, 10, 10) give left 10, top 5,
// right 35 and bottom 30, so (10, 5, 25, 25).
PanelBox Union(const PanelBox& a, const PanelBox& b) {
    const int32_t left = std::min<int32_t>(a.x, b.x);
    const int32_t top = std::min<int32_t>(a.y, b.y);
    const int32_t right = std::max<int32_t>(a.x + a.width, b.x + b.width);
    const int32_t bottom = std::max<int32_t>(a.y + a.height, b.y + b.height);
    return PanelBox{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right - left),
                    static_cast<int16_t>(bottom - top)};
}

// Both the state and the hit points must agree; null counts as not alive, so callers can pass a
// failed cast or lookup straight in.
bool IsAliveUnit(const Unit* unit) {
    return unit != nullptr && unit->GetState() != kObjectStateDead && unit->GetHitPoints() > 0;
}

Unit* LivingHero() {
    Unit* hero = LocalPlayerHero();
    return IsAliveUnit(hero) ? hero : nullptr;
}

// Yields 0 without an object or sprite, so two objects that both lack a sprite compare as the same
// type.
uint32_t CodeOf(const GameObject* object) {
    return object != nullptr && object->GetSprite() != nullptr ? object->GetSprite()->code : 0;
}

// 0 stands for no popup at all, which OnMouseUp relies on before it opens the resources panel.
int16_t OpenPanelKind() {
    return gMap != nullptr && gMap->Popup() != nullptr ? gMap->Popup()->PanelKind() : 0;
}

void CentreOn(const GameObject* object) {
    if (gMap == nullptr || object == nullptr || object->GetSprite() == nullptr) return;
    (void)gMap->CenterViewOn(ObjectTileColumn(object), ObjectTileRow(object));
}

// A select (or, with shift, a toggle of an own unit) of the object at its cell.
void ClickObject(GameObject* object, bool shift) {
    // Goes through ExecutePlayerCommand like any other player command. Shift on a building or on
    // another side's unit still gives a plain select.
    PlayerCommand command;
    const bool ownUnit = ObjectCast<Unit>(object) != nullptr && object->GetOwner() == gLocalPlayer;
    command.type = shift && ownUnit ? kCommandToggleSelect : kCommandSelect;
    command.object = object;
    command.target = object;
    command.x = static_cast<int16_t>(ObjectTileColumn(object));
    command.y = static_cast<int16_t>(ObjectTileRow(object));
    (void)ExecutePlayerCommand(command);
}

// A second click within the double-click time of the one stored; a time of 0 is no click.
bool IsDoubleClick(uint32_t now, uint32_t last) {
    // The unsigned subtraction survives the clock wrapping round: last 0xFFFFFFF0 and now 0x10
    // give 32 milliseconds.
    return last != 0 && now - last < ControlPanel::kDoubleClickMs;
}

// Toggles out every selected object that matches. Each toggle changes the list, so the walk starts
// over, but an object that refuses to leave is passed by so the walk always ends.
template <typename Match>
void ToggleOutSelected(Match matches) {
    if (gObjects == nullptr) return;
    GameObject* refused[kSelectionSlotCount * 2] = {};
    int32_t refusedCount = 0;
    for (;;) {
        GameObject* found = nullptr;
        for (GameObject* o = gObjects->GetFirstSelected(); o != nullptr; o = o->GetNextSelected()) {
            if (!matches(o) || std::find(refused, refused + refusedCount, o) != refused + refusedCount) continue;
            found = o;
            break;
        }
        if (found == nullptr) return;
        (void)found->ToggleSelect(false);
        // Asks the object itself whether it left the selection. One that stayed goes on the
        // refused list, which the search skips; if that list is full the walk stops, leaving any
        // further matches selected.
        if (found->IsSelected()) {
            if (refusedCount == static_cast<int32_t>(std::size(refused))) return;
            refused[refusedCount++] = found;
        }
    }
}

// The status icon the selection box shows over a unit.
bool ShowsStatusIcon(const Unit& unit) {
    return (static_cast<uint16_t>(unit.Stats().conditionFlags) & 0xF) != 0 || unit.Conditions().poisoned != 0 || unit.Conditions().diseased != 0;
}

// Counts only production orders; other kinds in the same list are passed over. The product under
// way is added by the caller.
int32_t QueuedProducts(const Building& building) {
    int32_t count = 0;
    for (const OrderNode* order = building.Orders().Head(); order != nullptr; order = order->next) {
        if (order->kind == kOrderProduce) ++count;
    }
    return count;
}

}  // namespace

// Returns 0 for every event, so the result does not tell the caller whether the panel used it.
// Drag, hold and move share OnHover, which tells a hold apart by its kind.
int32_t ControlPanel::OnPanelEvent(InterfaceEvent* event) {
    if (event == nullptr) return 0;
    switch (event->kind) {
    case kEventPress:
        // A press on a command button ends a placement the pointer was carrying.
        if (OnMouseDown(*event) && gMap != nullptr && gMap->IsPlacementPreviewActive()) {
            // Reached only when OnMouseDown returned true, which happens just for an enabled
            // button or a stance row. Presses on the hero, selection or pinned box return false
            // and leave the placement on the pointer.
            GameScreen::SetCommandMode(0, 0, -1, -1, -1);
            (void)gMap->SetPlacementPreview(false, 0, 0, 0, nullptr);
            gMap->RequestFullRedraw();
        }
        break;
    case kEventClick: (void)OnMouseUp(*event); break;
    case kEventDrag:
    case kEventHold:
    case kEventMove: OnHover(*event); break;
    case kEventKey: (void)OnKey(*event); break;
    case kEventTick: OnTimer(*event); break;
    default: break;
    }
    return 0;
}

// The result has two meanings: a button position normally, but the chosen row's value while the
// stance list is shown, so callers must check mStanceList.shown before using it as an index. With
// any set, disabled buttons are found as well, which the tooltips need.
int16_t ControlPanel::ButtonAt(int32_t x, int32_t y, bool any) const {
    if (gGameOver != 0) return -1;
    const PanelBox& grid = mButtonGridRect;
    if (x < grid.x || y < grid.y || x >= grid.x + grid.width || y >= grid.y + grid.height) return -1;
    if (mStanceList.shown) {
        // A point 40 pixels below the grid's top gives (40 - 2) / 17 = 2, the third row. Space
        // beneath the last row counts as the last row.
        const int32_t row = std::min<int32_t>((y - grid.y - kRowTop) / kRowPitch, StanceList::kRowCount - 1);
        return mStanceList.rows[std::max<int32_t>(row, 0)];
    }
    // Positions run row by row: a point 100 right and 50 down gives 50 / 45 = 1 row and 100 / 45 =
    // 2 columns, so 1 * 3 + 2 = 5.
    const int32_t position = ((y - grid.y) / kCellPitch) * kGridColumns + (x - grid.x) / kCellPitch;
    if (position < 0 || position >= kButtonCount) return -1;
    const Button& button = mButtons[position];
    // An icon of 0 marks an empty position, which is no hit even when any is set.
    if (button.icon == 0) return -1;
    return any || button.enabled ? static_cast<int16_t>(position) : int16_t{-1};
}

// Returns -1 outside the box, 1 to 3 for the spots on the first page and 0 elsewhere inside. The
// item names the part for the tooltip, and -1 there means the point has none; OnMouseDown passes
// null because it needs the code alone.
int16_t ControlPanel::HeroBoxHit(int32_t x, int32_t y, int16_t* item) const {
    int16_t unused = 0;
    int16_t& out = item != nullptr ? *item : unused;
    out = -1;
    if (!Inside(mHeroRect, x, y)) return -1;
    out = 0;
    // Without a living hero the whole box is a plain hit, so a press of either button turns the
    // page and none of the spots can be reached.
    if (LivingHero() == nullptr) return 0;
    const int32_t a = x - mHeroRect.x;
    const int32_t b = y - mHeroRect.y;
    switch (AreaState(2)) {
    case 0: {
        int16_t code = 0;
        // These codes are acted on in OnMouseDown: 1 opens the spell book, 2 the item exchange, 3
        // the quest.
        if (a >= 82 && a <= 104 && b >= 30 && b < 93) code = 1;
        if (a >= 0 && a <= 22 && b >= 30 && b <= 92) code = 2;
        // The side is checked before it indexes gQuestSlots. The spot exists only while that
        // side's slot is in use.
        const bool quest = IsValidSide(gLocalPlayer) && gQuestSlots[gLocalPlayer].used != 0;
        if (quest && a > 1 && a <= 20 && b >= 96 && b <= 117) code = 3;
        return code;
    }
    case 1:
        if (a > 0 && a <= 40) {
            out = b > 32 && b <= 62 ? 1 : b > 82 && b <= 112 ? 2 : -1;
        } else if (a >= 50 && a < 90 && b >= 6 && b <= 35) {
            out = 3;
        } else if (a >= 50 && a < 90 && b >= 56 && b <= 85) {
            out = 4;
        } else {
            out = -1;
        }
        return 0;
    case 2: {
        static constexpr int16_t kLeft[] = {5, 6, 10, 11, 12};
        static constexpr int16_t kRight[] = {7, 13, 9, 14, 8};
        out = -1;
        if (b > 14 && b <= 114) {
            // Five rows of 20 pixels: b runs from 15 to 114, so the row stays within 0 to 4. With
            // b at 60 it is 45 / 20 = 2, item 10 on the left or 9 on the right.
            const int32_t row = (b - 15) / 20;
            if (a > 1 && a <= 41) out = kLeft[row];
            if (a >= 53 && a <= 92) out = kRight[row];
        }
        return 0;
    }
    case 3: {
        static constexpr int16_t kLeft[] = {16, 17, 18, 19};
        static constexpr int16_t kRight[] = {15, 21, 22, 20, 23};
        out = -1;
        if (a > 1 && a <= 43 && b > 18 && b <= 106) {
            // Four rows of 22 on the left, (106 - 19) / 22 = 3 at most, against five on the right,
            // (118 - 9) / 22 = 4 at most. Changing a bound here means checking it against the
            // table's length.
            out = kLeft[(b - 19) / 22];
        } else if (a > 51 && a <= 93 && b > 8 && b <= 118) {
            out = kRight[(b - 9) / 22];
        } else if (a >= 18 && a < 18 + 28 && b >= 106 && b < 106 + 14) {
            // Tested after the left column, which keeps the shared line b = 106: a point at a 30,
            // b 106 is item 19, not 24.
            out = 24;
        }
        return 0;
    }
    default: out = -1; return 0;
    }
}

// Finds what lies under a point of the selection box, according to what area 3 is showing. The
// code says what was hit, item which part of it for the tooltip, and object which unit or building
// is meant. Both outputs may be null, and they are reset before any test.
int16_t ControlPanel::SelectionBoxHit(int32_t x, int32_t y, int16_t* item, GameObject** object) const {
    int16_t unusedItem = 0;
    GameObject* unusedObject = nullptr;
    int16_t& outItem = item != nullptr ? *item : unusedItem;
    GameObject*& outObject = object != nullptr ? *object : unusedObject;
    outItem = -1;
    outObject = nullptr;
    if (!Inside(mSelectionRect, x, y, mPanelTop)) return -1;
    outItem = 0;
    // Tested ahead of the area's state, so these two buttons answer whatever the box is showing,
    // even with nothing selected.
    if (InHalfOpen(mSendResourcesRect, x, y)) return kHitSendResources;
    if (InHalfOpen(mGameMenuRect, x, y)) return kHitGameMenu;
    const int32_t boxX = mSelectionRect.x;
    const int32_t boxY = mPanelTop + mSelectionRect.y;
    const int32_t a = x - boxX;
    const int32_t b = y - boxY;
    GameObject* first = FirstSelectedObject();
    switch (AreaState(3)) {
    case 3: {
        const Unit* unit = ObjectCast<Unit>(first);
        if (unit == nullptr) return -1;
        outObject = first;
        const int16_t carried = std::clamp<int16_t>(unit->GetCarriedCount(), 0, kTransportCapacity);
        if (unit->GetOwner() == gLocalPlayer && unit->IsTransport() && carried > 0) {
            int16_t order[kCargoCells];
            // Cells that get no passenger keep -1 and cannot be hit, so a point on one falls
            // through to the plain unit hit below.
            std::fill(std::begin(order), std::end(order), int16_t{-1});
            (void)OrderListByPriority(std::min<int16_t>(carried, kCargoCells), unit->Passengers(), kCargoCells, order);
            for (int32_t cell = 0; cell < kCargoCells; ++cell) {
                // Cells run four to a row: cell 5 is column 1 of row 1, so its corner lies 112 +
                // 29 = 141 right and 50 + 29 = 79 down from the box.
                const int32_t cellX = boxX + 112 + kSlotPitch * (cell % kCargoColumns);
                const int32_t cellY = boxY + 50 + kSlotPitch * (cell / kCargoColumns);
                if (order[cell] >= 0 && InSlot(cellX, cellY, x, y)) return static_cast<int16_t>(kHitFirstCargo + cell);
            }
            return kHitUnit;
        }
        if (InHalfOpen(mStanceMarkA, x, y)) {
            outItem = kItemStance;
        } else if (a >= 0 && a < 40 && b > 84 && b <= 144 && !unit->IsHero()) {
            // Has to come before the wider area of item 1, since both hold points with a from 27
            // to 39 and b from 85 to 136. For a hero that overlap goes to item 1.
            outItem = 3;
        } else if (a >= 10 && a < 26 && b >= 10 && b < 26 && ShowsStatusIcon(*unit)) {
            outItem = 6;
        } else if (a > 26 && a <= 154 && b > 2 && b <= 136) {
            outItem = 1;
        }
        return kHitUnit;
    }
    case 4: {
        if (InHalfOpen(mStanceMarkB, x, y)) {
            outItem = kItemStance;
            return kHitUnit;
        }
        if (gObjects == nullptr) return -1;
        for (int32_t slot = 0; slot < kSelectionSlotCount; ++slot) {
            const int32_t cellX = mGroupGridOrigin[0] + kSlotPitch * (slot % kSelectionSlotColumns);
            const int32_t cellY = mPanelTop + mGroupGridOrigin[1] + kSlotPitch * (slot / kSelectionSlotColumns);
            if (!InSlot(cellX, cellY, x, y)) continue;
            outObject = gObjects->GetSelectionSlot(slot);
            // An empty slot ends the search and is reported as no hit, so no caller gets a slot
            // code without an object.
            if (outObject == nullptr) break;
            return static_cast<int16_t>(slot);
        }
        outItem = -1;
        return -1;
    }
    case 5: {
        const Building* building = ObjectCast<Building>(first);
        if (building == nullptr || building->GetOwner() != gLocalPlayer) return -1;
        outObject = first;
        // Room for a garrison decides first: such a building reports garrison cells and never
        // production boxes, even while it is producing.
        if (building->GetGarrisonCapacity(false) > 0) {
            const int16_t count = std::clamp<int16_t>(building->GetCrew(), 0, kGarrisonCapacity);
            for (int16_t i = 0; i < count; ++i) {
                // Places the crew two by two in the left half of a four-column grid: crew 0 to 3
                // land in cells 0, 1, 4 and 5.
                const int32_t cell = i < 2 ? i : i + 2;
                const int32_t cellX = boxX + 112 + kSlotPitch * (cell % kCargoColumns);
                const int32_t cellY = boxY + 50 + kSlotPitch * (cell / kCargoColumns);
                if (InSlot(cellX, cellY, x, y)) return static_cast<int16_t>(kHitFirstGarrison + i);
            }
            return -1;
        }
        if (!building->IsProducing()) return -1;
        // With two products queued, three boxes react, codes 34 to 36; with six queued the number
        // stops at five.
        const int32_t shown = 1 + std::min<int32_t>(QueuedProducts(*building), kQueueBoxes - 1);
        for (int32_t i = 0; i < shown; ++i) {
            const int32_t boxLeft = boxX + kQueueBoxX[i];
            const int32_t boxTop = mPanelTop + kQueueBoxY;
            if (x >= boxLeft && x <= boxLeft + kQueueBoxWidth && y >= boxTop && y <= boxTop + kQueueBoxHeight) {
                return static_cast<int16_t>(kHitFirstProduct + i);
            }
        }
        return -1;
    }
    case kSelectionStatistics: return kHitStatistics;
    default: outItem = -1; return -1;
    }
}

bool ControlPanel::PinnedBoxHit(int32_t x, int32_t y) const {
    return mPinnedBoxPresent && Inside(mPinnedBoxRect, x, y, mPanelTop);
}

// Tries the command buttons first, then the hero box, the selection box and the pinned box.
// Returns true only when a button or stance row was armed, and OnPanelEvent ends a carried
// placement on that result.
bool ControlPanel::OnMouseDown(const InterfaceEvent& event) {
    const bool left = (event.modifiers & kEventModLeft) != 0;
    const bool right = (event.modifiers & kEventModRight) != 0;
    const bool shift = (event.modifiers & kEventModShift) != 0;
    const bool control = (event.modifiers & kEventModControl) != 0;
    const uint32_t now = static_cast<uint32_t>(event.time);
    HideTooltip();

    const int16_t position = ButtonAt(event.x, event.y, false);
    if (position >= 0) {
        // Only arms the button. OnMouseUp runs it, and only if the pointer is still on it, so
        // sliding off cancels the press.
        mPointerDown = true;
        mPressedLook = true;
        // A stance row is armed apart from the buttons: its value is no button position.
        if (mStanceList.shown) {
            mPressedRow = position;
            mPressedButton = -1;
        } else {
            mPressedRow = -1;
            mPressedButton = position;
        }
        InvalidateArea(0);
        return true;
    }

    const int16_t hero = HeroBoxHit(event.x, event.y, nullptr);
    if (hero < 0) {
        int16_t item = -1;
        GameObject* object = nullptr;
        const int16_t code = SelectionBoxHit(event.x, event.y, &item, &object);
        GameObject* first = FirstSelectedObject();
        if (code == kHitUnit) {
            if (item == kItemStance) return false;
            if (left) {
                // The stored time is not renewed by a double click, so the window runs from the
                // first click of the series.
                if (IsDoubleClick(now, mPortraitDoubleClickTime)) {
                    CentreOn(first);
                    return false;
                }
                mPortraitDoubleClickTime = now;
            } else if (right && gPortraitVideoPlaying == 0) {
                SetAreaState(3, kSelectionStatistics);
                InvalidateArea(3);
                mStatisticsRevertTime = now + kPageRevertMs;
            }
        } else if (code == kHitStatistics) {
            SetAreaState(3, 3);
            InvalidateArea(3);
        } else if (code >= kHitFirstProduct && code < kHitFirstProduct + kQueueBoxes) {
            // Subtracting the first code of the range gives the box number: code 36 is box 2. The
            // garrison and cargo branches work alike.
            if (Building* building = ObjectCast<Building>(first)) building->CancelProduction(code - kHitFirstProduct);
        } else if (code >= kHitFirstGarrison && code < kHitFirstGarrison + kGarrisonCapacity) {
            if (Building* building = ObjectCast<Building>(first)) building->Ungarrison(code - kHitFirstGarrison, false);
        } else if (code >= kHitFirstCargo && code < kHitFirstCargo + kCargoCells) {
            if (Unit* unit = ObjectCast<Unit>(first)) (void)unit->StartUnload(0, static_cast<int16_t>(code - kHitFirstCargo));
        } else if (code == kHitSendResources || code == kHitGameMenu) {
            // Shows the button held down; the panel or menu itself opens in OnMouseUp. Setting
            // mPointerDown makes OnHover keep the held look while the pointer stays on it.
            mSendResourcesLook = code == kHitSendResources ? 2 : 0;
            mGameMenuLook = code == kHitGameMenu ? 2 : 0;
            mPointerDown = true;
            InvalidateArea(3);
        } else if (code >= 0 && code < kSelectionSlotCount && object != nullptr) {
            // Read before anything is toggled and captured by value, so the comparison stays fixed
            // while the selection changes. Left with control keeps only objects of the clicked
            // type, right with control drops exactly those.
            const uint32_t objectCode = CodeOf(object);
            if (left && control) {
                ToggleOutSelected([objectCode](const GameObject* o) { return CodeOf(o) != objectCode; });
            } else if (left && shift) {
                (void)object->ToggleSelect(true);
            } else if (left) {
                (void)object->Select(true);
            } else if (right && control) {
                ToggleOutSelected([objectCode](const GameObject* o) { return CodeOf(o) == objectCode; });
            } else if (right) {
                (void)object->ToggleSelect(true);
            }
        } else if (code >= 0) {
            return false;
        } else if (PinnedBoxHit(event.x, event.y)) {
            // The pin is held as an id and owner and looked up at each press. Once the object can
            // no longer be found, the pin is cleared.
            GameObject* pinned = gObjects != nullptr ? gObjects->FindById(mPinnedId, mPinnedOwner) : nullptr;
            if (pinned == nullptr) {
                SetPinnedObject(nullptr);
                return false;
            }
            // Another side's object answers only while its cell is visible and explored, as far as
            // fog and shroud are enabled. Without these tests a click would centre the view on an
            // object the player cannot see.
            if (pinned->GetOwner() != gLocalPlayer && gFogOfWar != nullptr) {
                const int32_t column = ObjectTileColumn(pinned);
                const int32_t row = ObjectTileRow(pinned);
                if (gFogOfWar->IsFogEnabled() && !gFogOfWar->IsTileVisible(column, row)) return false;
                if (gFogOfWar->IsShroudEnabled() && !gFogOfWar->IsTileExplored(column, row)) return false;
            }
            if (left) {
                if (IsDoubleClick(now, mPinnedDoubleClickTime)) {
                    CentreOn(pinned);
                } else {
                    mPinnedDoubleClickTime = now;
                    ClickObject(pinned, shift);
                }
            } else if (right) {
                CentreOn(pinned);
            }
        }
        return false;
    }

    Unit* living = LivingHero();
    if (hero >= 1 && hero <= 3) {
        if (hero == 1 && living != nullptr) {
            SpellBookContents contents{};
            if (CollectHeroSpells(living, &contents) && gMap != nullptr) gMap->AttachPopup(new SpellBookPanel(contents));
        } else if (hero == 2 && living != nullptr) {
            // The item exchange does not open while the banner popup is up.
            if (OpenPanelKind() != kPanelKindBanner) OpenItemExchange();
        } else if (hero == 3 && living != nullptr) {
            OpenQuest();
        }
        Refresh(true);
        return false;
    }

    if (left && living != nullptr) {
        if (IsDoubleClick(now, mHeroDoubleClickTime)) {
            CentreOn(living);
        } else {
            mHeroDoubleClickTime = now;
            ClickObject(living, shift);
        }
    } else if (right || living == nullptr) {
        // Pages go 0, 1, 2, 3 and back to 0. Each later page gets a revert time; the first has
        // nothing to revert to, so its time is cleared.
        int16_t page = static_cast<int16_t>(AreaState(2) + 1);
        if (page >= 4) {
            page = 0;
            mHeroPageRevertTime = 0;
        } else {
            mHeroPageRevertTime = now + kPageRevertMs;
        }
        SetAreaState(2, page);
        InvalidateArea(2);
    }
    return false;
}

bool ControlPanel::OnMouseUp(const InterfaceEvent& event) {
    HideTooltip();
    if (InHalfOpen(mSendResourcesRect, event.x, event.y)) {
        mGameMenuLook = 0;
        mSendResourcesLook = 1;
        InvalidateArea(3);
        const bool story = gGameMode == kGameModeCampaign || gGameMode == kGameModeTutorial;
        // Needs a running game outside the campaign and tutorial and no open popup. Open comes
        // last in the chain because it has an effect, and the voice plays only if it succeeded.
        if (gGameRunState == kGameRunRunning && !story && OpenPanelKind() == 0 && SendResourcesPanel::Open()) {
            PlayClickVoice();
        }
    } else if (InHalfOpen(mGameMenuRect, event.x, event.y)) {
        mSendResourcesLook = 0;
        mGameMenuLook = 1;
        InvalidateArea(3);
        if (gGameRunState == kGameRunRunning) OpenGameMenu();
    } else if (mSendResourcesLook != 0 || mGameMenuLook != 0) {
        mSendResourcesLook = 0;
        mGameMenuLook = 0;
        InvalidateArea(3);
    }
    // A release whose press did not begin on a button here must not run one.
    if (!mPointerDown) return false;

    const int16_t position = ButtonAt(event.x, event.y, false);
    // The stance list decides which armed value counts. Row values and button positions can be
    // equal numbers, so mixing the two fields could run the wrong one.
    const int16_t armed = mStanceList.shown ? mPressedRow : mPressedButton;
    if (armed >= 0 && position == armed) {
        mStanceList.changed = mStanceList.shown;
        (void)PressButtonAt(position);
    }
    // A row value may have come back from the list; only a real button stays pressed.
    const bool isButton = position >= 0 && position < kButtonCount && mButtons[position].icon != 0;
    mPressedButton = isButton ? position : int16_t{-1};
    mPressedRow = -1;
    InvalidateArea(0);
    mPointerDown = false;
    mPressedLook = false;
    return true;
}

void ControlPanel::OnHover(const InterfaceEvent& event) {
    const int32_t x = event.x;
    const int32_t y = event.y;
    // Looks: 0 is plain, 1 under the pointer, 2 under the pointer and held down.
    uint8_t sendLook = 0;
    uint8_t menuLook = 0;
    if (InHalfOpen(mSendResourcesRect, x, y)) {
        sendLook = mPointerDown ? 2 : 1;
    } else if (InHalfOpen(mGameMenuRect, x, y)) {
        menuLook = mPointerDown ? 2 : 1;
    }
    if (sendLook != mSendResourcesLook || menuLook != mGameMenuLook) {
        mSendResourcesLook = sendLook;
        mGameMenuLook = menuLook;
        InvalidateArea(3);
    }

    // During a hold event or a portrait video tooltips are neither shown nor hidden here, but the
    // button looks below still follow the pointer.
    const bool quiet = event.kind == kEventHold || gPortraitVideoPlaying != 0;
    bool disabledTip = false;
    if (!quiet) {
        const int16_t any = ButtonAt(x, y, true);
        if (any >= 0 && mStanceList.shown) {
            ShowTooltip(kTooltipButton, any, 0);
        } else if (any >= 0) {
            const Button& button = mButtons[any];
            disabledTip = !button.enabled;
            ShowTooltip(kTooltipButton, button.icon, disabledTip ? 1 : 0);
        }
    }

    // Asked again without disabled buttons: those may explain themselves in a tooltip but must
    // never take the pressed look.
    const int16_t position = ButtonAt(x, y, false);
    if (position < 0) {
        if (!quiet) {
            int16_t item = -1;
            if (mHoverBoxPresent && Inside(mHoverBoxRect, x, y, mPanelTop)) {
                ShowTooltip(kTooltipHover, 0, -1);
            } else if (PinnedBoxHit(x, y)) {
                ShowTooltip(kTooltipPinned, 0, -1);
            } else if (Inside(mSelectionRect, x, y, mPanelTop)) {
                const int16_t code = SelectionBoxHit(x, y, &item, nullptr);
                if (code < 0 || item < 0) {
                    HideTooltip();
                } else {
                    ShowTooltip(kTooltipSelection, code, item);
                }
            } else if (Inside(mHeroRect, x, y)) {
                const int16_t code = HeroBoxHit(x, y, &item);
                if (code < 0 || item < 0) {
                    HideTooltip();
                } else {
                    ShowTooltip(kTooltipHeroBox, code, item);
                }
            } else if (!disabledTip) {
                // A disabled button also arrives here as no position. Without this test its
                // tooltip, shown just above, would be hidden again at once.
                HideTooltip();
            }
        }
        if (!mPointerDown) {
            mPressedRow = -1;
            if (mPressedButton >= 0) {
                mPressedButton = -1;
                InvalidateArea(0);
            }
        } else if (mPressedLook) {
            // Only the look is dropped. The button stays armed, so moving back onto it restores
            // the look and a release there still runs it.
            mPressedLook = false;
            InvalidateArea(0);
        }
        return;
    }
    if (!mPointerDown) {
        // The rows of the list have no pressed look of their own to follow the pointer.
        if (!mStanceList.shown && position != mPressedButton) {
            // With no button held, mPressedButton serves as the button under the pointer, and the
            // area is redrawn only when that changes.
            mPressedButton = position;
            InvalidateArea(0);
        }
        return;
    }
    const int16_t armed = mStanceList.shown ? mPressedRow : mPressedButton;
    const bool look = armed >= 0 && position == armed;
    if (look != mPressedLook) {
        mPressedLook = look;
        InvalidateArea(0);
    }
}

// Pin and unpin work only while the pinned box is present; otherwise the key at most hides the
// tooltip and is reported as not handled.
bool ControlPanel::OnKey(const InterfaceEvent& event) {
    const int32_t key = event.controlId;
    if (key != 16 && key != 17 && key != 18) HideTooltip();
    if (!mPinnedBoxPresent) return false;
    if (key == kKeyPin) {
        SetPinnedObject(FirstSelectedObject());
        return true;
    }
    if (key == kKeyUnpin) {
        SetPinnedObject(nullptr);
        return true;
    }
    return false;
}

// Fills the text for the given target, then has it laid out at the pointer. For a button, item 1
// marks it as disabled. The hover and pinned boxes give a text only at the fullest tooltip level.
bool ControlPanel::BuildTooltip(int16_t kind, int16_t value, int16_t item, TooltipText& text) {
    bool filled = false;
    switch (kind) {
    case kTooltipButton: filled = GetPanelItemTooltip(value, text, item != 1); break;
    case kTooltipHeroBox: filled = GetHeroBoxTooltip(value, item, text); break;
    case kTooltipSelection: filled = GetSelectionTooltip(value, item, text); break;
    case kTooltipHover: filled = gTooltipLevel == kFullTooltips && GetHoverBoxTooltip(text); break;
    case kTooltipPinned: filled = gTooltipLevel == kFullTooltips && GetPinnedBoxTooltip(text); break;
    default: return false;
    }
    if (!filled) return false;
    int32_t pointerX = 0;
    int32_t pointerY = 0;
    if (gGraphics != nullptr) gGraphics->GetMousePosition(&pointerX, &pointerY);
    return LayoutTooltip(text, pointerX, pointerY);
}

void ControlPanel::ShowTooltip(int16_t kind, int16_t value, int16_t item) {
    PanelTooltip& tip = mTooltip;
    // The same target leaves the tooltip as it is, so it does not follow the pointer or flicker,
    // and its text is not refreshed while it stays up.
    if (tip.shown && tip.keyKind == kind && tip.keyValue == value && tip.keyItem == item) return;
    TooltipText text{};
    if (!BuildTooltip(kind, value, item, text) || text.width <= 0 || text.height <= 0 || text.width > INT16_MAX ||
        text.height > INT16_MAX) {
        HideTooltip();
        return;
    }
    // Must run before tip.rect is overwritten, because HideTooltip takes the area to erase from
    // it.
    HideTooltip();
    tip.text = text;
    tip.rect = PanelBox{static_cast<int16_t>(std::clamp<int32_t>(text.x, INT16_MIN, INT16_MAX)),
                        static_cast<int16_t>(std::clamp<int32_t>(text.y, INT16_MIN, INT16_MAX)),
                        static_cast<int16_t>(text.width), static_cast<int16_t>(text.height)};
    tip.keyKind = kind;
    tip.keyValue = value;
    tip.keyItem = item;
    tip.needsDraw = true;
    tip.shown = true;
}

void ControlPanel::HideTooltip() {
    PanelTooltip& tip = mTooltip;
    if (!tip.shown) return;
    // Cleared before MarkAreasUnder runs, since that function asks for a new draw of any tooltip
    // still marked as shown.
    tip.shown = false;
    PanelBox area = tip.rect;
    // A restore not yet done grows to cover both boxes, so neither is left on the screen.
    if (tip.needsErase || tip.oldPending) area = Union(area, tip.oldRect);
    tip.oldRect = area;
    tip.needsErase = true;
    MarkAreasUnder(area);
}

// Invalidates each panel area the box touches, so its contents are painted again. The selection,
// hover and pinned boxes are stored relative to the panel top and need the shift; the other three
// are compared as they stand.
void ControlPanel::MarkAreasUnder(const PanelBox& rect) {
    if (Overlaps(rect, mButtonGridRect)) InvalidateArea(0);
    if (Overlaps(rect, mMinimapRect)) InvalidateArea(1);
    if (Overlaps(rect, mSelectionRect, mPanelTop)) InvalidateArea(3);
    if (Overlaps(rect, mHeroRect)) InvalidateArea(2);
    if (mHoverBoxPresent && Overlaps(rect, mHoverBoxRect, mPanelTop)) InvalidateArea(4);
    if (mPinnedBoxPresent && Overlaps(rect, mPinnedBoxRect, mPanelTop)) InvalidateArea(5);
    // Repainting an area can cover a tooltip lying over it, so one that is shown has to be drawn
    // again.
    if (mTooltip.shown) mTooltip.needsDraw = true;
}

// With draw false, puts the panel's background art back where the tooltip was; with draw true,
// paints the tooltip if it is shown.
void ControlPanel::DrawTooltip(bool draw) {
    if (gGraphics == nullptr) return;
    PanelTooltip& tip = mTooltip;
    if (!draw) {
        // Converts the screen row into a row of the panel art: with a panel top of 400 and a
        // margin of 10, row 450 is copied from row 60. Empty boxes are skipped.
        const auto restore = [this](const PanelBox& box) {
            if (box.width <= 0 || box.height <= 0) return;
            (void)gGraphics->BlitImage(mPanelImage, box.x, box.y - mPanelTop + mArtMargin, box.width, box.height, 0,
                                       box.x, box.y);
        };
        if (tip.oldPending) {
            restore(tip.oldRect);
            tip.oldPending = false;
        }
        restore(tip.rect);
        return;
    }
    if (!tip.shown) return;
    const PanelBox& box = tip.rect;
    const TooltipText& text = tip.text;
    (void)gGraphics->FillGradient(0, box.x + 1, box.y + 1, box.width - 2, box.height - 2, 0, 0, 0, 60, 0, 0);
    (void)gGraphics->DrawFrameRgb(0, box.x, box.y, box.width, box.height, 255, 255, 255);
    int32_t lineY = box.y + 3;
    if (text.title[0] != '\0') {
        (void)gGraphics->DrawTextLeft(kTooltipFont, 0, box.x + 2, lineY, text.title);
        lineY += kTooltipLine;
    }
    // The cost row takes up height only if some amount is not zero.
    if (std::any_of(std::begin(text.amounts), std::end(text.amounts), [](int16_t a) { return a != 0; })) {
        int32_t iconX = box.x + 12;
        for (const CostIcon& icon : kCostIcons) {
            const int16_t amount = text.amounts[icon.amount];
            // A zero amount takes no room, so the remaining icons close up at steps of 68 pixels.
            if (amount == 0) continue;
            (void)gGraphics->BlitImageKeyed(kTooltipIconsImage, icon.x, icon.y, 16, 16, 0, iconX, lineY);
            char number[16];
            std::snprintf(number, sizeof number, "%d", amount);
            (void)gGraphics->DrawTextLeft(kTooltipFont, 0, iconX + 18, lineY, number);
            iconX += kCostStep;
        }
        lineY += kCostRow;
    }
    for (const char* line : text.lines) {
        if (line[0] != '\0') (void)gGraphics->DrawTextLeft(kTooltipFont, 0, box.x + 2, lineY, line);
        // Empty lines still move down 12 pixels, so a blank one between two texts shows as a gap.
        lineY += kTooltipLine;
    }
    tip.drawn = false;
}

// Entry point that can be called with no panel in play; it then returns 0, the same as a handled
// event.
int32_t ControlPanelOnPanelEvent(InterfaceEvent* event) {
    return gControlPanel != nullptr && event != nullptr ? gControlPanel->OnPanelEvent(event) : 0;
}
