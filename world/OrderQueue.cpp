/*
 * Keeps a unit's or building's orders in a linked list and converts that list to and from its
 * saved chunk. Pushing copies the caller's record into a heap node. Nodes leave through FreeNode,
 * which also disposes of the path search, except when Load hands a finished list from one queue to
 * another. The changed flag is raised when the head may be a different order, and callers reset it
 * through SetChanged. Save writes from the tail, so that Load can rebuild the order by pushing
 * each record at the front.
 */
#include "world/OrderQueue.h"

#include "engine/core/RecordLayout.h"
#include "map/Map.h"
#include "world/ObjectManager.h"
#include "world/PathSearch.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

// The tags are four characters with no terminating null, so sizeof gives the exact length to copy
// and compare.
constexpr char kQueueTag[4] = {'S', 'D', 'O', 'Q'};
constexpr char kRecordTag[4] = {'S', 'D', 'O', 'O'};
constexpr char kEndTag[4] = {'S', 'D', 'O', 'E'};
// Cells of the largest map, the bound when no map is loaded.
constexpr int32_t kLargestMapCells = 256;
constexpr int16_t kFastestGroupSpeed = 99;
constexpr int16_t kHighestPlayer = 6;

// The tag fills the first four bytes of the eight-byte head and the rest are zero. Load compares
// the tag alone and ignores the other four.
bool WriteHead(FILE* file, const char (&tag)[4]) {
    uint8_t head[kOrderChunkHeadSize] = {};
    std::memcpy(head, tag, sizeof tag);
    return std::fwrite(head, 1, sizeof head, file) == sizeof head;
}

// The upper bound is exclusive: with 120 columns, 119 passes and 120 fails. -1 passes as "no
// cell".
bool IsCellValue(int16_t value, int32_t cells) { return value >= -1 && value < cells; }

using OrderRecordLayout =
    RecordLayout<OrderNode, kOrderRecordSize, Field<&OrderNode::kind, 0>, Field<&OrderNode::targetPlayer, 2>,
                 Field<&OrderNode::x, 4>, Field<&OrderNode::y, 6>, Field<&OrderNode::targetId, 8>,
                 Field<&OrderNode::fromX, 12>, Field<&OrderNode::fromY, 14>, Field<&OrderNode::mode, 16>,
                 Field<&OrderNode::autoIssued, 17>, Field<&OrderNode::groupSpeed, 18>,
                 Field<&OrderNode::returnX, 20>, Field<&OrderNode::returnY, 22>>;

}  // namespace

// Kind 2 is a building's queued product (its target id holds the product code).
bool IsOrderKind(int32_t kind) { return kind >= kOrderWait && kind <= kOrderGarrison && kind != 8; }

bool IsRelinkedOrderKind(int32_t kind) { return kind == kOrderAttack || kind == kOrderVisit || kind == kOrderBoard; }

// Drops the pointers without freeing anything, so a queue that still owns nodes must be cleared
// first or have had its nodes taken over, as at the end of Load.
void OrderQueue::Init() {
    mHead = nullptr;
    mTail = nullptr;
    mChanged = 0;
}

void OrderQueue::Free() {
    Clear();
}

// Leaves the neighbours and the queue's ends alone. The caller must have unlinked the node or be
// discarding the whole run it belongs to.
void OrderQueue::FreeNode(OrderNode* node) {
    if (node->search != nullptr) {
        node->search->Free();
        delete node->search;
    }
    delete node;
}

void OrderQueue::Unlink(OrderNode* node) {
    if (node->prev != nullptr) {
        node->prev->next = node->next;
    } else if (mHead == node) {
        mHead = node->next;
    }
    if (node->next != nullptr) {
        node->next->prev = node->prev;
    } else if (mTail == node) {
        mTail = node->prev;
    }
    // The cleared links let RotateFront append the node as a proper tail, whose next must be null.
    node->next = nullptr;
    node->prev = nullptr;
}

// The copy is shallow: the search pointer goes along, and after success the node will free that
// search. On false nothing was queued and the search is still the caller's.
bool OrderQueue::PushBack(const OrderNode& order) {
    auto* node = new (std::nothrow) OrderNode(order);
    if (node == nullptr) return false;
    node->next = nullptr;
    node->prev = mTail;
    if (mTail == nullptr) {
        mHead = node;
        mChanged = 1;
    } else {
        mTail->next = node;
    }
    mTail = node;
    return true;
}

bool OrderQueue::PushFront(const OrderNode& order) {
    auto* node = new (std::nothrow) OrderNode(order);
    if (node == nullptr) return false;
    node->prev = nullptr;
    node->next = mHead;
    if (mHead == nullptr) {
        mTail = node;
    } else {
        mHead->prev = node;
    }
    mHead = node;
    mChanged = 1;
    return true;
}

void OrderQueue::Remove(OrderNode* node) {
    if (node == nullptr) return;
    Unlink(node);
    FreeNode(node);
}

void OrderQueue::PopFront() {
    if (mHead == nullptr) return;
    Remove(mHead);
    mChanged = 1;
}

void OrderQueue::RotateFront() {
    if (mHead == nullptr) return;
    mChanged = 1;
    // A lone order stays in place but still counts as changed. Going on would also fail, because
    // unlinking the only node leaves mTail null.
    if (mHead == mTail) return;
    OrderNode* node = mHead;
    Unlink(node);
    node->prev = mTail;
    mTail->next = node;
    mTail = node;
}

void OrderQueue::Clear() {
    for (OrderNode* node = mHead; node != nullptr;) {
        // The link is read before the node is freed, since it can't be read afterwards.
        OrderNode* next = node->next;
        FreeNode(node);
        node = next;
    }
    mHead = nullptr;
    mTail = nullptr;
    mChanged = 1;
}

void OrderQueue::ClearAfterFirst() {
    if (mHead == nullptr) return;
    for (OrderNode* node = mHead->next; node != nullptr;) {
        OrderNode* next = node->next;
        FreeNode(node);
        node = next;
    }
    // The head is the same order as before, so the changed flag is left as it was.
    mHead->next = nullptr;
    mTail = mHead;
}

OrderNode* OrderQueue::FindKind(int16_t kind) const {
    for (OrderNode* node = mHead; node != nullptr; node = node->next) {
        if (node->kind == kind) return node;
    }
    return nullptr;
}

void OrderQueue::ForgetTarget(const GameObject* object) {
    for (OrderNode* node = mHead; node != nullptr; node = node->next) {
        if (node->target == object) node->target = nullptr;
    }
}

void OrderQueue::RelinkTargets() {
    for (OrderNode* node = mHead; node != nullptr; node = node->next) {
        if (!IsRelinkedOrderKind(node->kind)) continue;
        // Without an object manager the target becomes null, so this has to run after the objects
        // have been loaded.
        node->target = gObjects != nullptr ? gObjects->FindById(node->targetId) : nullptr;
    }
}

int32_t OrderQueue::Count() const {
    int32_t count = 0;
    for (const OrderNode* node = mHead; node != nullptr; node = node->next) ++count;
    return count;
}

void EncodeOrderRecord(const OrderNode& order, uint8_t out[kOrderRecordSize]) {
    OrderRecordLayout::Encode(order, out);
}

OrderNode DecodeOrderRecord(const uint8_t in[kOrderRecordSize]) { return OrderRecordLayout::Decode(in); }

bool IsValidOrderRecord(const OrderNode& order) {
    // With a map loaded the bounds are its own size, so the map should be in place before the
    // orders are read.
    const int32_t columns = gMap != nullptr ? gMap->WidthInTiles() : kLargestMapCells;
    const int32_t rows = gMap != nullptr ? gMap->HeightInTiles() : kLargestMapCells;
    return IsOrderKind(order.kind) && order.mode <= kOrderModeReplaceable && order.autoIssued <= 1 &&
           order.targetPlayer >= -1 && order.targetPlayer <= kHighestPlayer && IsCellValue(order.x, columns) &&
           IsCellValue(order.y, rows) && IsCellValue(order.fromX, columns) && IsCellValue(order.fromY, rows) &&
           IsCellValue(order.returnX, columns) && IsCellValue(order.returnY, rows) && order.groupSpeed >= -1 &&
           order.groupSpeed <= kFastestGroupSpeed;
}

bool OrderQueue::Save(FILE* file) const {
    if (file == nullptr || !WriteHead(file, kQueueTag)) return false;
    // Orders A, B, C are written C, B, A; pushing each at the front on loading gives A, B, C
    // again. A failed write returns at once and leaves a partial chunk in the file.
    for (const OrderNode* node = mTail; node != nullptr; node = node->prev) {
        uint8_t record[kOrderRecordSize];
        EncodeOrderRecord(*node, record);
        if (!WriteHead(file, kRecordTag)) return false;
        if (std::fwrite(record, 1, sizeof record, file) != sizeof record) return false;
    }
    return WriteHead(file, kEndTag);
}

bool OrderQueue::Load(FILE* file) {
    if (file == nullptr) return false;
    // Tail first, as written; nothing is applied until the end record has been seen.
    std::vector<OrderNode> records;
    for (;;) {
        uint8_t head[kOrderChunkHeadSize];
        if (std::fread(head, 1, sizeof head, file) != sizeof head) return false;
        if (std::memcmp(head, kEndTag, sizeof kEndTag) == 0) break;
        if (std::memcmp(head, kRecordTag, sizeof kRecordTag) != 0) return false;
        uint8_t record[kOrderRecordSize];
        if (std::fread(record, 1, sizeof record, file) != sizeof record) return false;
        const OrderNode order = DecodeOrderRecord(record);
        if (!IsValidOrderRecord(order)) return false;
        records.push_back(order);
    }
    // If a push fails, this local queue's destructor frees the nodes made so far and the real
    // queue is still untouched.
    OrderQueue loaded;
    for (const OrderNode& order : records) {
        if (!loaded.PushFront(order)) return false;
    }
    // Nothing after this point can fail, so the old orders may go.
    Clear();
    mHead = loaded.mHead;
    mTail = loaded.mTail;
    mChanged = 1;
    // The nodes now belong to this queue. Without this, the destructor of the local one would free
    // them a second time.
    loaded.Init();
    return true;
}
