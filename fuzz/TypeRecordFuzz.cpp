// Builds a "GameData.xcr" whose unit, building and feature records come from the input bytes
// (each cut or zero-padded to its record size, or stored short), loads the type tables from it
// with the game's record loaders in the game's order, reads a names file from the rest of the
// input, and asks the lookups and statistics about the loaded codes.
//
// The tables end as LoadGameData leaves them when every entry of a kind holds the same record:
// each kind's record is read once through the loader and copied to the kind's other slots, since
// reading all 293 entries would cost each input three hundred entry opens for the same bytes.

#include "engine/archive/ArchiveManager.h"
#include "engine/archive/XcrFormat.h"
#include "engine/core/FourCharCode.h"
#include "fuzz/FuzzFiles.h"
#include "rules/BuildingStats.h"
#include "rules/GameDataLoader.h"
#include "rules/GameDataTables.h"
#include "rules/MissileEffect.h"
#include "rules/TerrainMoveCost.h"
#include "rules/TypeCodeTables.h"
#include "rules/TypeLookup.h"
#include "rules/UnitStats.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// The next piece of the input: a length byte picks a short record now and then, otherwise the
// record takes its full size, zero-padded past the input's end.
std::vector<uint8_t> TakeRecord(const uint8_t*& data, size_t& size, size_t recordSize) {
    size_t length = recordSize;
    if (size > 0) {
        if (data[0] < 16) length = recordSize - 1 - data[0] % recordSize;
        ++data;
        --size;
    }
    std::vector<uint8_t> record(length, 0);
    const size_t taken = std::min(length, size);
    std::copy(data, data + taken, record.begin());
    data += taken;
    size -= taken;
    return record;
}

// An entry as the content kit stores type records: plain data with its checksum.
void AddRecord(std::vector<XcrImageEntry>& entries, uint32_t code, const char* kind, const std::vector<uint8_t>& record) {
    const std::string name = std::string(FourCharCodeText(code).c_str()) + "." + kind;
    XcrImageEntry& entry = entries.emplace_back();
    entry.data = record;
    if (!MakeXcrRecord(name, name, entry.data, kXcrKindData, true, false, entry.record)) std::abort();
}

// The records are packed plain data without default values, so T{} is all zero bytes, and one
// memset costs less than a copy per slot.
template <typename T>
void Clear(T* table, int slots) {
    static_assert(std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T>);
    std::memset(static_cast<void*>(table), 0, sizeof(T) * static_cast<size_t>(slots));
}

// Copies the record at table[0] into table[1..count), doubling the copied run each time: a
// few block copies instead of one per slot.
template <typename T>
void Repeat(T* table, int count) {
    static_assert(std::is_trivially_copyable_v<T>);
    for (int done = 1; done < count;) {
        const int run = std::min(done, count - done);
        std::memcpy(static_cast<void*>(table + done), table, sizeof(T) * static_cast<size_t>(run));
        done += run;
    }
}

// LoadGameData's steps of the type tables, one entry read per kind.
bool LoadTables() {
    if (!LoadUnitTypeRecord(0, FourCharCodeText(kStandardUnitCodes[0]).c_str())) return false;
    Repeat(gUnitTypes, kStandardUnitTypeCount);
    gUnitTypeCount = kStandardUnitTypeCount;
    AdjustUnitFootprints();
    if (!LoadUnitTypeRecord(kStandardUnitTypeCount, FourCharCodeText(kHeroUnitCodes[0]).c_str())) return false;
    Repeat(gUnitTypes + kStandardUnitTypeCount, kHeroTypeCount);
    if (!LoadBuildingTypeRecord(0, FourCharCodeText(kBuildingCodes[0]).c_str())) return false;
    Repeat(gBuildingTypes, kBuildingTypeCount);
    gBuildingTypeCount = kBuildingTypeCount;
    if (!LoadFeatureTypeRecord(0, FourCharCodeText(kFeatureCodes[0]).c_str())) return false;
    Repeat(gFeatureTypes, kFeatureTypeCount);
    gFeatureTypeCount = kFeatureTypeCount;
    return true;
}

void AskAbout(uint32_t unitCode, uint32_t buildingCode, uint32_t featureCode) {
    UnitStats unit{};
    if (InitUnitStats(0, unitCode, unit)) RefreshUnitStatsFromType(unitCode, unit);
    UnitStats illusion{};
    (void)InitIllusionStats(1, unitCode, illusion);
    BuildingStats building{};
    if (InitBuildingStats(2, buildingCode, building)) RefreshBuildingStatsFromType(buildingCode, building);
    (void)GetMissileEffectCode(unit.attack, unitCode, 0);
    if (const UnitType* type = FindUnitType(unitCode)) (void)GetTerrainMoveCost(type->movementClass, 3);
    if (const BuildingType* type = FindBuildingType(buildingCode)) {
        for (int i = 0; i < type->ValidProductionCount(); ++i) {
            (void)type->production[i].ValidOptionCount();
            (void)FindUnitTypeIndex(type->production[i].unitCode);
        }
    }
    (void)FindFeatureType(featureCode);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzFileScope fileScope;
    const std::vector<uint8_t> unit = TakeRecord(data, size, kUnitTypeRecordSize);
    const std::vector<uint8_t> building = TakeRecord(data, size, kBuildingTypeRecordSize);
    const std::vector<uint8_t> feature = TakeRecord(data, size, kFeatureTypeRecordSize);

    std::vector<XcrImageEntry> entries;
    entries.reserve(4);
    AddRecord(entries, kStandardUnitCodes[0], "ARM", unit);
    AddRecord(entries, kHeroUnitCodes[0], "ARM", unit);
    AddRecord(entries, kBuildingCodes[0], "BUI", building);
    AddRecord(entries, kFeatureCodes[0], "FEA", feature);
    std::vector<uint8_t> archive;
    if (!LayOutXcrImage(MakeXcrHeader(), entries, archive)) std::abort();
    WriteFuzzFile(kGameDataArchive, archive.data(), archive.size());
    WriteFuzzFile("English\\Names.txt", data, size);

    Clear(gUnitTypes, kUnitTypeSlots);
    Clear(gBuildingTypes, kBuildingTypeSlots);
    Clear(gFeatureTypes, kFeatureTypeSlots);
    gUnitTypeCount = 0;
    gBuildingTypeCount = 0;
    gFeatureTypeCount = 0;
    // One manager for the run: every path below closes what it opens.
    static ArchiveManager* archives = [] {
        auto* made = new ArchiveManager();
        if (!made->Init()) std::abort();
        return made;
    }();
    gArchives = archives;
    const int32_t slot = archives->OpenArchive(kGameDataArchive, false, false);
    if (slot < 0) std::abort();
    const bool loaded = LoadTables();
    archives->CloseArchiveSlot(slot);
    gArchives = nullptr;
    if (loaded && !LoadTypeNames()) std::abort();

    const uint32_t unitCode = unit.size() >= 4 ? MakeFourCharCode(reinterpret_cast<const char*>(unit.data())) : 0;
    const uint32_t buildingCode =
        building.size() >= 4 ? MakeFourCharCode(reinterpret_cast<const char*>(building.data())) : 0;
    const uint32_t featureCode = feature.size() >= 4 ? MakeFourCharCode(reinterpret_cast<const char*>(feature.data())) : 0;
    AskAbout(unitCode, buildingCode, featureCode);
    return 0;
}
