#pragma once
// Writes a whole .xcr archive in one pass from entries held in memory. Used by the content kit and
// the tools; it lays the file out with the same code as ArchiveManager::PutEntry, so both give the
// same bytes for the same entries.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ArchiveBuilder {
public:
    // name: entry name (file name with extension); path: the source path recorded in the directory.
    void AddEntry(const std::string& name, const std::string& path, std::vector<uint8_t> bytes,
                  int32_t kind, bool checksum, bool scramble);   // kind 0 data, 1 text
    // False when a name or path does not fit its 255-character field, the archive would pass
    // 2 GB, or the file cannot be written.
    [[nodiscard]] bool WriteTo(const char* gamePath) const;      // whole archive in one pass
    size_t EntryCount() const;

private:
    struct PendingEntry {
        std::string name;
        std::string path;
        std::vector<uint8_t> bytes;
        int32_t kind = 0;
        bool checksum = false;
        bool scramble = false;
    };
    std::vector<PendingEntry> mEntries;
};
