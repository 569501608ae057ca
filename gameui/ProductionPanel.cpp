/*
 * Runs the pop-up grid of nine products, either to order production in a building or, in build
 * mode, to choose a building to place. The constructor copies the list and works out each cell's
 * picture; RecheckCells then caches what can be made and why not, once at the start and about once
 * a second from OnTick. Hit testing, drawing and clicks read that cache, while build hotkeys ask
 * CanProduce directly. A click either starts placement mode or runs a production action, and the
 * panel closes when the selection no longer matches its list.
 */
#include "gameui/ProductionPanel.h"

#include "audio/GameSoundSets.h"
#include "audio/SoundSystem.h"
#include "engine/core/DisplayWidth.h"
#include "engine/core/FourCharCode.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/sprites/SpriteSet.h"
#include "engine/ui/InterfaceTypes.h"
#include "gameui/ControlPanel.h"
#include "gameui/GameScreen.h"
#include "gameui/KeyMap.h"
#include "gameui/RaceCodeIndex.h"
#include "net/PlayerState.h"
#include "platform/win/PlatformClock.h"
#include "rules/Side.h"
#include "rules/SideRecord.h"
#include "rules/TypeDescription.h"
#include "world/Building.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/OrderNode.h"
#include "world/WorldVocabulary.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kWideX = 624;
constexpr int32_t kWideY = 100;
constexpr int32_t kNarrowX = 400;
constexpr int32_t kNarrowY = 20;
// Cells are 90 pixels square, 100 apart, from (41, 30) of the panel.
constexpr int32_t kCellLeft = 41;
constexpr int32_t kCellTop = 30;
constexpr int32_t kCellPitch = 100;
constexpr int32_t kCellSize = 90;
// The close button lies lower right than the standard panel's.
constexpr int32_t kCloseX = 339;
constexpr int32_t kCloseY = 379;
constexpr int32_t kCloseSize = 30;
// A product's picture: the portrait action and column (the next column when it cannot be made).
constexpr int16_t kPortraitAction = 8;
constexpr int16_t kPortraitColumn = 3;
// Drawn over a product whose requirements are missing.
constexpr int32_t kRequirementMissingDrawMode = 9;
// The race's power-up pictures: one 90x90 cell per code of its list, the greyed row below.
constexpr int32_t kPowerUpImage = 465;
// The description below the grid.
constexpr int32_t kNameX = 34;
constexpr int32_t kNameY = 339;
constexpr int32_t kNameFont = 5;
constexpr int32_t kLineX = 44;
constexpr int32_t kLineY[2] = {357, 371};
constexpr int32_t kLineFont = 2;
// Costs rise from the cell's lower left, one row per resource drawn, in this order; each
// resource has its own row of the icon sheet.
constexpr int32_t kCostX = 42;
constexpr int32_t kCostY = 99;
constexpr int32_t kCostStep = 21;
constexpr int kCostOrder[kResourceCount] = {2, 3, 1, 0};
// Indexed by resource, not by drawing position: the order 2, 3, 1, 0 above takes icon rows 7, 5,
// 6, 4 from the bottom up.
constexpr int16_t kCostIconRow[kResourceCount] = {4, 6, 7, 5};  // by resource
constexpr int32_t kDigitOffsetX = 16;
constexpr int32_t kDigitOffsetY = 5;
constexpr int32_t kDigitAdvance = 7;
// Marks over a cell: done research and a product being made.
constexpr int16_t kDoneMark = 0;
constexpr int16_t kBeingMadeMark = 2;
constexpr uint32_t kRecheckMs = 1000;
// A unit product clicked with Shift is ordered this many times.
constexpr int kShiftProductCount = 5;
constexpr int16_t kTriggeredProduction = 3;

bool IsWide() { return GetDisplayWidth() == 1024; }

int16_t FindSprite(const char* code) {
    return gSprites != nullptr ? gSprites->FindCode(MakeSpriteCode(code)) : kSpriteNoIndex;
}

char First(uint32_t code) { return FourCharCodeChar(code, 0); }
bool IsResearchOrPower(uint32_t code) { return First(code) == 'R' || First(code) == 'P'; }

// Whether the building makes the code now or has it queued.
bool IsMaking(const Building& building, uint32_t code) {
    // This test comes first, so a building that is not producing answers false even if a produce
    // order sits in its queue.
    if (!building.IsProducing()) return false;
    if (building.GetProductCode() == code) return true;
    for (const OrderNode* order = building.Orders().Head(); order != nullptr; order = order->next) {
        if (order->kind == kOrderProduce && static_cast<uint32_t>(order->targetId) == code) return true;
    }
    return false;
}

bool AnyBuildingMaking(int16_t side, uint32_t code) {
    if (gObjects == nullptr) return false;
    for (const GameObject* object = gObjects->FirstObjectOf(side); object != nullptr;
         object = object->GetNextOfPlayer()) {
        const Building* building = ObjectCast<Building>(object);
        if (building != nullptr && IsMaking(*building, code)) return true;
    }
    return false;
}

void DrawSpriteFrame(int16_t sprite, int32_t action, int32_t row, int32_t column, int32_t x, int32_t y, int32_t clipX,
                     int32_t clipY, int32_t clipWidth, int32_t clipHeight, int32_t mode = -1) {
    // A missing sprite draws nothing, which lets the callers pass on whatever FindSprite returned
    // without testing it.
    if (gSprites == nullptr || sprite == kSpriteNoIndex) return;
    gSprites->DrawFrame(sprite, action, -1, row, column, x, y, clipX, clipY, clipWidth, clipHeight, mode, -1, -1);
}

}  // namespace

ProductionPanel::ProductionPanel(const ProductList* list, bool buildMode)
    : GamePanel(kWidth, kHeight, IsWide() ? kWideX : kNarrowX, IsWide() ? kWideY : kNarrowY, kPanelKind),
      mBuildMode(buildMode),
      mBackground(FindSprite("EMDP")),
      mCloseButton(FindSprite("EMDC")),
      mMarks(FindSprite("EMDT")),
      mResourceIcons(FindSprite("ERIX")),
      mDigits(FindSprite("ERNX")) {
    if (list != nullptr) mList = *list;
    for (int16_t cell = 0; cell < kProductCellCount; ++cell) {
        mSprite[cell] = kSpriteNoIndex;
        if (mList.used[cell] == 0) continue;
        mSprite[cell] = gSprites != nullptr ? gSprites->FindCode(mList.codes[cell]) : kSpriteNoIndex;
        const uint8_t source = mList.pictureSource[cell];
        // Units, upgrades and command list entries use the portrait frames; other sources keep
        // action 0 and column 0. DrawCell adds one to the column for a dimmed product, so a
        // portrait goes from column 3 to 4.
        const bool portrait =
            source == kProductFromUnit || source == kProductFromUpgrade || source == kProductFromCommandList;
        mAction[cell] = portrait ? kPortraitAction : 0;
        mColumn[cell] = portrait ? kPortraitColumn : 0;
        mRow[cell] = 0;
    }
    (void)RecheckCells();
    mCheckTime = PlatformTimeMs() + kRecheckMs;
}

// --- what each cell offers ---

bool ProductionPanel::CanProduce(int16_t cell) const {
    if (!IsCell(cell) || mList.used[cell] == 0) return false;
    if (!IsValidSide(gLocalPlayer)) return false;
    // A cost equal to the stock passes; only a larger one fails.
    for (int r = 0; r < kResourceCount; ++r) {
        if (mList.costs[cell][r] > gSides[gLocalPlayer].resources[r]) return false;
    }
    const uint32_t code = mList.codes[cell];
    const char digit = FourCharCodeChar(code, 3);
    if (First(code) == 'P' && digit >= '0' && digit <= '9') {
        // Only the first letter changes, so the last digit stays in the family code: a code Pxy2
        // is looked up as Xxy2 and needs research level 2 or more. A P code that does not end in a
        // digit skips this test.
        const uint32_t family = (code & 0x00FFFFFFu) | (static_cast<uint32_t>('X') << 24);
        if (Side::GetResearchLevel(gLocalPlayer, family) < digit - '0') return false;
    }
    // A code without a technology entry fails here too.
    return Side::MeetsRequirements(gLocalPlayer, code);
}

uint8_t ProductionPanel::ProductState(int16_t cell) const {
    if (!IsCell(cell) || mList.used[cell] == 0 || !IsValidSide(gLocalPlayer)) return kStateAvailable;
    const uint32_t code = mList.codes[cell];
    // The order of the tests decides which state shows when several apply: done, then requirement
    // missing, then being made, then too dear. A finished research therefore stays marked as done
    // even when the player could not pay for it now.
    if (IsResearchOrPower(code) && Side::HasBuilding(gLocalPlayer, code)) return kStateDone;
    if (!Side::MeetsRequirements(gLocalPlayer, code)) return kStateRequirementMissing;
    if (!mBuildMode) {
        // A B code counts as being made only when this panel's own building makes it, while
        // research and powers count when any building of the player does. Other codes, such as A
        // units, never take this state and can be ordered again while one is in the making.
        if (First(code) == 'B') {
            const Building* building = PanelBuilding();
            if (building != nullptr && IsMaking(*building, code)) return kStateBeingMade;
        } else if (IsResearchOrPower(code) && AnyBuildingMaking(gLocalPlayer, code)) {
            return kStateBeingMade;
        }
    }
    for (int r = 0; r < kResourceCount; ++r) {
        if (mList.costs[cell][r] > gSides[gLocalPlayer].resources[r]) return kStateTooDear;
    }
    return kStateAvailable;
}

bool ProductionPanel::RecheckCells() {
    bool changed = false;
    for (int16_t cell = 0; cell < kProductCellCount; ++cell) {
        if (mList.used[cell] == 0) continue;
        const bool can = CanProduce(cell);
        const uint8_t state = ProductState(cell);
        // Both values are compared before they are overwritten below. The result covers all cells,
        // so one difference is enough for OnTick to repaint the panel.
        changed = changed || can != mCanProduce[cell] || state != mState[cell];
        mCanProduce[cell] = can;
        mState[cell] = state;
    }
    return changed;
}

const Building* ProductionPanel::PanelBuilding() const {
    // The building is looked up by its id on each call instead of being kept as a pointer, so the
    // callers must test for null.
    return gObjects != nullptr ? gObjects->FindBuilding(mList.buildingId) : nullptr;
}

int16_t ProductionPanel::HitCell(int32_t x, int32_t y, bool any) const {
    const int32_t px = x - Left() - kCellLeft;
    const int32_t py = y - Top() - kCellTop;
    // Negative offsets have to be refused before the division. It rounds toward zero, so -5 / 100
    // gives column 0 and -5 % 100 is below 90: a point left of the grid would count as a hit on
    // the first column.
    if (px < 0 || py < 0) return -1;
    const int32_t column = px / kCellPitch;
    const int32_t row = py / kCellPitch;
    // The remainder test leaves out the 10 pixel gaps between cells. An offset of (250, 120) gives
    // column 2, row 1 and remainders 50 and 20, hence cell 5; an offset of (95, 20) falls in a gap
    // and gives -1.
    if (column > 2 || row > 2 || px % kCellPitch >= kCellSize || py % kCellPitch >= kCellSize) return -1;
    const auto cell = static_cast<int16_t>(row * 3 + column);
    if (mList.used[cell] == 0) return -1;
    // Both cached values are needed: a P code whose research level is too low fails CanProduce,
    // yet its state can still be available, because ProductState does not test that level.
    if (!any && (!mCanProduce[cell] || mState[cell] != kStateAvailable || mList.greyed[cell] != 0)) return -1;
    return cell;
}

void ProductionPanel::SetHoverProduct(uint32_t code) {
    // The pointer reports its product again on each hit test; an unchanged code stops here, so the
    // texts are fetched and the panel repainted only on a change.
    if (code == mHoveredCode) return;
    mHoveredCode = code;
    for (char* line : mDescription) line[0] = '\0';
    if (code != 0) DescribeByCode(code, mDescription[0], mDescription[1], mDescription[2]);
    // The texts come from the interface's files: keep them terminated whatever they wrote.
    for (char* line : mDescription) line[kDescriptionLength - 1] = '\0';
    Invalidate();
}

// --- the pointer ---

bool ProductionPanel::OverOwnCloseButton(int32_t x, int32_t y) const {
    const int32_t px = x - Left() - kCloseX;
    const int32_t py = y - Top() - kCloseY;
    return px >= 0 && py >= 0 && px < kCloseSize && py < kCloseSize;
}

bool ProductionPanel::OnMouseMove(const InterfaceEvent& event) {
    if (GameScreen::IsDragSelecting()) return false;
    const int32_t x = PointerX(event);
    const int32_t y = PointerY(event);
    // OnMouseUp leaves mProductPressed set, so once a product has been clicked, moving the pointer
    // off the panel closes it, whether or not the button is still down.
    if (mProductPressed && !Contains(x, y)) {
        if (mPointer.itemChosen) {
            // The building chosen is being placed: the control panel shows the placement buttons,
            // as after a release on the panel.
            Close();
            gInterfaceHooks->SetPanelAreaState(kPanelAreaCommands, kButtonsPlacing);
        } else {
            CloseAndRefresh();
        }
        return false;
    }
    // The look is 0 at rest, 1 under the pointer and 2 pressed. A press gives 2; sliding off while
    // still armed gives 1, and sliding back gives 2 again. Once disarmed, leaving the button
    // returns it to 0. Only a change of look repaints the button.
    const uint8_t oldLook = mPointer.closeLook;
    if (OverOwnCloseButton(x, y)) {
        mPointer.closeLook = mPointer.closeArmed && mPointer.pressedInside ? 2 : 1;
    } else if (mPointer.closeLook == 2 && mPointer.closeArmed) {
        mPointer.closeLook = 1;
    } else if (mPointer.closeLook == 1 && !mPointer.closeArmed) {
        mPointer.closeLook = 0;
    }
    if (mPointer.closeLook != oldLook) GamePanel::Invalidate(kCloseX, kCloseY, kCloseSize, kCloseSize);
    return false;
}

void ProductionPanel::StartPlacing(int16_t cell) {
    PlayClickVoice();
    // The panel stays open for now: this flag makes the next release, or leaving the panel after a
    // click, close it and show the placement buttons. OnKey closes it by itself, since no release
    // follows a key.
    mPointer.itemChosen = true;
    GameScreen::SetCommandMode(kPlaceBuildingMode, static_cast<int32_t>(mList.codes[cell]), -1, -1, -1);
}

void ProductionPanel::Produce(int32_t buildingId, uint32_t code, bool five) {
    if (gObjects == nullptr) return;
    const TriggeredAction action{kTriggeredProduction, static_cast<int16_t>(gLocalPlayer), buildingId, code};
    // With Shift, an A code runs the same action five times; any other code runs it once even with
    // Shift held.
    const int count = five && First(code) == 'A' ? kShiftProductCount : 1;
    for (int i = 0; i < count; ++i) gObjects->RunTriggeredAction(action);
}

bool ProductionPanel::OnMouseDown(const InterfaceEvent& event) {
    if (GameScreen::IsDragSelecting()) return false;
    const int32_t x = PointerX(event);
    const int32_t y = PointerY(event);
    if (OverOwnCloseButton(x, y)) {
        mPointer.closeArmed = true;
        mPointer.pressedInside = true;
        mPointer.closeLook = 2;
        GamePanel::Invalidate(kCloseX, kCloseY, kCloseSize, kCloseSize);
        return true;
    }
    if (!Contains(x, y)) return false;
    mPointer.pressedInside = true;
    const int16_t cell = HitCell(x, y, false);
    // A press between cells or on an unavailable product is still consumed, so it does not reach
    // the map. mProductPressed stays as it was.
    if (cell < 0) return true;
    mProductPressed = true;
    // The repaint is requested before the product is ordered, because Produce can delete the
    // panel.
    Invalidate();
    if (mBuildMode) {
        StartPlacing(cell);
    } else {
        PlayClickVoice();
        // The next tick re-checks every cell against what was just queued.
        mCheckTime = PlatformTimeMs();
        // The queue's change notice reaches the open panel, which may close (and delete) itself
        // when its building no longer leads the selection: nothing of the panel is touched after.
        Produce(mList.buildingId, mList.codes[cell], (event.modifiers & kEventModShift) != 0);
    }
    gInterfaceHooks->RefreshPanel(1);
    return true;
}

bool ProductionPanel::OnMouseUp(const InterfaceEvent& event) {
    if (GameScreen::IsDragSelecting()) return false;
    const int32_t x = PointerX(event);
    const int32_t y = PointerY(event);
    // A chosen building comes before the close button and the panel bounds, so the release ends
    // the panel wherever the pointer is.
    if (mPointer.itemChosen) {
        Close();
        gInterfaceHooks->SetPanelAreaState(kPanelAreaCommands, kButtonsPlacing);
        return true;
    }
    // Closing takes both a press and a release on the button. A release elsewhere only disarms it,
    // and one outside the panel returns false so that it can be handled further on.
    if (mPointer.closeArmed && OverOwnCloseButton(x, y)) {
        CloseAndRefresh();
        return true;
    }
    mPointer.pressedInside = false;
    mPointer.closeArmed = false;
    if (Contains(x, y)) return true;
    Invalidate();
    return false;
}

bool ProductionPanel::HitTest(const InterfaceEvent& event) {
    const int32_t x = PointerX(event);
    const int32_t y = PointerY(event);
    if (!Contains(x, y)) {
        SetHoverProduct(0);
        return false;
    }
    int32_t shape = kPointerPanel;
    uint32_t described = 0;
    if (OverOwnCloseButton(x, y)) {
        shape = kPointerButton;
    } else if (const int16_t available = HitCell(x, y, false); available >= 0) {
        shape = kPointerButton;
        // An available product gets the button pointer and its description. The second test, with
        // any set, still describes a product that cannot be made now, but leaves the plain panel
        // pointer.
        described = mList.codes[available];
    } else if (const int16_t used = HitCell(x, y, true); used >= 0) {
        described = mList.codes[used];
    }
    SetHoverProduct(described);
    return ApplyPointerShape(shape);
}

// --- keys, tick and game changes ---

bool ProductionPanel::OnKey(const InterfaceEvent& event) {
    const int32_t key = KeyOf(event);
    if (key == kKeyEscape) {
        CloseAndRefresh();
        return true;
    }
    if (!mBuildMode) return false;
    for (int16_t cell = 0; cell < kProductCellCount; ++cell) {
        // CanProduce is asked afresh here instead of reading the cached value, which can be up to
        // a second old. If several cells answer to the same key, the lowest one wins.
        if (mList.used[cell] == 0 || !CanProduce(cell) || mList.greyed[cell] != 0) continue;
        if (!IsBuildingHotkey(mList.codes[cell], key)) continue;
        StartPlacing(cell);
        Close();
        gInterfaceHooks->SetPanelAreaState(kPanelAreaCommands, kButtonsPlacing);
        return true;
    }
    return false;
}

bool ProductionPanel::OnTick(const InterfaceEvent&) {
    const uint32_t now = PlatformTimeMs();
    // The signed difference keeps the timer working when the 32-bit clock wraps: with a check time
    // of 0xFFFFFFF0 and a clock of 5 the difference is 21, so the check is due, although 5 is the
    // smaller number.
    if (static_cast<int32_t>(now - mCheckTime) < 0) return false;
    mCheckTime = now + kRecheckMs;
    if (RecheckCells()) Invalidate();
    if (!mBuildMode && gObjects != nullptr) {
        const GameObject* head = gObjects->GetFirstSelected();
        // The tick closes the panel only when a different building leads the selection; an empty
        // selection or a leading unit is left to OnGameChanged. Close comes last, as nothing of
        // the panel is used after it.
        if (head != nullptr && ObjectCast<Building>(head) != nullptr && head->GetId() != mList.buildingId) Close();
    }
    return false;
}

void ProductionPanel::OnGameChanged() {
    const GameObject* head = gObjects != nullptr ? gObjects->GetFirstSelected() : nullptr;
    const int32_t id = mBuildMode ? mList.builderId : mList.buildingId;
    // Build mode compares the worker's id, production the building's. An empty selection closes
    // the panel in both modes.
    if (head == nullptr || head->GetId() != id) Close();
}

// --- drawing ---

void ProductionPanel::DrawCosts(int16_t cell, int32_t cellX, int32_t cellY, int32_t clipX, int32_t clipY,
                                int32_t clipWidth, int32_t clipHeight) const {
    int32_t y = cellY + kCostY;
    for (const int resource : kCostOrder) {
        const int16_t cost = mList.costs[cell][resource];
        // A resource without a cost takes no row, so the rows stay packed from the bottom. If
        // resource 2 costs nothing and resource 3 costs 50, resource 3 is drawn on the lowest row.
        if (cost <= 0) continue;
        const int32_t x = cellX + kCostX;
        DrawSpriteFrame(mResourceIcons, 0, kCostIconRow[resource], 0, x, y, clipX, clipY, clipWidth, clipHeight);
        // A positive 16-bit cost has at most five digits, so eight characters hold it with its
        // terminator. For 125 the digits are drawn 16, 23 and 30 pixels right of the icon's left
        // edge.
        char digits[8];
        std::snprintf(digits, sizeof digits, "%d", cost);
        int32_t digitX = x + kDigitOffsetX;
        for (const char* d = digits; *d != '\0'; ++d, digitX += kDigitAdvance) {
            DrawSpriteFrame(mDigits, 0, 0, *d - '0', digitX, y + kDigitOffsetY, clipX, clipY, clipWidth, clipHeight);
        }
        y -= kCostStep;
    }
}

void ProductionPanel::DrawCell(int16_t cell, int32_t clipX, int32_t clipY, int32_t clipWidth,
                               int32_t clipHeight) const {
    // Cell 5 is column 2, row 1, so its corner lies at (241, 130) of the panel. HitCell does the
    // reverse with the same constants; the two must change together.
    const int32_t cellX = Left() + kCellLeft + kCellPitch * (cell % 3);
    const int32_t cellY = Top() + kCellTop + kCellPitch * (cell / 3);
    const bool dim = !mCanProduce[cell] || mList.greyed[cell] != 0;
    const uint8_t state = mState[cell];
    if (mList.pictureSource[cell] == kProductFromUnit || mBuildMode) {
        const int32_t mode = state == kStateRequirementMissing ? kRequirementMissingDrawMode : -1;
        DrawSpriteFrame(mSprite[cell], mAction[cell], mRow[cell], mColumn[cell] + (dim ? 1 : 0), cellX, cellY, clipX,
                        clipY, clipWidth, clipHeight, mode);
    } else if (gGraphics != nullptr) {
        // The sheet is a strip of 90 pixel cells: index 2 starts at x 180, and a dimmed product
        // takes the row at y 90. The blit has no clip arguments and relies on the clip rectangle
        // set in Draw.
        const int32_t index = GetRaceCodeIndex(mList.codes[cell]);
        (void)gGraphics->BlitImageKeyed(kPowerUpImage, kCellSize * index, dim ? kCellSize : 0, kCellSize, kCellSize, 0,
                                        cellX, cellY);
    }
    // A product with missing requirements shows no costs; one that is merely too dear still shows
    // them.
    if (state != kStateRequirementMissing) DrawCosts(cell, cellX, cellY, clipX, clipY, clipWidth, clipHeight);
    if (state == kStateDone || state == kStateBeingMade) {
        const int16_t mark = state == kStateDone ? kDoneMark : kBeingMadeMark;
        DrawSpriteFrame(mMarks, 0, 0, mark, cellX, cellY, clipX, clipY, clipWidth, clipHeight);
    }
}

void ProductionPanel::Draw(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!ClipToPanel(x, y, width, height)) return;
    ScreenRect savedClip{};
    if (gGraphics != nullptr) {
        // The device clip is needed besides the sprite clip arguments, because the text and the
        // keyed blit are given no clip of their own.
        savedClip = gGraphics->GetClipRect();
        gGraphics->SetClipRect(x, y, width, height);
    }
    DrawSpriteFrame(mBackground, 0, 0, 0, Left(), Top(), x, y, width, height);
    // The close look doubles as the frame column and is capped at 2, the pressed picture.
    DrawSpriteFrame(mCloseButton, 0, 0, std::min<int32_t>(mPointer.closeLook, 2), Left() + kCloseX, Top() + kCloseY, x,
                    y, width, height);
    if (mHoveredCode != 0 && gGraphics != nullptr) {
        (void)gGraphics->DrawScreenText(kNameFont, Left() + kNameX, Top() + kNameY, mDescription[0]);
        for (int line = 0; line < 2; ++line) {
            (void)gGraphics->DrawScreenText(kLineFont, Left() + kLineX, Top() + kLineY[line], mDescription[line + 1]);
        }
    }
    for (int16_t cell = 0; cell < kProductCellCount; ++cell) {
        if (mList.used[cell] != 0) DrawCell(cell, x, y, width, height);
    }
    // The earlier clip is put back before the hint is drawn, so the hint is not confined to the
    // rectangle set above and later drawing finds the device as it was.
    if (gGraphics != nullptr) gGraphics->SetClipRect(savedClip.x, savedClip.y, savedClip.width, savedClip.height);
    DrawHint(x, y, width, height);
}
