#pragma once
// A game message as it travels between machines: a 12-byte header and up to 500 payload bytes.
// Handlers always see the whole 500-byte payload area, zero-filled past what the sender wrote,
// so a short or truncated message can never make them read outside the record.

#include <cstddef>
#include <cstdint>

inline constexpr int kGameMessageHeaderSize = 12;
inline constexpr int kGameMessagePayloadSize = 500;
// A packet (header and payload) holds at most 504 bytes, a resend slot's size, so a payload sent
// holds at most 492; the receive buffer holds 512.
inline constexpr int kGameMessagePacketSize = 504;
inline constexpr int kGameMessageMaxPayload = kGameMessagePacketSize - kGameMessageHeaderSize;
inline constexpr int kGameMessageReceiveSize = 512;
// Target 0 sends to every player.
inline constexpr int32_t kGameMessageToAll = 0;
// Target 1 sends to the host alone.
inline constexpr int32_t kGameMessageToHost = 1;

#pragma pack(push, 1)
struct GameMessageHeader {
    uint16_t type;
    uint16_t sender;
    int32_t sequence;
    int32_t target;
};

struct GameMessage {
    GameMessageHeader header;
    uint8_t payload[kGameMessagePayloadSize];
};
#pragma pack(pop)

static_assert(sizeof(GameMessageHeader) == kGameMessageHeaderSize);
static_assert(offsetof(GameMessageHeader, sender) == 2);
static_assert(offsetof(GameMessageHeader, sequence) == 4);
static_assert(offsetof(GameMessageHeader, target) == 8);
static_assert(sizeof(GameMessage) == kGameMessageHeaderSize + kGameMessagePayloadSize);

// The function that carries out a message on this machine.
using GameMessageExecutor = void (*)(GameMessage* message);
