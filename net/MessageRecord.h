#pragma once
// Sending and reading a game message whose record is laid out by a RecordLayout. A record type
// names its message once:
//
//   struct HitPointsRecord {
//       static constexpr uint16_t kType = kHitPointsMessage;
//       static constexpr bool kUrgent = false;
//       ... members ...
//       using Layout = RecordLayout<HitPointsRecord, kHitPointsRecordSize, Field<...>...>;
//   };
//
// and SendToAll / SendToHost / ReadRecord do the rest. A bit-packed record that keeps its own
// hand-written Encode names its message the same way and gives its kSize instead of a Layout;
// SendToAll and SendToHost take it as well. Handlers still check every field they read: the
// layout only moves bytes.

#include "engine/core/RecordLayout.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/PlayerState.h"

#include <concepts>
#include <cstdint>

template <typename Record>
concept GameMessageRecord = requires {
    { Record::kType } -> std::convertible_to<uint16_t>;
    { Record::kUrgent } -> std::convertible_to<bool>;
    Record::Layout::kSize;
};

template <GameMessageRecord Record>
void EncodeRecord(const Record& record, uint8_t (&out)[Record::Layout::kSize]) {
    static_assert(Record::Layout::kSize <= kGameMessagePayloadSize, "a record fits a message's payload");
    Record::Layout::Encode(record, out);
}

// The record of a received message; the payload area is always whole (zero-filled past what the
// sender wrote), so this never reads outside it.
template <GameMessageRecord Record>
Record ReadRecord(const GameMessage* message) {
    static_assert(Record::Layout::kSize <= kGameMessagePayloadSize, "a record fits a message's payload");
    return Record::Layout::Decode(message->payload);
}

// A bit-packed record: its own Encode fills kSize bytes.
template <typename Record>
concept EncodedRecord = !GameMessageRecord<Record> && requires(const Record& record, uint8_t* out) {
    { Record::kType } -> std::convertible_to<uint16_t>;
    { Record::kUrgent } -> std::convertible_to<bool>;
    { Record::kSize } -> std::convertible_to<int>;
    record.Encode(out);
};

template <EncodedRecord Record>
void EncodeRecord(const Record& record, uint8_t (&out)[Record::kSize]) {
    static_assert(Record::kSize <= kGameMessagePayloadSize, "a record fits a message's payload");
    record.Encode(out);
}

template <typename Record>
concept SendableRecord = GameMessageRecord<Record> || EncodedRecord<Record>;

template <typename Record>
inline constexpr int kRecordSize = [] {
    if constexpr (GameMessageRecord<Record>) {
        return static_cast<int>(Record::Layout::kSize);
    } else {
        return static_cast<int>(Record::kSize);
    }
}();

// A record that several messages share (a unit and a building, a gift and a spending), sent as
// one of them.
template <typename Record, uint16_t Type, bool Urgent>
struct SharedRecordMessage : Record {
    static constexpr uint16_t kType = Type;
    static constexpr bool kUrgent = Urgent;
};

// To every player, and executed here at once.
template <SendableRecord Record>
void SendToAll(const Record& record) {
    uint8_t payload[kRecordSize<Record>];
    EncodeRecord(record, payload);
    SendGameMessageToAll(Record::kType, payload, kRecordSize<Record>, Record::kUrgent);
}

// To the host alone (nothing travels when this machine hosts), and executed here at once.
template <SendableRecord Record>
void SendToHost(const Record& record) {
    uint8_t payload[kRecordSize<Record>];
    EncodeRecord(record, payload);
    SendGameMessageToHost(Record::kType, payload, kRecordSize<Record>, Record::kUrgent);
}

// To every player, the session handing it to executor on each machine instead of the dispatch (a
// module that runs its own messages). Without a session object only the local execution takes
// place, named as sent by the local player.
template <GameMessageRecord Record>
void SendToAllThrough(const Record& record, GameMessageExecutor executor) {
    uint8_t payload[Record::Layout::kSize];
    EncodeRecord(record, payload);
    if (gNetSession != nullptr) {
        // The payload always fits, so the send cannot be refused.
        (void)gNetSession->SendGameMessage(kGameMessageToAll, Record::kType, payload, Record::Layout::kSize, executor,
                                           Record::kUrgent);
        return;
    }
    GameMessage message = {};
    message.header.type = Record::kType;
    message.header.sender = static_cast<uint16_t>(gLocalPlayer);
    for (int i = 0; i < Record::Layout::kSize; ++i) message.payload[i] = payload[i];
    if (executor != nullptr) executor(&message);
}
