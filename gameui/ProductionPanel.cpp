#include "gameui/ProductionPanel.h"

#include "audio/GameSoundSets.h"
#include "audio/SoundSystem.h"
#include "engine/core/DisplayWidth.h"
#include "engine/sprites/SpriteSet.h"
#include "gameui/ControlPanel.h"
#include "gameui/GameScreen.h"
#include "gameui/KeyMap.h"
#include "net/PlayerState.h"
#include "rules/SideRecord.h"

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
constexpr int16_t kPlacementState = 6;
// The close button lies lower right than the standard panel's.
constexpr int32_t kCloseX = 339;
constexpr int32_t kCloseY = 379;
constexpr int32_t kCloseSize = 30;
// A product's picture: the portrait action, its column (the next one when it cannot be made).
constexpr int16_t kPortraitAction = 8;
constexpr int16_t kPortraitColumn = 3;

bool IsWide() { return GetDisplayWidth() == 1024; }

void PlayClick() {
    if (gSoundSystem != nullptr && gClickVoice >= 0) (void)gSoundSystem->PlayVoice(gClickVoice, 0, 0);
}

}  // namespace

ProductionPanel::ProductionPanel(const ProductList* list, bool buildMode)
    : GamePanel(kWidth, kHeight, IsWide() ? kWideX : kNarrowX, IsWide() ? kWideY : kNarrowY, kPanelKind),
      mBuildMode(buildMode) {
    if (list != nullptr) mList = *list;
}

bool ProductionPanel::CanProduce(int16_t cell) const {
    if (cell < 0 || cell >= kProductCellCount || mList.used[cell] == 0) return false;
    if (!IsValidSide(gLocalPlayer)) return false;
    for (int r = 0; r < kResourceCount; ++r) {
        if (mList.costs[cell][r] > gSides[gLocalPlayer].resources[r]) return false;
    }
    return true;
}

int16_t ProductionPanel::HitCell(int32_t x, int32_t y, bool any) const {
    const int32_t px = x - Left() - kCellLeft;
    const int32_t py = y - Top() - kCellTop;
    if (px < 0 || py < 0) return -1;
    const int32_t column = px / kCellPitch;
    const int32_t row = py / kCellPitch;
    if (column > 2 || row > 2 || px % kCellPitch >= kCellSize || py % kCellPitch >= kCellSize) return -1;
    const auto cell = static_cast<int16_t>(row * 3 + column);
    if (mList.used[cell] == 0) return -1;
    if (!any && (!CanProduce(cell) || mList.greyed[cell] != 0)) return -1;
    return cell;
}

void ProductionPanel::StartPlacing(int16_t cell) {
    PlayClick();
    mChosen = true;
    GameScreen::SetCommandMode(kPlaceBuildingMode, static_cast<int32_t>(mList.codes[cell]), -1, -1, -1);
}

bool ProductionPanel::OnMouseDown(const InterfaceEvent& event) {
    if (!Contains(PointerX(event), PointerY(event))) return false;
    const int32_t px = PointerX(event) - Left() - kCloseX;
    const int32_t py = PointerY(event) - Top() - kCloseY;
    if (px >= 0 && py >= 0 && px < kCloseSize && py < kCloseSize) {
        CloseAndRefresh();
        return true;
    }
    const int16_t cell = HitCell(PointerX(event), PointerY(event), false);
    if (cell >= 0 && mBuildMode) StartPlacing(cell);
    return true;
}

bool ProductionPanel::OnMouseUp(const InterfaceEvent& event) {
    if (mChosen) {
        Close();
        if (gControlPanel != nullptr) gControlPanel->SetAreaState(0, kPlacementState);
        return true;
    }
    return Contains(PointerX(event), PointerY(event));
}

bool ProductionPanel::OnKey(const InterfaceEvent& event) {
    const int32_t key = KeyOf(event);
    if (key == kKeyEscape) {
        CloseAndRefresh();
        return true;
    }
    if (!mBuildMode) return false;
    for (int16_t cell = 0; cell < kProductCellCount; ++cell) {
        if (mList.used[cell] == 0 || !CanProduce(cell) || mList.greyed[cell] != 0) continue;
        if (!IsBuildingHotkey(mList.codes[cell], key)) continue;
        StartPlacing(cell);
        Close();
        return true;
    }
    return false;
}

void ProductionPanel::Draw(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (gSprites == nullptr || !ClipToPanel(x, y, width, height)) return;
    const int16_t background = gSprites->FindCode(MakeSpriteCode("EMDP"));
    if (background != kSpriteNoIndex) {
        gSprites->DrawFrame(background, 0, -1, 0, 0, Left(), Top(), x, y, width, height, -1, -1, -1);
    }
    const int16_t close = gSprites->FindCode(MakeSpriteCode("EMDC"));
    if (close != kSpriteNoIndex) {
        gSprites->DrawFrame(close, 0, -1, 0, 0, Left() + kCloseX, Top() + kCloseY, x, y, width, height, -1, -1, -1);
    }
    for (int16_t cell = 0; cell < kProductCellCount; ++cell) {
        if (mList.used[cell] == 0) continue;
        const int16_t sprite = gSprites->FindCode(mList.codes[cell]);
        if (sprite == kSpriteNoIndex) continue;
        const bool dim = !CanProduce(cell) || mList.greyed[cell] != 0;
        const int32_t cellX = Left() + kCellLeft + kCellPitch * (cell % 3);
        const int32_t cellY = Top() + kCellTop + kCellPitch * (cell / 3);
        gSprites->DrawFrame(sprite, kPortraitAction, -1, 0, static_cast<int16_t>(kPortraitColumn + (dim ? 1 : 0)), cellX,
                            cellY, x, y, width, height, -1, -1, -1);
    }
}
