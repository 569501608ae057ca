// Boarding and places of a transport, through the real messages (519 executed at once here).

#include "net/BoardTransportMessage.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/UnloadPassengerMessage.h"
#include "net/UnloadTransportMessage.h"
#include "rules/AbilityMask.h"
#include "tests/world/UnitTestWorld.h"
#include "world/Unit.h"

#include <gtest/gtest.h>

namespace {

// Checks how a transport fills, refuses and keeps its passengers. Boarding is reached in two ways:
// StartBoard, which tests the request first and returns whether it was accepted, and Board, which
// sends the record directly and so reaches the handler's own checks. Places are counted by
// population cost, up to eight, while the carried count is a number of units. Malformed messages
// must change nothing and raise the dropped message count by one, which is why that counter is
// reset before each measured send.
class UnitTransportTest : public unittest::UnitWorldTest {
protected:
    // The ability bit alone makes an ordinary unit a transport; it is added with OR so that the
    // other abilities stay.
    Unit* MakeTransport() {
        Unit* ship = Make(0, "AHSW");
        ship->SetAbilityMask(ship->GetAbilityMask() | kAbilityTransport);
        return ship;
    }
    Unit* MakePassenger(int16_t places) {
        UnitStats stats = Stats();
        stats.populationCost = places;
        return Make(0, "AHSW", stats);
    }
    // The record holds ids in 16 bits and owners in 8, so both are narrowed here and must fit.
    static void Board(Unit* transport, Unit* unit) {
        BoardTransportRecord record{static_cast<int16_t>(unit->GetId()), static_cast<uint8_t>(unit->GetOwner()),
                                    static_cast<int16_t>(transport->GetId()),
                                    static_cast<uint8_t>(transport->GetOwner())};
        SendToAll(record);
    }
};

TEST_F(UnitTransportTest, SevenOnePlacePassengersTakeAnEighthThenTheTransportIsFull) {
    Unit* ship = MakeTransport();
    for (int i = 0; i < 7; ++i) Board(ship, MakePassenger(1));
    EXPECT_EQ(ship->GetCarriedCount(), 7);
    EXPECT_FALSE(Unit::IsTransportFull(ship));

    // Seven places are taken, so two more would make nine and are refused, although the transport
    // is not yet full.
    Unit* twoPlaces = MakePassenger(2);
    EXPECT_FALSE(twoPlaces->StartBoard(0, ship->GetId()));
    Board(ship, twoPlaces);  // a late message re-checks and leaves it outside
    EXPECT_FALSE(twoPlaces->IsAboard());
    EXPECT_FALSE(twoPlaces->IsHidden());

    Unit* last = MakePassenger(1);
    EXPECT_TRUE(last->StartBoard(0, ship->GetId()));
    EXPECT_TRUE(last->IsAboard());
    EXPECT_TRUE(last->IsHidden());
    // Passengers are stored in boarding order, so the eighth has index 7.
    EXPECT_EQ(ship->Passengers()[7], last->GetId());
    EXPECT_TRUE(Unit::IsTransportFull(ship));
}

TEST_F(UnitTransportTest, SizesBelowOneTakeOnePlaceAndGonePassengersFreeTheirs) {
    Unit* ship = MakeTransport();
    Unit* zero = MakePassenger(0);
    Unit* big = MakePassenger(4);
    Board(ship, zero);
    Board(ship, big);
    // A cost of 0 still takes one place: 1 + 4 = 5.
    EXPECT_EQ(ship->CountTakenPlaces(), 5);
    // The big passenger leaves the world: its id names nothing and leaves the list.
    const int16_t zeroId = static_cast<int16_t>(zero->GetId());
    // Only the id is removed, the unit object stays alive; the transport must notice that the id
    // no longer resolves and give back its four places.
    mManager->UnregisterId(big->GetId());
    EXPECT_EQ(ship->CountTakenPlaces(), 1);
    EXPECT_EQ(ship->GetCarriedCount(), 1);
    EXPECT_EQ(ship->Passengers()[0], zeroId);
}

TEST_F(UnitTransportTest, BoardingNeedsATransportAndEndsItsOrders) {
    Unit* plain = Make(0, "AHSW");
    Unit* boarder = MakePassenger(1);
    EXPECT_FALSE(boarder->StartBoard(0, plain->GetId()));
    EXPECT_FALSE(boarder->StartBoard(0, 9999));

    // The two refused StartBoard calls come before this reset, so the count of 1 belongs to the
    // message sent by Board alone.
    ResetDroppedMessageCount();
    Board(plain, boarder);
    EXPECT_EQ(DroppedMessageCount(), 1);
    EXPECT_FALSE(boarder->IsAboard());

    Unit* ship = MakeTransport();
    // The busy state is the transport's, not the boarder's; accepting a passenger returns it to
    // idle.
    ship->SetState(kObjectStateBusy);
    Board(ship, boarder);
    EXPECT_EQ(ship->GetState(), kObjectStateIdle);
}

TEST_F(UnitTransportTest, BadTransportMessagesAreDroppedAndCounted) {
    Unit* ship = MakeTransport();
    Unit* rider = MakePassenger(1);
    Board(ship, rider);
    ASSERT_TRUE(rider->IsAboard());

    struct Case {
        const char* what;
        UnloadPassengerRecord record;
    };
    const int16_t shipId = static_cast<int16_t>(ship->GetId());
    const int16_t riderId = static_cast<int16_t>(rider->GetId());
    // The third case swaps the two ids: both units exist, but the ship is not carried by the
    // rider.
    const Case cases[] = {
        {"player out of range", {shipId, 9, riderId, 0, 3, 3}},
        {"cell off the map", {shipId, 0, riderId, 0, -1, 3}},
        {"passenger not aboard this transport", {riderId, 0, shipId, 0, 3, 3}},
        {"unknown transport", {13999, 0, riderId, 0, 3, 3}},
    };
    for (const Case& c : cases) {
        ResetDroppedMessageCount();
        SendToAll(c.record);
        EXPECT_EQ(DroppedMessageCount(), 1) << c.what;
        EXPECT_TRUE(rider->IsAboard()) << c.what;
    }

    UnloadTransportRecord unload;
    unload.transportId = shipId;
    // The count must be positive and no more than the eight places, so 9 is the first value too
    // large. The explicit int16_t gives the list one element type that matches the field.
    for (int16_t count : {int16_t{0}, int16_t{9}, int16_t{-1}}) {
        unload.count = count;
        ResetDroppedMessageCount();
        SendToAll(unload);
        EXPECT_EQ(DroppedMessageCount(), 1) << count;
    }
}

}  // namespace
