// Builds a "GameData.xcr" whose unit, building and feature records come from the input bytes
// (each cut or zero-padded to its record size, or stored short), loads the type tables from it
// with the game's record loaders in the game's order, reads a names file from the rest of the
// input, and asks the lookups and statistics about the loaded codes.
//
// The tables end as LoadGameData leaves them when every entry of a kind holds the same record:
// each kind's record is read once through the loader and copied to the kind's other slots, since
// reading all 293 entries would cost each input three hundred entry opens for the same bytes.

#include "engine/archive/ArchiveBuilder.h"
#include "engine/archive/ArchiveManager.h"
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
#include <string>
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

void AddRecord(ArchiveBuilder& builder, uint32_t code, const char* kind, const std::vector<uint8_t>& record) {
    const std::string name = std::string(FourCharCodeText(code).c_str()) + "." + kind;
    builder.AddEntry(name, name, record, 0, true, false);
}

template <typename T>
void Clear(T* table, int slots) {
    std::fill(table, table + slots, T{});
}

// LoadGameData's steps of the type tables, one entry read per kind.
bool LoadTables() {
    if (!LoadUnitTypeRecord(0, FourCharCodeText(kStandardUnitCodes[0]).c_str())) return false;
    std::fill(gUnitTypes + 1, gUnitTypes + kStandardUnitTypeCount, gUnitTypes[0]);
    gUnitTypeCount = kStandardUnitTypeCount;
    AdjustUnitFootprints();
    if (!LoadUnitTypeRecord(kStandardUnitTypeCount, FourCharCodeText(kHeroUnitCodes[0]).c_str())) return false;
    std::fill(gUnitTypes + kStandardUnitTypeCount + 1, gUnitTypes + kStandardUnitTypeCount + kHeroTypeCount,
              gUnitTypes[kStandardUnitTypeCount]);
    if (!LoadBuildingTypeRecord(0, FourCharCodeText(kBuildingCodes[0]).c_str())) return false;
    std::fill(gBuildingTypes + 1, gBuildingTypes + kBuildingTypeCount, gBuildingTypes[0]);
    gBuildingTypeCount = kBuildingTypeCount;
    if (!LoadFeatureTypeRecord(0, FourCharCodeText(kFeatureCodes[0]).c_str())) return false;
    std::fill(gFeatureTypes + 1, gFeatureTypes + kFeatureTypeCount, gFeatureTypes[0]);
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
    (void)FreshFuzzFiles();
    const std::vector<uint8_t> unit = TakeRecord(data, size, kUnitTypeRecordSize);
    const std::vector<uint8_t> building = TakeRecord(data, size, kBuildingTypeRecordSize);
    const std::vector<uint8_t> feature = TakeRecord(data, size, kFeatureTypeRecordSize);

    ArchiveBuilder builder;
    AddRecord(builder, kStandardUnitCodes[0], "ARM", unit);
    AddRecord(builder, kHeroUnitCodes[0], "ARM", unit);
    AddRecord(builder, kBuildingCodes[0], "BUI", building);
    AddRecord(builder, kFeatureCodes[0], "FEA", feature);
    if (!builder.WriteTo(kGameDataArchive)) std::abort();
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
