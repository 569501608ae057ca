#pragma once
// Reads and rewrites .xcr archives: up to 17 open archives with their directories in memory and
// up to 32 entry handles, each with its own file handle, through which entries are read like
// small files. Main thread only.

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

inline constexpr int32_t kArchiveSlotCount = 17;    // the last one only for openers asking for it
inline constexpr int32_t kArchiveSharedSlots = 16;
inline constexpr int32_t kEntryHandleCount = 32;

// Codes of ArchiveManager::GetLastError.
inline constexpr int32_t kArchiveErrorOpen = 3001;          // opening a file failed, or no such open archive
inline constexpr int32_t kArchiveErrorNoMemory = 3002;      // no memory for a directory
inline constexpr int32_t kArchiveErrorNoFreeSlot = 3007;    // no free archive slot or entry handle
inline constexpr int32_t kArchiveErrorRead = 3008;          // header or record unreadable, not a text entry, no scrambled copy
inline constexpr int32_t kArchiveErrorMagic = 3009;         // not an archive
inline constexpr int32_t kArchiveErrorSeekOrigin = 3012;    // seek origin other than 0, 1, 2
inline constexpr int32_t kArchiveErrorNoEntry = 3013;       // no entry of that name, or the handle is not open
inline constexpr int32_t kArchiveErrorNotReady = 3014;      // Init was not called
inline constexpr int32_t kArchiveErrorChecksum = 3015;      // stored bytes do not match the checksum
inline constexpr int32_t kArchiveErrorLength = 3016;        // a rewrite left a file whose length is not the header's
inline constexpr int32_t kArchiveErrorAlreadyOpen = 3017;   // the archive is already open
inline constexpr int32_t kArchiveErrorPastEnd = -2;         // a read or seek would leave the entry

// One directory record in memory. Names are always zero-terminated.
struct XcrEntry {
    int32_t offset = 0;
    char name[256] = {};
    char path[256] = {};
    int32_t size = 0;
    int32_t kind = 0;
    int32_t checksum = 0;
    uint8_t checksumFlag = 0;
    uint8_t scrambleFlag = 0;
};

struct XcrArchiveSlot {
    bool inUse = false;
    bool findByFileName = false;
    std::string fileName;   // the part of the path after its last separator
    std::string path;       // the whole path as opened; entry handles reopen the file through it
    int32_t slotNumber = 0;
    std::unique_ptr<XcrEntry[]> directory;
    int32_t entryCount = 0;
    int32_t archiveLength = 0;   // as the header gives it
};

struct XcrEntryHandle {
    bool inUse = false;
    const char* entryPath = nullptr;   // into the slot's directory
    int32_t slot = -1;
    int32_t offset = 0;
    int32_t kind = 0;
    int32_t size = 0;
    int32_t checksum = 0;   // 0 when the entry has no checksum flag
    uint8_t checksumFlag = 0;
    uint8_t scrambleFlag = 0;
    FILE* file = nullptr;   // positioned in the entry
};

class ArchiveManager {
public:
    ArchiveManager();
    ~ArchiveManager();
    ArchiveManager(const ArchiveManager&) = delete;
    ArchiveManager& operator=(const ArchiveManager&) = delete;

    bool Init();
    int32_t GetLastError() const { return mLastError; }
    // For 3008: the directory record whose read failed, counting from 1 (0 for the header).
    int32_t GetErrorDetail() const { return mErrorDetail; }

    // The slot number 0-16, or -1 with an error.
    [[nodiscard]] int32_t OpenArchive(const char* path, bool useReserveSlot, bool findByFileName);
    bool CloseArchive(const char* name);
    // The slot's record, or null when it is not in use; for tools that list an archive.
    const XcrArchiveSlot* GetSlot(int32_t slot) const;
    bool CloseArchiveSlot(int32_t slot);

    // An entry whose name or path equals entryName, ignoring case.
    bool HasEntry(const char* archiveName, const char* entryName);
    bool HasEntryInSlot(int32_t slot, const char* entryName);

    // A handle 0-31 on the first entry of that name (ignoring case), or -1 with an error.
    [[nodiscard]] int32_t OpenEntry(const char* archiveName, const char* entryName);
    [[nodiscard]] int32_t OpenEntryInSlot(int32_t slot, const char* entryName);
    // origin 0: from the entry's start, 1: from the current position, 2: back from the entry's end.
    // The new position from the start of the archive file, or -1 with an error.
    int32_t SeekEntry(int32_t handle, int32_t distance, int32_t origin);
    // Bytes read, -1 for a handle that is not open, -2 when the read would end beyond the entry
    // (the buffer is then all zeros).
    int32_t ReadEntry(int32_t handle, void* buffer, int32_t count);
    // One CR LF line of a text entry, without its line end, at most maximum bytes; the rest of a
    // longer line is skipped. The bytes read, or -2 at the entry's end or on error.
    int32_t ReadEntryLine(int32_t handle, char* buffer, int32_t maximum);
    int32_t GetEntrySize(int32_t handle);
    int32_t GetEntrySizeByName(const char* archiveName, const char* entryName);
    void CloseEntry(int32_t handle);
    // Recomputes the checksum of the stored bytes; the read position is kept.
    bool VerifyEntry(int32_t handle);

    // Adds the file at sourcePath as an entry, or replaces the entry of the same file name. The
    // archive must exist and must not be open.
    [[nodiscard]] bool PutEntry(const char* archivePath, const char* sourcePath, int32_t kind,
                                bool checksumFlag, bool scrambleFlag);
    // Removes the last entry of that name. The archive must exist and must not be open.
    [[nodiscard]] bool DeleteEntry(const char* archivePath, const char* entryName);

    // XOR checksum of the next size bytes of an open file.
    int32_t ComputeFileChecksum(FILE* file, int32_t size);
    // Writes the first size bytes of the file, substituted, to "tempfile.xcr" in the current folder.
    bool ScrambleToTempFile(const char* sourcePath, int32_t size);

private:
    void SetError(int32_t code, int32_t detail = 0);
    int32_t FindSlot(const char* name) const;
    bool IsOpenSlot(int32_t slot) const;
    XcrEntryHandle* OpenHandle(int32_t handle);
    int32_t ReadStored(XcrEntryHandle& handle, uint8_t* buffer, int32_t count);
    // Opens an archive for a rewrite: not open elsewhere, in a slot of its own, the file open
    // for reading and writing. -1 with an error otherwise.
    int32_t BeginRewrite(const char* archivePath, FILE*& file);
    // Writes the new archive image, cuts the file, closes it and the slot, and checks the file's
    // length against the image's.
    bool FinishRewrite(const char* archivePath, int32_t slot, FILE* file, const std::vector<uint8_t>& image);
    // Closes the file and the slot of a rewrite that failed, keeping the error already set.
    void AbandonRewrite(int32_t slot, FILE* file);
    // A rewrite under way: abandoned when its scope ends unless it was finished.
    class RewriteScope;

    bool mReady = false;
    int32_t mLastError = 0;
    int32_t mErrorDetail = 0;
    std::array<XcrArchiveSlot, kArchiveSlotCount> mSlots;
    std::array<XcrEntryHandle, kEntryHandleCount> mHandles;
    std::array<uint8_t, 256> mForward{};
    std::array<uint8_t, 256> mInverse{};
};

// Created by the shell at start-up, deleted at exit; null before and after.
extern ArchiveManager* gArchives;
