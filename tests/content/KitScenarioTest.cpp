// The kit scenarios: files whose chunks come in the scenario order (header, sides, blocks, the
// objects in scene order, events, end mark) and each of which the map's own chunk checks accept, holding
// exactly what their sources place; six sides in each, all nine races between the two; a square
// template whose shores use the pieces a quarter turn exchanges. Sources the game could not load
// are refused with a reason.

#include "content/kit/GameDataWriter.h"
#include "content/kit/KitMapLayout.h"
#include "content/kit/KitMapWriter.h"
#include "content/kit/KitScenarioWriter.h"
#include "engine/core/FourCharCode.h"
#include "rules/GameDataTables.h"
#include "rules/SideRecord.h"
#include "scenario/EventSystemRecords.h"
#include "tests/content/KitTerrainFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace {

using kitterrain::KitTerrainTest;

// The inclusive range of piece numbers that the template test counts as turned shore pieces. It
// spans 71 - 25 + 1 = 47 numbers.
constexpr int32_t kFirstTurnedPiece = 25;
constexpr int32_t kLastTurnedPiece = 71;

// One chunk of a scenario file, without its head. The body points into the vector that was split,
// so that vector must outlive the chunk and must not be resized. The size counts the body alone.
struct Chunk {
    std::string tag;
    const uint8_t* body = nullptr;
    size_t size = 0;
};

// Parses the kit's three type tables on the first call and keeps them for the whole test program.
// The checks inside must be EXPECT, since the lambda returns a value and ASSERT may only be used
// in a function returning void. A table that fails to parse is therefore reported once, in the
// test that called first, and later tests get whatever was read.
const GameDataRecords& KitTypes() {
    static const GameDataRecords types = [] {
        GameDataRecords records;
        std::vector<std::string> errors;
        const std::string folder = ContentSourceFolder() + "/";
        auto text = [&](const char* path) {
            const std::vector<uint8_t> bytes = ReadNativeFile(folder + path);
            return std::string(bytes.begin(), bytes.end());
        };
        EXPECT_TRUE(ParseUnitTable(text(kUnitTableSource), kUnitTableSource, records.units, errors));
        EXPECT_TRUE(ParseBuildingTable(text(kBuildingTableSource), kBuildingTableSource, records.buildings, errors));
        EXPECT_TRUE(ParseFeatureTable(text(kFeatureTableSource), kFeatureTableSource, records.features, errors));
        return records;
    }();
    return types;
}

// Adds to the terrain fixture the game's global type tables filled from the kit, and the parsed
// scenario sources. The globals outlive each test, so SetUp keeps their old content in the members
// and TearDown puts it back.
class KitScenarioTest : public KitTerrainTest {
protected:
    void SetUp() override {
        KitTerrainTest::SetUp();
        // The map's chunk checks look codes up in the game's tables; the kit's records stand there.
        mUnits.assign(gUnitTypes, gUnitTypes + kUnitTypeSlots);
        // Whole arrays are saved, not just the used part, and before the first ASSERT below.
        // GoogleTest calls TearDown after a fatal failure in SetUp too, and it must then find
        // complete copies to restore.
        mBuildings.assign(gBuildingTypes, gBuildingTypes + kBuildingTypeSlots);
        mUnitCount = gUnitTypeCount;
        mBuildingCount = gBuildingTypeCount;
        const GameDataRecords& types = KitTypes();
        // std::copy does not check the room at its destination, so the number of units is compared
        // with the fixed array first.
        ASSERT_LE(types.units.size(), static_cast<size_t>(kUnitTypeSlots));
        std::copy(types.units.begin(), types.units.end(), gUnitTypes);
        std::copy(types.buildings.begin(), types.buildings.end(), gBuildingTypes);
        // All unit records are copied, but the count leaves out kHeroTypeCount of them. The array
        // thus holds more filled entries than gUnitTypeCount says.
        gUnitTypeCount = static_cast<int16_t>(types.units.size() - kHeroTypeCount);
        gBuildingTypeCount = static_cast<int16_t>(types.buildings.size());
        std::vector<std::string> errors;
        for (const char* path : kKitScenarioSources) {
            const std::vector<uint8_t> bytes = ReadNativeFile(ContentSourceFolder() + "/" + path);
            KitMapSource source;
            ASSERT_TRUE(ParseKitMapSource(std::string(bytes.begin(), bytes.end()), path, source, errors)) << path;
            mSources.push_back(source);
        }
    }
    void TearDown() override {
        // Every slot is written back, so entries that the kit's tables had overwritten past the
        // old counts are restored as well.
        std::copy(mUnits.begin(), mUnits.end(), gUnitTypes);
        std::copy(mBuildings.begin(), mBuildings.end(), gBuildingTypes);
        gUnitTypeCount = mUnitCount;
        gBuildingTypeCount = mBuildingCount;
        KitTerrainTest::TearDown();
    }

    // The chunks after the header; "MAPH" spans both layers whatever its length says.
    static std::vector<Chunk> Chunks(const std::vector<uint8_t>& file, int32_t width, int32_t height) {
        std::vector<Chunk> chunks;
        // Blocks are 10 tiles wide and high, and a partly used block counts as whole. A width of
        // 64 gives 63 / 10 + 1 = 7 blocks, so a 64 x 64 map has 49. A width of exactly 60 gives 59
        // / 10 + 1 = 6.
        const size_t blocks = static_cast<size_t>((width - 1) / 10 + 1) * ((height - 1) / 10 + 1);
        // Stops when fewer bytes remain than one chunk head needs, so the tag and length can be
        // read without running past the end.
        for (size_t at = kScenarioHeaderSize; at + kScenarioChunkHeadSize <= file.size();) {
            Chunk chunk;
            chunk.tag.assign(reinterpret_cast<const char*>(file.data() + at), 4);
            const size_t length = chunk.tag == "MAPH" ? kScenarioChunkHeadSize + 2 * kMapBlockSize * blocks
                                                      : LoadU32(file.data() + at + 4);
            // The length includes the head. A smaller value would make the body size wrap around,
            // and a length of 0 would keep the loop on the same chunk for ever. A chunk that ends
            // exactly at the end of the file passes, as the last one must.
            if (length < kScenarioChunkHeadSize || at + length > file.size()) {
                ADD_FAILURE() << chunk.tag << " runs past the file";
                break;
            }
            chunk.body = file.data() + at + kScenarioChunkHeadSize;
            chunk.size = length - kScenarioChunkHeadSize;
            chunks.push_back(chunk);
            at += length;
        }
        return chunks;
    }

    std::vector<uint8_t> File(const KitMapSource& source) const {
        return ReadNativeFile(kitterrain::Built().folder.Native(source.gamePath));
    }

    // Gives the tile (x, y) of an object chunk from its pixel position: x at body offset 8 in
    // "ARMH" and 16 in the other object kinds, y four bytes later. Only chunks of the four object
    // kinds may be passed, since other bodies hold no position there.
    static std::pair<int32_t, int32_t> TileOf(const Chunk& chunk) {
        const size_t pixelAt = chunk.tag == "ARMH" ? 8 : 16;
        int32_t x = 0;
        int32_t y = 0;
        Map::PixelToTile(LoadI32(chunk.body + pixelAt), LoadI32(chunk.body + pixelAt + 4), &x, &y);
        return {x, y};
    }

    std::vector<KitMapSource> mSources;
    std::vector<UnitType> mUnits;
    std::vector<BuildingType> mBuildings;
    int16_t mUnitCount = 0;
    int16_t mBuildingCount = 0;
};

// Reads each built scenario three ways: by raw offsets for the header, through the map's own
// checks for every chunk, and by counting objects to compare with the source. The counts are kept
// by chunk tag and owner, so a unit given to the wrong side fails even when the total is right.
TEST_F(KitScenarioTest, ChunksComeInOrderTheMapAcceptsEachAndTheyHoldWhatTheSourcePlaces) {
    for (const KitMapSource& source : mSources) {
        SCOPED_TRACE(source.sourceName);
        const std::vector<uint8_t> file = File(source);
        ASSERT_GT(file.size(), kScenarioHeaderSize);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()), 4), "SCNH");
        EXPECT_EQ(LoadI32(file.data() + 72), static_cast<int32_t>(source.sides.size()));
        // The checksum field lies inside the bytes it covers and counts as zero while the sum is
        // made. The sum is therefore taken over a copy with that field cleared.
        std::vector<uint8_t> unsummed = file;
        StoreU32(unsummed.data() + kScenarioChecksumOffset, 0);
        EXPECT_EQ(LoadU32(file.data() + kScenarioChecksumOffset), ScenarioChecksum(unsummed));

        auto map = MakeMap(source.width, source.height);
        // The chunk checks below are asked of this map, so it must first accept the size in the
        // file's header.
        ASSERT_EQ(map->SetSizeFromHeader(file.data(), kScenarioHeaderSize), 0);
        const std::vector<Chunk> chunks = Chunks(file, source.width, source.height);
        // Sides, blocks, events and end mark are the least a file can hold. The indexes counted
        // back from the end below rely on this too, as size() - 2 would wrap around on a shorter
        // list.
        ASSERT_GE(chunks.size(), 4u);
        EXPECT_EQ(chunks[0].tag, "SIDH");
        EXPECT_EQ(chunks[1].tag, "MAPH");
        EXPECT_EQ(chunks[chunks.size() - 2].tag, "EVSH");
        // The standard victory check stands in record 0, as the header's victory flag expects.
        EXPECT_EQ(file[kScenarioVictoryFlagOffset], 1);
        const Chunk& events = chunks[chunks.size() - 2];
        // This must stop the test on failure, because the comparison below reads kEventTableBytes
        // from the body whatever its size.
        ASSERT_EQ(events.size, kEventTableBytes);
        // The expected table is zero everywhere except for the standard record at its start, so a
        // second event or stray bytes after record 0 fail the comparison.
        std::vector<uint8_t> table(kEventTableBytes, 0);
        MakeStandardEventRecord().Encode(table.data());
        EXPECT_TRUE(std::equal(table.begin(), table.end(), events.body)) << "record 0 alone";
        EXPECT_EQ(chunks.back().tag, "ENDX");

        // (kind, owner) -> count, from the file and from the source; trees count as features.
        std::map<std::pair<std::string, int32_t>, int32_t> found;
        std::map<std::pair<std::string, int32_t>, int32_t> placed;
        int32_t itemsFound = 0;
        int32_t itemsPlaced = 0;
        // Lies before any tile of the map, so the first object passes the order check.
        std::pair<int32_t, int32_t> last{-1, -1};
        for (size_t i = 0; i < chunks.size(); ++i) {
            const Chunk& chunk = chunks[i];
            EXPECT_TRUE(map->IsValidScenarioChunk(chunk.tag.c_str(), chunk.body, chunk.size)) << chunk.tag << " " << i;
            // The first two and last two chunks were checked by tag above; whatever lies between
            // must be an object.
            if (i < 2 || i + 2 >= chunks.size()) continue;
            ASSERT_TRUE(chunk.tag == "BLDH" || chunk.tag == "ARMH" || chunk.tag == "FTRH" || chunk.tag == "ITMH")
                << chunk.tag;
            const std::pair<int32_t, int32_t> tile = TileOf(chunk);
            // The pairs hold (x, y) but are compared y first, so the order is row by row and then
            // left to right. A tile (9, 4) may be followed by (2, 5) but not by (2, 4). Equal
            // tiles pass.
            EXPECT_LE(std::tie(last.second, last.first), std::tie(tile.second, tile.first)) << "scene order at " << i;
            last = tile;
            // Features and items keep this neutral owner, and the source side below counts them
            // the same way. Only buildings and units have an owner read from their chunk, at
            // different offsets.
            int32_t owner = kNeutralSide;
            if (chunk.tag == "BLDH") owner = LoadI16(chunk.body + 80);
            if (chunk.tag == "ARMH") {
                owner = LoadI16(chunk.body + 128);
                EXPECT_EQ(LoadI32(chunk.body + 4), kNeutralSide) << "the host creates every scenario unit";
            }
            // An item chunk can stand for several items, so their number is summed apart from the
            // number of chunks.
            if (chunk.tag == "ITMH") itemsFound += LoadI16(chunk.body + 24 + 656);
            ++found[{chunk.tag, owner}];
        }
        for (const KitMapObject& object : source.objects) {
            static const std::map<KitObjectKind, std::string> kTags = {{KitObjectKind::kBuilding, "BLDH"},
                                                                       {KitObjectKind::kUnit, "ARMH"},
                                                                       {KitObjectKind::kFeature, "FTRH"},
                                                                       {KitObjectKind::kItems, "ITMH"}};
            // The owner of a feature or of items is ignored in favour of the neutral side, to
            // match the keys used for the file.
            const bool neutralKind = object.kind == KitObjectKind::kFeature || object.kind == KitObjectKind::kItems;
            ++placed[{kTags.at(object.kind), neutralKind ? kNeutralSide : object.owner}];
            // The count is added for every kind of object, so the totals agree only while
            // buildings, units and features add nothing here.
            itemsPlaced += object.count;
        }
        // The source does not list the trees of its woods, so they appear as surplus features.
        // With 5 features placed and 120 found, trees is 115 and the placed count is raised to 120
        // below. The comparison of the maps then decides on buildings, units and items, while
        // features are held to a surplus above zero.
        const int32_t trees = found[{"FTRH", kNeutralSide}] - placed[{"FTRH", kNeutralSide}];
        EXPECT_GT(trees, 0) << "woods";
        placed[{"FTRH", kNeutralSide}] += trees;
        EXPECT_EQ(found, placed);
        EXPECT_EQ(itemsFound, itemsPlaced);
    }
}

// Checks the sources rather than the written files. Templates and scenarios share the demands for
// six sides and a keep; beyond that a template is tested for its shape and shores, and a scenario
// for its armies, neutral objects and items.
TEST_F(KitScenarioTest, TwoScenariosOfSixSidesCoverEveryRaceAndTheTemplateTurnsOnItsShores) {
    std::set<int32_t> races;
    for (const KitMapSource& source : mSources) {
        SCOPED_TRACE(source.sourceName);
        // rfind with position 0 can match only at the start, so this is a prefix test. The same
        // form is used for the object codes below.
        const bool isTemplate = source.gamePath.rfind("RANDOM\\", 0) == 0;
        EXPECT_EQ(source.sides.size(), static_cast<size_t>(kPlayerSideCount));
        std::map<int32_t, std::set<std::string>> codes;   // by owner
        for (const KitMapObject& object : source.objects) codes[object.owner].insert(object.code);
        for (const KitMapSide& side : source.sides) {
            // Races are gathered over all scenarios together, since the six sides of one map
            // cannot cover nine races. A template's races do not count.
            if (!isTemplate) races.insert(side.race);
            const std::set<std::string>& own = codes[side.side];
            const bool keep = std::any_of(own.begin(), own.end(), [](const std::string& c) { return c.rfind("BK", 0) == 0; });
            EXPECT_TRUE(keep) << "side " << side.side << " has a keep";
            if (isTemplate) continue;
            const bool tower = std::any_of(own.begin(), own.end(), [](const std::string& c) { return c.rfind("BWT", 0) == 0; });
            EXPECT_TRUE(tower) << "side " << side.side << " has a tower";
            // The codes are in a set, so this asks for three different codes beginning with 'A'.
            // Three units of one type count once.
            EXPECT_GE(std::count_if(own.begin(), own.end(), [](const std::string& c) { return c[0] == 'A'; }), 3)
                << "side " << side.side << " has a worker, a foot soldier and a ranged unit";
        }
        if (isTemplate) {
            EXPECT_EQ(source.width, source.height) << "a template is square";
            KitMapLayout layout;
            std::vector<std::string> errors;
            // Decoded in the order of kTerrainPieceCodes, so that a piece's index here is its
            // piece number.
            std::vector<TerrainPiece> pieces(kMapPieceCount);
            for (int32_t i = 0; i < kMapPieceCount; ++i) {
                const std::vector<uint8_t> bytes = Entry(std::string(kTerrainPieceCodes[i]) + ".ter");
                ASSERT_TRUE(DecodeTerrainPiece(bytes.data(), bytes.size(), pieces[i]));
            }
            ASSERT_TRUE(LayOutKitMap(Table(), pieces, source, layout, errors));
            // Holds distinct numbers from the base layer: a shore piece repeated along a whole
            // coast counts once, and eight different ones are needed.
            std::set<int16_t> turned;
            for (const MapBlock& block : layout.base) {
                if (block.piece >= kFirstTurnedPiece && block.piece <= kLastTurnedPiece) turned.insert(block.piece);
            }
            EXPECT_GE(turned.size(), 8u) << "shores facing every way";
            continue;
        }
        // A map without neutral objects gives an empty set here, and each prefix below is then
        // reported as lacking.
        const std::set<std::string>& neutral = codes[kNeutralSide];
        for (const char* prefix : {"BZ", "BRG", "BRC", "BRM", "BRS", "AC"}) {
            const bool has = std::any_of(neutral.begin(), neutral.end(),
                                         [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
            EXPECT_TRUE(has) << "the neutral side has " << prefix;
        }
        EXPECT_TRUE(std::any_of(source.objects.begin(), source.objects.end(),
                                [](const KitMapObject& o) { return o.kind == KitObjectKind::kItems; }));
    }
    EXPECT_EQ(races, (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // A path that no source has yields (0, 0), so a renamed or dropped scenario fails the size
    // comparison.
    const auto size = [&](const char* path) {
        for (const KitMapSource& s : mSources) {
            if (s.gamePath == path) return std::make_pair(s.width, s.height);
        }
        return std::make_pair(0, 0);
    };
    EXPECT_EQ(size("SCENARIO\\KitScenario64.SCN"), std::make_pair(64, 64));
    EXPECT_EQ(size("SCENARIO\\KitScenario256.SCN"), std::make_pair(256, 256));
}

// Sources are refused at two stages: by the parser, for what one line or the side list shows to be
// wrong, and by the scenario writer, for what needs the type tables or the laid out terrain. Each
// case adds its lines to a head that is valid by itself.
TEST_F(KitScenarioTest, SourcesTheGameCouldNotLoadAreRefused) {
    std::vector<TerrainPiece> pieces(kMapPieceCount);
    for (int32_t i = 0; i < kMapPieceCount; ++i) {
        const std::vector<uint8_t> bytes = Entry(std::string(kTerrainPieceCodes[i]) + ".ter");
        ASSERT_TRUE(DecodeTerrainPiece(bytes.data(), bytes.size(), pieces[i]));
    }
    // A map of 64 x 64 tiles has 7 blocks each way, hence 7 x 7 forest marks and 8 x 8 corners.
    // The second and third corner rows both begin "ww", so block (0, 1), tiles x 0-9 and y 10-19,
    // has water at all four corners. Tile (40, 40) lies in block (4, 4), with four 'g' corners.
    // Only side 0 is given, which the cases about a repeated side and an owner taking no part
    // depend on.
    const std::string head = "name\tTest\nfile\tSCENARIO\\Test.SCN\nsize\t64\t64\ntrees\tFPB0\ncorners\n"
                             "ssssgggg\nwwwsghhg\nwwwsghhg\nssssgggg\ngggggggg\ngggggggg\ngggggggg\ngggggggg\n"
                             "forest\n.......\n.......\n.......\n.......\n.......\n.......\n.......\n"
                             "side\t0\t0\t0\t30\t30\n";
    struct Case {
        std::string lines;
        std::string reason;
    };
    // Refused while the source is read.
    const Case unread[] = {
        {"side\t1\t9\t1\t5\t5\n", "race 0-8"},
        {"side\t6\t0\t6\t5\t5\n", "side 0-5"},
        {"side\t0\t1\t1\t5\t5\n", "given twice"},
        {"side\t1\t1\t1\t64\t5\n", "start cell is off the map"},
        {"unit\tAHIX\t2\t40\t40\n", "takes no part"},
        {"unit\tAHIX\t7\t40\t40\n", "owner 0-6"},
        {"building\tBKP0\t0\t64\t40\n", "off the map"},
        {"items\t5\t40\t40\n", "count 1-4"},
        {"items\t0\t40\t40\n", "count 1-4"},
    };
    for (const Case& test : unread) {
        KitMapSource source;
        std::vector<std::string> errors;
        EXPECT_FALSE(ParseKitMapSource(head + test.lines, "Test.txt", source, errors)) << test.reason;
        ASSERT_FALSE(errors.empty()) << test.reason;
        // The first error must carry the reason, so a case that fails for some other cause does
        // not pass.
        EXPECT_NE(errors.front().find(test.reason), std::string::npos) << errors.front();
    }
    // Refused when the scenario is written: block (0, 1) is open water.
    const Case unwritten[] = {
        {"building\tBXXX\t0\t40\t40\n", "is no building type"},
        {"unit\tAXXX\t0\t40\t40\n", "is no unit type"},
        {"feature\tFXXX\t40\t40\n", "is no feature type"},
        {"building\tBKP0\t0\t5\t14\n", "level open ground"},
        {"unit\tAHIX\t0\t5\t15\n", "open ground"},
        {"items\t1\t5\t15\n", "open ground"},
        {"unit\tAHIX\t0\t40\t40\nunit\tAHMX\t0\t40\t40\n", "is taken already"},
        {"building\tBKP0\t0\t40\t40\nunit\tAHMX\t0\t40\t42\n", "is taken already"},
    };
    for (const Case& test : unwritten) {
        KitMapSource source;
        std::vector<std::string> errors;
        // Parsing and layout must succeed here, which leaves EncodeKitScenario as the stage that
        // refuses. Tiles (5, 14) and (5, 15) are in the water block. In the last case the unit
        // stands two rows below the building's own tile and still counts as on it.
        ASSERT_TRUE(ParseKitMapSource(head + test.lines, "Test.txt", source, errors)) << test.reason;
        KitMapLayout layout;
        ASSERT_TRUE(LayOutKitMap(Table(), pieces, source, layout, errors)) << (errors.empty() ? "" : errors[0]);
        std::vector<uint8_t> bytes;
        EXPECT_FALSE(EncodeKitScenario(source, layout, pieces, KitTypes(), bytes, errors)) << test.reason;
        ASSERT_FALSE(errors.empty()) << test.reason;
        EXPECT_NE(errors.front().find(test.reason), std::string::npos) << errors.front();
    }
    // The flyer is the exception: it may hover over the lake.
    KitMapSource source;
    // Tile (5, 15) is the one where the foot unit was refused above. Owner 6 is accepted although
    // the head gives no side 6, unlike owner 2 in the first table.
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseKitMapSource(head + "unit\tACGO\t6\t5\t15\n", "Test.txt", source, errors));
    KitMapLayout layout;
    ASSERT_TRUE(LayOutKitMap(Table(), pieces, source, layout, errors));
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(EncodeKitScenario(source, layout, pieces, KitTypes(), bytes, errors)) << (errors.empty() ? "" : errors[0]);
}

}  // namespace
