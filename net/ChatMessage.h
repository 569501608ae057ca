#pragma once
// Game message 290, one line of chat: the text, terminated, at most 28 characters typed, and the
// sender's player index 0-5. Not urgent; sent to everyone or once to each chosen player. The
// bytes after the terminator carry nothing (zeros from this sender).

#include "engine/core/RecordLayout.h"

#include <cstdint>

struct GameMessage;

inline constexpr uint16_t kChatMessage = 290;
inline constexpr int kChatMessageRecordSize = 52;
inline constexpr int kChatTextSize = 50;
// Senders are players 0-5; the neutral side never chats.
inline constexpr int kChatSenderCount = 6;

struct ChatMessage {
    static constexpr uint16_t kType = kChatMessage;
    static constexpr bool kUrgent = false;

    char text[kChatTextSize];
    int16_t sender;

    using Layout = RecordLayout<ChatMessage, kChatMessageRecordSize, Field<&ChatMessage::text, 0>,
                                Field<&ChatMessage::sender, kChatTextSize>>;
};

void EncodeChatMessage(const ChatMessage& record, uint8_t (&out)[kChatMessageRecordSize]);
// False for a sender outside 0-5 or whose side is not in the game; the text comes out terminated
// within its 50 bytes whatever the peer sent.
[[nodiscard]] bool DecodeChatMessage(const uint8_t* payload, ChatMessage& out);

// To a session player id (kGameMessageToAll for everyone); runs here at once as every send does.
void SendChatMessage(int32_t target, const ChatMessage& record);

// Handler of 290: the world effects show the line; a bad message is dropped and counted there.
void ApplyChat(GameMessage* message);
