// The hero's items told to the others at the start of a game: one item message per filled slot,
// with the slot, the local hero as holder and a serial the host is to give.

#include "gameui/HeroItems.h"

#include "heroes/data/HeroRecord.h"
#include "net/ItemRecordMessage.h"
#include "net/NetSession.h"
#include "net/PlayerState.h"
#include "tests/support/ScopedGameState.h"
#include "world/PlayerHeroes.h"
#include "world/Unit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class HeroItemsTest : public ::testing::Test {
    ScopedGameState mGameState;

protected:
    void SetUp() override {
        ResetGameState();
        for (ItemRecord& item : gCurrentHero.items) {
            std::memset(&item, 0, sizeof item);
            item.presence = kItemEmptyRecord;
        }
        // A joined machine: the host answers the requests, so each goes out once.
        mSession.SetHost(false);
        mSession.SetOutgoingTap(&HeroItemsTest::Record, this);
        gNetSession = &mSession;
    }
    void TearDown() override {
        mSession.SetOutgoingTap(nullptr, nullptr);
        gNetSession = nullptr;
    }

    static void Fill(int slot, const char* name) {
        ItemRecord& item = gCurrentHero.items[slot];
        item.presence = kItemPresent;
        item.type = 2;
        std::strcpy(item.name, name);
    }

    static void Record(void* context, const GameMessage& message) {
        if (message.header.type == kItemRecordMessage) {
            static_cast<HeroItemsTest*>(context)->mSent.push_back(ItemRecordMessageRecord::Decode(message.payload));
        }
    }

    NetSession mSession{kSkarnholdApplicationGuid};
    std::vector<ItemRecordMessageRecord> mSent;
};

TEST_F(HeroItemsTest, OneMessagePerFilledSlotHeldByTheLocalHero) {
    Fill(0, "Sword");
    Fill(4, "Ring");
    Fill(10, "Cloak");
    gLocalPlayer = 1;
    SendHeroItems();
    ASSERT_EQ(mSent.size(), 3u);
    const int16_t slots[] = {0, 4, 10};
    for (size_t i = 0; i < mSent.size(); ++i) {
        const ItemRecordMessageRecord& sent = mSent[i];
        EXPECT_EQ(sent.slot, slots[i]);
        EXPECT_EQ(sent.serial, -1);
        EXPECT_EQ(sent.holderId, 0);   // no hero in play
        EXPECT_EQ(sent.holderPlayer, 1);
        EXPECT_EQ(sent.toHero, 1);
        EXPECT_EQ(sent.toMapItem, 0);
        EXPECT_EQ(sent.keepSerial, 0);
        EXPECT_EQ(sent.amount, 0);
        EXPECT_EQ(std::memcmp(&sent.item, &gCurrentHero.items[slots[i]], sizeof sent.item), 0);
    }
    mSent.clear();
    for (ItemRecord& item : gCurrentHero.items) item.presence = kItemEmptyRecord;
    SendHeroItems();
    EXPECT_TRUE(mSent.empty());
}

}  // namespace
