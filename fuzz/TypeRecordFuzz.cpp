// Builds a "GameData.xcr" whose unit, building and feature records all come from the input bytes
// (each cut or zero-padded to its record size, or stored short), loads it with the game's loader
// together with a names file from the rest of the input, and asks the lookups and statistics
// about the loaded codes.

#include "engine/archive/ArchiveBuilder.h"
#include "engine/archive/ArchiveManager.h"
#include "fuzz/FuzzDataRoot.h"
#include "rules/BuildingStats.h"
#include "rules/FourCharCode.h"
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

void AddAll(ArchiveBuilder& builder, const uint32_t* codes, size_t count, const char* kind,
            const std::vector<uint8_t>& record) {
    for (size_t i = 0; i < count; ++i) {
        const std::string name = std::string(FourCharCodeText(codes[i]).c_str()) + "." + kind;
        builder.AddEntry(name, name, record, 0, true, false);
    }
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
    const std::vector<uint8_t> unit = TakeRecord(data, size, kUnitTypeRecordSize);
    const std::vector<uint8_t> building = TakeRecord(data, size, kBuildingTypeRecordSize);
    const std::vector<uint8_t> feature = TakeRecord(data, size, kFeatureTypeRecordSize);

    ArchiveBuilder builder;
    AddAll(builder, kStandardUnitCodes.data(), kStandardUnitCodes.size(), "ARM", unit);
    AddAll(builder, kHeroUnitCodes.data(), kHeroUnitCodes.size(), "ARM", unit);
    AddAll(builder, kBuildingCodes.data(), kBuildingCodes.size(), "BUI", building);
    AddAll(builder, kFeatureCodes.data(), kFeatureCodes.size(), "FEA", feature);
    if (!builder.WriteTo("GameData.xcr")) std::abort();
    WriteFuzzFile("English/Names.txt", data, size);

    ArchiveManager archives;
    if (!archives.Init()) std::abort();
    gArchives = &archives;
    (void)LoadGameData();
    gArchives = nullptr;

    const uint32_t unitCode = unit.size() >= 4 ? MakeFourCharCode(reinterpret_cast<const char*>(unit.data())) : 0;
    const uint32_t buildingCode =
        building.size() >= 4 ? MakeFourCharCode(reinterpret_cast<const char*>(building.data())) : 0;
    const uint32_t featureCode = feature.size() >= 4 ? MakeFourCharCode(reinterpret_cast<const char*>(feature.data())) : 0;
    AskAbout(unitCode, buildingCode, featureCode);
    return 0;
}
