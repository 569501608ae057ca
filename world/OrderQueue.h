#pragma once
// The orders of a unit or building: a doubly linked list of nodes, the head being the order
// carried out now. The queue owns its nodes and each node its path search. Saved as the chunk
// "SDOQ": one "SDOO" record per node, tail first, then "SDOE".

#include "world/OrderNode.h"

#include <cstdint>
#include <cstdio>

inline constexpr int kOrderRecordSize = 24;
inline constexpr int kOrderChunkHeadSize = 8;

class OrderQueue {
public:
    OrderQueue() = default;
    ~OrderQueue() { Free(); }
    OrderQueue(const OrderQueue&) = delete;
    OrderQueue& operator=(const OrderQueue&) = delete;

    void Init();
    // Empties the queue as Clear does.
    void Free();

    // Copy the whole record into a new node (links are not taken from it). An empty queue marks
    // itself changed; PushFront always does.
    [[nodiscard]] bool PushBack(const OrderNode& order);
    [[nodiscard]] bool PushFront(const OrderNode& order);
    // Unlinks and frees a node of this queue with its search; null is accepted. Does not mark
    // the queue changed.
    void Remove(OrderNode* node);
    void PopFront();
    // Moves the head (with its search) to the tail; patrols go round this way.
    void RotateFront();
    void Clear();
    void ClearAfterFirst();
    OrderNode* FindKind(int16_t kind) const;
    // Nodes that point at the object lose the pointer; their ids stay.
    void ForgetTarget(const GameObject* object);
    // Attack, visit and board orders find their target again by id.
    void RelinkTargets();

    // "SDOQ" head, the records, "SDOE". False when a write fails.
    [[nodiscard]] bool Save(FILE* file) const;
    // Reads what follows the "SDOQ" head the caller has consumed: every record up to "SDOE" is
    // read and checked before the queue is touched. A short, foreign or out-of-range chunk gives
    // false and leaves the queue as it was; a good one replaces it in its saved order.
    [[nodiscard]] bool Load(FILE* file);

    OrderNode* Head() const { return mHead; }
    OrderNode* Tail() const { return mTail; }
    bool IsEmpty() const { return mHead == nullptr; }
    int32_t Count() const;
    bool IsChanged() const { return mChanged != 0; }
    void SetChanged(bool changed) { mChanged = changed ? 1 : 0; }

private:
    static void FreeNode(OrderNode* node);
    void Unlink(OrderNode* node);

    OrderNode* mHead = nullptr;
    OrderNode* mTail = nullptr;
    uint8_t mChanged = 0;
};

// The stored form of one node (tail first in the chunk); links, target and search are not stored.
void EncodeOrderRecord(const OrderNode& order, uint8_t out[kOrderRecordSize]);
OrderNode DecodeOrderRecord(const uint8_t in[kOrderRecordSize]);
// Whether a decoded record may enter a queue: a kind that exists, a mode 0-2, flags 0 or 1, an
// owner -1-6, cells -1 or on the map (up to 256 without one) and a group speed -1-99.
bool IsValidOrderRecord(const OrderNode& order);
