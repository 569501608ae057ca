/*
 * Keeps a list of encoded type records in memory and turns it into an archive only when asked.
 * SetUp clears the global tables, sets the archive manager and fills the list; a test then changes
 * entries and calls WriteGameDataArchive before it loads anything. Later changes to the list do
 * not reach a written archive, whereas CorruptEntry works on the written file and so must come
 * after it.
 */
#pragma once
// A data folder with a purpose-made "GameData.xcr": one small record per code of the fixed lists,
// which a test edits, removes, cuts short or corrupts before writing the archive.

#include "engine/archive/ArchiveBuilder.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/archive/XcrFormat.h"
#include "engine/core/FourCharCode.h"
#include "engine/core/ShellState.h"
#include "rules/GameDataTables.h"
#include "rules/TypeCodeTables.h"
#include "tests/support/ScopedGameState.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// Clears rows and counts together, so that no count points at emptied rows. The sizes cover whole
// tables only because these globals are arrays; with a pointer, sizeof would clear just a few
// bytes.
inline void ResetTypeTables() {
    std::memset(gUnitTypes, 0, sizeof gUnitTypes);
    std::memset(gBuildingTypes, 0, sizeof gBuildingTypes);
    std::memset(gFeatureTypes, 0, sizeof gFeatureTypes);
    std::memset(gMissileCodes, 0, sizeof gMissileCodes);
    gUnitTypeCount = 0;
    gBuildingTypeCount = 0;
    gFeatureTypeCount = 0;
    gMissileCodeCount = 0;
    gItemKindCount = 0;
}

class LoadGameDataFixture : public ::testing::Test {
    // First of the members: made before SetUp, gone after every other member.
    ScopedGameState mGameState;

protected:
    struct Entry {
        // The name has no folder part, as in "AHIX.ARM"; the "types" folder is put in front when
        // the archive is written.
        std::string name;
        std::vector<uint8_t> bytes;
    };

    void SetUp() override {
        mEntries.clear();
        ResetTypeTables();
        ResetShellState();
        ASSERT_TRUE(mArchives.Init());
        gArchives = &mArchives;
        // Standard units go in before heroes, and the list order is the order in which entries are
        // handed to the archive builder.
        for (uint32_t code : kStandardUnitCodes) AddUnit(code);
        for (uint32_t code : kHeroUnitCodes) AddUnit(code);
        for (uint32_t code : kBuildingCodes) {
            BuildingType type{};
            type.code = code;
            type.stockFlag = 1;
            std::strcpy(type.name, FourCharCodeText(code).c_str());
            type.footprintWidth = 2;
            type.footprintHeight = 2;
            // The encoder gets a bare pointer, so the buffer must have the full record size
            // beforehand.
            std::vector<uint8_t> bytes(kBuildingTypeRecordSize);
            EncodeBuildingType(type, bytes.data());
            mEntries.push_back({std::string(FourCharCodeText(code).c_str()) + ".BUI", bytes});
        }
        for (uint32_t code : kFeatureCodes) {
            FeatureType type{};
            type.code = code;
            std::strcpy(type.name, FourCharCodeText(code).c_str());
            type.footprintWidth = 1;
            type.footprintHeight = 1;
            std::vector<uint8_t> bytes(kFeatureTypeRecordSize);
            EncodeFeatureType(type, bytes.data());
            mEntries.push_back({std::string(FourCharCodeText(code).c_str()) + ".FEA", bytes});
        }
    }

    void TearDown() override {
        // Cleared here because mArchives is destroyed after TearDown.
        gArchives = nullptr;
        ResetTypeTables();
    }

    // The pointer leads into mEntries and is no longer good once entries are added or removed. An
    // unknown name marks the test as failed and gives null.
    Entry* FindEntry(const std::string& name) {
        for (Entry& entry : mEntries) {
            if (entry.name == name) return &entry;
        }
        ADD_FAILURE() << "no entry " << name;
        return nullptr;
    }

    // Decodes the record, lets the test change it and encodes it back in place. Do this before
    // ResizeEntry cuts the entry, since decoding expects a full record.
    void EditUnit(const char* code, const std::function<void(UnitType&)>& edit) {
        Entry* entry = FindEntry(std::string(code) + ".ARM");
        UnitType type = DecodeUnitType(entry->bytes.data());
        edit(type);
        EncodeUnitType(type, entry->bytes.data());
    }

    void EditBuilding(const char* code, const std::function<void(BuildingType&)>& edit) {
        Entry* entry = FindEntry(std::string(code) + ".BUI");
        BuildingType type = DecodeBuildingType(entry->bytes.data());
        edit(type);
        EncodeBuildingType(type, entry->bytes.data());
    }

    void RemoveEntry(const std::string& name) {
        mEntries.erase(std::remove_if(mEntries.begin(), mEntries.end(), [&](const Entry& e) { return e.name == name; }),
                       mEntries.end());
    }

    // A smaller size cuts the record short; a larger one adds zero bytes.
    void ResizeEntry(const std::string& name, size_t size) { FindEntry(name)->bytes.resize(size); }

    void WriteGameDataArchive() {
        ArchiveBuilder builder;
        for (const Entry& entry : mEntries) builder.AddEntry(entry.name, "types\\" + entry.name, entry.bytes, 0, true, false);
        ASSERT_TRUE(builder.WriteTo("GameData.xcr"));
    }

    // Flips one stored byte of an entry in the written archive, leaving its checksum as it was.
    void CorruptEntry(const std::string& name) {
        std::vector<uint8_t> file = ReadNativeFile(mFolder.Native("GameData.xcr"));
        // Stored records follow the header at a fixed size, so record i starts at the header size
        // plus i record sizes.
        const XcrStoredHeader header = DecodeXcrHeader(file.data());
        for (int i = 0; i < header.entryCount; ++i) {
            const XcrStoredRecord record = DecodeXcrRecord(file.data() + kXcrHeaderSize + i * kXcrRecordSize);
            if (name == record.name) {
                // Flipping a bit always changes the byte. The entry needs at least 11 stored
                // bytes, or the change would fall outside it.
                file[static_cast<size_t>(record.offset) + 10] ^= 0x40;
                mFolder.Write("GameData.xcr", std::string(file.begin(), file.end()));
                return;
            }
        }
        ADD_FAILURE() << "no entry " << name;
    }

    // True when "GameData.xcr" is closed again: an archive still open cannot be opened twice.
    bool ArchiveIsClosed() {
        const int32_t slot = mArchives.OpenArchive("GameData.xcr", false, false);
        if (slot < 0) return false;
        // A successful try has opened the archive itself, so it must be closed again to leave
        // things as they were.
        mArchives.CloseArchiveSlot(slot);
        return true;
    }

    TempFolder mFolder;
    // Built from mFolder's path, so it must stay declared after it.
    ScopedFileRoots mRoots{mFolder.Path()};
    ArchiveManager mArchives;
    std::vector<Entry> mEntries;

private:
    // Fields not set here are zero. The code doubles as the name, so a test can tell which record
    // a loaded row came from.
    void AddUnit(uint32_t code) {
        UnitType type{};
        type.code = code;
        type.stockFlag = 1;
        std::strcpy(type.name, FourCharCodeText(code).c_str());
        type.footprintWidth = 1;
        type.footprintHeight = 1;
        type.hitPoints = 10;
        std::vector<uint8_t> bytes(kUnitTypeRecordSize);
        EncodeUnitType(type, bytes.data());
        mEntries.push_back({std::string(FourCharCodeText(code).c_str()) + ".ARM", bytes});
    }
};
