#pragma once
// The 3x3 grid of what a selected building can make (production mode) or a selected worker can
// build (build mode). So far only the build mode's choice runs: a press on an available cell, or
// a building key, starts placing that building on the map; the panel draws its background, close
// button and product pictures. Costs, descriptions and the production mode come with the control
// panel.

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

    // Without a list every cell is empty.
    ProductionPanel(const ProductList* list, bool buildMode);

    bool OnMouseDown(const InterfaceEvent& event) override;
    bool OnMouseUp(const InterfaceEvent& event) override;
    bool OnKey(const InterfaceEvent& event) override;
    void Draw(int32_t x, int32_t y, int32_t width, int32_t height) override;

    // The cell under the view point: with any false only an available cell, else any used one;
    // -1 for none.
    int16_t HitCell(int32_t x, int32_t y, bool any) const;
    // The cell is used and the local side can pay for it.
    bool CanProduce(int16_t cell) const;
    bool IsBuildMode() const { return mBuildMode; }
    const ProductList& List() const { return mList; }

private:
    void StartPlacing(int16_t cell);

    bool mBuildMode;
    ProductList mList;
    bool mChosen = false;
};
