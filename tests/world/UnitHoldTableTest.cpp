// The hold table's slots: a record is copied whole into the first free slot and marked in use,
// a full table stores nothing, and clearing frees every slot.

#include "world/UnitHoldTable.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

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
    UnitHoldSlot expected = Record(1003);
    expected.inUse = 1;
    EXPECT_EQ(std::memcmp(&UnitHoldTable::Slot(3), &expected, sizeof expected), 0) << "copied whole";

    UnitHoldTable::Clear();
    for (int i = 0; i < kUnitHoldSlots; ++i) EXPECT_EQ(UnitHoldTable::Slot(i).inUse, 0) << i;
    EXPECT_EQ(UnitHoldTable::Slot(0).holderId, 1000) << "clearing only frees the slots";
    ASSERT_TRUE(UnitHoldTable::Store(Record(3000)));
    EXPECT_EQ(UnitHoldTable::Slot(0).holderId, 3000);
    EXPECT_EQ(UnitHoldTable::Slot(1).inUse, 0);
}

}  // namespace
