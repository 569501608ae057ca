#pragma once
// Closes an open archive entry when the scope ends, or earlier through Close; a negative handle
// is no entry.

#include "engine/archive/ArchiveManager.h"

#include <cstdint>

class ArchiveEntryScope {
public:
    ArchiveEntryScope(ArchiveManager* archives, int32_t handle) : mArchives(archives), mHandle(handle) {}
    ~ArchiveEntryScope() { Close(); }
    ArchiveEntryScope(const ArchiveEntryScope&) = delete;
    ArchiveEntryScope& operator=(const ArchiveEntryScope&) = delete;

    void Close() {
        if (mHandle >= 0 && mArchives != nullptr) mArchives->CloseEntry(mHandle);
        mHandle = -1;
    }

private:
    ArchiveManager* mArchives;
    int32_t mHandle;
};
