/*
 * Holds arriving messages in one heap block of fixed-size slots and later runs them through
 * ExecuteGameMessage. Starting allocates the block, DeferGameMessage appends copies, and stopping
 * replays them before it clears the count and frees the block. The flags and counts can be
 * restored separately from the block, so the code checks the pointer and the bounds before using
 * them.
 */
#include "net/DeferredMessages.h"

#include "engine/core/GameState.h"
#include "net/GameMessage.h"
#include "net/NetSession.h"

#include <cstring>
#include <memory>
#include <new>

uint8_t gDeferring = 0;
PROGRAM_STATE(gDeferring);
uint8_t gReplaying = 0;
PROGRAM_STATE(gReplaying);
int16_t gDeferredCount = 0;
PROGRAM_STATE(gDeferredCount);
int16_t gDeferExemptTypes[kDeferExemptCapacity] = {};
PROGRAM_STATE(gDeferExemptTypes);
int16_t gDeferExemptCount = 0;
PROGRAM_STATE(gDeferExemptCount);

namespace {

// The 12 header bytes and 500 payload bytes fill a 512-byte slot exactly.
static_assert(sizeof(GameMessage) <= kDeferredSlotSize, "a slot holds a whole message");

uint8_t* AllocateQueue(std::size_t bytes) { return new (std::nothrow) uint8_t[bytes]; }

// A replacement must return memory from new[], since the unique_ptr below frees it with delete[].
DeferredQueueAllocator gAllocator = &AllocateQueue;
// The block itself is not game state: a snapshot restored over a running deferral must not free
// or forget it, so only the flags above are registered.
std::unique_ptr<uint8_t[]> gDeferredQueue;

}  // namespace

void SetDeferredQueueAllocator(DeferredQueueAllocator allocator) {
    gAllocator = allocator != nullptr ? allocator : &AllocateQueue;
}

void StartDeferringMessages(int32_t count, const int16_t* types) {
    if (gDeferring != 0) return;
    if (count < 0 || types == nullptr) count = 0;
    if (count > kDeferExemptCapacity) count = kDeferExemptCapacity;
    for (int32_t i = 0; i < count; ++i) gDeferExemptTypes[i] = types[i];
    gDeferExemptCount = static_cast<int16_t>(count);
    if (gDeferredQueue == nullptr) {
        gDeferredQueue.reset(gAllocator(static_cast<std::size_t>(kDeferredQueueSlots) * kDeferredSlotSize));
    }
    // The exempt list is already written by now, but it has no effect while gDeferring stays 0.
    if (gDeferredQueue == nullptr) return;
    gDeferredCount = 0;
    gDeferring = 1;
}

void ReplayDeferredMessages() {
    gReplaying = 1;
    // A replayed handler may pump the session; what it brings runs at once, never behind the queue.
    const int16_t count = gDeferredQueue != nullptr ? gDeferredCount : 0;
    GameMessage message;
    for (int16_t i = 0; i < count; ++i) {
        // The handler works on a copy, so changes it makes to the message do not reach the queue.
        std::memcpy(&message, gDeferredQueue.get() + static_cast<std::size_t>(i) * kDeferredSlotSize, sizeof message);
        ExecuteGameMessage(&message);
    }
    gReplaying = 0;
}

void StopDeferringMessages() {
    // The replay must come first, because the next lines discard the count and the block.
    ReplayDeferredMessages();
    gDeferredCount = 0;
    gDeferring = 0;
    gDeferredQueue.reset();
}

bool DeferGameMessage(const GameMessage* message) {
    if (message == nullptr || gDeferring == 0 || gReplaying != 0 || gDeferredQueue == nullptr) return false;
    if (gDeferredCount < 0 || gDeferredCount >= kDeferredQueueSlots) return false;
    const int16_t type = static_cast<int16_t>(message->header.type);
    const int16_t exempt = gDeferExemptCount < kDeferExemptCapacity ? gDeferExemptCount : kDeferExemptCapacity;
    for (int16_t i = 0; i < exempt; ++i) {
        if (gDeferExemptTypes[i] == type) return false;
    }
    // Slots are filled in arrival order: with three messages queued, the next copy starts at byte
    // 1536.
    uint8_t* slot = gDeferredQueue.get() + static_cast<std::size_t>(gDeferredCount) * kDeferredSlotSize;
    std::memcpy(slot, message, sizeof *message);
    ++gDeferredCount;
    return true;
}
