#pragma once
// The 3x3 grid of what a selected building can train or research (production mode) or what a
// selected worker can build (build mode). Each cell shows its product's picture, its costs and a
// state; the product under the pointer is described below the grid. A press on an available
// product queues it at the building, or starts placing the chosen building on the map. This is
// the panel a tutorial hint balloon is drawn on.

#include "gameui/GamePanel.h"
#include "gameui/ProductList.h"

#include <cstdint>

class ProductionPanel : public GamePanel {
public:
    static constexpr uint8_t kPanelKind = kPanelKindProduction;
    static constexpr int32_t kWidth = 390;
    static constexpr int32_t kHeight = 430;
    // The pointer command mode that places a building.
    static constexpr int16_t kPlaceBuildingMode = 8;
    static constexpr int kDescriptionLength = 80;

    // What a cell shows besides its picture.
    static constexpr uint8_t kStateAvailable = 0;
    static constexpr uint8_t kStateDone = 2;
    static constexpr uint8_t kStateTooDear = 3;
    static constexpr uint8_t kStateRequirementMissing = 4;
    static constexpr uint8_t kStateBeingMade = 5;

    // Without a list every cell is empty.
    ProductionPanel(const ProductList* list, bool buildMode);

    bool OnMouseMove(const InterfaceEvent& event) override;
    bool OnMouseDown(const InterfaceEvent& event) override;
    bool OnMouseUp(const InterfaceEvent& event) override;
    bool OnTick(const InterfaceEvent& event) override;
    bool OnKey(const InterfaceEvent& event) override;
    bool HitTest(const InterfaceEvent& event) override;
    void Draw(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void OnGameChanged() override;

    // The cell under the view point: with any false only an available cell, else any used one;
    // -1 for none.
    int16_t HitCell(int32_t x, int32_t y, bool any) const;
    // The cell is used, the local side can pay for it, its family level is reached and the side
    // owns everything the code requires.
    bool CanProduce(int16_t cell) const;
    // kState... of a used cell, as it stands now.
    uint8_t ProductState(int16_t cell) const;
    // Describes the code below the grid (0 clears the description).
    void SetHoverProduct(uint32_t code);

    bool IsBuildMode() const { return mBuildMode; }
    const ProductList& List() const { return mList; }
    // As last computed (on opening and by the once-a-second re-check).
    bool CachedCanProduce(int16_t cell) const { return IsCell(cell) && mCanProduce[cell]; }
    uint8_t CachedState(int16_t cell) const { return IsCell(cell) ? mState[cell] : kStateAvailable; }
    uint32_t HoveredCode() const { return mHoveredCode; }
    const char* Description(int line) const { return line >= 0 && line < 3 ? mDescription[line] : ""; }

private:
    static bool IsCell(int16_t cell) { return cell >= 0 && cell < kProductCellCount; }
    bool OverOwnCloseButton(int32_t x, int32_t y) const;
    // Recomputes can produce and state of every used cell; true when one changed.
    bool RecheckCells();
    void StartPlacing(int16_t cell);
    static void Produce(int32_t buildingId, uint32_t code, bool five);
    // The panel's building, found again by id (the pointer may be stale).
    const class Building* PanelBuilding() const;
    void DrawCell(int16_t cell, int32_t clipX, int32_t clipY, int32_t clipWidth, int32_t clipHeight) const;
    void DrawCosts(int16_t cell, int32_t cellX, int32_t cellY, int32_t clipX, int32_t clipY, int32_t clipWidth,
                   int32_t clipHeight) const;

    bool mBuildMode;
    ProductList mList;
    PanelPointerState mPointer;
    int16_t mBackground;
    int16_t mCloseButton;
    int16_t mMarks;
    int16_t mResourceIcons;
    int16_t mDigits;
    bool mCanProduce[kProductCellCount] = {};
    uint8_t mState[kProductCellCount] = {};
    int16_t mSprite[kProductCellCount] = {};
    int16_t mAction[kProductCellCount] = {};
    int16_t mColumn[kProductCellCount] = {};
    int16_t mRow[kProductCellCount] = {};
    bool mProductPressed = false;
    uint32_t mHoveredCode = 0;
    char mDescription[3][kDescriptionLength] = {};
    uint32_t mCheckTime = 0;
};
