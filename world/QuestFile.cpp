/*
 * Reads a site's quest table into memory and hands out its quests one at a time. Load builds the
 * entry name, reads the entry into the object's own buffer and passes that to Parse, which sets
 * mData and mCount only once the size and the count hold. Until then both stay empty, so IsEnabled
 * and RecordBytes refuse every index. Record decodes on each call and leaves the stored bytes as
 * they are.
 */
#include "world/QuestFile.h"

#include "engine/archive/ArchiveManager.h"
#include "engine/core/LittleEndian.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* kNameMark = "~NAME~";

// Returned by reference so that SetQuestFileRefusalLog can replace the stream. The static inside
// is set up on first use.
FILE*& RefusalLog() {
    static FILE* log = stderr;
    return log;
}

}  // namespace

QuestFileStatus QuestFile::Parse(const uint8_t* data, size_t size) {
    mData = nullptr;
    mCount = 0;
    if (data == nullptr || size < static_cast<size_t>(kQuestFileSize)) return QuestFileStatus::kShort;
    const int16_t count = LoadI16(data + kQuestFileCountOffset);
    if (count < 0 || count > kQuestFileCapacity) return QuestFileStatus::kBadCount;
    mData = data;
    mCount = count;
    return QuestFileStatus::kOk;
}

QuestFileStatus QuestFile::Load(uint32_t siteCode) {
    mData = nullptr;
    mCount = 0;
    char name[16];
    char code[5] = {};
    // The lowest byte of the code is the first character: 0x44434241 names "ABCD.qst". The fifth
    // byte of code stays zero and ends the string.
    for (int i = 0; i < 4; ++i) code[i] = static_cast<char>((siteCode >> (8 * i)) & 0xFF);
    std::snprintf(name, sizeof name, "%s.qst", code);
    if (gArchives == nullptr) return QuestFileStatus::kMissing;
    const int32_t handle = gArchives->OpenEntry(kQuestArchive, name);
    if (handle < 0) return QuestFileStatus::kMissing;
    const int32_t size = gArchives->GetEntrySize(handle);
    QuestFileStatus status = QuestFileStatus::kShort;
    // A longer entry passes too, but only its first kQuestFileSize bytes are read.
    if (size >= kQuestFileSize) {
        // A short read is refused before the buffer is looked at, so it starts uncleared; a file
        // loaded again keeps its buffer.
        if (!mOwned) mOwned = std::make_unique_for_overwrite<uint8_t[]>(kQuestFileSize);
        const int32_t read = gArchives->ReadEntry(handle, mOwned.get(), kQuestFileSize);
        status = read == kQuestFileSize ? Parse(mOwned.get(), kQuestFileSize) : QuestFileStatus::kShort;
    }
    gArchives->CloseEntry(handle);
    FILE* log = RefusalLog();
    if (log != nullptr && status == QuestFileStatus::kShort) {
        std::fprintf(log, "quest file %s refused: %d bytes, a quest file holds %d\n", name, size, kQuestFileSize);
    } else if (log != nullptr && status == QuestFileStatus::kBadCount) {
        // Parse leaves mCount at 0 when it refuses, so the bad count is read again from the
        // buffer, which this status proves was filled.
        std::fprintf(log, "quest file %s refused: %d quests, at most %d fit\n", name,
                     LoadI16(mOwned.get() + kQuestFileCountOffset), kQuestFileCapacity);
    }
    return status;
}

void SetQuestFileRefusalLog(FILE* log) { RefusalLog() = log; }

bool QuestFile::IsEnabled(int index) const {
    return mData != nullptr && index >= 0 && index < mCount && mData[kQuestFileEnabledOffset + index] != 0;
}

const uint8_t* QuestFile::RecordBytes(int index) const {
    if (mData == nullptr || index < 0 || index >= mCount) return nullptr;
    // Quest 2 starts at 208 + 2 * 2054 = 4316; quest 199 ends at 411008, exactly the file's size.
    return mData + kQuestFileRecordOffset + static_cast<size_t>(index) * kQuestRecordSize;
}

QuestRecord QuestFile::Record(int index) const {
    const uint8_t* bytes = RecordBytes(index);
    if (bytes == nullptr) {
        static const uint8_t kEmpty[kQuestRecordSize] = {};
        return QuestRecord::Decode(kEmpty);
    }
    return QuestRecord::Decode(bytes);
}

int ReplaceNameInField(char* field, size_t fieldSize, const char* name) {
    if (field == nullptr || fieldSize == 0) return 0;
    if (name == nullptr) name = "";
    // The field need not hold a terminator: it is read no further than its size.
    const std::string text(field, strnlen(field, fieldSize));
    std::string result;
    int replaced = 0;
    size_t from = 0;
    const size_t markLength = std::strlen(kNameMark);
    for (;;) {
        const size_t at = text.find(kNameMark, from);
        if (at == std::string::npos) break;
        result.append(text, from, at - from);
        result.append(name);
        // The search goes on in the original text, behind the mark, so a name that itself contains
        // the mark is not expanded again.
        from = at + markLength;
        ++replaced;
    }
    result.append(text, from, std::string::npos);
    // One byte is held back, so the memset writes at least one zero. In a 10-byte field, "Hi
    // ~NAME~" with "Bartholomew" becomes "Hi Bartho".
    const size_t kept = std::min(result.size(), fieldSize - 1);
    std::memcpy(field, result.data(), kept);
    std::memset(field + kept, 0, fieldSize - kept);
    return replaced;
}
