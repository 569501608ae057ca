// Messages 501 (an object replaced by a unit), 502 (a group morph), 515 (the unit list flag) and
// 517 (a unit's mana): their bytes, the damaged records each handler refuses with nothing
// changed, the host's ids for requests and the client's wait for them. Also the senders the
// control panel and the computer players call: the group morph of a selection, a computer
// player's morph, the two paid casts and the mana update.

#include "engine/core/FourCharCode.h"
#include "map/MapSprite.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/GroupMorphMessage.h"
#include "net/MessageRecord.h"
#include "net/MorphMessage.h"
#include "net/MorphReplaceMessage.h"
#include "net/NetSession.h"
#include "net/PaidSpellCasts.h"
#include "net/PlayerState.h"
#include "net/ResourceChangeMessage.h"
#include "net/SpellEffectMessage.h"
#include "net/UnitListFlagMessage.h"
#include "net/UnitManaMessage.h"
#include "rules/Costs.h"
#include "rules/SideRecord.h"
#include "scenario/GameRunState.h"
#include "engine/core/LittleEndian.h"
#include "scenario/GameWorldState.h"
#include "tests/net/UnitMessageWorld.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// Feeds encoded records to the message handlers in a small test world and checks units, resources,
// the dropped message count and the messages caught by the session's tap. MorphWorld holds the
// state the tests share: a session acting as host or client, the log of sent messages, and sides
// with known resources. A morph request carries a new id of -1; the host fills in ids and sends
// the record on, while a client changes nothing until a record with ids arrives. The tests of
// damaged records start from a good record, spoil it one way per case and look for unchanged
// units. The sender tests select or spawn units, set what a side owns and decode what went out.
const uint32_t kSource = MakeFourCharCode("AUIX");
const uint32_t kTarget = MakeFourCharCode("AUJX");

class MorphWorld : public nettest::UnitMessageWorld {
protected:
    // One message as the tap saw it. The payload is the whole buffer rather than the record's
    // length, so a test can decode any record type from it.
    struct Sent {
        uint16_t type;
        int32_t target;
        std::vector<uint8_t> payload;
    };

    // The base world is built first, and the type codes are written over its unit types
    // afterwards. The run state is saved before it is overwritten so that TearDown can put it
    // back.
    void SetUp() override {
        UnitMessageWorld::SetUp();
        mRunState = gGameRunState;
        gGameRunState = kGameRunRunning;
        // The walker is the panel's source type; the archer its morphed form.
        gUnitTypes[pathtest::kWalker1].code = kSource;
        gUnitTypes[pathtest::kArcher1].code = kTarget;
        gUnitTypes[pathtest::kArcher1].hitPoints = 12;
        gNetSession = &mSession;
        mSession.SetHost(true);
        // Record is static, so the fixture travels as the tap's context pointer.
        mSession.SetOutgoingTap(&MorphWorld::Record, this);
        for (int p = 0; p < kSideCount; ++p) {
            // Resource checks count down from this 500 unless a test sets its own amount: a cost
            // of 30 leaves 470.
            for (int r = 0; r < kResourceCount; ++r) gSides[p].resources[r] = 500;
        }
    }
    // The tap holds a pointer to this fixture and gNetSession points at one of its members, so
    // both are cleared here, before the fixture is destroyed. The base world goes last, after the
    // selection of its units is emptied.
    void TearDown() override {
        mObjects.ClearSelection();
        mSession.SetOutgoingTap(nullptr, nullptr);
        gNetSession = nullptr;
        // Cleared here rather than in the test that sets an entry, so a failed ASSERT there cannot
        // leave a computer player behind for the next test.
        std::memset(gComputerPlayer, 0, sizeof gComputerPlayer);
        gGameRunState = mRunState;
        UnitMessageWorld::TearDown();
    }

    // Copies the payload bytes, so the log does not depend on how long the message itself lives.
    static void Record(void* context, const GameMessage& message) {
        auto* self = static_cast<MorphWorld*>(context);
        std::vector<uint8_t> payload(message.payload, message.payload + sizeof message.payload);
        self->mSent.push_back({message.header.type, message.header.target, std::move(payload)});
    }

    // Returns copies in sending order, so index 0 is the earliest message of the type and the
    // result outlives a later mSent.clear().
    std::vector<Sent> SentOf(uint16_t type) const {
        std::vector<Sent> out;
        for (const Sent& s : mSent) {
            if (s.type == type) out.push_back(s);
        }
        return out;
    }

    // Runs a record through the local handler as if sender 1 had sent it. It does not go through
    // the session's send path, so what appears in mSent afterwards was sent by the handler. The
    // record type must supply kType and a fixed encoded size.
    template <typename R>
    static void Deliver(const R& record) {
        GameMessage message = {};
        message.header.type = R::kType;
        message.header.sender = 1;
        uint8_t bytes[kRecordSize<R>];
        EncodeRecord(record, bytes);
        // Copies just the encoded bytes; the rest of the payload stays zero.
        std::memcpy(message.payload, bytes, sizeof bytes);
        ExecuteGameMessage(&message);
    }

    // Puts a unit in the dead state by hand. Nothing here unregisters it, so a request can still
    // name its id, which the group test relies on.
    static void Kill(Unit& unit) {
        unit.Stats().hitPoints = 0;
        unit.SetState(kObjectStateDead);
        unit.ClearFootprint();
    }

    // Walks the player's object list. Dead units are skipped because a replaced unit may still be
    // in that list, and counting it would hide whether the morph took place.
    std::vector<Unit*> LivingUnitsOf(int16_t player, uint32_t code) const {
        std::vector<Unit*> out;
        for (GameObject* o = mObjects.FirstObjectOf(player); o != nullptr; o = o->GetNextOfPlayer()) {
            if (o->GetKind() != kObjectKindUnit || o->GetState() == kObjectStateDead) continue;
            // The kind check above must come first, since the cast is valid for units alone.
            if (static_cast<Unit*>(o)->GetCode() == code) out.push_back(static_cast<Unit*>(o));
        }
        return out;
    }

    // Copies the side's amounts into a vector so that one EXPECT_EQ can compare all of them.
    static std::vector<int16_t> Resources(int player) {
        return std::vector<int16_t>(gSides[player].resources, gSides[player].resources + kResourceCount);
    }

    NetSession mSession{kSkarnholdApplicationGuid};
    std::vector<Sent> mSent;
    // The value gGameRunState had before SetUp.
    int16_t mRunState = 0;
};

// Pins the byte layout of three records. Most fields get values of their own, so a swapped or
// shifted field shows up as a wrong number.
TEST(MorphRecordBytesTest, FieldsSitAtTheirOffsets) {
    MorphReplaceRecord replace;
    replace.oldId = 0x0102;
    replace.player = 3;
    replace.newId = 6001;
    replace.code = 0x41424344;
    replace.tileX = 9;
    replace.tileY = 200;
    replace.costs[0] = 7;
    replace.costs[3] = -2;
    uint8_t r[kMorphReplaceRecordSize];
    replace.Encode(r);
    EXPECT_EQ(LoadI16(r + 0), 0x0102);
    EXPECT_EQ(r[2], 3);
    // The fields are packed: the single player byte at 2 puts the two-byte new id at the odd
    // offset 3.
    EXPECT_EQ(LoadI16(r + 3), 6001);
    EXPECT_EQ(static_cast<uint32_t>(LoadI32(r + 5)), 0x41424344u);
    EXPECT_EQ(r[9], 9);
    EXPECT_EQ(r[10], 200);
    EXPECT_EQ(LoadI16(r + 11), 7);
    // Costs start at 11 and take two bytes each, so entry 3 sits at 11 + 3 * 2 = 17. The negative
    // value shows that the sign survives.
    EXPECT_EQ(LoadI16(r + 17), -2);

    GroupMorphRecord group;
    group.SetPlayerAndCount(5, 2);
    group.oldIds[1] = 321;
    group.newIds[15] = 10001;
    group.code = 0x11223344;
    group.tileX[15] = 4;
    group.tileY[0] = 6;
    group.costs[3] = 99;
    uint8_t g[kGroupMorphRecordSize];
    group.Encode(g);
    EXPECT_EQ(LoadI16(g + 2), 321);
    // Sixteen old ids of two bytes fill 0 to 31, so new id 15 sits at 32 + 15 * 2 = 62.
    EXPECT_EQ(LoadI16(g + 62), 10001);
    // Player and count share one byte, with the player in the low three bits: 5 | (2 << 3) is 21.
    EXPECT_EQ(g[64], 5 | (2 << 3));
    EXPECT_EQ(static_cast<uint32_t>(LoadI32(g + 65)), 0x11223344u);
    // The sixteen tile columns start at 69, so the last is at 84 and the first tile row follows at
    // 85.
    EXPECT_EQ(g[84], 4);
    EXPECT_EQ(g[85], 6);
    EXPECT_EQ(LoadI16(g + 107), 99);
    // With all bits set the byte splits into player 7 and count 31. Decoding passes both through
    // unchanged, although the arrays hold 16 entries, so the range check falls to the handler.
    g[64] = 0xFF;
    const GroupMorphRecord back = GroupMorphRecord::Decode(g);
    EXPECT_EQ(back.Player(), 7);
    EXPECT_EQ(back.Count(), 31);

    UnitManaRecord mana;
    mana.unitId = 4002;
    mana.player = 2;
    mana.mana = 77;
    uint8_t m[kUnitManaRecordSize];
    EncodeRecord(mana, m);
    EXPECT_EQ(LoadI16(m + 0), 4002);
    // The player takes four bytes here, not one as in the replace record, which puts the mana at
    // offset 6.
    EXPECT_EQ(LoadI32(m + 2), 2);
    EXPECT_EQ(LoadI16(m + 6), 77);
}

// Follows one replacement through the host: the request, the record with its id, the swap of units
// and the payment.
TEST_F(MorphWorld, TheHostReplacesAnObjectAndEveryMachinePays) {
    Unit* old = Spawn(0, 6, 5);
    ASSERT_NE(old, nullptr);
    // Selected beforehand so that the test can see the selection move to the new unit.
    ASSERT_TRUE(old->Select(false));
    const int32_t oldId = old->GetId();
    MorphReplaceRecord r;
    r.oldId = static_cast<int16_t>(oldId);
    r.player = 0;
    r.code = kTarget;
    r.tileX = 6;
    r.tileY = 5;
    r.costs[1] = 30;
    r.costs[2] = 5;
    SendToHost(r);

    const std::vector<Sent> sent = SentOf(kMorphReplaceMessage);
    // Two messages are expected in this order: the request to target 1 with the default new id of
    // -1, then the host's record to target 0 with a real id.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].target, 1);
    EXPECT_EQ(LoadI16(sent[0].payload.data() + 3), -1);
    EXPECT_EQ(sent[1].target, 0);
    const int16_t newId = LoadI16(sent[1].payload.data() + 3);
    // Ids are dealt in blocks of kIdsPerPlayer, so dividing by that size gives the owner: 0 for
    // player 0.
    EXPECT_EQ(newId / kIdsPerPlayer, 0);
    EXPECT_EQ(old->GetState(), kObjectStateDead) << "the old unit left play";
    const std::vector<Unit*> made = LivingUnitsOf(0, kTarget);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->GetId(), newId);
    EXPECT_EQ(made[0]->GetSprite()->GetTileColumn(), 6);
    EXPECT_EQ(made[0]->GetSprite()->GetTileRow(), 5);
    EXPECT_TRUE(made[0]->IsSelected()) << "the selection passes to the new unit";
    EXPECT_EQ(Resources(0), (std::vector<int16_t>{500, 470, 495, 500}));
    EXPECT_EQ(DroppedMessageCount(), 0);
}

// The same record is delivered twice, first as a request and then with an id. The request must
// leave the unit idle and the side's resources untouched.
TEST_F(MorphWorld, AClientsReplaceRequestWaitsForTheHost) {
    mSession.SetHost(false);
    Unit* old = Spawn(2, 6, 5);
    MorphReplaceRecord r;
    r.oldId = static_cast<int16_t>(old->GetId());
    r.player = 2;
    r.code = kTarget;
    r.tileX = 6;
    r.tileY = 5;
    r.costs[0] = 10;
    Deliver(r);
    EXPECT_EQ(SentOf(kMorphReplaceMessage).size(), 0u);
    EXPECT_EQ(old->GetState(), kObjectStateIdle);
    EXPECT_EQ(Resources(2)[0], 500);

    // The host's answer, with its id, replaces the object here too.
    r.newId = static_cast<int16_t>(mObjects.AllocateId(2));
    // The cost is taken now, once: 500 - 10 = 490.
    Deliver(r);
    EXPECT_EQ(LivingUnitsOf(2, kTarget).size(), 1u);
    EXPECT_EQ(Resources(2)[0], 490);
}

// Each case spoils a copy of a record that carries an assigned new id, so it is an order to carry
// out and not a request. Every refusal must count exactly one drop.
TEST_F(MorphWorld, DamagedReplaceRecordsChangeNothing) {
    Unit* old = Spawn(2, 6, 5);
    MorphReplaceRecord good;
    good.oldId = static_cast<int16_t>(old->GetId());
    good.player = 2;
    good.newId = static_cast<int16_t>(2 * kIdsPerPlayer + 900);
    good.code = kTarget;
    good.tileX = 6;
    good.tileY = 5;
    good.costs[0] = 10;
    // The row for another player's object also moves the new id into player 3's block. Otherwise
    // the block check could refuse it and the owner check would go untested.
    const struct {
        const char* what;
        std::function<void(MorphReplaceRecord&)> spoil;
    } cases[] = {
        {"player 7", [](MorphReplaceRecord& r) { r.player = 7; }},
        {"player 255", [](MorphReplaceRecord& r) { r.player = 255; }},
        {"unknown code", [](MorphReplaceRecord& r) { r.code = 0x5A5A5A5A; }},
        {"negative cost", [](MorphReplaceRecord& r) { r.costs[3] = -1; }},
        {"new id in another player's block", [](MorphReplaceRecord& r) { r.newId = 10; }},
        {"new id below -1", [](MorphReplaceRecord& r) { r.newId = -2; }},
        {"old object of another player", [](MorphReplaceRecord& r) { r.player = 3, r.newId = 3 * kIdsPerPlayer; }},
        {"old id unknown", [](MorphReplaceRecord& r) { r.oldId = 4999; }},
        {"old id out of the table", [](MorphReplaceRecord& r) { r.oldId = -5; }},
        {"new id in use", [old](MorphReplaceRecord& r) { r.newId = static_cast<int16_t>(old->GetId()); }},
    };
    // Both roles are tried because the handler has to check a record with ids on the host as well
    // as on a client.
    for (bool host : {true, false}) {
        mSession.SetHost(host);
        for (const auto& c : cases) {
            // Reset for each case, so the expected 1 belongs to that case alone.
            ResetDroppedMessageCount();
            MorphReplaceRecord r = good;
            c.spoil(r);
            Deliver(r);
            EXPECT_EQ(DroppedMessageCount(), 1) << c.what << " host " << host;
            EXPECT_EQ(old->GetState(), kObjectStateIdle) << c.what;
            EXPECT_EQ(Resources(2)[0], 500) << c.what;
        }
    }
    // Checked after all 20 deliveries, ten cases in two roles: no new unit was made and the host
    // passed nothing on.
    EXPECT_EQ(LivingUnitsOf(2, kTarget).size(), 0u);
    EXPECT_EQ(SentOf(kMorphReplaceMessage).size(), 0u);
}

// A request for five units reaches the host with one of them dead. The host must close the gap in
// the arrays, give ids to the other four and lower the price to match.
TEST_F(MorphWorld, TheHostKeepsTheLivingUnitsOfAGroupRequestAndPricesThem) {
    std::vector<Unit*> units;
    GroupMorphRecord r;
    // The count starts at 0 and grows with each Add.
    r.SetPlayerAndCount(2, 0);
    r.code = kTarget;
    for (int i = 0; i < 5; ++i) {
        units.push_back(Spawn(2, 2 + 2 * i, 1));
        ASSERT_TRUE(r.Add(static_cast<int16_t>(units.back()->GetId()), 2 + 2 * i, 1));
    }
    // Prices for five units at 10, 20, 30 and 40 each: 50, 100, 150 and 200.
    for (int res = 0; res < kResourceCount; ++res) r.costs[res] = static_cast<int16_t>(5 * (res + 1) * 10);
    // Killed after it was added, so the request still names it.
    Kill(*units[2]);
    Deliver(r);

    const std::vector<Sent> sent = SentOf(kGroupMorphMessage);
    ASSERT_EQ(sent.size(), 1u);
    const GroupMorphRecord out = GroupMorphRecord::Decode(sent[0].payload.data());
    EXPECT_EQ(out.Count(), 4);
    EXPECT_EQ(out.Player(), 2);
    const int16_t expected[] = {static_cast<int16_t>(units[0]->GetId()), static_cast<int16_t>(units[1]->GetId()),
                                static_cast<int16_t>(units[3]->GetId()), static_cast<int16_t>(units[4]->GetId())};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(out.oldIds[i], expected[i]);
        EXPECT_EQ(out.newIds[i] / kIdsPerPlayer, 2);
    }
    // The lists are compacted: slot 2 now holds units[3], whose column is 2 + 2 * 3 = 8. The slot
    // after the last kept unit reads 0.
    EXPECT_EQ(out.tileX[2], 8);
    EXPECT_EQ(out.oldIds[4], 0);
    EXPECT_EQ(out.costs[0], 40) << "four units of ten";
    EXPECT_EQ(out.costs[3], 160);
    EXPECT_EQ(LivingUnitsOf(2, kTarget).size(), 4u);
    EXPECT_EQ(LivingUnitsOf(2, kSource).size(), 0u);
    // Four units cost 40, 80, 120 and 160, each taken from 500.
    EXPECT_EQ(Resources(2), (std::vector<int16_t>{460, 420, 380, 340}));
    EXPECT_EQ(DroppedMessageCount(), 0);
}

// A client leaves the group alone while the new ids are unassigned and morphs both units once they
// are filled in.
TEST_F(MorphWorld, AClientsGroupRequestWaitsAndTheHostsRecordMorphsEachUnit) {
    mSession.SetHost(false);
    Unit* a = Spawn(2, 3, 1);
    Unit* b = Spawn(2, 5, 1);
    GroupMorphRecord r;
    r.SetPlayerAndCount(2, 0);
    r.code = kTarget;
    ASSERT_TRUE(r.Add(static_cast<int16_t>(a->GetId()), 3, 1));
    ASSERT_TRUE(r.Add(static_cast<int16_t>(b->GetId()), 5, 1));
    r.costs[0] = 20;
    Deliver(r);
    EXPECT_EQ(SentOf(kGroupMorphMessage).size(), 0u);
    EXPECT_EQ(LivingUnitsOf(2, kSource).size(), 2u);

    // Both entries need an id from player 2's block, since an id from another block or a later -1
    // gets the whole record refused.
    r.newIds[0] = static_cast<int16_t>(mObjects.AllocateId(2));
    r.newIds[1] = static_cast<int16_t>(mObjects.AllocateId(2));
    Deliver(r);
    EXPECT_EQ(LivingUnitsOf(2, kTarget).size(), 2u);
    // The costs are group totals: 500 - 20 = 480, not 460.
    EXPECT_EQ(Resources(2)[0], 480) << "paid once for the group";
}

// The good record names two living units and carries two assigned ids in the right block, so each
// refusal comes from the one thing its case spoils.
TEST_F(MorphWorld, DamagedGroupRecordsChangeNothing) {
    Unit* a = Spawn(2, 3, 1);
    Unit* b = Spawn(2, 5, 1);
    GroupMorphRecord good;
    good.SetPlayerAndCount(2, 0);
    good.code = kTarget;
    ASSERT_TRUE(good.Add(static_cast<int16_t>(a->GetId()), 3, 1));
    ASSERT_TRUE(good.Add(static_cast<int16_t>(b->GetId()), 5, 1));
    good.newIds[0] = static_cast<int16_t>(2 * kIdsPerPlayer + 900);
    good.newIds[1] = static_cast<int16_t>(2 * kIdsPerPlayer + 901);
    good.costs[0] = 20;
    // The count cases change the shared byte and leave the arrays as they were. A -1 marks a
    // request in the first new id; in a later slot it is an error, as is an id used twice.
    const struct {
        const char* what;
        std::function<void(GroupMorphRecord&)> spoil;
    } cases[] = {
        {"count 17 in arrays of 16", [](GroupMorphRecord& r) { r.SetPlayerAndCount(2, 17); }},
        {"count 31", [](GroupMorphRecord& r) { r.SetPlayerAndCount(2, 31); }},
        {"count 0", [](GroupMorphRecord& r) { r.SetPlayerAndCount(2, 0); }},
        {"player 7", [](GroupMorphRecord& r) { r.SetPlayerAndCount(7, 2); }},
        {"unknown code", [](GroupMorphRecord& r) { r.code = 0x5A5A5A5A; }},
        {"negative cost", [](GroupMorphRecord& r) { r.costs[1] = -3; }},
        {"a new id in another block", [](GroupMorphRecord& r) { r.newIds[1] = 5; }},
        {"a later new id of -1", [](GroupMorphRecord& r) { r.newIds[1] = -1; }},
        {"the same new id twice", [](GroupMorphRecord& r) { r.newIds[1] = r.newIds[0]; }},
    };
    for (bool host : {true, false}) {
        mSession.SetHost(host);
        for (const auto& c : cases) {
            ResetDroppedMessageCount();
            GroupMorphRecord r = good;
            c.spoil(r);
            Deliver(r);
            EXPECT_EQ(DroppedMessageCount(), 1) << c.what << " host " << host;
            // Neither unit may change. A handler that checked entry by entry while morphing would
            // already have replaced the first one when the second id proved wrong.
            EXPECT_EQ(LivingUnitsOf(2, kSource).size(), 2u) << c.what;
            EXPECT_EQ(Resources(2)[0], 500) << c.what;
        }
    }
    // A count of 31 as a request is refused before the host reads past the arrays.
    GroupMorphRecord request = good;
    // The cases above all carry an assigned first id. Setting it to -1 takes the record down the
    // host's request path, where the count must be checked too.
    request.newIds[0] = -1;
    request.SetPlayerAndCount(2, 31);
    mSession.SetHost(true);
    Deliver(request);
    EXPECT_EQ(SentOf(kGroupMorphMessage).size(), 0u);
}

// Separates two kinds of trouble. An entry that matches no unit of the named player is skipped and
// the rest are applied, while a bad count or player number drops the whole list.
TEST_F(MorphWorld, TheListFlagIsSetOnTheListedUnitsOnly) {
    Unit* a = Spawn(0, 3, 1);
    Unit* b = Spawn(2, 5, 1);
    Unit* other = Spawn(2, 7, 1);
    UnitListRecord list;
    ASSERT_TRUE(list.Add(static_cast<int16_t>(a->GetId()), 0));
    ASSERT_TRUE(list.Add(static_cast<int16_t>(b->GetId()), 2));
    ASSERT_TRUE(list.Add(4999, 2));                                   // not here: skipped
    ASSERT_TRUE(list.Add(static_cast<int16_t>(other->GetId()), 3));  // not that player's
    // The sender also applies the list on this machine, which is why the flags can be read
    // straight after it.
    SendUnitListFlag(list);
    EXPECT_TRUE(a->IsListFlagSet());
    EXPECT_TRUE(b->IsListFlagSet());
    EXPECT_FALSE(other->IsListFlagSet());
    EXPECT_EQ(DroppedMessageCount(), 0);

    // Here one fault spoils the whole record, and each case must count as one drop.
    const struct {
        const char* what;
        std::function<void(UnitListRecord&)> spoil;
    } cases[] = {
        {"count 33", [](UnitListRecord& r) { r.count = 33; }},
        {"count -1", [](UnitListRecord& r) { r.count = -1; }},
        {"a player of 9", [](UnitListRecord& r) { r.players[0] = 9; }},
        {"a player of -1", [](UnitListRecord& r) { r.players[0] = -1; }},
    };
    for (const auto& c : cases) {
        ResetDroppedMessageCount();
        UnitListRecord r;
        // The entry itself is right, with other's id and its real owner 2, so the flag would be
        // set if the spoiled record were let through.
        ASSERT_TRUE(r.Add(static_cast<int16_t>(other->GetId()), 2));
        c.spoil(r);
        Deliver(UnitListFlagRecord{r});
        EXPECT_EQ(DroppedMessageCount(), 1) << c.what;
        EXPECT_FALSE(other->IsListFlagSet()) << c.what;
    }
}

// A mana record for a unit this machine runs is ignored, while one for another player's unit is
// taken, whichever role the machine has. Ignoring it is not a drop, so the count is still 0 at the
// end.
TEST_F(MorphWorld, ManaIsSetOnlyWhereThePlayerIsNotRun) {
    Unit* mine = Spawn(0, 3, 1);
    Unit* theirs = Spawn(2, 5, 1);
    // Current mana 10 with a maximum of 50.
    mine->SetMana(10, 50);
    theirs->SetMana(10, 50);
    for (bool host : {true, false}) {
        mSession.SetHost(host);
        Deliver(UnitManaRecord{static_cast<int16_t>(mine->GetId()), 0, 40});
        EXPECT_EQ(mine->GetMana(), 10) << "this machine runs its own units";
        // The two rounds send different values, 30 and 35, so the second check cannot pass on what
        // the first round left behind.
        Deliver(UnitManaRecord{static_cast<int16_t>(theirs->GetId()), 2, static_cast<int16_t>(host ? 30 : 35)});
        EXPECT_EQ(theirs->GetMana(), host ? 30 : 35);
    }
    // The sender reads the unit's mana and names its owner.
    mine->SetMana(44, 50);
    // The caller passes just the unit; id, owner and mana are read from it. The record goes out to
    // target 0.
    SendUnitManaUpdate(mine);
    const std::vector<Sent> sent = SentOf(kUnitManaMessage);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, 0);
    EXPECT_EQ(LoadI16(sent[0].payload.data() + 0), mine->GetId());
    EXPECT_EQ(LoadI32(sent[0].payload.data() + 2), 0);
    EXPECT_EQ(LoadI16(sent[0].payload.data() + 6), 44);
    EXPECT_EQ(DroppedMessageCount(), 0);
}

// Runs as a client with a unit of player 2, whose mana would be updated if the record were sound.
// That leaves the spoiled field as the reason nothing changes.
TEST_F(MorphWorld, DamagedManaRecordsChangeNothing) {
    mSession.SetHost(false);
    Unit* theirs = Spawn(2, 5, 1);
    Unit* plain = Spawn(2, 7, 1);
    // plain gets no mana, so it stands for a unit that cannot take any.
    theirs->SetMana(10, 50);
    const int16_t id = static_cast<int16_t>(theirs->GetId());
    // The last column tells the outcomes apart. Values that cannot be right count as a drop, such
    // as 51 against a maximum of 50, while a well-formed record that finds no unit of that player
    // is passed over with 0.
    const struct {
        const char* what;
        UnitManaRecord record;
        int dropped;
    } cases[] = {
        {"negative mana", {id, 2, -1}, 1},
        {"mana above the maximum", {id, 2, 51}, 1},
        {"player 7", {id, 7, 20}, 1},
        {"player -1", {id, -1, 20}, 1},
        {"negative id", {-3, 2, 20}, 1},
        {"unit without mana", {static_cast<int16_t>(plain->GetId()), 2, 20}, 1},
        {"another player's unit", {id, 3, 20}, 0},
        {"unknown id", {4999, 2, 20}, 0},
    };
    for (const auto& c : cases) {
        ResetDroppedMessageCount();
        Deliver(c.record);
        EXPECT_EQ(DroppedMessageCount(), c.dropped) << c.what;
        EXPECT_EQ(theirs->GetMana(), 10) << c.what;
        EXPECT_EQ(plain->GetMana(), 0) << c.what;
    }
}

// The panel's group morph: units of the source type, as many as the side can pay for.
class GroupMorphSenderTest : public MorphWorld {
protected:
    // Spawns units for player 0 and selects them, filling a row of 20 columns before moving two
    // rows down: unit 19 stands at column 19, row 0. The unit's own flag and the manager's
    // selection list are set separately, so both calls are needed.
    std::vector<Unit*> SelectUnits(int count) {
        std::vector<Unit*> units;
        for (int i = 0; i < count; ++i) {
            Unit* unit = Spawn(0, i % 20, i / 20 * 2);
            unit->SetSelected(true);
            mObjects.AddToSelection(unit);
            units.push_back(unit);
        }
        return units;
    }
    // Keeps the messages sent to target 1, which are the requests. When this machine hosts, the
    // tap also sees the records it sends on with ids, and those would double the count.
    std::vector<GroupMorphRecord> Requests() const {
        std::vector<GroupMorphRecord> out;
        for (const Sent& s : SentOf(kGroupMorphMessage)) {
            if (s.target == 1) out.push_back(GroupMorphRecord::Decode(s.payload.data()));
        }
        return out;
    }
};

// The scarcest resource sets the number of units. 500 / 10 allows 50, 95 / 30 allows 3 and 500 / 5
// allows 100, while the resource with a price of 0 sets no limit.
TEST_F(GroupMorphSenderTest, FiveUnitsWithResourcesForThreeSendOneRecordOfThree) {
    mSession.SetHost(false);
    SelectUnits(5);
    gSides[0].resources[1] = 95;
    SendGroupMorph(0, kTarget, ResourceAmounts{{10, 30, 0, 5}});
    const std::vector<GroupMorphRecord> sent = Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Count(), 3);
    EXPECT_EQ(sent[0].Player(), 0);
    EXPECT_EQ(sent[0].code, kTarget);
    EXPECT_TRUE(sent[0].IsRequest());
    // The record carries the total for its three units, not the price of one.
    EXPECT_EQ(sent[0].costs[0], 30);
    EXPECT_EQ(sent[0].costs[1], 90);
    EXPECT_EQ(sent[0].costs[3], 15);
    EXPECT_EQ(SentOf(kMorphMessage).size(), 0u);
}

// One record holds 16 units at most, so 20 units need two, each priced for its own units: 16 * 10
// and 4 * 10.
TEST_F(GroupMorphSenderTest, TwentyUnitsSendRecordsOfSixteenAndFour) {
    SelectUnits(20);
    SendGroupMorph(0, kTarget, ResourceAmounts{{10, 0, 0, 0}});
    const std::vector<GroupMorphRecord> sent = Requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Count(), 16);
    EXPECT_EQ(sent[1].Count(), 4);
    EXPECT_EQ(sent[0].costs[0], 160);
    EXPECT_EQ(sent[1].costs[0], 40);
    // This machine hosts: both went out with ids and every unit was morphed, paid per unit.
    EXPECT_EQ(LivingUnitsOf(0, kTarget).size(), 20u);
    // Both records were paid: 500 - 160 - 40 = 300.
    EXPECT_EQ(Resources(0)[0], 300);
    EXPECT_EQ(DroppedMessageCount(), 0);
}

// Three sends on a client, which morphs nothing by itself, so the same units can be used again
// from one send to the next.
TEST_F(GroupMorphSenderTest, TheWalkSkipsOtherTypesAndHiddenUnitsAndOneUnitSends500) {
    mSession.SetHost(false);
    std::vector<Unit*> units = SelectUnits(4);
    units[0]->SetHidden(true);
    // Gives a second unit type a code of its own, so the unit spawned from it is selected but is
    // not of the source type.
    gUnitTypes[pathtest::kWalker2].code = MakeFourCharCode("AUKX");
    UnitSpawnRecord otherType = WithId(0, 10, 6);
    otherType.code = gUnitTypes[pathtest::kWalker2].code;
    Apply(otherType);
    GameObject* other = mObjects.FindById(otherType.id, 0);
    ASSERT_NE(other, nullptr);
    other->SetSelected(true);
    mObjects.AddToSelection(other);
    SendGroupMorph(0, kTarget, ResourceAmounts{{10, 0, 0, 0}});
    std::vector<GroupMorphRecord> sent = Requests();
    ASSERT_EQ(sent.size(), 1u);
    // Five units are selected; the hidden one and the one of another type drop out.
    EXPECT_EQ(sent[0].Count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_NE(sent[0].oldIds[i], units[0]->GetId());

    mSent.clear();
    // The log and the selection both start afresh, leaving one unit to be sent by the single morph
    // message instead of a group record.
    mObjects.ClearSelection();
    units[1]->SetSelected(true);
    mObjects.AddToSelection(units[1]);
    SendGroupMorph(0, kTarget, ResourceAmounts{{10, 0, 0, 0}});
    const std::vector<Sent> single = SentOf(kMorphMessage);
    ASSERT_EQ(single.size(), 1u);
    const MorphRecord one = MorphRecord::Decode(single[0].payload.data());
    EXPECT_EQ(one.oldId, units[1]->GetId());
    EXPECT_EQ(one.newId, -1);
    EXPECT_TRUE(one.sound);
    EXPECT_EQ(one.costs[0], 10);
    EXPECT_EQ(Requests().size(), 0u);

    // Short of the price of one: nothing.
    mSent.clear();
    // The unit is still selected, but 9 does not cover a price of 10.
    gSides[0].resources[0] = 9;
    SendGroupMorph(0, kTarget, ResourceAmounts{{10, 0, 0, 0}});
    EXPECT_TRUE(mSent.empty());
}

// The sender returns false and sends nothing when the side is short, the unit is not that
// player's, the id is unknown or the unit is hidden. With those out of the way it sends one
// request.
TEST_F(MorphWorld, AComputerPlayersMorphComparesEachResourceWithItsAmount) {
    mSession.SetHost(false);
    Unit* unit = Spawn(2, 5, 3);
    const int16_t id = static_cast<int16_t>(unit->GetId());
    // Four different amounts, so comparing a resource with the wrong entry would give a wrong
    // answer in some round.
    const ResourceAmounts asked{{100, 200, 300, 400}};
    for (int short_of = 0; short_of < kResourceCount; ++short_of) {
        for (int r = 0; r < kResourceCount; ++r) gSides[2].resources[r] = 1000;
        // One below the amount asked, for example 99 of 100, while the others hold 1000 and cannot
        // be the reason for the refusal.
        gSides[2].resources[short_of] = static_cast<int16_t>(asked.amounts[short_of] - 1);
        EXPECT_FALSE(SendMorphCommand(2, id, kTarget, asked)) << "short of resource " << short_of;
    }
    EXPECT_TRUE(mSent.empty());

    // Exactly the amount asked has to be enough, as the successful send below shows.
    for (int r = 0; r < kResourceCount; ++r) gSides[2].resources[r] = asked.amounts[r];
    // Side 3 still has its 500 of each resource, more than any amount asked, so the refusal comes
    // from the owner and not the price.
    EXPECT_FALSE(SendMorphCommand(3, id, kTarget, asked)) << "not that player's unit";
    EXPECT_FALSE(SendMorphCommand(2, 4999, kTarget, asked));
    unit->SetHidden(true);
    EXPECT_FALSE(SendMorphCommand(2, id, kTarget, asked)) << "inside a building";
    unit->SetHidden(false);
    EXPECT_TRUE(mSent.empty());

    ASSERT_TRUE(SendMorphCommand(2, id, kTarget, asked));
    const std::vector<Sent> sent = SentOf(kMorphMessage);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, 1);
    const MorphRecord r = MorphRecord::Decode(sent[0].payload.data());
    EXPECT_EQ(r.oldId, id);
    EXPECT_EQ(r.newId, -1);
    EXPECT_EQ(r.player, 2);
    EXPECT_TRUE(r.sound);
    EXPECT_EQ(r.tileX, 5);
    EXPECT_EQ(r.tileY, 3);
    // The costs in the message come from the rules for this source and target, not from the
    // amounts the caller asked with. Those amounts serve as the test of what the side can afford.
    ResearchCost cost = {};
    ASSERT_TRUE(GetCostForSide(kTarget, kSource, 2, cost));
    for (int i = 0; i < kResourceCount; ++i) EXPECT_EQ(r.costs[i], cost.costs[i]) << i;
}

// The price is 200 of resource 2: 199 is refused with nothing sent, and 250 leaves 50. A null
// caster is refused as well.
TEST_F(MorphWorld, TheHeroSpellCastPaysAndAsksTheHostForMissiles) {
    Unit* caster = Spawn(0, 5, 3);
    gSides[0].resources[2] = 199;
    EXPECT_FALSE(SendHeroSpellCast(caster));
    EXPECT_FALSE(SendHeroSpellCast(nullptr));
    EXPECT_TRUE(mSent.empty());

    gSides[0].resources[2] = 250;
    ASSERT_TRUE(SendHeroSpellCast(caster));
    EXPECT_EQ(gSides[0].resources[2], 50);
    ASSERT_EQ(SentOf(kResourceSpendMessage).size(), 1u);
    ASSERT_FALSE(mSent.empty());
    // A reference into mSent holds here because nothing is sent or cleared after this point.
    const Sent& first = mSent.front();
    EXPECT_EQ(first.type, kResourceSpendMessage) << "paid before the effect";
    EXPECT_EQ(LoadI16(first.payload.data() + 8), 200) << "resource 2 is the last amount";
    // The first spell message is the request to target 1, and its fields are checked one by one
    // below. The cast names no targets, so the filters and the radius must be right for the effect
    // to find them.
    std::vector<Sent> spells = SentOf(kSpellEffectMessage);
    ASSERT_FALSE(spells.empty());
    EXPECT_EQ(spells[0].target, 1);
    const SpellCastRecord r = SpellCastRecord::Decode(spells[0].payload.data());
    EXPECT_EQ(r.casterId, caster->GetId());
    EXPECT_EQ(r.casterPlayer, 0);
    EXPECT_EQ(r.hostFirst, 1);
    EXPECT_EQ(r.targetCount, 0);
    EXPECT_EQ(r.key, 255);
    EXPECT_EQ(r.sound, 9);
    EXPECT_EQ(r.radius, 15);
    EXPECT_EQ(r.sideFilter, kSpellSideEnemy);
    EXPECT_EQ(r.objectFilter, kSpellObjectsUnits);
    EXPECT_EQ(r.includeCaster, 0);
    EXPECT_EQ(r.hitPointFilter, kSpellHitPointsLiving);
    EXPECT_EQ(r.action, kSpellActionMissiles);
    EXPECT_EQ(r.spriteMode, -1);
    EXPECT_EQ(r.actionValues[0], 50);
    EXPECT_EQ(r.actionValues[1], 4);
    EXPECT_EQ(r.actionValues[2], 15);
    EXPECT_EQ(r.requiredFlags, 1u << 27);
    EXPECT_EQ(r.excludedFlags, 0u);
    EXPECT_EQ(r.casterSprite, 0u);
    EXPECT_EQ(r.targetSprite, 0u);
}

// The price depends on who runs the caster: 400 of resource 2 for a person, 300 for a computer
// player. One short of the price sends nothing, and 450 leaves 50.
TEST_F(MorphWorld, ThePaidSpellCostsLessForAComputerPlayer) {
    Unit* person = Spawn(0, 5, 3);
    gSides[0].resources[2] = 399;
    EXPECT_FALSE(CastPaidSpell(person));
    EXPECT_TRUE(mSent.empty());
    gSides[0].resources[2] = 450;
    EXPECT_TRUE(CastPaidSpell(person));
    EXPECT_EQ(gSides[0].resources[2], 50);
    EXPECT_FALSE(SentOf(kSpellEffectMessage).empty());

    // The host runs its computer players' units.
    gComputerPlayer[2] = 1;
    Unit* computer = Spawn(2, 8, 3);
    // Exactly the lower price. At the person's price of 400 this cast would be refused, so success
    // and a rest of 0 show that the lower one was charged.
    gSides[2].resources[2] = 300;
    EXPECT_TRUE(CastPaidSpell(computer));
    EXPECT_EQ(gSides[2].resources[2], 0);
    EXPECT_FALSE(CastPaidSpell(nullptr));
}

}  // namespace
