/*
 * Converts a quest between its stored little-endian bytes and the struct in memory. Both
 * directions copy the whole record first and then redo just the 16-bit fields listed in kWordRuns,
 * so text and flags pass through unchanged.
 */
#include "world/QuestRecord.h"

#include "engine/core/FourCharCode.h"
#include "engine/core/LittleEndian.h"

#include <cstring>

namespace {

// A stretch of adjacent 16-bit fields: offset in bytes, count in fields. The last run has 1 + 2 *
// 3 + 9 = 16 fields and covers bytes 2022 to 2053. A 16-bit field outside the runs would keep the
// host's byte order.
struct WordRun {
    size_t offset;
    int count;
};

// The 16-bit fields; every other byte of the record is text or a flag and is copied as it is.
constexpr WordRun kWordRuns[] = {
    {offsetof(QuestRecord, timeLimit), 2},
    {offsetof(QuestRecord, goalType), 2},
    {offsetof(QuestRecord, resourceGift), 4},
    {offsetof(QuestRecord, namedUnitExperience), 2},
    {offsetof(QuestRecord, unitExperience), 1},
    {offsetof(QuestRecord, itemClass), 1 + 2 * kQuestItemPropertyCount + kQuestRaceCount},
};

}  // namespace

void QuestRecord::Encode(uint8_t out[kQuestRecordSize]) const {
    const auto* self = reinterpret_cast<const uint8_t*>(this);
    std::memcpy(out, self, kQuestRecordSize);
    for (const WordRun& run : kWordRuns) {
        for (int i = 0; i < run.count; ++i) {
            const size_t at = run.offset + 2 * static_cast<size_t>(i);
            int16_t value;
            // The fields are reached by byte offset, so memcpy moves them without an aligned
            // int16_t pointer.
            std::memcpy(&value, self + at, sizeof value);
            StoreI16(out + at, value);
        }
    }
}

QuestRecord QuestRecord::Decode(const uint8_t in[kQuestRecordSize]) {
    QuestRecord record;
    auto* self = reinterpret_cast<uint8_t*>(&record);
    std::memcpy(self, in, kQuestRecordSize);
    for (const WordRun& run : kWordRuns) {
        for (int i = 0; i < run.count; ++i) {
            const size_t at = run.offset + 2 * static_cast<size_t>(i);
            const int16_t value = LoadI16(in + at);
            std::memcpy(self + at, &value, sizeof value);
        }
    }
    return record;
}

uint32_t QuestRecord::CodeOf(const char* field) { return MakeFourCharCode(field); }
