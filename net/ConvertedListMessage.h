#pragma once
// Game message 260, converted buildings, sent to everyone, urgent. Only the host acts on it: each
// listed building it holds is handed over with the owner sync message 323, which every machine
// then applies.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kConvertedListMessage = 260;
inline constexpr int kConvertedListRecordSize = 18;
inline constexpr int kConvertedListCapacity = 8;

struct ConvertedListRecord {
    static constexpr uint16_t kType = kConvertedListMessage;
    static constexpr bool kUrgent = true;

    uint8_t newOwner = 0;
    uint8_t count = 0;   // 1-8
    int16_t ids[kConvertedListCapacity] = {};

    using Layout = RecordLayout<ConvertedListRecord, kConvertedListRecordSize, Field<&ConvertedListRecord::newOwner, 0>,
                                Field<&ConvertedListRecord::count, 1>, Field<&ConvertedListRecord::ids, 2>>;
    void Encode(uint8_t out[kConvertedListRecordSize]) const { Layout::Encode(*this, out); }
    static ConvertedListRecord Decode(const uint8_t in[kConvertedListRecordSize]) { return Layout::Decode(in); }
};

// A list of the one building; the unused ids are sent as zero.
void SendConvertedBuilding(int16_t newOwner, int16_t buildingId);

// Handler of 260: a new owner outside 0-6 or a count outside 1-8 drops the message; ids that do
// not name a building here are skipped.
void ApplyConvertedList(GameMessage* message);
