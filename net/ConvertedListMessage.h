#pragma once
// Game message 260, converted buildings: 18 bytes {u8 new owner; u8 count 1-8; i16 building
// ids[8]}. Only the host acts on it: each listed building it holds is handed over with the owner
// sync message 323, which every machine then applies.

#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kConvertedListMessage = 260;
inline constexpr int kConvertedListRecordSize = 18;
inline constexpr int kConvertedListCapacity = 8;

struct ConvertedListRecord {
    uint8_t newOwner = 0;
    uint8_t count = 0;
    int16_t ids[kConvertedListCapacity] = {};

    void Encode(uint8_t out[kConvertedListRecordSize]) const;
    static ConvertedListRecord Decode(const uint8_t in[kConvertedListRecordSize]);
};

// Sends the list to every player, urgent.
void SendConvertedList(const ConvertedListRecord& record);
// A list of the one building; the unused ids are sent as zero.
void SendConvertedBuilding(int16_t newOwner, int16_t buildingId);

// Handler of 260: a new owner outside 0-6 or a count outside 1-8 drops the message; ids that do
// not name a building here are skipped.
void ApplyConvertedList(GameMessage* message);
