#pragma once
// While a game is being built, game messages that arrive are held back and replayed in arrival
// order once the world exists; a few types (loading progress, player loaded, host moved) are
// never held. One queue for the program.

#include <cstddef>
#include <cstdint>

struct GameMessage;

inline constexpr int kDeferredQueueSlots = 1024;
inline constexpr int kDeferredSlotSize = 512;
inline constexpr int kDeferExemptCapacity = 32;

extern uint8_t gDeferring;
extern uint8_t gReplaying;
extern int16_t gDeferredCount;
extern int16_t gDeferExemptTypes[kDeferExemptCapacity];
extern int16_t gDeferExemptCount;

// Begins deferring with the first count types of the list (at most 32) exempt. Nothing when
// deferring is on already; when the queue cannot be had, deferring stays off and messages run at
// once.
void StartDeferringMessages(int32_t count, const int16_t* types);
// Replays the queue, then stops deferring and frees the queue.
void StopDeferringMessages();
// Executes every queued message in queue order.
void ReplayDeferredMessages();
// Queues a copy of the message when deferring is on, no replay runs, its type is not exempt and
// the queue has room; true when it was queued.
bool DeferGameMessage(const GameMessage* message);

// Where the queue's block comes from; tests put a failing one in. Null restores the default.
using DeferredQueueAllocator = uint8_t* (*)(std::size_t bytes);
void SetDeferredQueueAllocator(DeferredQueueAllocator allocator);
