// Map items: selection, the cells a pile blocks in play and in the editor, its amount, letting go
// of its cell, where new piles go, and Rune Item laying its item through the pile messages on the
// host and on a client.

#include "engine/core/GameClock.h"
#include "net/ItemRecordMessage.h"
#include "net/MapItemCreateMessage.h"
#include "scenario/Editor.h"
#include "tests/net/MapItemWorld.h"
#include "world/MapItem.h"
#include "world/PathGrid.h"
#include "world/Spell.h"
#include "world/SpellBook.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int32_t kNeutralBase = kMapItemOwner * kIdsPerPlayer;

class MapItemTest : public nettest::MapItemWorld {
protected:
    void TearDown() override {
        Editor::SetMode(0);
        SpellBook::ClearChosenItem();
        MapItemWorld::TearDown();
    }

    // A pile of the amount at the tile, laid the way the messages lay it.
    MapItem* Lay(int32_t x, int32_t y, int16_t amount, uint8_t single = 0) {
        MapItemRecord record = EmptyMapItemRecord(x, y);
        for (int16_t i = 0; i < amount; ++i) record.entries[i] = Item(i);
        record.entryCount = amount;
        record.hidden = amount > 0 ? 0 : 1;
        record.singleEntry = single;
        return LayMapItem(record, MapItemPicture{}, mObjects.AllocateId(kMapItemOwner));
    }
    PathCell* Ground(int32_t x, int32_t y) { return gPathGrid->CellAt(x, y, kGroundLayer); }
};

TEST_F(MapItemTest, APileIsSelectedAloneAndDeselectingAnswersFalse) {
    Unit* unit = Spawn(0, 2, 2);
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(unit->Select(false));
    MapItem* pile = Lay(6, 6, 2);
    ASSERT_NE(pile, nullptr);
    EXPECT_TRUE(pile->Select(false));
    EXPECT_EQ(mObjects.GetSelectionCount(), 1);
    EXPECT_EQ(mObjects.GetFirstSelected(), pile);
    EXPECT_TRUE(pile->IsSelected());
    EXPECT_FALSE(pile->Deselect());
    EXPECT_FALSE(pile->IsSelected());
    EXPECT_EQ(mObjects.GetSelectionCount(), 0);
    gObjects = nullptr;
    EXPECT_FALSE(pile->Select(false));
    gObjects = &mObjects;
}

TEST_F(MapItemTest, OnlyASingleItemBlocksItsCellInPlayAndPilesOutsideTheItemToolInTheEditor) {
    const struct {
        const char* what;
        uint8_t single;
        uint8_t inGame;
        int16_t editorMode;
        bool blocks;
    } cases[] = {
        {"single item in play", 1, 1, 0, true},
        {"pile in play", 0, 1, 0, false},
        {"pile in the editor", 0, 0, 0, true},
        {"pile under the item tool", 0, 0, kEditorModeItems, false},
        {"single item under the item tool", 1, 0, kEditorModeItems, true},
    };
    int32_t x = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gInGame = c.inGame;
        Editor::SetMode(c.editorMode);
        MapItem* pile = Lay(x, 8, 2, c.single);
        ASSERT_NE(pile, nullptr);
        EXPECT_EQ(Ground(x, 8)->occupant == pile, c.blocks);
        EXPECT_EQ((Ground(x, 8)->flags & kCellOccupied) != 0, c.blocks);
        x += 2;
    }
    // A single item takes its cell from an older item, but a unit standing there keeps it: the unit
    // must go on holding the cell it stands on.
    gInGame = 1;
    Unit* unit = Spawn(0, 15, 2);
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(Ground(15, 2)->occupant, unit);
    ASSERT_NE(Lay(15, 2, 1, 1), nullptr);
    EXPECT_EQ(Ground(15, 2)->occupant, unit);
    MapItem* older = Lay(17, 2, 1, 1);
    MapItem* newer = Lay(17, 2, 1, 1);
    ASSERT_NE(older, nullptr);
    EXPECT_EQ(Ground(17, 2)->occupant, newer);
}

TEST_F(MapItemTest, TheAmountStaysWithinFourAndHidesAnEmptyPile) {
    MapItem* pile = Lay(4, 4, 2);
    ASSERT_NE(pile, nullptr);
    const struct {
        int16_t amount;
        int16_t kept;
        uint8_t hidden;
    } cases[] = {{3, 3, 0}, {0, 0, 1}, {-5, 0, 1}, {4, 4, 0}, {9, 4, 0}, {1, 1, 0}};
    for (const auto& c : cases) {
        pile->SetAmount(c.amount);
        EXPECT_EQ(pile->Record().entryCount, c.kept) << c.amount;
        EXPECT_EQ(pile->Record().hidden, c.hidden) << c.amount;
    }
    pile->SetEntry(4, Item(9));
    pile->SetEntry(-1, Item(9));
    for (const ItemRecord& entry : pile->Record().entries) EXPECT_NE(entry.type, 9);
}

TEST_F(MapItemTest, RemovingAPileFreesTheCellThatPointsAtIt) {
    MapItem* first = Lay(4, 4, 1);
    MapItem* second = Lay(4, 4, 1);
    ASSERT_NE(second, nullptr);
    // The cell keeps pointing at the first pile.
    EXPECT_EQ(Ground(4, 4)->itemPile, first);
    second->Remove();
    EXPECT_EQ(Ground(4, 4)->itemPile, first);
    first->Remove();
    EXPECT_EQ(Ground(4, 4)->itemPile, nullptr);
    EXPECT_EQ(Lay(-1, 4, 1), nullptr);
    EXPECT_EQ(Lay(4, 10, 1), nullptr);
}

TEST_F(MapItemTest, ANewPileGoesToTheNearestCellWithoutAPileRingByRing) {
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindCellForNewPile(5, 5, x, y));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 5);
    Lay(5, 5, 1);
    Lay(4, 4, 1);
    ASSERT_TRUE(FindCellForNewPile(5, 5, x, y));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 4);
    // The wall (10, 4) and (10, 5) takes none; at the map's corner only the cells inside count.
    ASSERT_TRUE(FindCellForNewPile(10, 4, x, y));
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 3);
    Lay(0, 0, 1);
    ASSERT_TRUE(FindCellForNewPile(0, 0, x, y));
    EXPECT_TRUE(x >= 0 && x <= 1 && y >= 0 && y <= 1 && (x != 0 || y != 0)) << x << "," << y;
    EXPECT_EQ(MapItemAt(x, y), nullptr);
}

TEST_F(MapItemTest, RuneItemOnTheHostStartsAPileOrJoinsTheCastersPile) {
    Unit* caster = Spawn(0, 3, 3);
    ASSERT_NE(caster, nullptr);
    EXPECT_FALSE(Spell::CastRuneItem(caster, 0)) << "no item chosen";
    EXPECT_TRUE(mSent.empty());

    SpellBook::SetChosenItem(Item(8, 3, 1));
    SetGameTime(1000);
    ASSERT_TRUE(Spell::CastRuneItem(caster, 0));
    // The caster stands on its cell, so the pile goes east.
    MapItem* pile = MapItemAt(4, 3);
    ASSERT_NE(pile, nullptr);
    EXPECT_EQ(pile->GetId() / kIdsPerPlayer, kMapItemOwner);
    EXPECT_EQ(pile->Record().entryCount, 1);
    EXPECT_EQ(pile->Record().entries[0].type, 8);
    EXPECT_TRUE(pile->IsAvailable());
    EXPECT_EQ(caster->GetSprite()->flashEffect, 2);
    EXPECT_EQ(caster->GetSprite()->flashEnd, 1400);

    MapItem* own = Lay(3, 3, 2);
    mSent.clear();
    ASSERT_TRUE(Spell::CastRuneItem(caster, 0));
    EXPECT_EQ(SentOf(kMapItemCreateMessage).size(), 0u);
    EXPECT_EQ(own->Record().entryCount, 3);
    EXPECT_EQ(own->Record().entries[2].type, 8);
    EXPECT_EQ(DroppedMessageCount(), 0);
}

TEST_F(MapItemTest, RuneItemOnAClientAsksTheHostForThePileAndFillsItWhenItComes) {
    Unit* caster = Spawn(0, 3, 3);
    ASSERT_NE(caster, nullptr);
    mSession.SetHost(false);
    SpellBook::SetChosenItem(Item(4));
    ASSERT_TRUE(Spell::CastRuneItem(caster, 0));
    ASSERT_EQ(SentTypes(), (std::vector<uint16_t>{kMapItemCreateMessage}));
    MapItemCreateRecord request = MapItemCreateRecord::Decode(mSent[0].payload);
    EXPECT_EQ(request.id, -1);
    EXPECT_EQ(request.player, 0);
    EXPECT_EQ(MapItemAt(4, 3), nullptr);

    // The host's answer names the id; this machine then sends its item to the new pile.
    mSent.clear();
    request.id = kNeutralBase + 30;
    uint8_t bytes[kMapItemCreateRecordSize];
    request.Encode(bytes);
    Receive(kMapItemCreateMessage, bytes, sizeof bytes);
    ASSERT_EQ(SentOf(kItemRecordMessage).size(), 1u);
    const ItemRecordMessageRecord sent = ItemRecordMessageRecord::Decode(SentOf(kItemRecordMessage)[0].payload);
    EXPECT_EQ(sent.holderId, kNeutralBase + 30);
    EXPECT_EQ(sent.toMapItem, 1);
    EXPECT_EQ(sent.item.type, 4);
    EXPECT_EQ(sent.serial, -1);
    // Another player's pile of the same count sends nothing.
    mSent.clear();
    request.id = kNeutralBase + 31;
    request.player = 1;
    request.Encode(bytes);
    Receive(kMapItemCreateMessage, bytes, sizeof bytes);
    EXPECT_TRUE(mSent.empty());
}

}  // namespace
