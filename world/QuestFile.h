#pragma once
// A site's quest file: the entry "<site code>.qst" of "Quest.xcr", read whole (411,008 bytes):
// bytes 0-5 unread, i16 quest count at 6 (0-200), 200 enabled bytes at 8, then 200 quest records
// of 2054 bytes at 208. A short entry or a count past 200 is refused with a log line, so no
// quest is read from outside the entry.

#include "world/QuestRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

inline constexpr int kQuestFileSize = 411008;
inline constexpr int kQuestFileCapacity = 200;
inline constexpr int kQuestFileCountOffset = 6;
inline constexpr int kQuestFileEnabledOffset = 8;
inline constexpr int kQuestFileRecordOffset = 208;
inline constexpr const char* kQuestArchive = "Quest.xcr";

enum class QuestFileStatus {
    kOk,
    kMissing,      // no entry, or it cannot be read
    kShort,        // fewer bytes than a whole file
    kBadCount,     // a count outside 0-200
};

class QuestFile {
public:
    // Checks a file image of size bytes; the quests stay in the image, which must outlive the
    // file object. Only the checked statuses leave a usable file.
    [[nodiscard]] QuestFileStatus Parse(const uint8_t* data, size_t size);
    // Reads "<site code>.qst" from "Quest.xcr" into a buffer of its own (kept for the next load)
    // and checks it; a refused file is named on the log.
    [[nodiscard]] QuestFileStatus Load(uint32_t siteCode);

    int16_t Count() const { return mCount; }
    bool IsEnabled(int index) const;
    // Quest index (0 to Count() - 1) decoded; a zero record for an index out of range.
    QuestRecord Record(int index) const;
    // The stored bytes of quest index, null out of range.
    const uint8_t* RecordBytes(int index) const;

private:
    std::unique_ptr<uint8_t[]> mOwned;
    const uint8_t* mData = nullptr;
    int16_t mCount = 0;
};

// Where refused files are named: standard error unless set; null names them nowhere (the fuzz
// target, which refuses most of its inputs).
void SetQuestFileRefusalLog(FILE* log);

// "~NAME~" replaced by name in a fixed field of fieldSize bytes through a bounded copy: the result
// is cut to fit the field, terminator included. Returns the number of replacements.
int ReplaceNameInField(char* field, size_t fieldSize, const char* name);
