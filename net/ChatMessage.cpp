/*
 * Encodes a chat line with a clean tail, sends it through the session or runs it locally, and
 * passes a received one to the world effects. ApplyChat does not decode the payload itself.
 */
#include "net/ChatMessage.h"

#include "map/WorldEffects.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/NetSession.h"
#include "rules/SideRecord.h"

void EncodeChatMessage(const ChatMessage& record, uint8_t (&out)[kChatMessageRecordSize]) {
    // Whatever the buffer held after the terminator stays here.
    ChatMessage sent{};
    // Copies at most 49 characters; the zeroed struct supplies the terminator, even for a text
    // that fills all 50 bytes.
    for (int i = 0; i < kChatTextSize - 1 && record.text[i] != '\0'; ++i) sent.text[i] = record.text[i];
    sent.sender = record.sender;
    EncodeRecord(sent, out);
}

bool DecodeChatMessage(const uint8_t* payload, ChatMessage& out) {
    if (payload == nullptr) {
        // Leaves an empty record behind rather than the caller's old content.
        out = ChatMessage{};
        return false;
    }
    out = ChatMessage::Layout::Decode(payload);
    // The range test must come before the index into gSides. On a refusal the out record is
    // already overwritten and its text may lack a terminator, so it must not be shown.
    if (out.sender < 0 || out.sender >= kChatSenderCount || gSides[out.sender].active == 0) return false;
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

void ApplyChat(GameMessage* message) {
    if (message == nullptr || gWorldEffects == nullptr) return;
    gWorldEffects->ShowChatMessage(message);
}
