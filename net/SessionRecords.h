#pragma once
// The session records, types 0 to 13: they share the game message header and keep the player
// table and the transport in step. The session applies them before anything reaches the
// executor, which ignores them.

#include "engine/core/RecordLayout.h"

#include <cstdint>

inline constexpr uint16_t kPlayerJoinedRecord = 0;
inline constexpr uint16_t kGameAlreadyStartedRecord = 3;
inline constexpr uint16_t kPlayerTableRecord = 5;
inline constexpr uint16_t kHostMovedRecord = 8;
inline constexpr uint16_t kSequenceSyncRecord = 9;
inline constexpr uint16_t kBatchRecord = 13;
inline constexpr uint16_t kLastSessionRecord = 13;

inline constexpr int kNetPlayerSlots = 8;
inline constexpr int kNetPlayerNameSize = 32;

// One entry of the session's player table.
struct NetPlayerEntry {
    uint32_t id = 0;  // the session id, equal on every machine
    char name[kNetPlayerNameSize] = {};

    using Layout = RecordLayout<NetPlayerEntry, 36, Field<&NetPlayerEntry::id, 0>, Field<&NetPlayerEntry::name, 4>>;
};

// Record 0: the host tells everyone that a player joined.
inline constexpr int kPlayerJoinedRecordSize = 44;
struct PlayerJoinedRecord {
    uint32_t id = 0;
    char name[kNetPlayerNameSize] = {};
    int32_t index = 0;
    int32_t newCount = 0;

    using Layout = RecordLayout<PlayerJoinedRecord, kPlayerJoinedRecordSize, Field<&PlayerJoinedRecord::id, 0>,
                                Field<&PlayerJoinedRecord::name, 4>, Field<&PlayerJoinedRecord::index, 36>,
                                Field<&PlayerJoinedRecord::newCount, 40>>;
};

// Record 5: the host's whole table, to a player that joins.
inline constexpr int kPlayerTableRecordSize = 292;
inline constexpr int kPlayerTableCountOffset = 288;
struct PlayerTableRecord {
    NetPlayerEntry entries[kNetPlayerSlots] = {};
    int32_t count = 0;  // only the first count entries matter

    using Layout = RecordLayout<PlayerTableRecord, kPlayerTableRecordSize,
                                NestedField<&PlayerTableRecord::entries, 0, NetPlayerEntry::Layout>,
                                Field<&PlayerTableRecord::count, kPlayerTableCountOffset>>;
};

// Record 9: the sender's last sent sequence number.
inline constexpr int kSequenceSyncRecordSize = 4;

// Record 13, a batch: a 12-byte header, an i16 record count at 12, then records of a u16 length
// and a whole message (header and payload) each.
inline constexpr int kBatchMaxSize = 492;
inline constexpr int kBatchBufferSize = 512;
inline constexpr int kBatchHeaderSize = 14;
inline constexpr int kBatchCountOffset = 12;
// The largest payload that fits an empty batch: 14 + 2 + 12 + payload <= 492.
inline constexpr int kBatchablePayload = kBatchMaxSize - kBatchHeaderSize - 2 - 12;
static_assert(kBatchablePayload == 464);
