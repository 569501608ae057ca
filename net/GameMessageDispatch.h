#pragma once
// The executor's dispatch: one row per message type with the payload size its senders use and
// what its handler is given. Every handler checks what it reads (ids, counts, owners, indexes)
// before it acts; a message it refuses is dropped and counted. Unknown types are ignored without
// a trace.

#include "net/NetSession.h"

#include <cstdint>
#include <span>

// A payload handler gets a copy of the message with exactly the row's payload bytes (the rest
// zero); a message handler gets the message as it came, header and all.
enum class MessagePassing : uint8_t { kPayload, kMessage };
// A row whose messages carry any length (or nothing is done with them).
inline constexpr int16_t kAnyPayloadSize = -1;

struct GameMessageRow {
    uint16_t type;
    int16_t size;
    MessagePassing passing;
    GameMessageExecutor handler;  // null: the type is known and ignored here
};

// Every row, sorted by type.
std::span<const GameMessageRow> GameMessageRows();
// The row of a type; null when the type has none.
const GameMessageRow* FindGameMessageRow(uint16_t type);
// Whether a received payload of that length is what the type's senders send: the row's size,
// any length for rows of any size and for types without a row (which are ignored anyway).
bool GameMessageLengthFits(uint16_t type, int32_t payloadLength);

// Sends a message to every player through the session and executes it here, ExecuteGameMessage
// being the handler. Without a session object only the local execution takes place.
void SendGameMessageToAll(uint16_t type, const void* payload, int32_t length, bool urgent);
// The same to the host alone (nothing travels when this machine hosts); executed here at once too.
void SendGameMessageToHost(uint16_t type, const void* payload, int32_t length, bool urgent);

// The handler of a type, null when the type has none.
GameMessageExecutor FindGameMessageHandler(uint16_t type);

// A handler refused a message it read.
void CountDroppedMessage();
int32_t DroppedMessageCount();
void ResetDroppedMessageCount();
