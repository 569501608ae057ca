/*
 * Holds the event table with its count of used records and converts the whole table to and from
 * its stored bytes.
 */
#include "scenario/EventSystemRecords.h"

#include "engine/core/GameState.h"

EventRecord gEventTable[kEventTableCapacity] = {MakeStandardEventRecord()};
GAME_STATE(gEventTable);
int16_t gEventCount = 1;
GAME_STATE(gEventCount);

void ClearEventTable() {
    // Resets all 128 records, used or not, because EncodeEventTable writes every one of them.
    for (EventRecord& record : gEventTable) record = EventRecord{};
    gEventTable[0] = MakeStandardEventRecord();
    gEventCount = 1;
}

// Scans the whole table; the result works as an end index only while the used records are
// contiguous from 0.
int16_t CountEventsInUse() {
    int16_t count = 0;
    for (const EventRecord& record : gEventTable) count = static_cast<int16_t>(count + (record.inUse == 1 ? 1 : 0));
    return count;
}

void EncodeEventTable(uint8_t out[kEventTableBytes]) {
    for (int i = 0; i < kEventTableCapacity; ++i) {
        // Record i starts at i * 1196, so record 2 begins at byte 2392.
        gEventTable[i].Encode(out + static_cast<size_t>(i) * kEventRecordSize);
    }
}

void DecodeEventTable(const uint8_t in[kEventTableBytes]) {
    for (int i = 0; i < kEventTableCapacity; ++i) {
        gEventTable[i] = EventRecord::Decode(in + static_cast<size_t>(i) * kEventRecordSize);
    }
    // The count is not among the stored bytes, so it must be rebuilt after the records are in
    // place.
    gEventCount = CountEventsInUse();
}
