#include "net/GameMessageDispatch.h"

#include "engine/core/GameState.h"
#include "net/DeferredMessages.h"
#include "net/GameMessage.h"

#include <algorithm>
#include <cstring>

namespace {

int32_t gDroppedMessages = 0;
GAME_STATE(gDroppedMessages);

}  // namespace

const GameMessageRow* FindGameMessageRow(uint16_t type) {
    const std::span<const GameMessageRow> rows = GameMessageRows();
    const auto row = std::lower_bound(rows.begin(), rows.end(), type,
                                      [](const GameMessageRow& r, uint16_t t) { return r.type < t; });
    if (row == rows.end() || row->type != type) return nullptr;
    return &*row;
}

GameMessageExecutor FindGameMessageHandler(uint16_t type) {
    const GameMessageRow* row = FindGameMessageRow(type);
    return row != nullptr ? row->handler : nullptr;
}

bool GameMessageLengthFits(uint16_t type, int32_t payloadLength) {
    const GameMessageRow* row = FindGameMessageRow(type);
    if (row == nullptr || row->size == kAnyPayloadSize) return payloadLength >= 0;
    return payloadLength == row->size;
}

void ExecuteGameMessage(GameMessage* message) {
    if (message == nullptr) return;
    if (DeferGameMessage(message)) return;
    const GameMessageRow* row = FindGameMessageRow(message->header.type);
    if (row == nullptr || row->handler == nullptr) return;
    if (row->passing == MessagePassing::kMessage || row->size == kAnyPayloadSize) {
        row->handler(message);
        return;
    }
    // The handler reads its record from exactly the bytes its senders write, never more.
    GameMessage copy = {};
    copy.header = message->header;
    std::memcpy(copy.payload, message->payload, static_cast<size_t>(row->size));
    row->handler(&copy);
}

namespace {

void SendGameMessageTo(int32_t target, uint16_t type, const void* payload, int32_t length, bool urgent) {
    if (gNetSession != nullptr) {
        (void)gNetSession->SendGameMessage(target, type, payload, length, ExecuteGameMessage, urgent);
        return;
    }
    if (length < 0 || length > kGameMessageMaxPayload || (length > 0 && payload == nullptr)) return;
    GameMessage message = {};
    message.header.type = type;
    message.header.sequence = -1;
    message.header.target = target;
    if (length > 0) std::memcpy(message.payload, payload, static_cast<size_t>(length));
    ExecuteGameMessage(&message);
}

}  // namespace

void SendGameMessageToAll(uint16_t type, const void* payload, int32_t length, bool urgent) {
    SendGameMessageTo(kGameMessageToAll, type, payload, length, urgent);
}

void SendGameMessageToHost(uint16_t type, const void* payload, int32_t length, bool urgent) {
    SendGameMessageTo(kGameMessageToHost, type, payload, length, urgent);
}

void CountDroppedMessage() { ++gDroppedMessages; }

int32_t DroppedMessageCount() { return gDroppedMessages; }

void ResetDroppedMessageCount() { gDroppedMessages = 0; }
