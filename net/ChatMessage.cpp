#include "net/ChatMessage.h"

#include "engine/core/LittleEndian.h"
#include "map/WorldEffects.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/NetSession.h"
#include "rules/SideRecord.h"

#include <cstring>

static_assert(kChatMessageRecordSize == kChatTextSize + 2);
static_assert(kChatMessageRecordSize <= kGameMessagePayloadSize);

void EncodeChatMessage(const ChatMessage& record, uint8_t (&out)[kChatMessageRecordSize]) {
    std::memset(out, 0, sizeof out);
    for (int i = 0; i < kChatTextSize - 1 && record.text[i] != '\0'; ++i) out[i] = static_cast<uint8_t>(record.text[i]);
    StoreI16(out + kChatTextSize, record.sender);
}

bool DecodeChatMessage(const uint8_t* payload, ChatMessage& out) {
    out = ChatMessage{};
    if (payload == nullptr) return false;
    out.sender = LoadI16(payload + kChatTextSize);
    if (out.sender < 0 || out.sender >= kChatSenderCount || gSides[out.sender].active == 0) return false;
    std::memcpy(out.text, payload, kChatTextSize);
    out.text[kChatTextSize - 1] = '\0';
    return true;
}

void SendChatMessage(int32_t target, const ChatMessage& record) {
    uint8_t payload[kChatMessageRecordSize];
    EncodeChatMessage(record, payload);
    if (gNetSession != nullptr) {
        (void)gNetSession->SendGameMessage(target, kChatMessage, payload, kChatMessageRecordSize, ExecuteGameMessage,
                                           false);
        return;
    }
    // Without a session only everyone can be named: the line is shown here alone.
    if (target == kGameMessageToAll) SendGameMessageToAll(kChatMessage, payload, kChatMessageRecordSize, false);
}

void ApplyChatMessage(GameMessage* message) {
    if (message == nullptr || gWorldEffects == nullptr) return;
    gWorldEffects->ShowChatMessage(message);
}
