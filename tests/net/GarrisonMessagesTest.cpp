// The garrison and stock messages 522-525 and 531: fields at their bits and offsets, a unit going
// into a tower and out again through the host's answers, and records the handlers refuse
// (dropped and counted, nothing changed).

#include "engine/core/FourCharCode.h"
#include "engine/core/LittleEndian.h"
#include "map/Map.h"
#include "net/LeaveGarrisonMessage.h"
#include "net/NetSession.h"
#include "net/OrderFinishedMessage.h"
#include "net/ResourceStockMessage.h"
#include "net/UngarrisonMessage.h"
#include "net/UnitAtBuildingMessage.h"
#include "tests/net/UnitMessageWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// Each record is checked twice. The packed bytes are compared with shifts written out by hand,
// then Decode reads them back. The round trip alone would still pass if Encode and Decode had the
// same wrong offset, so the raw comparison is what pins the wire layout.
TEST(GarrisonMessageLayoutTest, EveryFieldSitsAtItsBits) {
    UnitAtBuildingRecord enter{0x2ABC, 5, 0x1357};
    uint8_t enterBytes[kUnitAtBuildingRecordSize] = {};
    enter.Encode(enterBytes);
    // The unit id starts at bit 0, the player at bit 14 and the building id at bit 18. 0x2ABC
    // needs all 14 bits below the player, so a narrower id field would lose its top bit.
    EXPECT_EQ(LoadU32(enterBytes), 0x2ABCu | 5u << 14 | 0x1357u << 18);
    const UnitAtBuildingRecord enterBack = UnitAtBuildingRecord::Decode(enterBytes);
    EXPECT_EQ(enterBack.unitId, 0x2ABC);
    EXPECT_EQ(enterBack.player, 5);
    EXPECT_EQ(enterBack.buildingId, 0x1357);

    // Three of the four unit places are filled and the last keeps its default, so the bytes show
    // both a used and an unused place.
    UngarrisonRecord out;
    out.towerId = 0x3001;
    out.x = 200;
    out.y = 17;
    out.falling = 1;
    out.owner = 4;
    out.count = 3;
    out.unitIds[0] = 11;
    out.unitIds[1] = 0x2222;
    out.unitIds[2] = 13;
    uint8_t outBytes[kUngarrisonRecordSize] = {};
    out.Encode(outBytes);
    // x and y take eight bits each, at 14 and 22, which leaves bit 30 for the falling flag. 200 is
    // above 127, so reading x back as a signed byte would give -56.
    EXPECT_EQ(LoadU32(outBytes), 0x3001u | 200u << 14 | 17u << 22 | 1u << 30);
    // Owner and count share one byte, with the owner in the low three bits: 4 | 3 << 3 is 28.
    EXPECT_EQ(outBytes[4], 4 | 3 << 3);
    EXPECT_EQ(LoadI16(outBytes + 5), 11);
    EXPECT_EQ(LoadI16(outBytes + 7), 0x2222);
    EXPECT_EQ(LoadI16(outBytes + 9), 13);
    // A place nobody filled goes out as -1 and not as 0, which would read as the id of a unit.
    EXPECT_EQ(LoadI16(outBytes + 11), -1);
    const UngarrisonRecord outBack = UngarrisonRecord::Decode(outBytes);
    EXPECT_EQ(outBack.towerId, 0x3001);
    EXPECT_EQ(outBack.x, 200);
    EXPECT_EQ(outBack.y, 17);
    EXPECT_EQ(outBack.falling, 1);
    EXPECT_EQ(outBack.owner, 4);
    EXPECT_EQ(outBack.count, 3);
    EXPECT_EQ(outBack.unitIds[1], 0x2222);

    // The fields are tower, owner, unit, x and y. 63 and 255 go into whole bytes after the packed
    // word, so the full range of a byte has to survive.
    LeaveGarrisonRecord leave{0x1FFF, 6, 0x3ABC, 63, 255};
    uint8_t leaveBytes[kLeaveGarrisonRecordSize] = {};
    leave.Encode(leaveBytes);
    // The owner has three bits here and not four as in 522, so the unit id starts at bit 17. Using
    // the shifts of the other record would double the id.
    EXPECT_EQ(LoadU32(leaveBytes), 0x1FFFu | 6u << 14 | 0x3ABCu << 17);
    EXPECT_EQ(leaveBytes[4], 63);
    EXPECT_EQ(leaveBytes[5], 255);
    const LeaveGarrisonRecord leaveBack = LeaveGarrisonRecord::Decode(leaveBytes);
    EXPECT_EQ(leaveBack.towerId, 0x1FFF);
    EXPECT_EQ(leaveBack.owner, 6);
    EXPECT_EQ(leaveBack.unitId, 0x3ABC);

    // 255 and 128 both have the top bit of a byte set, so a signed read of either coordinate would
    // come back negative.
    OrderFinishedRecord finished{0x0123, 255, 128};
    uint8_t finishedBytes[kOrderFinishedRecordSize] = {};
    finished.Encode(finishedBytes);
    EXPECT_EQ(LoadU32(finishedBytes), 0x0123u | 255u << 14 | 128u << 22);
    const OrderFinishedRecord finishedBack = OrderFinishedRecord::Decode(finishedBytes);
    EXPECT_EQ(finishedBack.unitId, 0x0123);
    EXPECT_EQ(finishedBack.x, 255);
    EXPECT_EQ(finishedBack.y, 128);

    // Four ids follow the player byte, at offsets 1, 3, 5 and 7, and the values start at 1 + 4 * 2
    // = 9. Ids that were not set are sent as -1.
    ResourceStockRecord stock;
    stock.player = 2;
    stock.ids[0] = 77;
    stock.values[0] = 400;
    uint8_t stockBytes[kResourceStockRecordSize] = {};
    stock.Encode(stockBytes);
    EXPECT_EQ(stockBytes[0], 2);
    EXPECT_EQ(LoadI16(stockBytes + 1), 77);
    EXPECT_EQ(LoadI16(stockBytes + 3), -1);
    EXPECT_EQ(LoadI16(stockBytes + 7), -1);
    EXPECT_EQ(LoadI16(stockBytes + 9), 400);
    EXPECT_EQ(ResourceStockRecord::Decode(stockBytes).values[0], 400);
}

// A watch tower of player 1 at (5, 3) on the message world's field, and units of the walker type.
class GarrisonMessageWorld : public nettest::UnitMessageWorld {
protected:
    // BecomeClient points the global session at a member of this fixture. It has to be cleared
    // here, or the next test would start with a pointer to a destroyed session.
    void TearDown() override {
        gNetSession = nullptr;
        UnitMessageWorld::TearDown();
    }

    // The code is written to the last sprite in the list, so this relies on AddBuilding having
    // just appended the new building's sprite. The position is fixed, so two calls in one test put
    // both buildings on the same cell.
    Building* Tower(const char* code = "BWTC", int16_t owner = 1) {
        Building* tower = AddBuilding(owner, 5, 3, 1, 1);
        mSprites.back()->code = MakeFourCharCode(code);
        return tower;
    }

    // Runs the handler directly on a zeroed message, without any sender in between, so a test can
    // hand over records that the sending functions would not build. size must not exceed the
    // payload array, as the copy does not check it.
    static void Deliver(uint16_t type, const uint8_t* payload, int size) {
        GameMessage message = {};
        message.header.type = type;
        std::memcpy(message.payload, payload, static_cast<size_t>(size));
        ExecuteGameMessage(&message);
    }
    // Goes through the sending function and not through Deliver. The tests read the crew straight
    // afterwards, so they count on the message having been carried out by the time this returns.
    static void Enter(const Unit& unit, const Building& tower) {
        SendGarrisonEnter(UnitAtBuildingRecord{static_cast<int16_t>(unit.GetId()), unit.GetOwner(),
                                               static_cast<int16_t>(tower.GetId())});
    }
    // Call this after the units have entered, since from here on the machine no longer answers as
    // host.
    void BecomeClient() {
        mSession.SetHost(false);
        gNetSession = &mSession;
    }
    NetSession mSession{kSkarnholdApplicationGuid};
};

TEST_F(GarrisonMessageWorld, UnitsGoInBy522AndTheHostLetsThemOutBy524OrBy525WhenTheTowerFalls) {
    Building* tower = Tower();
    Unit* first = Spawn(1, 2, 2);
    Unit* second = Spawn(1, 3, 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The order of entry sets the places: the first unit gets place 0 and the second place 1,
    // which the checks on the list below depend on.
    Enter(*first, *tower);
    Enter(*second, *tower);
    ASSERT_EQ(tower->GetCrew(), 2);
    EXPECT_TRUE(first->IsGarrisoned());
    EXPECT_TRUE(first->IsHidden());

    // 523 -> 524: the tower's list closes up.
    tower->Ungarrison(0, false);
    EXPECT_EQ(tower->GetCrew(), 1);
    // The second unit has moved from place 1 down to place 0, so no gap is left in the list.
    EXPECT_EQ(tower->Garrison()[0], second->GetId());
    EXPECT_FALSE(first->IsGarrisoned());
    EXPECT_FALSE(first->IsHidden());
    // The exact cell is left open and rows 5 to 7 pass. The unit went in from row 2, so the check
    // still proves that it was set down anew.
    EXPECT_NEAR(first->GetSprite()->GetTileRow(), 6, 1);

    // 523 -> 525: the unit comes out, the falling tower's list is left to its removal.
    tower->Ungarrison(-1, true);
    // Whether the unit is out has to be read from the unit here, because the tower's list still
    // names it.
    EXPECT_FALSE(second->IsGarrisoned());
    EXPECT_FALSE(second->IsHidden());
    EXPECT_EQ(tower->GetCrew(), 1);
    EXPECT_NEAR(second->GetSprite()->GetTileRow(), 6, 2);
    EXPECT_EQ(DroppedMessageCount(), 0);
}

// The unit enters while this machine still answers, and only then does it become a client. The
// request must then change nothing, and passing it over does not count as a dropped message.
TEST_F(GarrisonMessageWorld, OnlyTheHostAnswers523) {
    Building* tower = Tower();
    Unit* unit = Spawn(1, 2, 2);
    ASSERT_NE(unit, nullptr);
    Enter(*unit, *tower);
    BecomeClient();
    tower->Ungarrison(-1, false);
    EXPECT_TRUE(unit->IsGarrisoned());
    EXPECT_EQ(tower->GetCrew(), 1);
    EXPECT_EQ(DroppedMessageCount(), 0);
}

TEST_F(GarrisonMessageWorld, A531StockReachesOnlyMachinesThatDoNotControlTheSender) {
    // The site belongs to player 6 while the record that gets through comes from player 2, so the
    // handler decides by the sender and not by the building's owner.
    Building* site = AddBuilding(6, 12, 7, 1, 1);
    site->SetRate(0, 2);
    site->SetStock(0, 900);
    ResourceStockRecord record;
    record.player = 0;   // this machine's own player: its stocks are its own
    record.ids[0] = static_cast<int16_t>(site->GetId());
    record.values[0] = 400;
    uint8_t bytes[kResourceStockRecordSize];
    record.Encode(bytes);
    Deliver(kResourceStockMessage, bytes, kResourceStockRecordSize);
    // The stock stays at 900 and the record is ignored without being counted: the check for zero
    // drops at the end covers this delivery too.
    EXPECT_EQ(site->GetStock(0), 900);

    record.player = 2;
    // The bytes still hold player 0 from the first delivery, so the record must be encoded again
    // for the new sender to reach the handler.
    record.Encode(bytes);
    Deliver(kResourceStockMessage, bytes, kResourceStockRecordSize);
    EXPECT_EQ(site->GetStock(0), 400);
    EXPECT_EQ(DroppedMessageCount(), 0);
}

// All cases run on one world that is not reset between them: one unit inside the tower, one
// outside and one of another owner. A record that took effect would therefore also spoil the cases
// after it.
TEST_F(GarrisonMessageWorld, BadRecordsAreDroppedAndCounted) {
    Building* tower = Tower();
    // Same owner and same cell as the tower, with only the code changed, so the missing garrison
    // places are what gets a record for it refused.
    Building* barracks = Tower("BBAR");
    Unit* inside = Spawn(1, 2, 2);
    Unit* outside = Spawn(1, 3, 2);
    Unit* stranger = Spawn(2, 4, 2);
    ASSERT_NE(inside, nullptr);
    ASSERT_NE(outside, nullptr);
    ASSERT_NE(stranger, nullptr);
    Enter(*inside, *tower);
    ASSERT_EQ(tower->GetCrew(), 1);
    const auto towerId = static_cast<int16_t>(tower->GetId());
    const auto insideId = static_cast<int16_t>(inside->GetId());
    const auto outsideId = static_cast<int16_t>(outside->GetId());

    auto enter = [](UnitAtBuildingRecord r) {
        uint8_t b[kUnitAtBuildingRecordSize];
        r.Encode(b);
        Deliver(kGarrisonMessage, b, kUnitAtBuildingRecordSize);
    };
    // This record names the tower, its real owner and the unit that is really inside. The 523
    // cases copy it and change what their name says, so the refusal can be put down to that
    // change.
    UngarrisonRecord out;
    out.towerId = towerId;
    out.owner = 1;
    out.count = 1;
    out.x = 5;
    out.y = 6;
    out.unitIds[0] = insideId;
    auto letOut = [](UngarrisonRecord r) {
        uint8_t b[kUngarrisonRecordSize];
        r.Encode(b);
        Deliver(kUngarrisonMessage, b, kUngarrisonRecordSize);
    };
    const LeaveGarrisonRecord leave{towerId, 1, insideId, 5, 6};
    auto leaves = [](LeaveGarrisonRecord r) {
        uint8_t b[kLeaveGarrisonRecordSize];
        r.Encode(b);
        Deliver(kLeaveGarrisonMessage, b, kLeaveGarrisonRecordSize);
    };
    auto finished = [](OrderFinishedRecord r) {
        uint8_t b[kOrderFinishedRecordSize];
        r.Encode(b);
        Deliver(kOrderFinishedMessage, b, kOrderFinishedRecordSize);
    };
    auto stock = [](uint8_t player, int16_t id, int16_t value) {
        ResourceStockRecord r;
        r.player = player;
        r.ids[0] = id;
        r.values[0] = value;
        uint8_t b[kResourceStockRecordSize];
        r.Encode(b);
        Deliver(kResourceStockMessage, b, kResourceStockRecordSize);
    };
    // Cells are bytes: only a map narrower than 256 cells can be missed, so those cases run on one.
    Map small(0, 0, 800, 600, 0, 0, 800, 450, 64, 64);
    // The handlers read the map through the global, so it is swapped just for the one send and put
    // back for the cases that follow.
    auto onSmallMap = [&](const std::function<void()>& send) {
        Map* saved = gMap;
        gMap = &small;
        send();
        gMap = saved;
    };
    struct Case {
        std::string what;
        std::function<void()> send;
    };
    // Owner 7 and count 5 both fit in three bits, so they arrive unchanged and have to be refused
    // by their value. Count 5 is one more than the four ids a record can hold.
    const std::vector<Case> cases = {
        {"522 owner 7", [&] { enter({outsideId, 7, towerId}); }},
        {"522 unknown unit", [&] { enter({1999, 1, towerId}); }},
        {"522 unit of another owner", [&] { enter({static_cast<int16_t>(stranger->GetId()), 1, towerId}); }},
        {"522 no garrison places", [&] { enter({outsideId, 1, static_cast<int16_t>(barracks->GetId())}); }},
        {"522 already inside", [&] { enter({insideId, 1, towerId}); }},
        {"523 count 0", [&] { auto r = out; r.count = 0; letOut(r); }},
        {"523 count 5", [&] { auto r = out; r.count = 5; letOut(r); }},
        {"523 off the map", [&] { onSmallMap([&] { auto r = out; r.x = 100; letOut(r); }); }},
        {"523 owner 7", [&] { auto r = out; r.owner = 7; letOut(r); }},
        {"523 wrong owner", [&] { auto r = out; r.owner = 2; letOut(r); }},
        {"523 unit not inside", [&] { auto r = out; r.unitIds[0] = outsideId; letOut(r); }},
        {"523 second unit not inside", [&] { auto r = out; r.count = 2; r.unitIds[1] = outsideId; letOut(r); }},
        {"524 off the map", [&] { onSmallMap([&] { auto r = leave; r.y = 64; leaves(r); }); }},
        {"524 owner 7", [&] { auto r = leave; r.owner = 7; leaves(r); }},
        {"524 unit not garrisoned", [&] { auto r = leave; r.unitId = outsideId; leaves(r); }},
        {"524 not this tower", [&] {
             // The unit is garrisoned and the barracks has the right owner, so the only thing
             // wrong is that the unit sits in another building.
             auto r = leave;
             r.towerId = static_cast<int16_t>(barracks->GetId());
             leaves(r);
         }},
        {"525 off the map", [&] { onSmallMap([&] { finished({insideId, 3, 200}); }); }},
        {"525 unknown unit", [&] { finished({1999, 3, 3}); }},
        {"525 a building", [&] { finished({towerId, 3, 3}); }},
        {"531 side 7", [&] { stock(7, towerId, 5); }},
        {"531 a unit", [&] { stock(2, outsideId, 5); }},
        {"531 negative stock", [&] { stock(2, towerId, -5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The count is taken afresh for each case, so one wrong case does not make the later ones
        // fail as well.
        const int32_t before = DroppedMessageCount();
        c.send();
        EXPECT_EQ(DroppedMessageCount(), before + 1);
        EXPECT_EQ(tower->GetCrew(), 1);
        // This matters most for the 523 with two units. The first is valid and the second is not,
        // so the whole record must be checked before anyone is let out.
        EXPECT_TRUE(inside->IsGarrisoned());
        EXPECT_TRUE(inside->IsHidden());
        EXPECT_FALSE(outside->IsGarrisoned());
    }
}

}  // namespace
