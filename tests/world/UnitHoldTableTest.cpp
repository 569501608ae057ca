// The hold table's slots: a record is copied whole into the first free slot and marked in use,
// a full table stores nothing, and clearing frees every slot.

#include "world/UnitHoldTable.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Stores records in the static UnitHoldTable, reads them back through Slot, and passes the table
// through EncodeBody and LoadBody. Record builds a sample that differs only in its holder id,
// which lets a test tell which record landed in which slot. The table outlives each test, so the
// fixture clears it on both sides; clearing resets the in-use mark and leaves the other fields as
// they were.
UnitHoldSlot Record(int32_t holder) {
    UnitHoldSlot record;
    record.inUse = 0;
    record.reserved = 9;
    record.count = 2;
    record.buildingIds[0] = 3001;
    record.buildingIds[1] = 3002;
    record.buildingOwners[0] = 3;
    record.buildingOwners[1] = 6;
    record.holderId = holder;
    record.holderOwner = 1;
    record.holderX = 40;
    record.holderY = 41;
    record.radius = 7;
    return record;
}

class UnitHoldTableTest : public ::testing::Test {
protected:
    // Store takes the first free slot, so a slot still in use from an earlier test would shift the
    // indexes expected below.
    void SetUp() override { UnitHoldTable::Clear(); }
    void TearDown() override { UnitHoldTable::Clear(); }
};

TEST_F(UnitHoldTableTest, RecordsFillTheFirstFreeSlotsUntilTheTableIsFull) {
    for (int i = 0; i < kUnitHoldSlots; ++i) EXPECT_TRUE(UnitHoldTable::Store(Record(1000 + i))) << i;
    EXPECT_FALSE(UnitHoldTable::Store(Record(2000))) << "a full table stores nothing";
    for (int i = 0; i < kUnitHoldSlots; ++i) {
        const UnitHoldSlot& slot = UnitHoldTable::Slot(i);
        EXPECT_EQ(slot.inUse, 1) << "marked in use whatever the record said";
        EXPECT_EQ(slot.holderId, 1000 + i);
    }
    // Ids start at 1000 and fill the slots in order, so 1003 is in slot 3. The in-use mark is the
    // one field Store changes, from 0 to 1.
    UnitHoldSlot expected = Record(1003);
    expected.inUse = 1;
    EXPECT_EQ(std::memcmp(&UnitHoldTable::Slot(3), &expected, sizeof expected), 0) << "copied whole";

    UnitHoldTable::Clear();
    for (int i = 0; i < kUnitHoldSlots; ++i) EXPECT_EQ(UnitHoldTable::Slot(i).inUse, 0) << i;
    EXPECT_EQ(UnitHoldTable::Slot(0).holderId, 1000) << "clearing only frees the slots";
    ASSERT_TRUE(UnitHoldTable::Store(Record(3000)));
    // Slot 0 is free again and comes first, so the new record overwrites the stale 1000 there.
    EXPECT_EQ(UnitHoldTable::Slot(0).holderId, 3000);
    EXPECT_EQ(UnitHoldTable::Slot(1).inUse, 0);
}

// Every field of a slot holds a value of its own: the slot encodes to these bytes and a load
// reads them back into the same slot.
TEST_F(UnitHoldTableTest, ASlotHasFixedBytes) {
    static constexpr uint8_t kGolden[kUnitHoldSlotSize] = {
        0x01, 0x5A, 0x08, 0x00, 0xE8, 0x03, 0x00, 0x00, 0x0D, 0x04, 0x00, 0x00, 0x32, 0x04, 0x00, 0x00,
        0x57, 0x04, 0x00, 0x00, 0x7C, 0x04, 0x00, 0x00, 0xA1, 0x04, 0x00, 0x00, 0xC6, 0x04, 0x00, 0x00,
        0xEB, 0x04, 0x00, 0x00, 0x10, 0x05, 0x00, 0x00, 0x35, 0x05, 0x00, 0x00, 0x5A, 0x05, 0x00, 0x00,
        0x7F, 0x05, 0x00, 0x00, 0xA4, 0x05, 0x00, 0x00, 0xC9, 0x05, 0x00, 0x00, 0xEE, 0x05, 0x00, 0x00,
        0x13, 0x06, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x05, 0x00,
        0x06, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x05, 0x00, 0x06, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x39, 0x30, 0x00, 0x00, 0x05, 0x00, 0xC9, 0x00, 0xCA, 0x00, 0x21, 0x00,
    };
    UnitHoldSlot record;
    record.reserved = 0x5A;
    record.count = 8;
    // All building entries are filled although count is 8, so the encoding is checked past the
    // counted ones too. Owners run through 0 to 6 and start again: entry 13 gets 13 % 7 = 6, and
    // entry 15 has id 1000 + 15 * 37 = 1555.
    for (int i = 0; i < kUnitHoldBuildings; ++i) {
        record.buildingIds[i] = 1000 + i * 37;
        record.buildingOwners[i] = static_cast<int16_t>(i % 7);
    }
    record.holderId = 12345;
    record.holderOwner = 5;
    record.holderX = 201;
    record.holderY = 202;
    record.radius = 33;
    ASSERT_TRUE(UnitHoldTable::Store(record));
    uint8_t body[kUnitHoldChunkBodySize];
    UnitHoldTable::EncodeBody(body);
    // Compares the first slot only; the body goes on with the slots after it.
    EXPECT_EQ(std::memcmp(body, kGolden, sizeof kGolden), 0);

    UnitHoldTable::Clear();
    // The slot was just freed, so the in-use mark of 1 checked below can only come from the loaded
    // body.
    ASSERT_TRUE(UnitHoldTable::LoadBody(body, sizeof body));
    const UnitHoldSlot& slot = UnitHoldTable::Slot(0);
    EXPECT_EQ(slot.inUse, 1);
    EXPECT_EQ(slot.reserved, 0x5A);
    EXPECT_EQ(slot.count, 8);
    EXPECT_EQ(slot.buildingIds[15], 1000 + 15 * 37);
    EXPECT_EQ(slot.buildingOwners[13], 6);
    EXPECT_EQ(slot.holderId, 12345);
    EXPECT_EQ(slot.holderOwner, 5);
    EXPECT_EQ(slot.holderX, 201);
    EXPECT_EQ(slot.holderY, 202);
    EXPECT_EQ(slot.radius, 33);
    uint8_t again[kUnitHoldChunkBodySize];
    UnitHoldTable::EncodeBody(again);
    // Encoding again covers the whole body, including the slots that the golden bytes leave out.
    EXPECT_EQ(std::memcmp(again, body, sizeof body), 0);
}

}  // namespace
