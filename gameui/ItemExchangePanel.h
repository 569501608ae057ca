#pragma once
// The panel where the local hero swaps items with a container lying beside it: seven equipment
// slots and four carried slots of the hero, and four ground slots. Holds the slot layout that
// start-up fills; the panel's opening, input and drawing build on it.

#include <cstdint>
#include <span>

// Top-left corner of a slot's 50x50 box, relative to the panel's corner.
struct ItemSlotPosition {
    int32_t x;
    int32_t y;
};

class ItemExchangePanel {
public:
    static constexpr uint8_t kPanelKind = 4;
    static constexpr int32_t kWidth = 330;
    static constexpr int32_t kHeight = 370;

    // Slots 0-6 are worn, 7-10 carried, 11-14 on the ground.
    static constexpr int32_t kEquipmentSlotCount = 7;
    static constexpr int32_t kFirstCarriedSlot = 7;
    static constexpr int32_t kHeroSlotCount = 11;
    static constexpr int32_t kFirstGroundSlot = 11;
    static constexpr int32_t kGroundSlotCount = 4;
    static constexpr int32_t kSlotCount = 15;
    // A slot is hit from its corner to corner + kSlotSize, both ends included.
    static constexpr int32_t kSlotSize = 50;

    // Fills the slot position table; run once at start-up.
    static void InitLayout();

    static std::span<const ItemSlotPosition, kSlotCount> SlotPositions() { return sSlotPositions; }

private:
    // Shared by every instance: the layout does not change while the program runs.
    static ItemSlotPosition sSlotPositions[kSlotCount];
};

class MapPopup;
// A new item exchange panel for the local hero, to be attached to the map (the map then owns
// it). Its first form, until the panel takes input and draws, makes none and answers null.
MapPopup* CreateItemExchangePanel();
