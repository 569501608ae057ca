// The messages the object manager sends when a player leaves: 507 (remove a unit) and 260
// (converted buildings), their records, the dispatch that carries them out on the sending machine,
// and the handlers' checks of what they read.

#include "net/ConvertedListMessage.h"
#include "net/GameMessage.h"
#include "net/RemoveUnitMessage.h"
#include "tests/world/ObjectWorldFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using objecttest::ObjectWorldTest;
using objecttest::TestUnit;

// Both vectors grow together, so entry i of kinds belongs to entry i of changed.
class PanelChanges : public objecttest::PanelLog {
public:
    void ObjectChanged(PanelEvent kind, int16_t, int32_t objectId) override {
        changed.push_back(objectId);
        kinds.push_back(kind);
    }
    std::vector<int32_t> changed;
    std::vector<PanelEvent> kinds;
};

class ObjectMessagesTest : public ObjectWorldTest {
protected:
    // The base SetUp installs its own panel hook, so this one must come after it; the base
    // TearDown clears either.
    void SetUp() override {
        ObjectWorldTest::SetUp();
        SetInterfaceHooks(&mChanges);
    }
    // The copy takes its length from the vector, so the payload has to fit the message's buffer;
    // the bytes after it stay zero.
    static void Execute(uint16_t type, const std::vector<uint8_t>& payload) {
        GameMessage message = {};
        message.header.type = type;
        std::memcpy(message.payload, payload.data(), payload.size());
        ExecuteGameMessage(&message);
    }
    // Writes the id low byte first, then the flags with the owner in their low bits: id 1999
    // becomes CF 07, and -5 becomes FB FF.
    static std::vector<uint8_t> Removal(int32_t id, uint8_t flags) {
        return {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), flags};
    }
    PanelChanges mChanges;
};

TEST_F(ObjectMessagesTest, TheExecutorKnowsItsTypesAndIgnoresTheRest) {
    EXPECT_EQ(FindGameMessageHandler(kRemoveUnitMessage), &ApplyRemoveUnit);
    EXPECT_EQ(FindGameMessageHandler(kConvertedListMessage), &ApplyConvertedList);
    EXPECT_EQ(FindGameMessageHandler(999), nullptr);
    TestUnit* unit = AddUnit(0);
    // The payload names a live unit of player 0, so the unit's state would show it if either
    // number reached the removal handler.
    Execute(999, Removal(unit->GetId(), 0));
    Execute(455, Removal(unit->GetId(), 0));
    EXPECT_EQ(unit->GetState(), kObjectStateIdle);
    EXPECT_EQ(DroppedMessageCount(), 0) << "an unknown type leaves no trace";
}

TEST_F(ObjectMessagesTest, ARemovalTakesTheUnitOutOfPlayOnEveryMachine) {
    TestUnit* unit = AddUnit(1);
    ASSERT_TRUE(unit->Select(false));
    // A machine that is not the host must still carry out a plain removal; it is requests that
    // depend on the host.
    mSession->SetHost(false);
    SendRemoveUnit(static_cast<int16_t>(unit->GetId()), 1, 0);
    EXPECT_EQ(unit->GetState(), kObjectStateDead);
    EXPECT_TRUE(unit->IsHidden());
    EXPECT_FALSE(unit->IsSelected());
    EXPECT_EQ(mChanges.changed, (std::vector<int32_t>{unit->GetId()})) << "the panel hears of a selected unit";
    EXPECT_EQ(mChanges.kinds, std::vector<PanelEvent>{PanelEvent::Removed}) << "as gone, not as changed";
}

TEST_F(ObjectMessagesTest, RemovalsThatNameNothingHereAreDroppedAndCounted) {
    TestUnit* unit = AddUnit(1);
    objecttest::TestBuilding* hall = AddBuilding(1);
    const struct {
        const char* what;
        std::vector<uint8_t> payload;
    } cases[] = {
        {"player bits 9", Removal(unit->GetId(), 9)},
        {"another owner", Removal(unit->GetId(), 2)},
        {"an id never used", Removal(1999, 1)},
        {"a negative id", Removal(-5, 1)},
        {"a building", Removal(hall->GetId(), 1)},
    };
    int32_t dropped = 0;
    for (const auto& c : cases) {
        Execute(kRemoveUnitMessage, c.payload);
        // Compares with a running total, so each case must add exactly one: a message counted
        // twice fails here too.
        EXPECT_EQ(DroppedMessageCount(), ++dropped) << c.what;
        EXPECT_EQ(unit->GetState(), kObjectStateIdle) << c.what;
    }
}

TEST_F(ObjectMessagesTest, ARequestIsTheHostsToCarryOut) {
    TestUnit* unit = AddUnit(1);
    TestUnit* hero = AddUnit(1);
    hero->Stats().heroFlag = 1;
    TestUnit* doomed = AddUnit(1);

    mSession->SetHost(false);
    Execute(kRemoveUnitMessage, Removal(unit->GetId(), 1 | kRemoveUnitRequest));
    EXPECT_EQ(unit->Stats().hitPoints, 10) << "a client only passes the request on";

    mSession->SetHost(true);
    Execute(kRemoveUnitMessage, Removal(unit->GetId(), 1 | kRemoveUnitRequest));
    EXPECT_EQ(unit->Stats().hitPoints, 0) << "the host lets the unit die the normal way";
    // TestUnit's SetHitPoints only stores the number, so the unit stays idle at 0; a direct
    // removal would have made it dead at once.
    EXPECT_EQ(unit->GetState(), kObjectStateIdle);

    Execute(kRemoveUnitMessage, Removal(hero->GetId(), 1 | kRemoveUnitRequest));
    EXPECT_EQ(hero->Stats().hitPoints, 10) << "a hero is never removed this way";

    // Adding the broadcast bit turns the request into a plain removal: the state becomes dead
    // while the 10 hit points stay untouched.
    Execute(kRemoveUnitMessage, Removal(doomed->GetId(), 1 | kRemoveUnitRequest | kRemoveUnitBroadcast));
    EXPECT_EQ(doomed->GetState(), kObjectStateDead) << "a broadcast request goes to everyone as a removal";
    EXPECT_EQ(doomed->Stats().hitPoints, 10);
    EXPECT_EQ(DroppedMessageCount(), 0);
}

TEST_F(ObjectMessagesTest, ConvertedListsAreCheckedOnTheHostOnly) {
    objecttest::TestBuilding* hall = AddBuilding(1);
    // The record has its full size whatever the count says. Ids are 16 bits, low byte first, from
    // byte 2 on; those not filled in are 0.
    auto list = [](uint8_t owner, uint8_t count, int16_t id) {
        std::vector<uint8_t> bytes(kConvertedListRecordSize, 0);
        bytes[0] = owner;
        bytes[1] = count;
        bytes[2] = static_cast<uint8_t>(id);
        bytes[3] = static_cast<uint8_t>(id >> 8);
        return bytes;
    };
    const int16_t id = static_cast<int16_t>(hall->GetId());
    Execute(kConvertedListMessage, list(6, 1, id));
    Execute(kConvertedListMessage, list(6, 8, id));
    EXPECT_EQ(DroppedMessageCount(), 0) << "unused ids of a full list name nothing and are skipped";
    // Each of these breaks one field: owner 7 where 6 passed, then counts 0 and 9, just outside
    // the accepted 1 and 8.
    Execute(kConvertedListMessage, list(7, 1, id));
    Execute(kConvertedListMessage, list(6, 0, id));
    Execute(kConvertedListMessage, list(6, 9, id));
    EXPECT_EQ(DroppedMessageCount(), 3);

    mSession->SetHost(false);
    // The host has just dropped and counted this same list, so an unchanged 3 shows that the
    // record is not checked here.
    Execute(kConvertedListMessage, list(7, 1, id));
    EXPECT_EQ(DroppedMessageCount(), 3) << "other machines do not read it at all";
    // The hall was made for player 1, so a neutral owner now is the effect of the lists accepted
    // earlier.
    EXPECT_EQ(hall->GetOwner(), kNeutralOwner) << "the host handed it over through its owner message";
}

}  // namespace
