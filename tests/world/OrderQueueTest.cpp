// The order queue: list operations against a model of the node order, the changed flag, the
// "SDOQ" chunk written tail first and read back in order, and damaged chunks that must leave the
// queue as it was.

#include "tests/world/ObjectWorldFixture.h"
#include "world/OrderQueue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

namespace {

using objecttest::ObjectWorldTest;

// Queues are built from small order nodes, put through the list, save and load calls, and compared
// with id lists and byte strings written out in the tests. The target id doubles as each node's
// name, so Ids turns a queue into a vector that shows its order. SavedBody writes a queue to a
// temporary file and returns the bytes, and LoadBody feeds bytes back through Load, which expects
// them without the 8-byte chunk head, so callers cut that off first. The changed flag stays set
// until SetChanged(false), so tests reset it before a step whose effect on it they check.
OrderNode Order(int16_t kind, int32_t targetId = 0, int16_t x = 1, int16_t y = 2) {
    OrderNode order;
    order.kind = kind;
    order.targetId = targetId;
    order.x = x;
    order.y = y;
    return order;
}

std::vector<int32_t> Ids(const OrderQueue& queue) {
    std::vector<int32_t> ids;
    for (const OrderNode* n = queue.Head(); n != nullptr; n = n->next) ids.push_back(n->targetId);
    // The back links must agree with the forward ones.
    std::vector<int32_t> back;
    // Inserting at the front turns the tail-to-head walk into head-to-tail order, so both vectors
    // can be compared directly. A wrong prev link or a stale tail shows up here even when the
    // forward list looks right.
    for (const OrderNode* n = queue.Tail(); n != nullptr; n = n->prev) back.insert(back.begin(), n->targetId);
    EXPECT_EQ(ids, back);
    return ids;
}

// The bytes a queue saves, without the "SDOQ" head the loader's caller consumes.
std::string SavedBody(const OrderQueue& queue) {
    FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    EXPECT_TRUE(queue.Save(file));
    // Save leaves the position at the end of what it wrote, so it equals the size. The rewind that
    // follows is also needed because a C stream must be repositioned between writing and reading.
    const long size = std::ftell(file);
    std::rewind(file);
    std::string bytes(static_cast<size_t>(size), '\0');
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    return bytes;
}

// The return value is Load's own verdict, so damaged input can be tested as well as good input.
// Load starts at the first record head, or at the end record of an empty queue.
bool LoadBody(OrderQueue& queue, const std::string& bytes) {
    FILE* file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    const bool ok = queue.Load(file);
    std::fclose(file);
    return ok;
}

TEST(OrderQueueTest, OperationsKeepTheOrderAndTheChangedFlag) {
    OrderQueue queue;
    EXPECT_FALSE(queue.IsChanged());
    ASSERT_TRUE(queue.PushBack(Order(4, 1)));
    EXPECT_TRUE(queue.IsChanged()) << "the first node is a new head";
    queue.SetChanged(false);
    ASSERT_TRUE(queue.PushBack(Order(4, 2)));
    EXPECT_FALSE(queue.IsChanged()) << "appending behind a head changes nothing current";
    ASSERT_TRUE(queue.PushFront(Order(6, 3)));
    EXPECT_TRUE(queue.IsChanged());
    EXPECT_EQ(Ids(queue), (std::vector<int32_t>{3, 1, 2}));

    queue.SetChanged(false);
    // Takes id 1 out of the middle of 3, 1, 2. The head is still 3, so the flag must stay clear.
    queue.Remove(queue.Head()->next);
    EXPECT_FALSE(queue.IsChanged());
    EXPECT_EQ(Ids(queue), (std::vector<int32_t>{3, 2}));
    queue.Remove(nullptr);

    ASSERT_TRUE(queue.PushBack(Order(3, 4)));
    // Moves the head behind the tail: 3, 2, 4 becomes 2, 4, 3. The current order is now another
    // one, so the flag is set.
    queue.RotateFront();
    EXPECT_TRUE(queue.IsChanged());
    EXPECT_EQ(Ids(queue), (std::vector<int32_t>{2, 4, 3}));
    // The node of kind 6 has just gone to the tail, so the search has to look past the head to
    // find it.
    EXPECT_EQ(queue.FindKind(6)->targetId, 3);
    EXPECT_EQ(queue.FindKind(17), nullptr);

    queue.SetChanged(false);
    // Drops 4 and 3 but keeps the head, so nothing current changes. The tail must move back to the
    // one node left.
    queue.ClearAfterFirst();
    EXPECT_FALSE(queue.IsChanged());
    EXPECT_EQ(Ids(queue), (std::vector<int32_t>{2}));
    EXPECT_EQ(queue.Head(), queue.Tail());

    queue.PopFront();
    EXPECT_TRUE(queue.IsChanged());
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(queue.Tail(), nullptr);
    queue.SetChanged(false);
    queue.PopFront();
    queue.RotateFront();
    EXPECT_FALSE(queue.IsChanged()) << "an empty queue has no head to change";
    // Clear sets the flag even when the queue is already empty, unlike PopFront and RotateFront
    // just above.
    queue.Clear();
    EXPECT_TRUE(queue.IsChanged());
}

// With one node the rotation ends where it began, yet the flag is still set. The node must not end
// up linked to itself, or the walk in Ids would never finish.
TEST(OrderQueueTest, RotatingOneNodeKeepsItAsHeadAndTail) {
    OrderQueue queue;
    ASSERT_TRUE(queue.PushBack(Order(3, 9)));
    queue.SetChanged(false);
    queue.RotateFront();
    EXPECT_TRUE(queue.IsChanged());
    EXPECT_EQ(queue.Head(), queue.Tail());
    EXPECT_EQ(Ids(queue), (std::vector<int32_t>{9}));
}

// Both orders point at the same unit, so the whole queue has to be searched and not just the first
// match. The ids stay because RelinkTargets finds targets again by id.
TEST(OrderQueueTest, ForgetTargetKeepsTheIds) {
    OrderQueue queue;
    UnitStats stats{};
    Unit victim(1, 0, stats);
    OrderNode attack = Order(6, 1);
    attack.target = &victim;
    ASSERT_TRUE(queue.PushBack(attack));
    ASSERT_TRUE(queue.PushBack(attack));
    queue.ForgetTarget(&victim);
    for (const OrderNode* n = queue.Head(); n != nullptr; n = n->next) {
        EXPECT_EQ(n->target, nullptr);
        EXPECT_EQ(n->targetId, 1);
    }
}

TEST(OrderQueueTest, SavesTailFirstAndLoadsInOrder) {
    OrderQueue queue;
    // Apart from mode and autoIssued, the values set here differ from each other, so a field that
    // is swapped or left out changes the expected bytes.
    OrderNode a = Order(6, 100, 10, 11);
    a.targetPlayer = 2;
    a.fromX = 3;
    a.fromY = 4;
    a.mode = 1;
    a.autoIssued = 1;
    a.groupSpeed = 7;
    a.returnX = 20;
    a.returnY = 21;
    ASSERT_TRUE(queue.PushBack(a));
    ASSERT_TRUE(queue.PushBack(Order(4, 200)));
    ASSERT_TRUE(queue.PushBack(Order(17, 3)));

    const std::string bytes = SavedBody(queue);
    // Chunk head 8, three records of an 8-byte head and 24 bytes of fields, end record 8: 112
    // bytes in all.
    ASSERT_EQ(bytes.size(), 8u + 3 * (8 + 24) + 8);
    // The explicit length keeps the four zero bytes after the tag; without it the string would
    // stop at the first zero.
    EXPECT_EQ(bytes.substr(0, 8), std::string("SDOQ\0\0\0\0", 8));
    EXPECT_EQ(bytes.substr(8, 8), std::string("SDOO\0\0\0\0", 8));
    // Byte 16 follows the chunk head and the first record head, so it is the low byte of that
    // record's kind.
    EXPECT_EQ(bytes[16], 17) << "the tail is written first";
    EXPECT_EQ(bytes.substr(bytes.size() - 8), std::string("SDOE\0\0\0\0", 8));
    // The first written record is the tail's; the last the head's, field by field.
    const std::string head = bytes.substr(8 + 2 * 32 + 8, 24);
    // Numbers are stored low byte first: target id 100 is 64 00 00 00. Mode and the auto flag take
    // one byte each, the other fields besides the id two.
    const std::string expected(
        "\x06\x00\x02\x00\x0a\x00\x0b\x00"   // kind, owner, goal
        "\x64\x00\x00\x00\x03\x00\x04\x00"   // target id, planned-from cell
        "\x01\x01\x07\x00\x14\x00\x15\x00",  // mode, auto flag, group speed, return point
        24);
    EXPECT_EQ(head, expected);

    OrderQueue loaded;
    ASSERT_TRUE(LoadBody(loaded, bytes.substr(8)));
    EXPECT_TRUE(loaded.IsChanged());
    // Records arrive as 3, 200, 100, so each one read has to go in front of those before it to
    // give the saved order.
    EXPECT_EQ(Ids(loaded), (std::vector<int32_t>{100, 200, 3}));
    const OrderNode& first = *loaded.Head();
    EXPECT_EQ(first.kind, 6);
    EXPECT_EQ(first.targetPlayer, 2);
    EXPECT_EQ(first.fromY, 4);
    EXPECT_EQ(first.groupSpeed, 7);
    EXPECT_EQ(first.returnY, 21);
    // The record has no room for pointers, so target and search are null after a load until
    // something sets them again.
    EXPECT_EQ(first.target, nullptr);
    EXPECT_EQ(first.search, nullptr);
    EXPECT_EQ(SavedBody(loaded), bytes) << "writing again after a read gives the same bytes";
}

TEST(OrderQueueTest, AnEmptyQueueIsSixteenBytesAndLoadsBackEmpty) {
    OrderQueue queue;
    const std::string bytes = SavedBody(queue);
    EXPECT_EQ(bytes, std::string("SDOQ\0\0\0\0SDOE\0\0\0\0", 16));
    OrderQueue loaded;
    // The order put in beforehand shows that a successful load replaces the old contents instead
    // of adding to them, even when the chunk holds no orders.
    ASSERT_TRUE(loaded.PushBack(Order(4, 1)));
    loaded.SetChanged(false);
    ASSERT_TRUE(LoadBody(loaded, bytes.substr(8)));
    EXPECT_TRUE(loaded.IsEmpty());
    EXPECT_TRUE(loaded.IsChanged());
}

TEST(OrderQueueTest, DamagedChunksLeaveTheQueueAsItWas) {
    OrderQueue source;
    ASSERT_TRUE(source.PushBack(Order(4, 1)));
    ASSERT_TRUE(source.PushBack(Order(6, 2)));
    const std::string good = SavedBody(source).substr(8);
    // The fields of the first record start after its 8-byte head. That record is the tail's: kind
    // 6, target 2, at column 1, row 2.
    const size_t firstRecord = 8;
    // Each call starts from a fresh copy of the good bytes, so a case differs from a valid chunk
    // only in the bytes it names.
    auto patched = [&good](std::initializer_list<std::pair<size_t, char>> changes) {
        std::string bytes = good;
        for (const auto& [at, value] : changes) bytes[at] = value;
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The patches hit single bytes of the low-byte-first fields. Setting the high byte of column 1
    // to 1 gives 1 + 256 = 257, and the bytes fe ff in the return row read as -2.
    const std::vector<Case> cases = {
        {"nothing at all", ""},
        {"cut inside a head", good.substr(0, 5)},
        {"cut inside a record", good.substr(0, 8 + 10)},
        {"no end record", good.substr(0, good.size() - 8)},
        {"a foreign tag", patched({{0, 'X'}})},
        {"kind 8, which no order has", patched({{firstRecord, 8}})},
        {"kind 19", patched({{firstRecord, 19}})},
        {"mode 3", patched({{firstRecord + 16, 3}})},
        {"auto flag 2", patched({{firstRecord + 17, 2}})},
        {"owner 7", patched({{firstRecord + 2, 7}})},
        {"goal column past the largest map", patched({{firstRecord + 5, 1}})},
        {"return row -2", patched({{firstRecord + 22, '\xfe'}, {firstRecord + 23, '\xff'}})},
        {"group speed 100", patched({{firstRecord + 18, 100}, {firstRecord + 19, 0}})},
    };
    for (const Case& c : cases) {
        OrderQueue queue;
        // The order with id 77 stands for the contents before the load. A failed load must leave
        // both it and the cleared flag alone, so the queue may only be replaced once the whole
        // chunk has been checked.
        ASSERT_TRUE(queue.PushBack(Order(9, 77)));
        queue.SetChanged(false);
        EXPECT_FALSE(LoadBody(queue, c.bytes)) << c.what;
        EXPECT_EQ(Ids(queue), (std::vector<int32_t>{77})) << c.what;
        EXPECT_FALSE(queue.IsChanged()) << c.what;
    }
}

TEST_F(ObjectWorldTest, RelinkFindsTargetsOnlyForAttackVisitAndBoard) {
    objecttest::TestUnit* target = AddUnit(1);
    OrderQueue queue;
    // All five orders carry the same valid id, so any difference in the result comes from the kind
    // alone: 6, 11 and 15 are looked up, 4 and 7 keep a null target.
    for (int16_t kind : {6, 11, 15, 4, 7}) ASSERT_TRUE(queue.PushBack(Order(kind, target->GetId())));
    // The kind is one that is looked up, but no object has this id, so its target must stay null.
    ASSERT_TRUE(queue.PushBack(Order(6, 99999)));
    queue.RelinkTargets();
    std::vector<GameObject*> targets;
    for (const OrderNode* n = queue.Head(); n != nullptr; n = n->next) targets.push_back(n->target);
    EXPECT_EQ(targets, (std::vector<GameObject*>{target, target, target, nullptr, nullptr, nullptr}));
}

}  // namespace
