#pragma once
// The executor's dispatch: one handler per message type. Every handler checks what it reads
// (ids, counts, owners, indexes) before it acts; a message it refuses is dropped and counted.
// Unknown types are ignored without a trace.

#include "net/NetSession.h"

#include <cstdint>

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
