/*
 * Keeps the directories of open archives in numbered slots and reads their entries through
 * numbered handles. Opening an archive checks its header and records and closes the file again;
 * each opened entry then opens the file for itself, so handles have independent positions.
 * Checksums cover the bytes as stored, and scrambling is undone as bytes are read. Adding and
 * deleting share one path: open the archive in a slot, load its entries into memory, change the
 * list, lay out a new image and write it over the old file.
 */
#include "engine/archive/ArchiveManager.h"

#include "engine/archive/XcrFormat.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/fs/ScopedFile.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

ArchiveManager* gArchives = nullptr;

namespace {

constexpr const char* kTempFileName = "tempfile.xcr";
constexpr int32_t kChunkSize = 64 * 1024;   // a multiple of 4, so checksums can be folded chunk by chunk
constexpr int64_t kMaxLength = std::numeric_limits<int32_t>::max();

// Measures by seeking to the end and then back, so on success the caller's position is unchanged.
// Returns -1 on failure.
int64_t FileLength(FILE* file) {
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long length = std::ftell(file);
    if (std::fseek(file, here, SEEK_SET) != 0) return -1;
    return length;
}

// A short read counts as failure. With a count of 0 it only seeks, so the data pointer of an empty
// vector is never read into.
bool ReadAt(FILE* file, int64_t offset, uint8_t* buffer, size_t count) {
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) return false;
    return count == 0 || std::fread(buffer, 1, count, file) == count;
}

bool ReadWholeFile(const char* gamePath, std::vector<uint8_t>& bytes) {
    FILE* file = PlatformFopen(gamePath, "rb");
    if (!file) return false;
    const int64_t length = FileLength(file);
    // Lengths are held in int32_t throughout, so a longer file is refused before memory is taken
    // for it.
    bool ok = length >= 0 && length <= kMaxLength;
    if (ok) {
        bytes.assign(static_cast<size_t>(length), 0);
        ok = ReadAt(file, 0, bytes.data(), bytes.size());
    }
    std::fclose(file);
    return ok;
}

// The stored header, records and data of an archive, each record checked against the file again
// since the file is about to be rewritten from them.
bool LoadImageEntries(FILE* file, int32_t count, XcrStoredHeader& header, std::vector<XcrImageEntry>& entries) {
    const int64_t length = FileLength(file);
    // One buffer serves the header and the records, so kXcrRecordSize must not be smaller than
    // kXcrHeaderSize.
    uint8_t bytes[kXcrRecordSize];
    if (length < 0 || !ReadAt(file, 0, bytes, kXcrHeaderSize)) return false;
    header = DecodeXcrHeader(bytes);
    entries.assign(static_cast<size_t>(count), XcrImageEntry{});
    for (int32_t i = 0; i < count; ++i) {
        if (!ReadAt(file, kXcrHeaderSize + static_cast<int64_t>(i) * kXcrRecordSize, bytes, kXcrRecordSize)) {
            return false;
        }
        entries[i].record = DecodeXcrRecord(bytes);
    }
    for (XcrImageEntry& entry : entries) {
        const XcrStoredRecord& record = entry.record;
        // The sum is made in 64 bits: an offset of 2,000,000,000 plus a size of 500,000,000 would
        // overflow int32_t and could slip past the comparison.
        if (record.offset < 0 || record.size < 0 ||
            static_cast<int64_t>(record.offset) + record.size > length) {
            return false;
        }
        // The data is kept as stored, still scrambled where it was, so an untouched entry can go
        // into the new image without decoding and its recorded checksum still fits.
        entry.data.assign(static_cast<size_t>(record.size), 0);
        if (!ReadAt(file, record.offset, entry.data.data(), entry.data.size())) return false;
    }
    return true;
}

// Copies 256 bytes whatever the text length, so the source must be a full field and not a short
// string. The last byte is forced to zero, which cuts an unterminated field to 255 characters.
void CopyField(char (&target)[256], const char* source) {
    std::memcpy(target, source, sizeof(target));
    target[sizeof(target) - 1] = '\0';
}

}  // namespace

ArchiveManager::ArchiveManager() {
    const XcrSubstitution tables = BuildXcrSubstitution();
    mForward = tables.forward;
    mInverse = tables.inverse;
    for (int32_t i = 0; i < kArchiveSlotCount; ++i) mSlots[i].slotNumber = i;
}

ArchiveManager::~ArchiveManager() {
    for (int32_t i = 0; i < kArchiveSlotCount; ++i) CloseArchiveSlot(i);
    for (int32_t i = 0; i < kEntryHandleCount; ++i) CloseEntry(i);
    mReady = false;
    mLastError = 0;
    mErrorDetail = 0;
}

bool ArchiveManager::Init() {
    // A second Init must not leak the files of handles still open.
    for (int32_t i = 0; i < kArchiveSlotCount; ++i) CloseArchiveSlot(i);
    for (int32_t i = 0; i < kEntryHandleCount; ++i) CloseEntry(i);
    mReady = true;
    mLastError = 0;
    mErrorDetail = 0;
    return true;
}

// Keeps only the latest failure. Successful calls do not clear it, so the code means something
// only right after a call that reported failure. For directory read errors the detail is the
// record number counted from 1, or 0 for the header.
void ArchiveManager::SetError(int32_t code, int32_t detail) {
    mLastError = code;
    mErrorDetail = detail;
}

// Returns the first slot in number order that matches, or -1, also for a null name. The bare file
// name counts only for archives opened with findByFileName, so an earlier slot matching by file
// name wins over a later one matching by full path.
int32_t ArchiveManager::FindSlot(const char* name) const {
    if (!name) return -1;
    for (int32_t i = 0; i < kArchiveSlotCount; ++i) {
        const XcrArchiveSlot& slot = mSlots[i];
        if (!slot.inUse) continue;
        if (XcrNamesEqual(slot.path.c_str(), name)) return i;
        if (slot.findByFileName && XcrNamesEqual(slot.fileName.c_str(), name)) return i;
    }
    return -1;
}

bool ArchiveManager::IsOpenSlot(int32_t slot) const {
    return slot >= 0 && slot < kArchiveSlotCount && mSlots[slot].inUse;
}

// The one gate from handle numbers to handles: null for a number out of range or not in use.
// Numbers are given out again after closing, so a caller must forget a number once it has closed
// it.
XcrEntryHandle* ArchiveManager::OpenHandle(int32_t handle) {
    if (handle < 0 || handle >= kEntryHandleCount || !mHandles[handle].inUse) return nullptr;
    return &mHandles[handle];
}

int32_t ArchiveManager::OpenArchive(const char* path, bool useReserveSlot, bool findByFileName) {
    if (!mReady) {
        SetError(kArchiveErrorNotReady);
        return -1;
    }
    if (!path || !*path) {
        SetError(kArchiveErrorOpen);
        return -1;
    }
    if (FindSlot(path) >= 0) {
        SetError(kArchiveErrorAlreadyOpen);
        return -1;
    }
    // Slots from kArchiveSharedSlots up are searched only on request. BeginRewrite makes that
    // request, so a rewrite can still find a slot when ordinary opens have filled the shared ones.
    const int32_t slotLimit = useReserveSlot ? kArchiveSlotCount : kArchiveSharedSlots;
    int32_t slotNumber = -1;
    for (int32_t i = 0; i < slotLimit && slotNumber < 0; ++i) {
        if (!mSlots[i].inUse) slotNumber = i;
    }
    if (slotNumber < 0) {
        SetError(kArchiveErrorNoFreeSlot);
        return -1;
    }

    ScopedFile file(PlatformFopen(path, "rb"));
    if (!file) {
        SetError(kArchiveErrorOpen);
        return -1;
    }
    uint8_t bytes[kXcrRecordSize];
    if (!ReadAt(file.get(), 0, bytes, kXcrHeaderSize)) {
        SetError(kArchiveErrorRead, 0);
        return -1;
    }
    const XcrStoredHeader header = DecodeXcrHeader(bytes);
    if (!XcrMagicMatches(header)) {
        SetError(kArchiveErrorMagic, 0);
        return -1;
    }
    const int64_t fileLength = FileLength(file.get());
    const int32_t count = header.entryCount;
    if (fileLength < kXcrHeaderSize || count < 0) {
        SetError(kArchiveErrorRead, 0);
        return -1;
    }
    // The count comes from the file: records the file cannot hold are never allocated, and the
    // failure names the first record that would be read short.
    const int64_t recordsInFile = (fileLength - kXcrHeaderSize) / kXcrRecordSize;
    if (count > recordsInFile) {
        // With room for 10 whole records, a count of 12 is reported with detail 11.
        SetError(kArchiveErrorRead, static_cast<int32_t>(recordsInFile + 1));
        return -1;
    }
    // The nothrow form turns lack of memory into an error code instead of an exception. A count of
    // 0 still gives a non-null array, so an empty archive opens normally.
    std::unique_ptr<XcrEntry[]> directory(new (std::nothrow) XcrEntry[static_cast<size_t>(count)]);
    if (!directory) {
        SetError(kArchiveErrorNoMemory);
        return -1;
    }

    // The data begins after the last record. Entries starting earlier are refused, since they
    // would overlap the header or the directory.
    const int64_t dataStart = kXcrHeaderSize + static_cast<int64_t>(count) * kXcrRecordSize;
    for (int32_t i = 0; i < count; ++i) {
        const bool read = ReadAt(file.get(), kXcrHeaderSize + static_cast<int64_t>(i) * kXcrRecordSize, bytes,
                                 kXcrRecordSize);
        const XcrStoredRecord record = DecodeXcrRecord(bytes);
        // An entry must lie inside the data part of the file, so reads of it never leave it.
        const bool inFile = record.size >= 0 && record.offset >= dataStart &&
                            static_cast<int64_t>(record.offset) + record.size <= fileLength;
        if (!read || !inFile) {
            SetError(kArchiveErrorRead, i + 1);
            return -1;
        }
        XcrEntry& entry = directory[i];
        entry.offset = record.offset;
        CopyField(entry.name, record.name);
        CopyField(entry.path, record.path);
        entry.size = record.size;
        entry.kind = record.kind;
        entry.checksum = record.checksum;
        entry.checksumFlag = record.checksumFlag;
        entry.scrambleFlag = record.scrambleFlag;
    }
    // The file is not held open for the slot; OpenEntryInSlot opens it again by its path for each
    // handle.
    file.reset();

    // The slot is filled only after every check has passed, so a failed open leaves it free. The
    // path must be set before the file name, which is taken from it.
    XcrArchiveSlot& slot = mSlots[slotNumber];
    slot.inUse = true;
    slot.findByFileName = findByFileName;
    slot.path = path;
    slot.fileName = XcrFileNameOf(slot.path);
    slot.slotNumber = slotNumber;
    slot.directory = std::move(directory);
    slot.entryCount = count;
    slot.archiveLength = header.archiveLength;
    return slotNumber;
}

bool ArchiveManager::CloseArchive(const char* name) {
    const int32_t slot = FindSlot(name);
    if (slot < 0) {
        SetError(kArchiveErrorOpen);
        return false;
    }
    return CloseArchiveSlot(slot);
}

// Points into mSlots, so after the archive is closed the same pointer shows an empty slot, or
// whichever archive is opened there next.
const XcrArchiveSlot* ArchiveManager::GetSlot(int32_t slot) const {
    return IsOpenSlot(slot) ? &mSlots[slot] : nullptr;
}

bool ArchiveManager::CloseArchiveSlot(int32_t slot) {
    if (slot < 0 || slot >= kArchiveSlotCount) {
        SetError(kArchiveErrorOpen);
        return false;
    }
    // Handles refer to their archive by slot number. They are closed first, or they would seem to
    // belong to the next archive opened in this slot.
    for (int32_t i = 0; i < kEntryHandleCount; ++i) {
        if (mHandles[i].inUse && mHandles[i].slot == slot) CloseEntry(i);
    }
    XcrArchiveSlot& target = mSlots[slot];
    // The reset also clears the slot's own number, which has to be put back. Closing a slot that
    // is already free does no harm and returns true.
    target = XcrArchiveSlot{};
    target.slotNumber = slot;
    return true;
}

bool ArchiveManager::HasEntry(const char* archiveName, const char* entryName) {
    const int32_t slot = FindSlot(archiveName);
    if (slot < 0) {
        SetError(kArchiveErrorOpen);
        return false;
    }
    return HasEntryInSlot(slot, entryName);
}

bool ArchiveManager::HasEntryInSlot(int32_t slot, const char* entryName) {
    if (!IsOpenSlot(slot)) {
        SetError(kArchiveErrorOpen);
        return false;
    }
    if (!entryName) return false;
    const XcrArchiveSlot& archive = mSlots[slot];
    for (int32_t i = 0; i < archive.entryCount; ++i) {
        const XcrEntry& entry = archive.directory[i];
        // The recorded source path matches here too, but OpenEntryInSlot compares names only, so
        // an entry found by its path must still be opened by its name. Finding nothing returns
        // false without setting an error.
        if (XcrNamesEqual(entry.name, entryName) || XcrNamesEqual(entry.path, entryName)) return true;
    }
    return false;
}

int32_t ArchiveManager::OpenEntry(const char* archiveName, const char* entryName) {
    const int32_t slot = FindSlot(archiveName);
    if (slot < 0) {
        SetError(kArchiveErrorOpen);
        return -1;
    }
    return OpenEntryInSlot(slot, entryName);
}

int32_t ArchiveManager::OpenEntryInSlot(int32_t slot, const char* entryName) {
    if (!IsOpenSlot(slot)) {
        SetError(kArchiveErrorOpen);
        return -1;
    }
    int32_t handleNumber = -1;
    // Takes the lowest free handle before touching the file. Running out of handles gives the same
    // code as running out of archive slots.
    for (int32_t i = 0; i < kEntryHandleCount && handleNumber < 0; ++i) {
        if (!mHandles[i].inUse) handleNumber = i;
    }
    if (handleNumber < 0) {
        SetError(kArchiveErrorNoFreeSlot);
        return -1;
    }
    const XcrArchiveSlot& archive = mSlots[slot];
    int32_t index = -1;
    // The search stops at the first match, so of several entries with equal names the first in the
    // directory is the one opened. A null name skips the loop and ends as no entry.
    for (int32_t i = 0; entryName && i < archive.entryCount && index < 0; ++i) {
        if (XcrNamesEqual(archive.directory[i].name, entryName)) index = i;
    }
    if (index < 0) {
        SetError(kArchiveErrorNoEntry);
        return -1;
    }
    const XcrEntry& entry = archive.directory[index];

    ScopedFile file(PlatformFopen(archive.path.c_str(), "rb"));
    if (!file) {
        SetError(kArchiveErrorOpen);
        return -1;
    }
    // The file may have changed since its directory was read.
    if (static_cast<int64_t>(entry.offset) + entry.size > FileLength(file.get()) ||
        std::fseek(file.get(), entry.offset, SEEK_SET) != 0) {
        SetError(kArchiveErrorRead, index + 1);
        return -1;
    }
    // The XOR is zero only when both values are equal. The sum is taken over the stored bytes,
    // before any unscrambling, and entries without the flag are not read at all here.
    if (entry.checksumFlag && (ComputeFileChecksum(file.get(), entry.size) ^ entry.checksum) != 0) {
        SetError(kArchiveErrorChecksum);
        return -1;
    }
    // The checksum pass has moved the position to the entry's end; without this seek the first
    // read would be refused as past the end.
    if (std::fseek(file.get(), entry.offset, SEEK_SET) != 0) {
        SetError(kArchiveErrorRead, index + 1);
        return -1;
    }

    XcrEntryHandle& handle = mHandles[handleNumber];
    handle.inUse = true;
    handle.entryPath = entry.path;
    handle.slot = slot;
    handle.offset = entry.offset;
    handle.kind = entry.kind;
    handle.size = entry.size;
    // An entry without the flag gets 0 here whatever its record holds, and VerifyEntry compares
    // against this value.
    handle.checksum = entry.checksumFlag ? entry.checksum : 0;
    handle.checksumFlag = entry.checksumFlag;
    handle.scrambleFlag = entry.scrambleFlag;
    // Ownership of the file passes to the handle, and CloseEntry closes it. On the early returns
    // above, the scoped file closes itself.
    handle.file = file.release();
    return handleNumber;
}

// Returns the new position counted from the start of the archive file, not of the entry. For an
// entry at offset 1000 with size 200, distance 50 gives 1050 from origin 0. Origin 2 counts
// backwards from the end, so the same distance gives 1150.
int32_t ArchiveManager::SeekEntry(int32_t handleNumber, int32_t distance, int32_t origin) {
    XcrEntryHandle* handle = OpenHandle(handleNumber);
    if (!handle) {
        SetError(kArchiveErrorNoEntry);
        return -1;
    }
    const int64_t start = handle->offset;
    const int64_t end = start + handle->size;
    int64_t target = 0;
    switch (origin) {
        case 0: target = start + distance; break;
        case 1: target = static_cast<int64_t>(std::ftell(handle->file)) + distance; break;
        case 2: target = end - distance; break;
        default: SetError(kArchiveErrorSeekOrigin); return -1;
    }
    // Positions outside the entry would let the next read see another entry's bytes.
    if (target < start || target > end) {
        SetError(kArchiveErrorPastEnd);
        return -1;
    }
    if (std::fseek(handle->file, static_cast<long>(target), SEEK_SET) != 0) {
        SetError(kArchiveErrorPastEnd);
        return -1;
    }
    return static_cast<int32_t>(target);
}

// Each byte is translated by itself, so a read may begin anywhere in the entry. Only the bytes
// really read are translated, and the caller must already have checked that the range lies inside
// the entry.
int32_t ArchiveManager::ReadStored(XcrEntryHandle& handle, uint8_t* buffer, int32_t count) {
    if (count <= 0) return 0;
    const size_t read = std::fread(buffer, 1, static_cast<size_t>(count), handle.file);
    if (handle.scrambleFlag) XcrSubstitute(mInverse, buffer, read);
    return static_cast<int32_t>(read);
}

int32_t ArchiveManager::ReadEntry(int32_t handleNumber, void* buffer, int32_t count) {
    XcrEntryHandle* handle = OpenHandle(handleNumber);
    if (!handle) {
        SetError(kArchiveErrorNoEntry);
        return -1;
    }
    if (count < 0 || (count > 0 && !buffer)) {
        SetError(kArchiveErrorPastEnd);
        return -2;
    }
    uint8_t* bytes = static_cast<uint8_t*>(buffer);
    // The buffer is cleared before the range check, so a refused read leaves zeros and not old
    // data.
    if (count > 0) std::memset(bytes, 0, static_cast<size_t>(count));
    const int64_t position = std::ftell(handle->file);
    const int64_t end = static_cast<int64_t>(handle->offset) + handle->size;
    // A read is refused whole and not shortened: at position 90 of a 100-byte entry, asking for 20
    // bytes returns -2 and reads nothing.
    if (position < handle->offset || position + count > end) {
        SetError(kArchiveErrorPastEnd);
        return -2;
    }
    return ReadStored(*handle, bytes, count);
}

// Returns the number of bytes put in the buffer. An empty line gives 0, while the end of the entry
// gives -2, so a loop must stop on the negative value and not on 0.
int32_t ArchiveManager::ReadEntryLine(int32_t handleNumber, char* buffer, int32_t maximum) {
    XcrEntryHandle* handle = OpenHandle(handleNumber);
    if (!handle) {
        SetError(kArchiveErrorNoEntry);
        return -2;
    }
    if (handle->kind != kXcrKindText) {
        SetError(kArchiveErrorRead);
        return -2;
    }
    if (maximum < 0 || (maximum > 0 && !buffer)) {
        SetError(kArchiveErrorPastEnd);
        return -2;
    }
    // No terminator is added later. A line shorter than maximum ends in these zeros, but one that
    // fills the buffer has no zero after it.
    if (maximum > 0) std::memset(buffer, 0, static_cast<size_t>(maximum));
    const int64_t start = std::ftell(handle->file);
    const int64_t end = static_cast<int64_t>(handle->offset) + handle->size;
    if (start < handle->offset || start >= end) {
        SetError(kArchiveErrorPastEnd);
        return -2;
    }

    // The scan looks at stored bytes, so for a scrambled entry the line end is translated once
    // instead of unscrambling everything that is scanned.
    const int first = handle->scrambleFlag ? mForward[13] : 13;
    const int second = handle->scrambleFlag ? mForward[10] : 10;
    const int64_t remaining = end - start;
    // A line end that is the entry's last two bytes stays in the line, like the rest of an entry
    // that has none.
    int64_t length = remaining;
    bool lineEndFollows = false;
    int previous = std::fgetc(handle->file);
    for (int64_t i = 1; i < remaining && previous != EOF; ++i) {
        const int current = std::fgetc(handle->file);
        if (current == EOF) break;
        if (previous == first && current == second) {
            if (i + 1 < remaining) {
                // Here i is the index of the line feed. In "ab", CR, LF, "cd" it is 3 of 6 bytes,
                // so the length is 2 and the next line starts at 4. In "ab", CR, LF alone, i + 1
                // equals 4, the branch is skipped and all 4 bytes are returned.
                length = i - 1;
                lineEndFollows = true;
            }
            break;
        }
        previous = current;
    }

    // The scan has moved the position, so go back to the start of the line before reading it into
    // the buffer.
    if (std::fseek(handle->file, static_cast<long>(start), SEEK_SET) != 0) {
        SetError(kArchiveErrorPastEnd);
        return -2;
    }
    const int32_t wanted = static_cast<int32_t>(std::min<int64_t>(length, maximum));
    const int32_t read = ReadStored(*handle, reinterpret_cast<uint8_t*>(buffer), wanted);
    // The rest of a line longer than the caller's buffer is dropped, so the next call starts on
    // the next line.
    const int64_t next = start + length + (lineEndFollows ? 2 : 0);
    std::fseek(handle->file, static_cast<long>(next), SEEK_SET);
    return read;
}

int32_t ArchiveManager::GetEntrySize(int32_t handleNumber) {
    const XcrEntryHandle* handle = OpenHandle(handleNumber);
    if (!handle) {
        SetError(kArchiveErrorNoEntry);
        return -1;
    }
    return handle->size;
}

// Answers from the directory in memory, without opening the file or checking a checksum. It picks
// the first entry of that name, as OpenEntryInSlot does.
int32_t ArchiveManager::GetEntrySizeByName(const char* archiveName, const char* entryName) {
    const int32_t slot = FindSlot(archiveName);
    if (slot < 0) {
        SetError(kArchiveErrorOpen);
        return -1;
    }
    const XcrArchiveSlot& archive = mSlots[slot];
    for (int32_t i = 0; entryName && i < archive.entryCount; ++i) {
        if (XcrNamesEqual(archive.directory[i].name, entryName)) return archive.directory[i].size;
    }
    SetError(kArchiveErrorNoEntry);
    return -1;
}

// A number that is out of range or not in use is ignored, which lets Init and the destructor call
// this for every handle.
void ArchiveManager::CloseEntry(int32_t handleNumber) {
    XcrEntryHandle* handle = OpenHandle(handleNumber);
    if (!handle) return;
    if (handle->file) std::fclose(handle->file);
    *handle = XcrEntryHandle{};
}

bool ArchiveManager::VerifyEntry(int32_t handleNumber) {
    XcrEntryHandle* handle = OpenHandle(handleNumber);
    if (!handle) {
        SetError(kArchiveErrorNoEntry);
        return false;
    }
    const long position = std::ftell(handle->file);
    if (std::fseek(handle->file, handle->offset, SEEK_SET) != 0) {
        SetError(kArchiveErrorRead);
        return false;
    }
    const int32_t checksum = ComputeFileChecksum(handle->file, handle->size);
    // Puts the position back, so a check in the middle of reading does not disturb the next read.
    std::fseek(handle->file, position, SEEK_SET);
    return checksum == handle->checksum;
}

// Starts at the file's current position, so the caller must seek to the entry first. A size of
// 10,000 is read in pieces of 4096, 4096 and 1808 bytes, each folded into the result of the one
// before.
int32_t ArchiveManager::ComputeFileChecksum(FILE* file, int32_t size) {
    if (!file || size <= 0) return 0;
    // On the stack: entries are checked on every open, most of them a few kilobytes long, and
    // the checksum folds piece by piece as long as the pieces are whole words.
    uint8_t chunk[4096];
    static_assert(sizeof chunk % 4 == 0);
    int32_t checksum = 0;
    int32_t remaining = size;
    while (remaining > 0) {
        const size_t wanted = std::min(static_cast<size_t>(remaining), sizeof chunk);
        const size_t read = std::fread(chunk, 1, wanted, file);
        checksum = XcrChecksum(chunk, read, checksum);
        // Missing bytes count as zeros, which change no word.
        if (read < wanted) break;
        remaining -= static_cast<int32_t>(wanted);
    }
    return checksum;
}

bool ArchiveManager::ScrambleToTempFile(const char* sourcePath, int32_t size) {
    if (!sourcePath || size < 0) return false;
    ScopedFile source(PlatformFopen(sourcePath, "rb"));
    if (!source) return false;
    FILE* target = PlatformFopen(kTempFileName, "wb");
    if (!target) return false;
    // At least one byte and at most one chunk. A size of 150,000 is handled as 65,536, 65,536 and
    // 18,928 bytes.
    std::vector<uint8_t> chunk(static_cast<size_t>(std::min(std::max(size, 1), kChunkSize)));
    bool ok = true;
    int32_t remaining = size;
    while (ok && remaining > 0) {
        const size_t wanted = static_cast<size_t>(std::min(remaining, kChunkSize));
        ok = std::fread(chunk.data(), 1, wanted, source.get()) == wanted;
        if (ok) XcrSubstitute(mForward, chunk.data(), wanted);
        ok = ok && std::fwrite(chunk.data(), 1, wanted, target) == wanted;
        remaining -= static_cast<int32_t>(wanted);
    }
    source.reset();
    // The target is closed whatever happened before. Closing can still flush buffered bytes, so
    // its failure counts as a failed write.
    ok = (std::fclose(target) == 0) && ok;
    return ok;
}

// Opens an existing archive for rewriting and returns its slot, with the file in the out
// parameter. On failure it returns -1 with the file null and no slot left in use.
int32_t ArchiveManager::BeginRewrite(const char* archivePath, FILE*& file) {
    file = nullptr;
    FILE* probe = archivePath ? PlatformFopen(archivePath, "rb") : nullptr;
    if (!probe) {
        SetError(kArchiveErrorOpen);
        return -1;
    }
    std::fclose(probe);
    // An archive that is already open is refused, because its directory and handles would go on
    // describing the old layout after the rewrite.
    if (FindSlot(archivePath) >= 0) {
        SetError(kArchiveErrorAlreadyOpen);
        return -1;
    }
    const int32_t slot = OpenArchive(archivePath, true, false);
    if (slot < 0) return -1;
    // This mode allows writing without emptying the file, whose old entries LoadImageEntries has
    // yet to read.
    file = PlatformFopen(archivePath, "r+b");
    if (!file) {
        SetError(kArchiveErrorOpen);
        CloseArchiveSlot(slot);
        return -1;
    }
    return slot;
}

// Closes the file and the slot without writing, so the archive keeps its old contents.
void ArchiveManager::AbandonRewrite(int32_t slot, FILE* file) {
    if (file) std::fclose(file);
    CloseArchiveSlot(slot);
}

// Takes over both file and slot and closes them whether or not the writing succeeds.
bool ArchiveManager::FinishRewrite(const char* archivePath, int32_t slot, FILE* file,
                                   const std::vector<uint8_t>& image) {
    bool written = std::fseek(file, 0, SEEK_SET) == 0 &&
                   std::fwrite(image.data(), 1, image.size(), file) == image.size() && std::fflush(file) == 0;
    // An image smaller than the old archive would leave old bytes behind it, so the file is cut to
    // the new length. The flush above comes first, so that no buffered bytes are written after the
    // cut.
    written = written && gPlatformFiles->TruncateOpenFile(file, static_cast<int64_t>(image.size()));
    const bool closed = std::fclose(file) == 0;
    CloseArchiveSlot(slot);
    // The size is checked after closing, when everything buffered has reached the file.
    if (!written || !closed || PlatformFileSize(archivePath) != static_cast<int64_t>(image.size())) {
        SetError(kArchiveErrorLength);
        return false;
    }
    return true;
}

// Covers the stretch between BeginRewrite and FinishRewrite: any early return there abandons the
// rewrite and frees the file and the slot.
class ArchiveManager::RewriteScope {
public:
    RewriteScope(ArchiveManager& archives, int32_t slot, FILE* file)
        : mArchives(archives), mSlot(slot), mFile(file) {}
    ~RewriteScope() {
        if (mOpen) mArchives.AbandonRewrite(mSlot, mFile);
    }
    // A copy would close the same file a second time.
    RewriteScope(const RewriteScope&) = delete;
    RewriteScope& operator=(const RewriteScope&) = delete;

    // Hands the file and the slot on to FinishRewrite, which closes both.
    bool Finish(const char* archivePath, const std::vector<uint8_t>& image) {
        // Cleared before the call, since FinishRewrite closes the file even when it fails and the
        // destructor must not close it again.
        mOpen = false;
        return mArchives.FinishRewrite(archivePath, mSlot, mFile, image);
    }

private:
    ArchiveManager& mArchives;
    int32_t mSlot;
    FILE* mFile;
    bool mOpen = true;
};

bool ArchiveManager::PutEntry(const char* archivePath, const char* sourcePath, int32_t kind, bool checksumFlag,
                              bool scrambleFlag) {
    if (!archivePath || !*archivePath || !sourcePath || !*sourcePath) {
        SetError(kArchiveErrorOpen);
        return false;
    }
    FILE* file = nullptr;
    const int32_t slot = BeginRewrite(archivePath, file);
    if (slot < 0) return false;
    RewriteScope rewrite(*this, slot, file);

    std::vector<uint8_t> stored;
    if (!ReadWholeFile(sourcePath, stored)) {
        SetError(kArchiveErrorOpen);
        return false;
    }
    if (scrambleFlag) {
        const size_t size = stored.size();
        // The narrowing cast holds because ReadWholeFile refuses anything longer than an int32_t
        // can count. The source is read from disk a second time for scrambling, so the result must
        // have the size seen first.
        const bool made = ScrambleToTempFile(sourcePath, static_cast<int32_t>(size)) &&
                          ReadWholeFile(kTempFileName, stored) && stored.size() == size;
        // The temporary file is removed before the result is looked at, so a failure does not
        // leave it behind.
        PlatformDeleteFile(kTempFileName);
        if (!made) {
            SetError(kArchiveErrorRead);
            return false;
        }
    }

    XcrImageEntry fresh;
    XcrStoredHeader header{};
    std::vector<XcrImageEntry> entries;
    // The record is made from the stored bytes, scrambled if asked for, because that is what the
    // checksum is compared with on opening. It must come before the bytes are moved into the new
    // entry.
    if (!MakeXcrRecord(XcrFileNameOf(sourcePath), sourcePath, stored, kind, checksumFlag, scrambleFlag,
                       fresh.record) ||
        !LoadImageEntries(file, mSlots[slot].entryCount, header, entries)) {
        SetError(kArchiveErrorRead);
        return false;
    }
    fresh.data = std::move(stored);

    // Entries are found by name, so an entry of the same name replaces the one readers see,
    // wherever its source came from.
    const XcrArchiveSlot& archive = mSlots[slot];
    int32_t replaced = -1;
    for (int32_t i = 0; i < archive.entryCount && replaced < 0; ++i) {
        if (XcrNamesEqual(archive.directory[i].name, fresh.record.name)) replaced = i;
    }
    if (replaced >= 0) {
        // Directory and entry list were both read in record order, so one index fits both. The new
        // entry takes the old one's place and the order of the others is kept.
        entries[static_cast<size_t>(replaced)] = std::move(fresh);
    } else {
        entries.push_back(std::move(fresh));
    }

    std::vector<uint8_t> image;
    // The complete image is laid out in memory first, so a layout failure leaves the archive on
    // disk as it was.
    if (!LayOutXcrImage(header, entries, image)) {
        SetError(kArchiveErrorLength);
        return false;
    }
    return rewrite.Finish(archivePath, image);
}

bool ArchiveManager::DeleteEntry(const char* archivePath, const char* entryName) {
    if (!archivePath || !*archivePath) {
        SetError(kArchiveErrorOpen);
        return false;
    }
    FILE* file = nullptr;
    const int32_t slot = BeginRewrite(archivePath, file);
    if (slot < 0) return false;
    RewriteScope rewrite(*this, slot, file);

    const XcrArchiveSlot& archive = mSlots[slot];
    int32_t removed = -1;
    for (int32_t i = 0; entryName && i < archive.entryCount; ++i) {
        if (XcrNamesEqual(archive.directory[i].name, entryName)) removed = i;
    }
    // A null name also ends here, since the search is skipped. Returning lets the scope close the
    // file and the slot with nothing written.
    if (removed < 0) {
        SetError(kArchiveErrorNoEntry);
        return false;
    }
    XcrStoredHeader header{};
    std::vector<XcrImageEntry> entries;
    if (!LoadImageEntries(file, archive.entryCount, header, entries)) {
        SetError(kArchiveErrorRead);
        return false;
    }
    // The index comes from the directory but fits this list too, as both follow the record order
    // of the file.
    entries.erase(entries.begin() + removed);

    std::vector<uint8_t> image;
    if (!LayOutXcrImage(header, entries, image)) {
        SetError(kArchiveErrorLength);
        return false;
    }
    return rewrite.Finish(archivePath, image);
}
