#pragma once
// The scenario's events as stored: one 1196-byte record per event with its condition, four
// actions, a firing limit and a time. The same bytes are an event template file, each record of a
// scenario's "EVSH" chunk and the event table of a saved game. The table holds 128 records, those
// in use contiguous from index 0; record 0 is always the standard victory check.

#include "engine/core/RecordLayout.h"

#include <cstddef>
#include <cstdint>

inline constexpr int kEventConditionSize = 16;
inline constexpr int kEventActionSize = 284;
inline constexpr int kEventRecordSize = 1196;
inline constexpr int kEventActionCount = 4;
inline constexpr int kEventTableCapacity = 128;
inline constexpr size_t kEventTableBytes = static_cast<size_t>(kEventTableCapacity) * kEventRecordSize;
inline constexpr int kEventActionTextSize = 260;
inline constexpr int kEventNameSize = 21;
// Player 6 in a condition: any player.
inline constexpr int16_t kEventAnyPlayer = 6;
inline constexpr int16_t kEventKindTime = 0;
// Last side standing: the standard victory check of record 0.
inline constexpr int16_t kEventKindLastSideStanding = 10;
inline constexpr int32_t kEventVictoryMark = -10;

// Who and what an event waits for.
struct EventCondition {
    int16_t player = 0;          // 0-5, 6 any player
    int16_t conditionKind = 0;   // 0 time, 1-32
    int16_t value = 0;           // compared value; for a time event the repeat interval in seconds
    int16_t reserved = 0;
    int32_t parameter = 0;       // type code, type index, player, icon or resource; -1 any
    int16_t switchMask = 0;      // bit n: switch n must be on
    int16_t areaSize = 0;        // side of the square area in cells, at least 1

    using Layout =
        RecordLayout<EventCondition, kEventConditionSize, Field<&EventCondition::player, 0>,
                     Field<&EventCondition::conditionKind, 2>, Field<&EventCondition::value, 4>,
                     Field<&EventCondition::reserved, 6>, Field<&EventCondition::parameter, 8>,
                     Field<&EventCondition::switchMask, 12>, Field<&EventCondition::areaSize, 14>>;
};

struct EventAction {
    uint8_t inUse = 0;
    uint8_t reserved = 0;
    int16_t targetSelector = 0;   // 0 all six players, 1 or 3 the player, 2 or 4 all but the player
    int16_t player = 0;
    int16_t actionKind = 0;       // 0-29
    int16_t amount = 0;
    int16_t radius = 0;           // for speech the sound's source
    int32_t option = 0;
    char text[kEventActionTextSize] = {};
    int32_t x = 0;
    int32_t y = 0;

    using Layout = RecordLayout<EventAction, kEventActionSize, Field<&EventAction::inUse, 0>,
                                Field<&EventAction::reserved, 1>, Field<&EventAction::targetSelector, 2>,
                                Field<&EventAction::player, 4>, Field<&EventAction::actionKind, 6>,
                                Field<&EventAction::amount, 8>, Field<&EventAction::radius, 10>,
                                Field<&EventAction::option, 12>, Field<&EventAction::text, 16>,
                                Field<&EventAction::x, 276>, Field<&EventAction::y, 280>>;
};

struct EventRecord {
    EventCondition condition;
    EventAction actions[kEventActionCount];
    int32_t victoryMark = 0;       // -10 on the victory-type event
    int16_t firedCount = 0;
    int16_t fireLimit = 0;
    uint8_t conditionDriven = 0;   // 1 fires by its condition, 0 by time
    char name[kEventNameSize] = {};
    int16_t time = 0;              // event second of the next firing (or of the first test)
    int32_t areaX = 0;             // area centre; -1 none
    int32_t areaY = 0;
    uint8_t done = 0;
    uint8_t inUse = 0;
    uint8_t reserved[2] = {};

    using Layout = RecordLayout<
        EventRecord, kEventRecordSize, NestedField<&EventRecord::condition, 0, EventCondition::Layout>,
        NestedField<&EventRecord::actions, 16, EventAction::Layout>, Field<&EventRecord::victoryMark, 1152>,
        Field<&EventRecord::firedCount, 1156>, Field<&EventRecord::fireLimit, 1158>,
        Field<&EventRecord::conditionDriven, 1160>, Field<&EventRecord::name, 1161>, Field<&EventRecord::time, 1182>,
        Field<&EventRecord::areaX, 1184>, Field<&EventRecord::areaY, 1188>, Field<&EventRecord::done, 1192>,
        Field<&EventRecord::inUse, 1193>, Field<&EventRecord::reserved, 1194>>;
    void Encode(uint8_t out[kEventRecordSize]) const { Layout::Encode(*this, out); }
    static EventRecord Decode(const uint8_t in[kEventRecordSize]) { return Layout::Decode(in); }
};

// Record 0 of every table: the standard condition, no area, fired once of once, in use, no action.
// Inline so that the content kit writes the same record without the event system.
constexpr EventRecord MakeStandardEventRecord() {
    EventRecord record{};
    record.condition.player = kEventAnyPlayer;
    record.condition.conditionKind = kEventKindLastSideStanding;
    record.condition.areaSize = 1;
    record.areaX = -1;
    record.areaY = -1;
    record.firedCount = 1;
    record.fireLimit = 1;
    record.inUse = 1;
    return record;
}
// The condition head of the standard victory check: any player, last side standing, area 1.
constexpr EventCondition MakeDefaultEventCondition() { return MakeStandardEventRecord().condition; }

extern EventRecord gEventTable[kEventTableCapacity];
// Records in use; an empty table holds record 0 alone, so 1.
extern int16_t gEventCount;

// The table of a new scenario: record 0 alone.
void ClearEventTable();
// Records whose in-use byte is 1.
int16_t CountEventsInUse();
// The 153088 bytes of the table as "EVSH" holds them, and back (which recounts gEventCount).
void EncodeEventTable(uint8_t out[kEventTableBytes]);
void DecodeEventTable(const uint8_t in[kEventTableBytes]);
