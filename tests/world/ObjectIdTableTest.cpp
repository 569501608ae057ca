// The id table: per-player blocks, registration, tombstones on the host only, the range check of
// ids that come from messages and saves, and the counters a new host rebuilds.

#include "tests/world/ObjectWorldFixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using objecttest::ObjectWorldTest;
using objecttest::TestUnit;

// A block starts at player × 2000, so player 3 begins at 6000 and player 6 at 12000. Players
// outside 0-6 have no block and get kNoObjectId.
TEST_F(ObjectWorldTest, EachPlayerHandsOutItsOwnBlockOfTwoThousand) {
    EXPECT_EQ(mManager->AllocateId(0), 0);
    EXPECT_EQ(mManager->AllocateIdFor(0), 1);
    EXPECT_EQ(mManager->AllocateId(6), 12000);
    EXPECT_EQ(mManager->AllocateId(3), 6000);
    EXPECT_EQ(mManager->AllocateId(-1), kNoObjectId);
    EXPECT_EQ(mManager->AllocateId(7), kNoObjectId);

    // Ids 0 and 1 are already taken, so the loop hands out 2 to 1999 and uses up the block
    // exactly.
    for (int i = 2; i < kIdsPerPlayer; ++i) ASSERT_EQ(mManager->AllocateId(0), i);
    EXPECT_EQ(mManager->AllocateId(0), kNoObjectId);
    // The repeated call shows that a refused request does not move the counter.
    EXPECT_EQ(mManager->AllocateId(0), kNoObjectId);
    EXPECT_EQ(mManager->NextId(0), kIdsPerPlayer) << "the counter stays at the end of the block";
    EXPECT_EQ(mManager->AllocateId(1), 2000) << "a full block does not spill into the next";
}

TEST_F(ObjectWorldTest, RegistrationRecordsOwnerAndGameTime) {
    // The two clocks get different values so that the stamp read below shows which one was used.
    mClock.Set(777777);
    SetGameTime(4321);
    TestUnit* unit = AddUnit(1);
    const ObjectIdEntry& entry = mManager->IdEntry(unit->GetId());
    EXPECT_EQ(entry.inUse, 1);
    EXPECT_EQ(entry.object, unit);
    EXPECT_EQ(entry.player, 1);
    EXPECT_EQ(entry.currentPlayer, 1);
    EXPECT_EQ(mManager->GetIdRegistrationTime(unit->GetId()), 4321u) << "the game clock, not the platform's";

    mManager->SetIdPlayer(unit->GetId(), 4);
    EXPECT_EQ(entry.currentPlayer, 4);
    EXPECT_EQ(entry.player, 1);
    // Id 55 lies in player 0's block but was never handed out.
    mManager->SetIdPlayer(55, 4);
    EXPECT_EQ(mManager->IdEntry(55).currentPlayer, 0) << "an unused id takes no owner";
}

// The two live ids are 0 and 4000. Cut to 16 bits, 65536 becomes 0 and 65536 + 4000 becomes 4000,
// so a range check made after narrowing would hit them.
TEST_F(ObjectWorldTest, IdsOutsideTheTableFindNothing) {
    TestUnit* unit = AddUnit(0);
    ASSERT_EQ(unit->GetId(), 0);
    TestUnit* other = AddUnit(2);
    // Ids that would land on a live entry if they were cut to 16 bits or wrapped.
    for (const int32_t id : {-1, -4000, kObjectIdCount, 65536, 65536 + 4000, INT32_MAX, INT32_MIN}) {
        EXPECT_EQ(mManager->FindById(id), nullptr) << id;
        // An id outside the table answers 1, while a valid id without a tombstone answers -1, so
        // callers can't treat the two alike.
        EXPECT_EQ(mManager->GetIdTombstone(id), 1) << id;
        // The calls that write are tried with the same bad ids; the lookups after the loop show
        // that neither live entry was touched.
        mManager->UnregisterId(id);
        mManager->SetIdTombstone(id, 5);
        mManager->ReleaseId(id);
        mManager->SetIdPlayer(id, 3);
        EXPECT_EQ(mManager->GetIdRegistrationTime(id), 0u) << id;
    }
    EXPECT_EQ(mManager->FindById(0), unit);
    EXPECT_EQ(mManager->FindById(other->GetId()), other);
    EXPECT_EQ(mManager->FindById(other->GetId(), 2), other);
    EXPECT_EQ(mManager->FindById(other->GetId(), 3), nullptr) << "the owner asked for must match";
}

TEST_F(ObjectWorldTest, TheHostKeepsATombstoneOfEveryRemovedObject) {
    TestUnit* unit = AddUnit(0);
    const int32_t id = unit->GetId();
    SetGameTime(5000);
    mManager->RemoveReferences(unit);
    EXPECT_EQ(mManager->FindById(id), nullptr);
    EXPECT_EQ(mManager->GetIdTombstone(id), 5000);
    EXPECT_EQ(mManager->IdEntry(id).inUse, 1) << "the id stays taken";
    EXPECT_EQ(mManager->AllocateId(0), id + 1) << "and is never handed out again";

    // Releasing is what frees an entry: it clears the in-use mark and sets the tombstone back to
    // -1.
    mManager->ReleaseId(id);
    EXPECT_EQ(mManager->IdEntry(id).inUse, 0);
    EXPECT_EQ(mManager->IdEntry(id).tombstoneTime, -1);
    EXPECT_EQ(mManager->GetIdTombstone(id), -1);
}

TEST_F(ObjectWorldTest, AClientUnregistersWithoutATombstone) {
    mSession->SetHost(false);
    TestUnit* unit = AddUnit(1);
    const int32_t id = unit->GetId();
    SetGameTime(5000);
    mManager->RemoveReferences(unit);
    EXPECT_EQ(mManager->FindById(id), nullptr);
    EXPECT_EQ(mManager->GetIdTombstone(id), -1) << "no tombstone here";
    EXPECT_EQ(mManager->IdEntry(id).inUse, 1);
    EXPECT_EQ(mManager->GetIdTombstone(mManager->AllocateId(1)), -1) << "an unused id";
}

TEST_F(ObjectWorldTest, LiveIdsHaveNoTombstone) {
    TestUnit* unit = AddUnit(0);
    // The entry still has its object, and that takes precedence over the stored time.
    mManager->SetIdTombstone(unit->GetId(), 123);
    EXPECT_EQ(mManager->GetIdTombstone(unit->GetId()), -1);
    EXPECT_EQ(mManager->FindById(unit->GetId()), unit);
}

TEST_F(ObjectWorldTest, ANewHostSkipsNineIdsPastTheLastItKnows) {
    // The units hold ids 0 to 4, so the counter becomes 4 + 10 = 14 and ids 5 to 13 are skipped.
    for (int i = 0; i < 5; ++i) AddUnit(0);
    // A tombstone counts as used; a released id does not.
    mManager->SetIdTombstone(2000 + 7, 900);
    mManager->SetIdTombstone(2000 + 30, 900);
    mManager->ReleaseId(2000 + 30);
    // This is the last id of player 6's block. The rebuilt counter lands beyond 13999, so the
    // allocation below fails.
    mManager->SetIdTombstone(12000 + 1999, 900);
    mManager->RebuildIdCounters();
    EXPECT_EQ(mManager->NextId(0), 14);
    EXPECT_EQ(mManager->NextId(1), 2017);
    EXPECT_EQ(mManager->NextId(2), 4010) << "a block with nothing in use";
    EXPECT_EQ(mManager->NextId(5), 10010);
    EXPECT_EQ(mManager->AllocateId(0), 14);
    EXPECT_EQ(mManager->AllocateId(6), kNoObjectId) << "a counter rebuilt past the block's end hands out nothing";
}

}  // namespace
