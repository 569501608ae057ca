/*
 * Checks the item exchange panel's slot layout, first against a table of expected corners and then
 * by geometry, so that a changed position is caught even where the table has no row for it. Both
 * tests call InitLayout before they read SlotPositions.
 */
#include "gameui/ItemExchangePanel.h"

#include <gtest/gtest.h>

namespace {

TEST(ItemExchangePanelTest, SlotsSitAtTheirPositions) {
    ItemExchangePanel::InitLayout();
    struct Case {
        int32_t slot;
        int32_t x;
        int32_t y;
    };
    const Case cases[] = {
        {0, 33, 8},     {1, 11, 65},    {2, 19, 149},   {3, 145, 163},  {4, 10, 208},
        {5, 146, 223},  {6, 25, 268},   {7, 199, 11},   {8, 256, 11},   {10, 256, 68},
        {11, 205, 192}, {12, 262, 192}, {13, 205, 249}, {14, 262, 249},
    };
    const auto positions = ItemExchangePanel::SlotPositions();
    for (const Case& c : cases) {
        EXPECT_EQ(positions[c.slot].x, c.x) << "slot " << c.slot;
        EXPECT_EQ(positions[c.slot].y, c.y) << "slot " << c.slot;
    }
}

// A slot's box takes both its edges, so two boxes share a pixel unless they are more than
// kSlotSize apart; a pointer over one slot must never hit another.
TEST(ItemExchangePanelTest, SlotBoxesLieInsideThePanelWithoutOverlapping) {
    ItemExchangePanel::InitLayout();
    const auto positions = ItemExchangePanel::SlotPositions();
    constexpr int32_t size = ItemExchangePanel::kSlotSize;
    for (int32_t a = 0; a < ItemExchangePanel::kSlotCount; ++a) {
        EXPECT_GE(positions[a].x, 0) << "slot " << a;
        EXPECT_GE(positions[a].y, 0) << "slot " << a;
        // The comparison is strict because x + size is itself the box's last pixel and must still
        // lie on the panel.
        EXPECT_LT(positions[a].x + size, ItemExchangePanel::kWidth) << "slot " << a;
        EXPECT_LT(positions[a].y + size, ItemExchangePanel::kHeight) << "slot " << a;
        for (int32_t b = a + 1; b < ItemExchangePanel::kSlotCount; ++b) {
            // One clear gap on either axis is enough. Slots 11 and 12 share a row at x 205 and
            // 262, so they pass only while kSlotSize is under 57.
            const bool apart = positions[a].x + size < positions[b].x || positions[b].x + size < positions[a].x ||
                               positions[a].y + size < positions[b].y || positions[b].y + size < positions[a].y;
            EXPECT_TRUE(apart) << "slots " << a << " and " << b;
        }
    }
}

}  // namespace
