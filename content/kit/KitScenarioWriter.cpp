/*
 * Turns a kit map and its objects into a scenario file in two passes. The first checks the objects
 * against the kit's types, the ground and the cells already taken, and collects messages; a new
 * message ends the work before bytes is touched. The second writes the header, the sides and the
 * block layers, then trees and objects merged into one sorted scene, the event table and the end
 * mark, and stores the checksum last. While objects are encoded, the game's global type tables
 * hold the kit's records, so nothing else may depend on those tables during that time.
 */
#include "content/kit/KitScenarioWriter.h"

#include "content/kit/KitMapWriter.h"
#include "engine/core/FourCharCode.h"
#include "engine/core/LittleEndian.h"
#include "map/Map.h"
#include "rules/BuildingStats.h"
#include "rules/GameDataTables.h"
#include "rules/SideRecord.h"
#include "rules/UnitStats.h"
#include "scenario/EventSystemRecords.h"
#include "world/MapItem.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <utility>

namespace {

constexpr int32_t kNeutralColour = 6;
constexpr int16_t kStartingResourceLevel = 2;
// Offsets within one side record, not within the chunk body; EncodeSides adds the side number
// times 32.
constexpr size_t kSideActiveAt = 0;
constexpr size_t kSideRaceAt = 2;
constexpr size_t kSideColourAt = 4;
constexpr size_t kSideResourceLevelAt = 8;
constexpr size_t kSideStartXAt = 12;
constexpr size_t kSideStartYAt = 16;
constexpr size_t kUnitControllerAt = 4;
// A pixel position takes eight bytes, x then y, so a unit's statistics start at 8 + 8 = 16, and a
// building's statistics or a pile's record at 16 + 8 = 24.
constexpr size_t kUnitPixelAt = 8;
constexpr size_t kUnitStatsAt = 16;
constexpr size_t kSpritePixelAt = 16;
constexpr size_t kBuildingStatsAt = 24;
constexpr size_t kMapItemRecordAt = 24;
// Offsets within one item entry. For the first entry of a pile, x therefore lands at 24 + 132 =
// 156 in the chunk body.
constexpr size_t kEntryTileXAt = 132;
constexpr size_t kEntryTileYAt = 136;
// Scenario units are created by whoever controls the neutral side: the host.
constexpr int32_t kScenarioUnitController = 6;
constexpr uint8_t kAirborne = 1;

// The kit's type records stand in the game's tables while the statistics are initialised, and the
// tables are put back afterwards, so the kit's other steps see what they saw before.
class ScopedTypeTables {
public:
    // Saves both tables and both counts before anything is overwritten. Only the front of each
    // global table is replaced: with 10 kit units, the rows from 10 on keep the game's values.
    // Records beyond the number of slots are left out.
    explicit ScopedTypeTables(const GameDataRecords& types)
        : mUnits(std::make_unique<UnitType[]>(kUnitTypeSlots)),
          mBuildings(std::make_unique<BuildingType[]>(kBuildingTypeSlots)),
          mUnitCount(gUnitTypeCount),
          mBuildingCount(gBuildingTypeCount) {
        std::copy(gUnitTypes, gUnitTypes + kUnitTypeSlots, mUnits.get());
        std::copy(gBuildingTypes, gBuildingTypes + kBuildingTypeSlots, mBuildings.get());
        const size_t units = std::min<size_t>(types.units.size(), kUnitTypeSlots);
        const size_t buildings = std::min<size_t>(types.buildings.size(), kBuildingTypeSlots);
        std::copy(types.units.begin(), types.units.begin() + static_cast<ptrdiff_t>(units), gUnitTypes);
        std::copy(types.buildings.begin(), types.buildings.begin() + static_cast<ptrdiff_t>(buildings), gBuildingTypes);
        // The hero rows are not part of the global count, so they are taken off. A kit with fewer
        // rows than kHeroTypeCount gives 0 instead of a negative count.
        gUnitTypeCount = static_cast<int16_t>(std::max<int>(0, static_cast<int>(units) - kHeroTypeCount));
        gBuildingTypeCount = static_cast<int16_t>(buildings);
    }
    // Copies back all slots, not just the replaced ones, and runs on any way out of the scope, an
    // exception included.
    ~ScopedTypeTables() {
        std::copy(mUnits.get(), mUnits.get() + kUnitTypeSlots, gUnitTypes);
        std::copy(mBuildings.get(), mBuildings.get() + kBuildingTypeSlots, gBuildingTypes);
        gUnitTypeCount = mUnitCount;
        gBuildingTypeCount = mBuildingCount;
    }
    ScopedTypeTables(const ScopedTypeTables&) = delete;
    ScopedTypeTables& operator=(const ScopedTypeTables&) = delete;

private:
    std::unique_ptr<UnitType[]> mUnits;
    std::unique_ptr<BuildingType[]> mBuildings;
    int16_t mUnitCount;
    int16_t mBuildingCount;
};

// Returns the first record with this code, or null when there is none. The pointer leads into
// types.units and holds only as long as that vector is not changed.
const UnitType* UnitTypeOf(const GameDataRecords& types, uint32_t code) {
    for (const UnitType& type : types.units) {
        if (type.code == code) return &type;
    }
    return nullptr;
}

// Searches the kit's own records rather than gBuildingTypes, because the checks that call it run
// before ScopedTypeTables swaps the tables.
const BuildingType* BuildingTypeOf(const GameDataRecords& types, uint32_t code) {
    for (const BuildingType& type : types.buildings) {
        if (type.code == code) return &type;
    }
    return nullptr;
}

bool IsFeatureType(const GameDataRecords& types, uint32_t code) {
    return std::any_of(types.features.begin(), types.features.end(),
                       [code](const FeatureType& type) { return type.code == code; });
}

// The body holds 224 / 32 = 7 records, indexed by side number and not by position in source.sides,
// so sides that are not listed keep an active flag of 0. Taking the array by reference keeps
// sizeof body at 224; with a pointer the memset would clear only a few bytes.
void EncodeSides(const KitMapSource& source, uint8_t (&body)[kSideChunkBodySize]) {
    std::memset(body, 0, sizeof body);
    // Written before the loop, so a listed side with the same number replaces it.
    StoreI16(body + kNeutralSide * kSideRecordBytes + kSideColourAt, kNeutralColour);
    for (const KitMapSide& side : source.sides) {
        uint8_t* record = body + static_cast<size_t>(side.side) * kSideRecordBytes;
        record[kSideActiveAt] = 1;
        StoreI16(record + kSideRaceAt, static_cast<int16_t>(side.race));
        StoreI16(record + kSideColourAt, static_cast<int16_t>(side.colour));
        StoreI16(record + kSideResourceLevelAt, kStartingResourceLevel);
        StoreI32(record + kSideStartXAt, side.startX);
        StoreI32(record + kSideStartYAt, side.startY);
    }
}

// Writes eight bytes at out, x first; the caller's record must have room for both.
void PixelOf(int32_t tileX, int32_t tileY, uint8_t* out) {
    int32_t pixelX = 0;
    int32_t pixelY = 0;
    Map::TileToPixelCenter(tileX, tileY, &pixelX, &pixelY);
    StoreI32(out, pixelX);
    StoreI32(out + 4, pixelY);
}

// Call this only while a ScopedTypeTables is alive, since InitBuildingStats works from the global
// tables. The rest of the record, up to its 132 bytes, stays zero.
void AppendBuilding(const KitMapObject& object, std::vector<uint8_t>& bytes) {
    uint8_t record[kObjectRecordBytes] = {};
    const uint32_t code = MakeFourCharCode(object.code.c_str());
    StoreU32(record, code);   // state, facing and frame 0: a finished building at rest
    PixelOf(object.tileX, object.tileY, record + kSpritePixelAt);
    BuildingStats stats{};
    (void)InitBuildingStats(static_cast<int16_t>(object.owner), code, stats);   // the code was checked
    EncodeBuildingStats(stats, record + kBuildingStatsAt);
    AppendChunkHead(bytes, "BLDH", static_cast<uint32_t>(kScenarioChunkHeadSize + kObjectRecordBytes));
    bytes.insert(bytes.end(), record, record + sizeof record);
}

// Like AppendBuilding it needs the kit's types in the global tables. The fields differ in place: a
// unit keeps its controller at 4 and its position at 8, where a building has its position at 16.
void AppendUnit(const KitMapObject& object, std::vector<uint8_t>& bytes) {
    uint8_t record[kObjectRecordBytes] = {};
    const uint32_t code = MakeFourCharCode(object.code.c_str());
    StoreU32(record, code);
    StoreI32(record + kUnitControllerAt, kScenarioUnitController);
    PixelOf(object.tileX, object.tileY, record + kUnitPixelAt);
    UnitStats stats{};
    if (!InitUnitStats(static_cast<int16_t>(object.owner), code, stats)) {
        // A hero's row lies past the standard types, where the initialisation does not look; its
        // type values are copied the way a refresh copies them.
        RefreshUnitStatsFromType(code, stats);
        // Must follow the refresh, which fills in the maximum copied here; before it, stats is all
        // zero and the hero would start without hit points.
        stats.hitPoints = stats.maxHitPoints;
        stats.activeFlag = 1;
    }
    EncodeUnitStats(stats, record + kUnitStatsAt);
    AppendChunkHead(bytes, "ARMH", static_cast<uint32_t>(kScenarioChunkHeadSize + kObjectRecordBytes));
    bytes.insert(bytes.end(), record, record + sizeof record);
}

void AppendItems(const KitMapObject& object, std::vector<uint8_t>& bytes) {
    uint8_t body[kItemChunkBodySize] = {};
    StoreU32(body, MakeFourCharCode(kKitPileSpriteCode));
    PixelOf(object.tileX, object.tileY, body + kSpritePixelAt);
    MapItemRecord pile{};
    // All entries are marked this way, used or not; entryCount tells how many of them belong to
    // the pile.
    for (ItemRecord& entry : pile.entries) entry.presence = kItemEmptyRecord;
    pile.entryCount = static_cast<int16_t>(object.count);
    pile.tileX = object.tileX;
    pile.tileY = object.tileY;
    pile.Encode(body + kMapItemRecordAt);
    // Each entry asks for a random item made at the pile's tile when the host creates it.
    for (int32_t j = 0; j < object.count; ++j) {
        // The tiles go straight into the encoded bytes, after Encode has run, because Encode
        // writes this same area and would replace them.
        uint8_t* entry = body + kMapItemRecordAt + static_cast<size_t>(j) * kItemRecordSize;
        StoreI32(entry + kEntryTileXAt, object.tileX);
        StoreI32(entry + kEntryTileYAt, object.tileY);
    }
    AppendChunkHead(bytes, "ITMH", static_cast<uint32_t>(kScenarioChunkHeadSize + kItemChunkBodySize));
    bytes.insert(bytes.end(), body, body + sizeof body);
}

// One object or tree in the order the scene writes its sprites.
struct SceneEntry {
    // A copy of the position, so the sort can compare trees and objects without asking which
    // pointer is set.
    int32_t tileY = 0;
    int32_t tileX = 0;
    const KitMapObject* object = nullptr;   // null for a tree
    // Points into the layout's list, as object points into the source's, so neither list may
    // change while the scene is in use. Exactly one of the two is set.
    const KitMapTree* tree = nullptr;
};

}  // namespace

bool EncodeKitScenario(const KitMapSource& source, const KitMapLayout& layout, const std::vector<TerrainPiece>& pieces,
                       const GameDataRecords& types, std::vector<uint8_t>& bytes, std::vector<std::string>& errors) {
    // The caller's list may already hold messages, so success is judged by whether it grew and not
    // by whether it is empty.
    const size_t before = errors.size();
    // Cells taken so far, so no two objects and no tree share one.
    std::set<std::pair<int32_t, int32_t>> taken;
    // Trees come first, so when an object stands on a tree's cell the message names the object's
    // line.
    for (const KitMapTree& tree : layout.trees) taken.insert({tree.tileX, tree.tileY});
    auto open = [&](int32_t x, int32_t y) {
        const PieceCell cell = KitMapCellAt(layout, pieces, x, y);
        return x >= 0 && y >= 0 && x < layout.width && y < layout.height && cell.groundType == kTreeGroundType;
    };
    for (const KitMapObject& object : source.objects) {
        const std::string where = source.sourceName + " line " + std::to_string(object.line) + ": ";
        // An empty code becomes 0 without a conversion. An item pile does not use this value at
        // all.
        const uint32_t code = object.code.empty() ? 0 : MakeFourCharCode(object.code.c_str());
        std::vector<std::pair<int32_t, int32_t>> cells;
        bool fits = true;
        if (object.kind == KitObjectKind::kBuilding) {
            const BuildingType* type = BuildingTypeOf(types, code);
            if (type == nullptr) {
                errors.push_back(where + object.code + " is no building type");
                continue;
            }
            // The footprint hangs down from the anchor row, centred on the anchor's column.
            const int32_t left = object.tileX - (type->footprintWidth - 1) / 2;
            // The anchor's height is the level the whole footprint must share. For the columns, a
            // width of 3 at column 10 covers 9 to 11, and a width of 4 covers 9 to 12, the extra
            // column falling on the right.
            const int32_t height = KitMapCellAt(layout, pieces, object.tileX, object.tileY).height;
            for (int32_t dy = 0; dy < type->footprintHeight; ++dy) {
                for (int32_t dx = 0; dx < type->footprintWidth; ++dx) {
                    const int32_t x = left + dx;
                    const int32_t y = object.tileY + dy;
                    // Once false, fits stays false and the remaining ground lookups are skipped.
                    // The cells are still collected, so a building on bad ground also reports an
                    // overlap.
                    fits = fits && open(x, y) && KitMapCellAt(layout, pieces, x, y).height == height;
                    cells.push_back({x, y});
                }
            }
            if (!fits) errors.push_back(where + object.code + " does not stand on level open ground");
        } else if (object.kind == KitObjectKind::kUnit) {
            const UnitType* type = UnitTypeOf(types, code);
            if (type == nullptr) {
                errors.push_back(where + object.code + " is no unit type");
                continue;
            }
            // An airborne unit skips the ground test but takes its cell like the others.
            if (type->movementClass != kAirborne && !open(object.tileX, object.tileY)) {
                errors.push_back(where + object.code + " does not stand on open ground");
            }
            cells.push_back({object.tileX, object.tileY});
        } else if (object.kind == KitObjectKind::kFeature) {
            // A feature needs only a known code; the ground under it is not tested.
            if (!IsFeatureType(types, code)) {
                errors.push_back(where + object.code + " is no feature type");
                continue;
            }
            cells.push_back({object.tileX, object.tileY});
        } else {
            if (!open(object.tileX, object.tileY)) errors.push_back(where + "the pile does not lie on open ground");
            cells.push_back({object.tileX, object.tileY});
        }
        for (const auto& cell : cells) {
            // insert reports false in second when the cell was there before. One message per
            // object is enough, so the loop stops; the object's earlier cells stay taken. An
            // object of unknown type never gets here and takes no cell.
            if (!taken.insert(cell).second) {
                errors.push_back(where + "the cell (" + std::to_string(cell.first) + ", " +
                                 std::to_string(cell.second) + ") is taken already");
                break;
            }
        }
    }
    if (errors.size() != before) return false;

    EncodeKitMapHeader(source, bytes);
    int32_t playing = 0;
    // Only numbers below kPlayerSideCount count as taking part; a listed side above that still
    // gets its record.
    for (const KitMapSide& side : source.sides) playing += side.side < kPlayerSideCount ? 1 : 0;
    // These fields are set after EncodeKitMapHeader, which starts by zeroing the whole header.
    StoreI32(bytes.data() + kScenarioSideCountOffset, playing);
    bytes[kScenarioVictoryFlagOffset] = 1;
    bytes[kScenarioHeroFlagOffset] = source.heroes ? 1 : 0;

    uint8_t sides[kSideChunkBodySize];
    EncodeSides(source, sides);
    AppendChunkHead(bytes, "SIDH", static_cast<uint32_t>(kScenarioChunkHeadSize + kSideChunkBodySize));
    bytes.insert(bytes.end(), sides, sides + sizeof sides);

    std::string problem;
    if (!AppendKitBlockChunk(layout, bytes, problem)) {
        errors.push_back(source.sourceName + ": " + problem);
        return false;
    }

    std::vector<SceneEntry> scene;
    for (const KitMapTree& tree : layout.trees) scene.push_back(SceneEntry{tree.tileY, tree.tileX, nullptr, &tree});
    for (const KitMapObject& object : source.objects) {
        scene.push_back(SceneEntry{object.tileY, object.tileX, &object, nullptr});
    }
    // Rows come first, then columns: the tile (9, 2) is written before (1, 3).
    std::stable_sort(scene.begin(), scene.end(), [](const SceneEntry& a, const SceneEntry& b) {
        return a.tileY != b.tileY ? a.tileY < b.tileY : a.tileX < b.tileX;
    });
    // Must stand before the loop, and keeps the kit's types in the global tables until the
    // function returns.
    const ScopedTypeTables tables(types);
    for (const SceneEntry& entry : scene) {
        if (entry.tree != nullptr) {
            AppendKitFeatureChunk(entry.tree->code, entry.tileX, entry.tileY, bytes);
            continue;
        }
        const KitMapObject& object = *entry.object;
        switch (object.kind) {
        case KitObjectKind::kBuilding: AppendBuilding(object, bytes); break;
        case KitObjectKind::kUnit: AppendUnit(object, bytes); break;
        case KitObjectKind::kFeature:
            // A listed feature gives the same kind of chunk as a tree; only the origin of its code
            // differs.
            AppendKitFeatureChunk(MakeFourCharCode(object.code.c_str()), object.tileX, object.tileY, bytes);
            break;
        case KitObjectKind::kItems: AppendItems(object, bytes); break;
        }
    }
    // The table is written whole, as the game writes it: record 0, the standard victory check the
    // header's victory flag asks for, and every other record unused.
    AppendChunkHead(bytes, "EVSH", static_cast<uint32_t>(kScenarioChunkHeadSize + kEventTableBytes));
    // An offset and not a pointer, because the insert that follows may move the vector's storage.
    const size_t events = bytes.size();
    bytes.insert(bytes.end(), kEventTableBytes, 0);
    MakeStandardEventRecord().Encode(bytes.data() + events);
    AppendChunkHead(bytes, "ENDX", kScenarioChunkHeadSize);
    // The header's checksum field has been 0 since EncodeKitMapHeader, as ScenarioChecksum needs
    // it.
    StoreU32(bytes.data() + kScenarioChecksumOffset, ScenarioChecksum(bytes));
    return true;
}
