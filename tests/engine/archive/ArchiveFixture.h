#pragma once
// A manager over a fresh data folder, with helpers to make archives and to look at their bytes.

#include "engine/archive/ArchiveBuilder.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/archive/XcrFormat.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

inline std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

class ArchiveFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mArchives.Init()); }

    // Writes a file into the data folder.
    void WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes) const {
        mFolder.Write(relative, std::string(bytes.begin(), bytes.end()));
    }
    std::vector<uint8_t> FileBytes(const std::string& relative) const {
        return ReadNativeFile(mFolder.Native(relative));
    }
    void WriteArchive(const std::string& relative, const ArchiveBuilder& builder) const {
        std::filesystem::create_directories(std::filesystem::path(mFolder.Native(relative)).parent_path());
        ASSERT_TRUE(builder.WriteTo(relative.c_str()));
    }
    // An archive holding one entry per (name, bytes) pair, kind text, checksummed, not scrambled.
    void WriteSimpleArchive(const std::string& relative,
                            const std::vector<std::pair<std::string, std::string>>& entries) const {
        ArchiveBuilder builder;
        for (const auto& [name, text] : entries) builder.AddEntry(name, "src\\" + name, Bytes(text), 1, true, false);
        WriteArchive(relative, builder);
    }

    static XcrStoredHeader HeaderOf(const std::vector<uint8_t>& file) { return DecodeXcrHeader(file.data()); }
    static XcrStoredRecord RecordOf(const std::vector<uint8_t>& file, int index) {
        return DecodeXcrRecord(file.data() + kXcrHeaderSize + index * kXcrRecordSize);
    }
    // The entry's stored bytes, read straight from the file.
    static std::vector<uint8_t> StoredBytesOf(const std::vector<uint8_t>& file, int index) {
        const XcrStoredRecord record = RecordOf(file, index);
        return std::vector<uint8_t>(file.begin() + record.offset, file.begin() + record.offset + record.size);
    }
    // Reads a whole entry through the manager.
    std::vector<uint8_t> ReadWholeEntry(const char* archive, const char* entry) {
        const int32_t handle = mArchives.OpenEntry(archive, entry);
        if (handle < 0) return {};
        std::vector<uint8_t> bytes(static_cast<size_t>(mArchives.GetEntrySize(handle)));
        const int32_t read = mArchives.ReadEntry(handle, bytes.data(), static_cast<int32_t>(bytes.size()));
        mArchives.CloseEntry(handle);
        if (read != static_cast<int32_t>(bytes.size())) return {};
        return bytes;
    }

    TempFolder mFolder;
    ScopedFileRoots mRoots{mFolder.Path()};
    ArchiveManager mArchives;
};
