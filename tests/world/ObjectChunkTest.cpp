// The object manager's "SDIS" chunk: its layout (with the length field of 320 kept as other
// machines write it), a round trip of what it restores, the same bytes written again after a
// read, a read over a manager in use that keeps nothing of it, and damaged chunks that must fail
// the load and change nothing.

#include "engine/core/LittleEndian.h"
#include "tests/world/ObjectWorldFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using objecttest::ObjectWorldTest;

std::vector<uint8_t> Saved(const ObjectManager& manager) {
    FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    EXPECT_TRUE(manager.Save(file));
    const long size = std::ftell(file);
    std::rewind(file);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    return bytes;
}

// Loads the body (the bytes after the head, as the saved-game reader hands them on).
bool LoadBody(ObjectManager& manager, const std::vector<uint8_t>& chunk, size_t cut = 0) {
    FILE* file = std::tmpfile();
    std::fwrite(chunk.data() + 8, 1, chunk.size() - 8 - cut, file);
    std::rewind(file);
    const bool ok = manager.Load(file);
    std::fclose(file);
    return ok;
}

constexpr size_t kBody = 8;
constexpr size_t kNextIds = kBody + 280000;
constexpr size_t kUpdateDue = kBody + 280016;
constexpr size_t kDistances = kBody + 280044;

class ObjectChunkTest : public ObjectWorldTest {
protected:
    // A world with live objects, a tombstone, ids handed out and timers running.
    void Populate() {
        mClock.Set(4242);
        SetGameTime(4242);  // the registration stamps
        mLive = AddUnit(0);
        AddUnit(0);
        AddBuilding(2);
        objecttest::TestUnit* gone = AddUnit(1);
        mGoneId = gone->GetId();
        SetGameTime(9000);
        mManager->RemoveReferences(gone);
        mManager->RemoveFromPlayerList(gone);
        gone->Destroy(kDestroyFree);
        (void)mManager->AllocateId(6);
        mManager->ResetUpdateTimers(10000);
    }

    objecttest::TestUnit* mLive = nullptr;
    int32_t mGoneId = 0;
};

TEST_F(ObjectChunkTest, TheChunkLaysOutTheTableCountersTimersAndDistances) {
    Populate();
    const std::vector<uint8_t> bytes = Saved(*mManager);
    ASSERT_EQ(bytes.size(), 8u + 280844u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "SDIS");
    EXPECT_EQ(LoadU32(bytes.data() + 4), 320u) << "the length field is the fixed 320";

    const uint8_t* live = bytes.data() + kBody + 20 * mLive->GetId();
    EXPECT_EQ(LoadI16(live), 0);
    EXPECT_EQ(LoadI16(live + 2), 0);
    EXPECT_EQ(live[4], 1);
    for (int i = 5; i < 12; ++i) EXPECT_EQ(live[i], 0) << "padding and the object slot are zero";
    EXPECT_EQ(LoadI32(live + 12), -1);
    EXPECT_EQ(LoadU32(live + 16), 4242u);
    const uint8_t* gone = bytes.data() + kBody + 20 * mGoneId;
    EXPECT_EQ(LoadI16(gone), 1);
    EXPECT_EQ(gone[4], 1);
    EXPECT_EQ(LoadI32(gone + 12), 9000);

    const int16_t nextIds[kSideCount] = {2, 2001, 4001, 6000, 8000, 10000, 12001};
    for (int p = 0; p < kSideCount; ++p) EXPECT_EQ(LoadI16(bytes.data() + kNextIds + 2 * p), nextIds[p]) << p;
    EXPECT_EQ(LoadI16(bytes.data() + kNextIds + 14), 0);
    EXPECT_EQ(LoadI32(bytes.data() + kUpdateDue), 10142);
    EXPECT_EQ(LoadI32(bytes.data() + kUpdateDue + 24), 11000);
    EXPECT_EQ(LoadI16(bytes.data() + kDistances + 2 * (3 * 20 + 4)), 5);
}

TEST_F(ObjectChunkTest, ARoundTripRestoresIdsCountersAndTimersButNoObjects) {
    Populate();
    const std::vector<uint8_t> bytes = Saved(*mManager);

    ObjectManager loaded;
    ASSERT_TRUE(LoadBody(loaded, bytes));
    EXPECT_EQ(loaded.FindById(mLive->GetId()), nullptr) << "objects come back from their own chunks";
    EXPECT_EQ(loaded.IdEntry(mLive->GetId()).inUse, 1);
    EXPECT_EQ(loaded.GetIdTombstone(mGoneId), 9000);
    EXPECT_EQ(loaded.GetIdRegistrationTime(mLive->GetId()), 4242u);
    EXPECT_EQ(loaded.AllocateId(0), 2);
    EXPECT_EQ(loaded.AllocateId(6), 12001);
    EXPECT_EQ(loaded.UpdateDue(3), 10571);
    EXPECT_EQ(loaded.Distance(19, 19), 26);

    ObjectManager again;
    ASSERT_TRUE(LoadBody(again, bytes));
    EXPECT_EQ(Saved(again), bytes) << "writing again after a read gives the same bytes";

    // The loader registers the rebuilt objects again.
    loaded.RegisterObject(mLive);
    EXPECT_EQ(loaded.FindById(mLive->GetId()), mLive);
}

// Every field of an id entry holds a value of its own: a chunk holding these bytes loads them
// into the entry and writes them again.
TEST_F(ObjectChunkTest, AnIdEntryHasFixedBytes) {
    static constexpr uint8_t kGolden[kObjectIdEntrySize] = {
        0x03, 0x00, 0x04, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,  // players, in use, padding
        0x00, 0x00, 0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55,  // object slot, times
    };
    constexpr int32_t kId = 4005;
    std::vector<uint8_t> bytes = Saved(*mManager);
    std::memcpy(bytes.data() + kBody + kObjectIdEntrySize * kId, kGolden, sizeof kGolden);
    ObjectManager loaded;
    ASSERT_TRUE(LoadBody(loaded, bytes));
    const ObjectIdEntry& entry = loaded.IdEntry(kId);
    EXPECT_EQ(entry.player, 3);
    EXPECT_EQ(entry.currentPlayer, 4);
    EXPECT_EQ(entry.inUse, 1);
    EXPECT_EQ(entry.object, nullptr);
    EXPECT_EQ(entry.tombstoneTime, 0x11223344);
    EXPECT_EQ(entry.registrationTime, 0x55667788u);
    EXPECT_EQ(Saved(loaded), bytes);
}

TEST_F(ObjectChunkTest, ALoadOverAManagerInUseLeavesNothingOfWhatItHeld) {
    Populate();
    const std::vector<uint8_t> bytes = Saved(*mManager);

    // Ids handed out in every block, tombstones where the saved table has none, other timers.
    ObjectManager used;
    for (int p = 0; p < kSideCount; ++p) {
        for (int i = 0; i < 5; ++i) (void)used.AllocateId(p);
    }
    used.SetIdTombstone(3, 77);
    used.SetIdTombstone(13999, 88);
    used.ResetUpdateTimers(123456);
    ASSERT_TRUE(LoadBody(used, bytes));
    EXPECT_EQ(Saved(used), bytes);

    // The same after a refused load in between.
    std::vector<uint8_t> damaged = bytes;
    damaged[kDistances] = 27;
    EXPECT_FALSE(LoadBody(used, damaged));
    ASSERT_TRUE(LoadBody(used, bytes));
    EXPECT_EQ(Saved(used), bytes);
}

TEST_F(ObjectChunkTest, DamagedChunksFailAndLeaveTheManagerAsItWas) {
    Populate();
    const std::vector<uint8_t> good = Saved(*mManager);
    auto patched = [&good](size_t at, std::vector<uint8_t> values) {
        std::vector<uint8_t> bytes = good;
        for (size_t i = 0; i < values.size(); ++i) bytes[at + i] = values[i];
        return bytes;
    };
    const size_t liveEntry = kBody + 20 * mLive->GetId();
    const size_t unusedEntry = kBody + 20 * 13000;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t cut;
    };
    const std::vector<Case> cases = {
        {"one byte short", good, 1},
        {"only the table", good, 844},
        {"an in-use byte of 2", patched(unusedEntry + 4, {2}), 0},
        {"a used id of player 7", patched(liveEntry, {7, 0}), 0},
        {"a used id now owned by player -1", patched(liveEntry + 2, {0xFF, 0xFF}), 0},
        {"player 2's counter below its block", patched(kNextIds + 4, {0x9F, 0x0F}), 0},
        {"player 2's counter past its block", patched(kNextIds + 4, {0x71, 0x17}), 0},
        {"a distance of 27", patched(kDistances + 10, {27, 0}), 0},
        {"a negative distance", patched(kDistances, {0xFF, 0xFF}), 0},
    };
    for (const Case& c : cases) {
        ObjectManager target;
        gObjects = &target;
        objecttest::TestUnit probe(target.AllocateId(3), 3, UnitStats{});
        gObjects = mManager.get();
        target.ResetUpdateTimers(500);
        EXPECT_FALSE(LoadBody(target, c.bytes, c.cut)) << c.what;
        EXPECT_EQ(target.FindById(probe.GetId()), &probe) << c.what;
        EXPECT_EQ(target.NextId(3), 6001) << c.what;
        EXPECT_EQ(target.NextId(0), 0) << c.what;
        EXPECT_EQ(target.UpdateDue(0), 642) << c.what;
        EXPECT_EQ(target.Distance(5, 0), 5) << c.what;
    }
    // An unused entry may hold any owner: a released id keeps what it had.
    ObjectManager lenient;
    EXPECT_TRUE(LoadBody(lenient, patched(unusedEntry, {9, 0, 9, 0})));
    EXPECT_TRUE(LoadBody(lenient, patched(kNextIds + 4, {0x70, 0x17}))) << "a full block's counter is 6000";
}

}  // namespace
