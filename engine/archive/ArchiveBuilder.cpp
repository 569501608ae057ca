/*
 * Collects entries in memory and turns them into one archive image, which is written with a single
 * call. Adding an entry checks nothing; names, paths and sizes are judged when the archive is
 * written.
 */
#include "engine/archive/ArchiveBuilder.h"

#include "engine/archive/XcrFormat.h"
#include "platform/fs/PlatformFileSystem.h"

void ArchiveBuilder::AddEntry(const std::string& name, const std::string& path, std::vector<uint8_t> bytes,
                              int32_t kind, bool checksum, bool scramble) {
    mEntries.push_back(PendingEntry{name, path, std::move(bytes), kind, checksum, scramble});
}

size_t ArchiveBuilder::EntryCount() const { return mEntries.size(); }

bool ArchiveBuilder::WriteTo(const char* gamePath) const {
    static const XcrSubstitution kTables = BuildXcrSubstitution();
    std::vector<XcrImageEntry> entries(mEntries.size());
    for (size_t i = 0; i < mEntries.size(); ++i) {
        const PendingEntry& pending = mEntries[i];
        XcrImageEntry& entry = entries[i];
        // Works on a copy, so the pending bytes stay plain and WriteTo can be called again.
        // Scrambling comes before MakeXcrRecord, which must see the bytes as stored.
        entry.data = pending.bytes;
        if (pending.scramble) XcrSubstitute(kTables.forward, entry.data.data(), entry.data.size());
        if (!MakeXcrRecord(pending.name, pending.path, entry.data, pending.kind, pending.checksum,
                           pending.scramble, entry.record)) {
            return false;
        }
    }
    std::vector<uint8_t> image;
    if (!gamePath || !LayOutXcrImage(MakeXcrHeader(), entries, image)) return false;

    FILE* file = PlatformFopen(gamePath, "wb");
    if (!file) return false;
    const bool written = std::fwrite(image.data(), 1, image.size(), file) == image.size();
    // fclose stands first so that the file is closed even after a short write.
    return (std::fclose(file) == 0) && written;
}
