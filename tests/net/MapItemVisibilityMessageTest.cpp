// Message 405: the handler hiding and showing a map item, ignoring negative ids and refusing what
// it cannot apply.

#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MapItemVisibilityMessage.h"
#include "tests/world/ObjectWorldFixture.h"
#include "world/MapItem.h"
#include "world/ObjectManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Drives message 405 against one registered map item, through its sender in the first test and by
// calling the handler found for the type in Receive, then reads the item's record and the dropped
// message counter. SetUp zeroes that counter, so each test's count is its own. TearDown takes the
// id out of the object table before the item is freed, so the table is not left pointing at it.
class MapItemVisibilityTest : public objecttest::ObjectWorldTest {
protected:
    void SetUp() override {
        ObjectWorldTest::SetUp();
        ResetDroppedMessageCount();
        MapItemRecord record{};
        record.entryCount = 1;
        mItem = std::make_unique<MapItem>(record, nullptr, gObjects->AllocateId(kMapItemOwner));
        gObjects->RegisterObject(mItem.get());
    }

    void TearDown() override {
        gObjects->UnregisterId(mItem->GetId());
        mItem.reset();
        ObjectWorldTest::TearDown();
    }

    static void Receive(uint8_t hidden, int32_t id) {
        GameMessage message{};
        message.header.type = kMapItemVisibilityMessage;
        MapItemVisibilityRecord{hidden, id, -1}.Encode(message.payload);
        FindGameMessageHandler(kMapItemVisibilityMessage)(&message);
    }

    std::unique_ptr<MapItem> mItem;
};

TEST_F(MapItemVisibilityTest, HidesAndShowsThePile) {
    SendMapItemVisibility(mItem->GetId(), true);
    EXPECT_EQ(mItem->Record().hidden, 1);
    EXPECT_FALSE(mItem->IsAvailable());
    Receive(0, mItem->GetId());
    EXPECT_EQ(mItem->Record().hidden, 0);
    EXPECT_TRUE(mItem->IsAvailable());
    EXPECT_EQ(DroppedMessageCount(), 0);
}

TEST_F(MapItemVisibilityTest, NegativeIdsAreIgnoredAndBadMessagesCounted) {
    Receive(1, -1);
    EXPECT_EQ(DroppedMessageCount(), 0);
    // The first row pairs the item's real id with a flag of 2. The other three pair a valid flag
    // with an id the handler refuses. That makes the four drops counted below.
    const struct {
        uint8_t hidden;
        int32_t id;
    } refused[] = {{2, mItem->GetId()}, {1, 11999}, {1, 14000}, {1, 0x7FFFFFFF}};
    for (const auto& r : refused) Receive(r.hidden, r.id);
    EXPECT_EQ(DroppedMessageCount(), 4);
    EXPECT_EQ(mItem->Record().hidden, 0);
}

}  // namespace
