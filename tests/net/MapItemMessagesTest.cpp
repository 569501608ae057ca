// The item messages 401-409: the host's ids and serials, the piles they build and
// fill, the messages held for a pile that does not exist yet, a dead hero's drop, and every field
// a handler refuses.

#include "engine/core/LittleEndian.h"
#include "heroes/data/HeroTables.h"
#include "net/ClearSideItemsMessage.h"
#include "net/ItemRecordMessage.h"
#include "net/MapItemAmountMessage.h"
#include "net/MapItemCreateMessage.h"
#include "net/MapItemDropMessage.h"
#include "net/MapItemOwnerMessage.h"
#include "net/MapItemVisibilityMessage.h"
#include "tests/net/MapItemWorld.h"
#include "world/PathGrid.h"

#include <gtest/gtest.h>

#include <functional>

namespace nettest {
namespace {

// The first id of the neutral range. An id is its owner times kIdsPerPlayer plus an index, so
// dividing by kIdsPerPlayer gives the owner back, and the tests name piles by adding a small
// offset to this base.
constexpr int32_t kNeutralBase = kMapItemOwner * kIdsPerPlayer;

// The helpers encode a record to bytes and pass those to the fixture's Receive, so every test
// covers decoding along with the handler. The machine acts as host until a test calls
// SetHost(false), and what it sends is collected in mSent.
class MapItemMessagesTest : public MapItemWorld {
protected:
    // The other fields keep their defaults, which describe a plain empty pile. An id of -1 is a
    // request for the host to choose one.
    static MapItemCreateRecord CreateAt(int32_t x, int32_t y, int32_t id) {
        MapItemCreateRecord record;
        record.tileX = x;
        record.tileY = y;
        record.id = id;
        return record;
    }
    static void Receive401(const MapItemCreateRecord& record) {
        uint8_t bytes[kMapItemCreateRecordSize];
        record.Encode(bytes);
        MapItemWorld::Receive(kMapItemCreateMessage, bytes, sizeof bytes);
    }
    static void Receive403(const ItemRecordMessageRecord& record) {
        uint8_t bytes[kItemRecordMessageSize];
        record.Encode(bytes);
        MapItemWorld::Receive(kItemRecordMessage, bytes, sizeof bytes);
    }
    // Builds a valid record for a pile, which tests then send or spoil. amount is the pile's new
    // total and is not added to the old one. A serial of -1 asks the host to give one, while the
    // default of 7 counts as already given.
    static ItemRecordMessageRecord ToPile(int32_t id, int16_t slot, int16_t amount, int16_t serial = 7) {
        ItemRecordMessageRecord record;
        record.item = Item(2);
        record.serial = serial;
        record.slot = slot;
        record.holderId = id;
        record.toMapItem = 1;
        record.amount = amount;
        return record;
    }
    PathCell* Ground(int32_t x, int32_t y) { return gPathGrid->CellAt(x, y, kGroundLayer); }
};

TEST_F(MapItemMessagesTest, TheHostGivesANeutralIdAndEveryMachineBuildsTheEmptyPile) {
    Receive401(CreateAt(5, 6, -1));
    // The request had no id, so the host answers with a single 401 that carries one. The pile
    // below is looked up by the id in that message, which ties what was sent to what was built
    // here.
    ASSERT_EQ(SentTypes(), (std::vector<uint16_t>{kMapItemCreateMessage}));
    const MapItemCreateRecord sent = MapItemCreateRecord::Decode(mSent[0].payload);
    EXPECT_EQ(sent.id / kIdsPerPlayer, kMapItemOwner);
    MapItem* pile = Pile(sent.id);
    ASSERT_NE(pile, nullptr);
    EXPECT_EQ(Ground(5, 6)->itemPile, pile);
    EXPECT_EQ(pile->Record().entryCount, 0);
    // A pile without entries starts hidden, and it shows only once an amount above zero is set.
    EXPECT_EQ(pile->Record().hidden, 1);
    EXPECT_EQ(pile->Record().tileX, 5);
    EXPECT_EQ(pile->Record().tileY, 6);
    ASSERT_NE(pile->GetSprite(), nullptr);
    EXPECT_EQ(pile->GetSprite()->code, kMapItemSpriteCode);
    EXPECT_EQ(pile->GetSprite()->facing, 4);
    EXPECT_EQ(pile->GetSprite()->frame, 1);
    EXPECT_EQ(MapItemCreationCount(), 1);
    // A pile of several items never blocks its cell in play.
    EXPECT_EQ(Ground(5, 6)->occupant, nullptr);

    // A client leaves requests to the host.
    mSent.clear();
    // The same request on a client is neither sent on, built nor counted as dropped. Giving out
    // ids on two machines could put two piles under one id.
    mSession.SetHost(false);
    Receive401(CreateAt(7, 6, -1));
    EXPECT_TRUE(mSent.empty());
    EXPECT_EQ(Ground(7, 6)->itemPile, nullptr);
    EXPECT_EQ(DroppedMessageCount(), 0);
}

// With detailed set, valueA becomes the type of the first entry, valueB its amount and state the
// sprite's action.
TEST_F(MapItemMessagesTest, ADetailedRecordLaysASingleBundleThatTakesItsCell) {
    MapItemCreateRecord record = CreateAt(3, 2, kNeutralBase + 40);
    record.detailed = 1;
    record.valueA = 16;
    record.valueB = 321;
    // Facing 1 and frame 0 differ from the 4 and 1 that a plain pile gets, so the checks below
    // show that the values come from the record.
    record.facing = 1;
    record.frame = 0;
    record.state = 2;
    Receive401(record);
    MapItem* pile = Pile(kNeutralBase + 40);
    ASSERT_NE(pile, nullptr);
    EXPECT_EQ(pile->Record().entries[0].type, 16);
    EXPECT_EQ(pile->Record().entries[0].amount, 321);
    EXPECT_EQ(pile->Record().entryCount, 1);
    EXPECT_EQ(pile->Record().singleEntry, 1);
    EXPECT_TRUE(pile->IsAvailable());
    EXPECT_EQ(pile->BundleResource(), 3);
    EXPECT_EQ(pile->GetSprite()->action, 2);
    EXPECT_EQ(pile->GetSprite()->facing, 1);
    EXPECT_EQ(pile->GetSprite()->frame, 0);
    // Here the bundle is the cell's occupant and the occupied flag is set, unlike the plain pile,
    // which leaves its cell free.
    EXPECT_EQ(Ground(3, 2)->occupant, pile);
    EXPECT_NE(Ground(3, 2)->flags & kCellOccupied, 0);

    // The same id again is a repeat: counted, and the first pile stands.
    Receive401(CreateAt(4, 2, kNeutralBase + 40));
    EXPECT_EQ(DroppedMessageCount(), 1);
    // The repeat names another cell, so a second pile or a moved one would show up here.
    EXPECT_EQ(Ground(4, 2)->itemPile, nullptr);
    // The host does not build again what its record says was built.
    record.id = kNeutralBase + 41;
    // This machine is the host and the flag says that its pile already stands, so the record is
    // accepted without building anything.
    record.alreadyCreated = 1;
    Receive401(record);
    EXPECT_EQ(Pile(kNeutralBase + 41), nullptr);
}

TEST_F(MapItemMessagesTest, CreationsWithFieldsOutOfRangeAreDroppedAndCounted) {
    // Each case spoils a record that is otherwise good. The map has 20 columns and 10 rows, so x
    // 20 and y 10 are the first cells outside. The huge row times 20 would overflow 32 bits, so
    // the range has to be checked before a cell index is worked out. Types 13 and 18 lie on either
    // side of the bundle types used here. The last cases set type 14 first, so that only the named
    // field is wrong.
    const struct {
        const char* what;
        std::function<void(MapItemCreateRecord&)> spoil;
    } cases[] = {
        {"tile left of the map", [](MapItemCreateRecord& r) { r.tileX = -1; }},
        {"tile right of the map", [](MapItemCreateRecord& r) { r.tileX = 20; }},
        {"tile below the map", [](MapItemCreateRecord& r) { r.tileY = 10; }},
        {"a huge tile", [](MapItemCreateRecord& r) { r.tileY = 0x40000000; }},
        {"an id of player 0", [](MapItemCreateRecord& r) { r.id = 5; }},
        {"an id past the table", [](MapItemCreateRecord& r) { r.id = 14000; }},
        {"already-created flag 2", [](MapItemCreateRecord& r) { r.alreadyCreated = 2; }},
        {"player 7", [](MapItemCreateRecord& r) { r.player = 7; }},
        {"detailed 2", [](MapItemCreateRecord& r) { r.detailed = 2; }},
        {"item type 13", [](MapItemCreateRecord& r) { r.detailed = 1; r.valueA = 13; }},
        {"item type 18", [](MapItemCreateRecord& r) { r.detailed = 1; r.valueA = 18; }},
        {"negative amount", [](MapItemCreateRecord& r) { r.detailed = 1; r.valueA = 14; r.valueB = -1; }},
        {"facing 8", [](MapItemCreateRecord& r) { r.detailed = 1; r.valueA = 14; r.facing = 8; }},
        {"negative frame", [](MapItemCreateRecord& r) { r.detailed = 1; r.valueA = 14; r.frame = -1; }},
    };
    int32_t dropped = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MapItemCreateRecord record = CreateAt(2, 2, kNeutralBase + 9);
        c.spoil(record);
        // The record's own check is asked first, then the handler, so a handler that forgot to
        // call it would still be caught by the count.
        EXPECT_FALSE(record.IsValid());
        Receive401(record);
        // The expected total grows by one per case, so a record that is counted twice fails just
        // like one that is let through.
        EXPECT_EQ(DroppedMessageCount(), ++dropped);
    }
    // The spoiled records that name a real cell all name (2, 2), so one look at it after the loop
    // is enough.
    EXPECT_EQ(Ground(2, 2)->itemPile, nullptr);
    EXPECT_EQ(MapItemCreationCount(), 0);
    EXPECT_TRUE(mSent.empty());
}

TEST_F(MapItemMessagesTest, CreationsWaitForTheWorldObjectsUpToFifty) {
    // Without the world objects there is nowhere to put a pile, so creations are held back and not
    // dropped until the limit is reached.
    gObjects = nullptr;
    // Each record gets its own cell and id: i = 52 lands on (12, 2). Of the 53 sent, the first 50
    // are held and the last three are counted as dropped.
    for (int i = 0; i < kMaxHeldMapItemCreations + 3; ++i) Receive401(CreateAt(i % 20, i / 20, kNeutralBase + i));
    EXPECT_EQ(HeldMapItemCreationCount(), kMaxHeldMapItemCreations);
    EXPECT_EQ(DroppedMessageCount(), 3);
    // Setting the pointer back does not build anything by itself. The held creations wait until
    // another 401 arrives.
    gObjects = &mObjects;
    // The next creation replays the held ones first.
    Receive401(CreateAt(19, 9, kNeutralBase + 100));
    EXPECT_EQ(HeldMapItemCreationCount(), 0);
    // The 50 held piles and the one that set off the replay make 51.
    EXPECT_EQ(MapItemCreationCount(), kMaxHeldMapItemCreations + 1);
    EXPECT_NE(Pile(kNeutralBase + 0), nullptr);
    EXPECT_NE(Pile(kNeutralBase + 49), nullptr);
    // Offset 50 belongs to the first record past the limit. It was dropped for good and does not
    // come back with the replay.
    EXPECT_EQ(Pile(kNeutralBase + 50), nullptr);
}

// Messages that arrive before their pile's 401 are held and applied right after it, in type order.
TEST_F(MapItemMessagesTest, MessagesForAPileNotBuiltYetWaitForIt) {
    // As a client the machine only applies what it receives, so no ids or serials of its own get
    // mixed into the result.
    mSession.SetHost(false);
    const int32_t id = kNeutralBase + 77;
    uint8_t amount[kMapItemAmountRecordSize];
    // The amount is sent first on purpose of the order check: if it were also applied first, the
    // later messages would overwrite it.
    MapItemAmountRecord{id, 2}.Encode(amount);
    Receive(kMapItemAmountMessage, amount, sizeof amount);
    uint8_t owner[kMapItemOwnerRecordSize];
    MapItemOwnerRecord{1, id}.Encode(owner);
    Receive(kMapItemOwnerMessage, owner, sizeof owner);
    uint8_t visibility[kMapItemVisibilityRecordSize];
    MapItemVisibilityRecord{1, id, -1}.Encode(visibility);
    Receive(kMapItemVisibilityMessage, visibility, sizeof visibility);
    // Slot 1 comes before slot 0, with the amounts 2 and then 1. Replayed in this order, the two
    // records alone would leave a total of 1.
    Receive403(ToPile(id, 1, 2));
    Receive403(ToPile(id, 0, 1));
    EXPECT_EQ(HeldItemMessageCount(), 5);
    EXPECT_EQ(DroppedMessageCount(), 0);

    Receive401(CreateAt(8, 8, id));
    MapItem* pile = Pile(id);
    ASSERT_NE(pile, nullptr);
    EXPECT_EQ(HeldItemMessageCount(), 0);
    // 403s (amount 2, then 1), then 405 hides, 406 claims, 407 sets the amount 2 last.
    EXPECT_EQ(pile->Record().entries[0].type, 2);
    EXPECT_EQ(pile->Record().entries[1].type, 2);
    // A total of 2 shows that the 407 ran after both 403s, as the last of them had set it to 1.
    EXPECT_EQ(pile->Record().entryCount, 2);
    EXPECT_EQ(pile->Record().ownerValue, 1);
    // The 405 hid the pile and the 407 showed it again. In order of arrival the 405 would have
    // come later and the pile would have stayed hidden.
    EXPECT_EQ(pile->Record().hidden, 0);

    // Only neutral ids wait, and only so many.
    uint8_t stray[kMapItemVisibilityRecordSize];
    MapItemVisibilityRecord{1, 1999, -1}.Encode(stray);
    Receive(kMapItemVisibilityMessage, stray, sizeof stray);
    EXPECT_EQ(DroppedMessageCount(), 1);
    // No pile with offset 500 is ever created, so these messages stay held. Two go past the limit,
    // and with the stray one before them that makes three drops.
    for (int i = 0; i < kMaxHeldItemMessages + 2; ++i) {
        MapItemAmountRecord{kNeutralBase + 500, 1}.Encode(amount);
        Receive(kMapItemAmountMessage, amount, sizeof amount);
    }
    EXPECT_EQ(HeldItemMessageCount(), kMaxHeldItemMessages);
    EXPECT_EQ(DroppedMessageCount(), 3);
}

// Follows one pile through filling, hiding, showing and emptying. The amount decides whether it is
// visible, whatever its slots contain.
TEST_F(MapItemMessagesTest, ItemRecordsFillAPileAndAnAmountOfNoneHidesIt) {
    const int32_t id = kNeutralBase + 3;
    Receive401(CreateAt(1, 1, id));
    MapItem* pile = Pile(id);
    ASSERT_NE(pile, nullptr);
    // Leaves only what the next record causes, so that mSent[0] below is sure to be the 403.
    mSent.clear();
    // The host gives the serial and sends the record on; its own copy fills the slot.
    Receive403(ToPile(id, 0, 1, -1));
    ASSERT_EQ(SentOf(kItemRecordMessage).size(), 1u);
    EXPECT_EQ(ItemRecordMessageRecord::Decode(mSent[0].payload).serial, LastItemSerial());
    EXPECT_GT(LastItemSerial(), 0);
    EXPECT_EQ(pile->Record().entryCount, 1);
    EXPECT_TRUE(pile->IsAvailable());
    Receive403(ToPile(id, 3, 0));
    // The item is stored in slot 3 even though the amount of 0 hides the pile, so slots and count
    // are set independently of each other.
    EXPECT_EQ(pile->Record().entries[3].type, 2);
    EXPECT_EQ(pile->Record().entryCount, 0);
    EXPECT_EQ(pile->Record().hidden, 1);
    // 407 shows it again; an amount below 0 empties it.
    uint8_t amount[kMapItemAmountRecordSize];
    MapItemAmountRecord{id, 4}.Encode(amount);
    Receive(kMapItemAmountMessage, amount, sizeof amount);
    // The count becomes 4 although only slots 0 and 3 were written: a 407 sets the total without
    // looking at the slots.
    EXPECT_EQ(pile->Record().entryCount, 4);
    EXPECT_EQ(pile->Record().hidden, 0);
    // An amount below zero is taken as zero and is not counted as a bad record, unlike an amount
    // that is too large.
    MapItemAmountRecord{id, -3}.Encode(amount);
    Receive(kMapItemAmountMessage, amount, sizeof amount);
    EXPECT_EQ(pile->Record().entryCount, 0);
    EXPECT_EQ(pile->Record().hidden, 1);
    EXPECT_EQ(DroppedMessageCount(), 0);
}

TEST_F(MapItemMessagesTest, ItemRecordsToAHeroFillTheSidesSlots) {
    Unit* hero = Spawn(2, 4, 4);
    ASSERT_NE(hero, nullptr);
    // Records find a hero through this table, so spawning the unit is not enough.
    gPlayerHeroes[2] = hero;
    ItemRecordMessageRecord record;
    record.item = Item(5);
    record.serial = 9;
    record.slot = 6;
    record.holderPlayer = 2;
    record.toHero = 1;
    Receive403(record);
    EXPECT_EQ(gPlayerHeroStates[2].items[6].type, 5);
    // By the hero's id alone.
    record.toHero = 0;
    // The player field now says 0, yet the item must reach side 2. That proves the side was found
    // by searching the heroes for holderId.
    record.holderPlayer = 0;
    record.holderId = hero->GetId();
    record.slot = 1;
    record.item = Item(7);
    Receive403(record);
    EXPECT_EQ(gPlayerHeroStates[2].items[1].type, 7);
    EXPECT_EQ(DroppedMessageCount(), 0);
    // No side's hero has the id.
    record.holderId = hero->GetId() + 1;
    // The id after the hero's belongs to no side's hero. The record has nowhere to go and is
    // counted, not held as one for a missing pile would be.
    Receive403(record);
    EXPECT_EQ(DroppedMessageCount(), 1);
}

TEST_F(MapItemMessagesTest, ItemRecordsWithFieldsOutOfRangeAreDroppedAndCounted) {
    const int32_t id = kNeutralBase + 3;
    Receive401(CreateAt(1, 1, id));
    // Every case starts from a good record for slot 1 with amount 2. Slot 4 is the first past the
    // four places of a pile, though an amount of 4 is allowed. The last case clears toMapItem and
    // leaves both flags at 0, so the pile's id is looked up as a hero's and not found.
    const struct {
        const char* what;
        std::function<void(ItemRecordMessageRecord&)> spoil;
    } cases[] = {
        {"pile slot 4", [](ItemRecordMessageRecord& r) { r.slot = 4; }},
        {"pile slot -1", [](ItemRecordMessageRecord& r) { r.slot = -1; }},
        {"pile amount 5", [](ItemRecordMessageRecord& r) { r.amount = 5; }},
        {"pile amount -1", [](ItemRecordMessageRecord& r) { r.amount = -1; }},
        {"to a pile and a hero", [](ItemRecordMessageRecord& r) { r.toHero = 1; }},
        {"to-map flag 2", [](ItemRecordMessageRecord& r) { r.toMapItem = 2; }},
        {"keep-serial flag 2", [](ItemRecordMessageRecord& r) { r.keepSerial = 2; }},
        {"item type 13", [](ItemRecordMessageRecord& r) { r.item.type = 13; }},
        {"item type -1", [](ItemRecordMessageRecord& r) { r.item.type = -1; }},
        {"property 14", [](ItemRecordMessageRecord& r) { r.item.properties[2] = 14; }},
        {"property -2", [](ItemRecordMessageRecord& r) { r.item.properties[1] = -2; }},
        {"level 6", [](ItemRecordMessageRecord& r) { r.item.levels[1] = 6; }},
        {"level -6", [](ItemRecordMessageRecord& r) { r.item.levels[0] = -6; }},
        {"a name without its end", [](ItemRecordMessageRecord& r) { std::memset(r.item.name, 'A', sizeof r.item.name); }},
        {"hero slot 11", [](ItemRecordMessageRecord& r) { r.toMapItem = 0; r.toHero = 1; r.slot = kCarriedItemCount; }},
        {"hero of player 7", [](ItemRecordMessageRecord& r) { r.toMapItem = 0; r.toHero = 1; r.holderPlayer = 7; }},
        {"a unit holder that is a pile", [](ItemRecordMessageRecord& r) { r.toMapItem = 0; }},
    };
    int32_t dropped = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ItemRecordMessageRecord record = ToPile(id, 1, 2);
        c.spoil(record);
        Receive403(record);
        EXPECT_EQ(DroppedMessageCount(), ++dropped);
    }
    // The good record would have set amount 2 and filled slot 1, so these two checks show that no
    // spoiled record was applied in part.
    EXPECT_EQ(Pile(id)->Record().entryCount, 0);
    EXPECT_EQ(Pile(id)->Record().entries[1].presence, kItemEmptyRecord);
    // An empty record is well formed whatever its other bytes say.
    ItemRecordMessageRecord empty = ToPile(id, 1, 0);
    // Type 99 would be refused in a real item, but the presence mark says that the slot is empty,
    // so the remaining fields are not checked.
    empty.item = EmptyItem();
    empty.item.type = 99;
    Receive403(empty);
    EXPECT_EQ(DroppedMessageCount(), dropped);
}

TEST_F(MapItemMessagesTest, OwnerAndVisibilityMessagesCheckTheirBytes) {
    const int32_t id = kNeutralBase + 3;
    Receive401(CreateAt(1, 1, id));
    uint8_t owner[kMapItemOwnerRecordSize];
    MapItemOwnerRecord{1, id}.Encode(owner);
    Receive(kMapItemOwnerMessage, owner, sizeof owner);
    EXPECT_EQ(Pile(id)->Record().ownerValue, 1);
    // The owner value is a flag here: 1 was accepted and 2 is refused, and the pile keeps the 1 it
    // had.
    MapItemOwnerRecord{2, id}.Encode(owner);
    Receive(kMapItemOwnerMessage, owner, sizeof owner);
    EXPECT_EQ(DroppedMessageCount(), 1);
    // A negative id names no pile at all. The message is passed over without being counted, so the
    // total stays at 1.
    MapItemOwnerRecord{0, -4}.Encode(owner);
    Receive(kMapItemOwnerMessage, owner, sizeof owner);
    EXPECT_EQ(DroppedMessageCount(), 1);
    uint8_t amount[kMapItemAmountRecordSize];
    // 5 is more than the four entries of a pile and is counted as bad.
    MapItemAmountRecord{id, 5}.Encode(amount);
    Receive(kMapItemAmountMessage, amount, sizeof amount);
    EXPECT_EQ(DroppedMessageCount(), 2);
    // A unit's id is no pile.
    Unit* unit = Spawn(0, 9, 9);
    ASSERT_NE(unit, nullptr);
    // The id exists but lies outside the neutral range, so the message is not held for a later
    // pile. It is counted at once.
    MapItemAmountRecord{unit->GetId(), 1}.Encode(amount);
    Receive(kMapItemAmountMessage, amount, sizeof amount);
    EXPECT_EQ(DroppedMessageCount(), 3);
    EXPECT_EQ(Pile(id)->Record().entryCount, 0);
    EXPECT_EQ(Pile(id)->Record().ownerValue, 1);
}

// Adds a side's carried items and the 408 that drops them. The items are written straight into the
// side's state, so no messages are sent while a test sets up.
class MapItemDropTest : public MapItemMessagesTest {
protected:
    void Carry(int16_t player, int count) {
        // A side has fewer than 12 slots, so the type equals the slot number, and a dropped item's
        // type tells which slot it came from.
        for (int i = 0; i < count; ++i) gPlayerHeroStates[player].items[i] = Item(i % 12);
    }
    static void Receive408(int16_t player, int32_t x, int32_t y) {
        uint8_t bytes[kMapItemDropRecordSize];
        MapItemDropRecord{player, x, y}.Encode(bytes);
        Receive(kMapItemDropMessage, bytes, sizeof bytes);
    }
};

// Nothing is sent, not even the 409 that clears a side, and no empty pile is left on the cell.
TEST_F(MapItemDropTest, AHeroCarryingNothingDropsNothing) {
    Receive408(1, 5, 5);
    EXPECT_TRUE(mSent.empty());
    EXPECT_EQ(Ground(5, 5)->itemPile, nullptr);
}

TEST_F(MapItemDropTest, ItemsFillThePileAtTheCellThenNewPilesNextToIt) {
    const int32_t id = kNeutralBase + 3;
    Receive401(CreateAt(5, 5, id));
    // Two entries are already taken, so the pile has room for just two of the seven items carried
    // below.
    Receive403(ToPile(id, 0, 1));
    Receive403(ToPile(id, 1, 2));
    Carry(1, 7);
    mSent.clear();
    Receive408(1, 5, 5);
    MapItem* first = Pile(id);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Record().entryCount, 4);
    // The carried items go in slot order behind the entries already there: types 0 and 1 take
    // places 2 and 3.
    EXPECT_EQ(first->Record().entries[2].type, 0);
    EXPECT_EQ(first->Record().entries[3].type, 1);
    // Five more: a full pile on the first ring (row by row: (4, 4)), then one on (5, 4).
    MapItem* second = MapItemAt(4, 4);
    MapItem* third = MapItemAt(5, 4);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(second->Record().entryCount, 4);
    EXPECT_EQ(third->Record().entryCount, 1);
    // Types 2 to 5 fill the second pile, so type 6, the last one carried, is alone in the third.
    EXPECT_EQ(third->Record().entries[0].type, 6);
    EXPECT_EQ(third->Record().hidden, 0);
    EXPECT_EQ(SentOf(kMapItemCreateMessage).size(), 2u);
    // Each record once as asked and once with the host's serial.
    EXPECT_EQ(SentOf(kItemRecordMessage).size(), 14u);
    // One 409 clears the whole side, and it goes out after all the item records, so the slots are
    // not emptied before their contents have been laid down.
    ASSERT_EQ(SentOf(kClearSideItemsMessage).size(), 1u);
    EXPECT_EQ(SentTypes().back(), kClearSideItemsMessage);
    for (const ItemRecord& item : gPlayerHeroStates[1].items) EXPECT_EQ(item.presence, kItemEmptyRecord);
    EXPECT_EQ(DroppedMessageCount(), 0);
}

TEST_F(MapItemDropTest, OnlyTheHostLaysItemsAndABadRecordIsCounted) {
    Carry(0, 2);
    mSession.SetHost(false);
    Receive408(0, 5, 5);
    EXPECT_TRUE(mSent.empty());
    mSession.SetHost(true);
    // One field is wrong in each: player 7, then column 20, then row -1. All three must be refused
    // before any item leaves the hero, which the slot check below confirms.
    Receive408(7, 5, 5);
    Receive408(0, 20, 5);
    Receive408(0, 5, -1);
    EXPECT_EQ(DroppedMessageCount(), 3);
    EXPECT_TRUE(mSent.empty());
    EXPECT_EQ(gPlayerHeroStates[0].items[1].type, 1);
    // A wall cell takes no pile: the drop beside the wall goes round it.
    Receive408(0, 10, 4);
    EXPECT_EQ(MapItemAt(10, 4), nullptr);
    // The ring around (10, 4) is searched row by row, so its first cell is (9, 3), and both items
    // fit there.
    ASSERT_NE(MapItemAt(9, 3), nullptr);
    EXPECT_EQ(MapItemAt(9, 3)->Record().entryCount, 2);
}

TEST_F(MapItemDropTest, TheCarriedSlotsSevenToTenAreFilledDroppedAndClearedLikeTheWornOnes) {
    Unit* hero = Spawn(3, 2, 2);
    ASSERT_NE(hero, nullptr);
    gPlayerHeroes[3] = hero;
    // Fills slots 7 to 10 through real 403 records and not with Carry, so the handler has to
    // accept the slots beyond the worn ones too. Each type equals its slot, and the serials run
    // from 27 to 30.
    for (int16_t slot = kWornItemCount; slot < kCarriedItemCount; ++slot) {
        ItemRecordMessageRecord record;
        record.item = Item(slot);
        record.serial = static_cast<int16_t>(20 + slot);
        record.slot = slot;
        record.holderPlayer = 3;
        record.toHero = 1;
        Receive403(record);
    }
    ASSERT_EQ(DroppedMessageCount(), 0);
    // The worn slots stay empty, so a record for slot 7 or above has not been written to a lower
    // slot.
    for (int slot = 0; slot < kWornItemCount; ++slot) EXPECT_TRUE(IsHeroItemSlotEmpty(gPlayerHeroStates[3].items[slot]));
    EXPECT_EQ(gPlayerHeroStates[3].items[10].type, 10);

    mSent.clear();
    Receive408(3, 5, 5);
    MapItem* pile = MapItemAt(5, 5);
    ASSERT_NE(pile, nullptr);
    ASSERT_EQ(pile->Record().entryCount, 4);
    // The seven empty slots leave no gaps: slot 7 goes to entry 0 and slot 10 to entry 3, which
    // exactly fills one pile.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pile->Record().entries[i].type, kWornItemCount + i) << i;
    for (const ItemRecord& item : gPlayerHeroStates[3].items) EXPECT_EQ(item.presence, kItemEmptyRecord);
    EXPECT_EQ(SentTypes().back(), kClearSideItemsMessage);
    // The table is global and outlasts this test, so the hero is taken out again before its unit
    // goes away.
    gPlayerHeroes[3] = nullptr;
}

TEST_F(MapItemDropTest, ClearingASideEmptiesEverySlot) {
    Carry(4, kCarriedItemCount);
    uint8_t bytes[kClearSideItemsRecordSize];
    // The record is just the side as a 16-bit number, so it is stored directly, and values no side
    // has can be sent the same way.
    StoreI16(bytes, 4);
    Receive(kClearSideItemsMessage, bytes, sizeof bytes);
    for (const ItemRecord& item : gPlayerHeroStates[4].items) EXPECT_EQ(item.presence, kItemEmptyRecord);
    StoreI16(bytes, 7);
    Receive(kClearSideItemsMessage, bytes, sizeof bytes);
    StoreI16(bytes, -1);
    Receive(kClearSideItemsMessage, bytes, sizeof bytes);
    // Side 7 and side -1 are each counted once, while the valid side 4 before them added nothing.
    EXPECT_EQ(DroppedMessageCount(), 2);
}

}  // namespace
}  // namespace nettest
