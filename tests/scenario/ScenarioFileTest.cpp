// Scenario files: a map with its sides, features and events saved and read back, the header and
// chunk layout on disk with its checksum, the header read alone, the world rebuilt for a file only
// once the whole file is sound, and damaged, truncated or foreign files that must fail (or be
// stepped over) without touching the running world.

#include "tests/map/MapFixture.h"

#include "engine/core/HeroNames.h"
#include "engine/core/LittleEndian.h"
#include "map/FeatureSprite.h"
#include "platform/fs/PlatformFileSystem.h"
#include "rules/AdvisorNotices.h"
#include "rules/SideRecord.h"
#include "net/PlayerState.h"
#include "scenario/EventSystemRecords.h"
#include "scenario/GameMode.h"
#include "scenario/GameStatistics.h"
#include "scenario/GameWorldState.h"
#include "scenario/ScenarioFile.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace maptest {
namespace {

// Puts a 64 by 64 map with two marked pieces, one tree and two active sides into the global state
// that saving reads, with mHeader as the author's part. A test typically saves this world, changes
// it or the bytes, loads again and compares.
class ScenarioFileTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        // Outside a running game a load takes the whole side records from the file; with gInGame
        // set it would keep the set-up's choices.
        gGameMode = kGameModeEditor;
        gInGame = 0;
        AddSprite("FTRA", 1, 16, 16, 20);
        BuildMap(64, 64);
        BuildSpriteSet({"FTRA"}, {});
        // Values differ from side to side so that records read back in the wrong order would show:
        // side 0 starts at (5, 9), side 1 at (6, 10). Only the first two are active, matching
        // sideCount below.
        for (int i = 0; i < kSideCount; ++i) {
            gSides[i] = SideRecord{};
            gSides[i].active = i < 2 ? 1 : 0;
            gSides[i].race = static_cast<int16_t>(i);
            gSides[i].colour = static_cast<int16_t>(i);
            gSides[i].startX = static_cast<int16_t>(5 + i);
            gSides[i].startY = static_cast<int16_t>(9 + i);
        }
        gSides[6].colour = 6;
        mMap->PlacePiece(12, 12, 7);
        mMap->PlacePiece(40, 50, 8);
        auto* tree = new FeatureSprite(MakeSpriteCode("FTRA"), 0, 0, 0, -1);
        // The centre of tile (20, 30) in pixels: 656, 732. Tests look the tree up by that tile,
        // and remove it through the scene with DeleteAllSprites.
        tree->SetPosition(20 * 32 + 16, 30 * 24 + 12, nullptr);
        mHeader = ScenarioHeader{};
        std::strcpy(mHeader.name, "Test");
        mHeader.sideCount = 2;
    }

    // A function that returns a value cannot use the ASSERT_ macros, so a file that fails to open
    // is reported and an empty vector returned. Each call overwrites the Test.SCN of the call
    // before.
    std::vector<uint8_t> Saved() {
        EXPECT_EQ(SaveScenarioFileAt(mHeader, "Test.SCN"), kScenarioWritten);
        FILE* file = PlatformFopen("Test.SCN", "rb");
        EXPECT_NE(file, nullptr);
        std::vector<uint8_t> bytes;
        if (file == nullptr) return bytes;
        std::fseek(file, 0, SEEK_END);
        bytes.resize(static_cast<size_t>(std::ftell(file)));
        std::rewind(file);
        EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
        std::fclose(file);
        return bytes;
    }
    int32_t SpriteCount() const {
        int32_t count = 0;
        for (int32_t row = 0; row < mScene->RowCount(); ++row) {
            for (MapSprite* s = mScene->RowHead(row); s != nullptr; s = s->rowNext) ++count;
        }
        return count;
    }
    // Offset of the first chunk of the tag after the header; 0 when there is none.
    static size_t FindChunk(const std::vector<uint8_t>& bytes, const char* tag) {
        size_t at = kScenarioHeaderSize;
        while (at + 8 <= bytes.size()) {
            if (std::memcmp(bytes.data() + at, tag, 4) == 0) return at;
            const uint32_t length = LoadU32(bytes.data() + at + 4);
            // The length of MAPH counts one of its two layers: 596 stands for 8 + 2 * 588 = 1184
            // bytes on disk. Other chunks count themselves whole, head included. A length of 0
            // would never advance, so pass only bytes that come from Saved().
            at += std::memcmp(bytes.data() + at, "MAPH", 4) == 0 ? 8 + 2 * (length - 8) : length;
        }
        return 0;
    }

    std::vector<uint8_t> Encoded(const ScenarioHeader& header) const {
        std::vector<uint8_t> bytes(kScenarioHeaderSize);
        header.Encode(bytes.data());
        return bytes;
    }

    ScenarioHeader mHeader;
};

TEST_F(ScenarioFileTest, ASavedScenarioHasItsHeaderChunksAndChecksum) {
    const std::vector<uint8_t> bytes = Saved();
    ASSERT_GT(bytes.size(), static_cast<size_t>(kScenarioHeaderSize));
    EXPECT_EQ(std::memcmp(bytes.data(), "SCNH", 4), 0);
    EXPECT_EQ(LoadU32(bytes.data() + 4), 328u);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 8), "VELMORAN 0.01a");
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 40), "Test");
    EXPECT_EQ(LoadI32(bytes.data() + 76), 64);
    EXPECT_EQ(LoadI32(bytes.data() + 80), 64);
    // Sides come second, then the blocks (the length counting one layer), the feature, the end.
    EXPECT_EQ(std::memcmp(bytes.data() + 328, "SIDH", 4), 0);
    EXPECT_EQ(LoadU32(bytes.data() + 332), 232u);
    EXPECT_EQ(LoadI32(bytes.data() + 336 + 12), 5);
    const size_t maph = FindChunk(bytes, "MAPH");
    ASSERT_NE(maph, 0u);
    EXPECT_EQ(LoadU32(bytes.data() + maph + 4), 596u);
    ASSERT_NE(FindChunk(bytes, "FTRH"), 0u);
    EXPECT_EQ(FindChunk(bytes, "GAMH"), 0u) << "no custom types, no type rows";
    const size_t events = FindChunk(bytes, "EVSH");
    ASSERT_NE(events, 0u);
    EXPECT_EQ(LoadU32(bytes.data() + events + 4), 153096u);
    // The end mark is a bare 8-byte head, so the event chunk has to end exactly 8 bytes before the
    // file does.
    EXPECT_EQ(events + 153096 + 8, bytes.size()) << "the events, then the end mark";
    EXPECT_EQ(std::memcmp(bytes.data() + bytes.size() - 8, "ENDX", 4), 0);
    // The checksum is the XOR of every little-endian word with its own field taken as 0.
    std::vector<uint8_t> plain = bytes;
    StoreU32(plain.data() + 312, 0);
    plain.resize((plain.size() + 3) / 4 * 4, 0);
    uint32_t sum = 0;
    for (size_t i = 0; i < plain.size(); i += 4) sum ^= LoadU32(plain.data() + i);
    EXPECT_EQ(LoadU32(bytes.data() + 312), sum);
}

TEST_F(ScenarioFileTest, ReadingBackRestoresBlocksSidesAndFeaturesAndSavesTheSameBytes) {
    const std::vector<uint8_t> first = Saved();
    // The world is emptied and two sides are changed first, so the values checked below have to
    // come from the file.
    ASSERT_EQ(mMap->ResetBlocks(), 0);
    mScene->DeleteAllSprites();
    gSides[0].startX = 50;
    gSides[1].race = 7;
    ASSERT_EQ(LoadScenarioFileAt("Test.SCN"), kScenarioLoaded);
    EXPECT_EQ(mMap->BasePieceAt(12, 12), 7);
    EXPECT_EQ(mMap->BasePieceAt(40, 50), 8);
    EXPECT_EQ(gSides[0].startX, 5);
    EXPECT_EQ(gSides[1].race, 1);
    ASSERT_NE(mScene->SpriteAtTile(20, 30), nullptr);
    EXPECT_EQ(mScene->SpriteAtTile(20, 30)->kind, kSpriteKindFeature);
    EXPECT_TRUE(mMap->IsWorldLoaded());
    EXPECT_EQ(Encoded(gScenarioHeader), std::vector<uint8_t>(first.begin(), first.begin() + kScenarioHeaderSize));
    // Saved() writes with mHeader again, not with the loaded header, so equal bytes show that
    // blocks, sides, feature and events were restored.
    EXPECT_EQ(Saved(), first);
}

TEST_F(ScenarioFileTest, DamagedFilesFailAndLeaveTheWorldAlone) {
    const std::vector<uint8_t> good = Saved();
    const size_t feature = FindChunk(good, "FTRH");
    const size_t sides = FindChunk(good, "SIDH");
    ASSERT_NE(feature, 0u);
    ASSERT_GT(good.size(), feature + 32);
    struct Case {
        std::vector<uint8_t> bytes;
        int32_t result;
        const char* what;
    };
    std::vector<Case> cases;
    // Only the four bytes at the offset change; the stored checksum stays as it was, so each
    // refusal comes from the check of the field itself.
    auto changed = [&](size_t at, int32_t value) {
        std::vector<uint8_t> bytes = good;
        StoreI32(bytes.data() + at, value);
        return bytes;
    };
    // The value is a pixel position: 64 * 32 = 2048 is the first one to the right of the last
    // tile.
    cases.push_back({changed(feature + 8 + 16, 64 * 32), kScenarioDamaged, "a feature off the map"});
    cases.push_back({changed(feature + 4, 30), kScenarioDamaged, "a feature's length that is not its size"});
    // Race is a 16-bit field at byte 2 of the record; the 32-bit store also clears the two bytes
    // behind it.
    cases.push_back({changed(sides + 8 + 2, 12), kScenarioDamaged, "race 12 for an active side"});
    cases.push_back({std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(feature) + 20),
                     kScenarioDamaged, "a feature cut short"});
    const size_t events = FindChunk(good, "EVSH");
    ASSERT_NE(events, 0u);
    cases.push_back({std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(events) + 5000),
                     kScenarioDamaged, "the events cut short"});
    cases.push_back({changed(76, 100), kScenarioBadHeader, "a map 100 tiles wide"});
    cases.push_back({changed(80, 0), kScenarioBadHeader, "a map of no rows"});
    cases.push_back({changed(0, 0x51515151), kScenarioBadHeader, "another header tag"});
    cases.push_back({std::vector<uint8_t>(good.begin(), good.begin() + 100), kScenarioBadHeader, "a short header"});
    // Set after the save, so a load that replaced the events would show in the count.
    gEventTable[5].inUse = 1;
    gEventCount = 2;
    for (const Case& c : cases) {
        // This piece is not in the saved file, so it disappears if a refused load touches the
        // blocks. The snapshot is taken afresh for every case, right before the load.
        mMap->PlacePiece(30, 30, 8);
        const int32_t sprites = SpriteCount();
        const SideRecord side0 = gSides[0];
        EXPECT_EQ(LoadScenarioBytes(c.bytes.data(), c.bytes.size()), c.result) << c.what;
        EXPECT_EQ(mMap->BasePieceAt(30, 30), 8) << c.what << ": the blocks stay";
        EXPECT_EQ(SpriteCount(), sprites) << c.what << ": no object was made";
        EXPECT_EQ(std::memcmp(&gSides[0], &side0, sizeof side0), 0) << c.what << ": the sides stay";
        EXPECT_EQ(mMap->WidthInTiles(), 64) << c.what;
        EXPECT_EQ(gEventCount, 2) << c.what << ": the events stay";
    }
    EXPECT_EQ(LoadScenarioFileAt("Missing.SCN"), kScenarioNotOpened);
}

TEST_F(ScenarioFileTest, ForeignChunksAreSteppedOverAndTheEndMarkMayBeMissing) {
    const std::vector<uint8_t> good = Saved();
    const size_t feature = FindChunk(good, "FTRH");
    ASSERT_NE(feature, 0u);
    // The chunk goes in right ahead of the feature: the tree is found again only if the reader
    // steps over exactly the length given. The stored checksum is not brought up to date, and the
    // load does not depend on it.
    auto insert = [&](const std::vector<uint8_t>& chunk) {
        std::vector<uint8_t> bytes = good;
        bytes.insert(bytes.begin() + static_cast<long>(feature), chunk.begin(), chunk.end());
        return bytes;
    };
    std::vector<uint8_t> unknown20(20, 0xEE);
    std::memcpy(unknown20.data(), "QQQQ", 4);
    StoreU32(unknown20.data() + 4, 20);
    std::vector<uint8_t> unknown8(8, 0);
    std::memcpy(unknown8.data(), "QQQQ", 4);
    StoreU32(unknown8.data() + 4, 8);
    std::vector<uint8_t> itemSets(136, 0);
    std::memcpy(itemSets.data(), "ITSH", 4);
    StoreU32(itemSets.data() + 4, 136);
    for (const std::vector<uint8_t>& chunk : {unknown20, unknown8, itemSets}) {
        // The tree of the last round has to go, or the lookup below would find it without any help
        // from the file.
        mScene->DeleteAllSprites();
        const std::vector<uint8_t> bytes = insert(chunk);
        ASSERT_EQ(LoadScenarioBytes(bytes.data(), bytes.size()), kScenarioLoaded) << chunk.size();
        EXPECT_NE(mScene->SpriteAtTile(20, 30), nullptr) << "the feature after a chunk of " << chunk.size();
    }
    // A length below the head ends the file there: the feature behind it is never read.
    std::vector<uint8_t> broken = unknown8;
    // The length counts the 8-byte head, so stepping on by 3 would land inside the chunk's own
    // head. The load still reports kScenarioLoaded.
    StoreU32(broken.data() + 4, 3);
    mScene->DeleteAllSprites();
    std::vector<uint8_t> bytes = insert(broken);
    ASSERT_EQ(LoadScenarioBytes(bytes.data(), bytes.size()), kScenarioLoaded);
    EXPECT_EQ(mScene->SpriteAtTile(20, 30), nullptr);
    // Without its end mark the file still loads.
    mScene->DeleteAllSprites();
    bytes.assign(good.begin(), good.end() - 8);
    ASSERT_EQ(LoadScenarioBytes(bytes.data(), bytes.size()), kScenarioLoaded);
    EXPECT_NE(mScene->SpriteAtTile(20, 30), nullptr);
}

TEST_F(ScenarioFileTest, PathsFollowTheGameMode) {
    char path[64];
    struct Case {
        int16_t mode;
        bool random;
        const char* expected;
    } cases[] = {
        {0, false, "SCENARIO\\Glen.SCN"},
        {1, false, "SCENARIO\\Glen.SCN"},
        {2, false, "CAMPAIGNSCENARIO\\Glen"},
        {3, false, "TUTORIAL\\Glen.SCN"},
        {2, true, "RANDOM\\Glen.SCN"},
    };
    // The random flag wins over mode 2, and mode 2 without it adds no extension.
    for (const Case& c : cases) {
        gGameMode = c.mode;
        ASSERT_TRUE(ScenarioPath("Glen", c.random, path, sizeof path));
        EXPECT_STREQ(path, c.expected);
    }
    // Mode 2 is still set from the last case, so the path would need 21 characters and its
    // terminator; a buffer of 8 bytes is refused.
    EXPECT_FALSE(ScenarioPath("Glen", false, path, 8));
}

// Sides are compared by their encoded bytes, so a mismatch in any stored field shows and struct
// padding cannot disturb the result.
std::vector<uint8_t> EncodedSide(const SideRecord& side) {
    std::vector<uint8_t> bytes(kSideRecordSize);
    SideRecordLayout::Encode(side, bytes.data());
    return bytes;
}

std::vector<uint8_t> EncodedEvent(const EventRecord& record) {
    std::vector<uint8_t> bytes(kEventRecordSize);
    record.Encode(bytes.data());
    return bytes;
}

// Every header field the author sets, every byte of every side and the event table come back
// from the file, and the file read back saves to the same bytes.
TEST_F(ScenarioFileTest, ARoundTripKeepsTheEventsTheHeaderAndEverySideByte) {
    std::strcpy(mHeader.description, "Hold the ford until the thaw.");
    for (int i = 0; i < kScenarioSettingsSize; ++i) mHeader.settings[i] = static_cast<uint8_t>(i + 1);
    mHeader.kind = 1;
    mHeader.heroFlag = 1;
    mHeader.victoryFlag = 1;
    mHeader.previewFlag = 1;
    // Most fields get a value that depends on the side's index, so a swapped or shifted record
    // cannot pass. A team of -300 does not fit in 8 bits, and resources of 100 * i + r name their
    // origin: 201 is resource 1 of side 2.
    for (int i = 0; i < kSideCount; ++i) {
        SideRecord& side = gSides[i];
        side.spare1 = static_cast<uint8_t>(0xA0 + i);
        side.team = static_cast<int16_t>(-300 - i);
        side.startingResourceLevel = static_cast<int16_t>(i % 3);
        side.computerPlayerSetting = static_cast<int16_t>(i % 6);
        side.chooseStart = static_cast<uint8_t>(i & 1);
        for (int b = 0; b < 3; ++b) side.spare21[b] = static_cast<uint8_t>(0x30 + 3 * i + b);
        for (int r = 0; r < kResourceCount; ++r) side.resources[r] = static_cast<int16_t>(100 * i + r);
    }
    // Actions 0 and 3 are filled and the two between left at their defaults, so an action's place
    // in the record is tested along with its content.
    EventRecord raid;
    raid.condition = {2, 0, 120, 0, -1, 0x0003, 1};
    raid.actions[0].inUse = 1;
    raid.actions[0].actionKind = 7;
    std::strcpy(raid.actions[0].text, "Horn");
    raid.actions[3].x = 40;
    raid.actions[3].y = 41;
    raid.fireLimit = 3;
    raid.time = 300;
    std::strcpy(raid.name, "Raid");
    raid.areaX = -1;
    raid.areaY = -1;
    raid.inUse = 1;
    // Slot 0 is left as it stands; after the load it has to equal the standard event record. The
    // count of 2 covers slots 0 and 1.
    gEventTable[1] = raid;
    gEventCount = 2;
    std::vector<std::vector<uint8_t>> sides;
    for (const SideRecord& side : gSides) sides.push_back(EncodedSide(side));

    const std::vector<uint8_t> first = Saved();
    EXPECT_EQ(FindChunk(first, "SM24"), 0u) << "no minimap, no preview, whatever the flag says";
    for (SideRecord& side : gSides) side = SideRecord{};
    ClearEventTable();
    gScenarioHeader = ScenarioHeader{};
    gGameMapWidth = 0;
    // Non-zero leftovers, of the kind an earlier game leaves, that the load has to clear.
    gHeroesKilled[1] = 4;
    gPlayerOut[2] = 1;
    SetAdvisorUnitNotices(1);
    SetAdvisorBuildingNotices(1);
    mScene->DeleteAllSprites();
    ASSERT_EQ(mMap->ResetBlocks(), 0);

    ASSERT_EQ(LoadScenarioFileAt("Test.SCN"), kScenarioLoaded);
    for (int i = 0; i < kSideCount; ++i) EXPECT_EQ(EncodedSide(gSides[i]), sides[i]) << "side " << i;
    EXPECT_EQ(gEventCount, 2);
    EXPECT_EQ(EncodedEvent(gEventTable[0]), EncodedEvent(MakeStandardEventRecord()));
    EXPECT_EQ(EncodedEvent(gEventTable[1]), EncodedEvent(raid));
    EXPECT_EQ(gEventTable[2].inUse, 0);
    ScenarioHeader read;
    GetScenarioHeader(&read);
    EXPECT_STREQ(read.description, mHeader.description);
    EXPECT_EQ(std::memcmp(read.settings, mHeader.settings, sizeof read.settings), 0);
    EXPECT_EQ(read.kind, 1);
    EXPECT_EQ(read.heroFlag, 1);
    EXPECT_EQ(read.victoryFlag, 1);
    EXPECT_EQ(read.previewFlag, 1);
    EXPECT_EQ(read.checksum, LoadU32(first.data() + 312));
    EXPECT_EQ(gGameMapWidth, 64);
    EXPECT_EQ(gHeroesKilled[1], 0) << "a loaded scenario starts its statistics afresh";
    EXPECT_EQ(gPlayerOut[2], 0);
    EXPECT_EQ(gAdvisorUnitNotices, 0) << "the advisor waits for its first check of the new game";
    EXPECT_EQ(gAdvisorBuildingNotices, 0);
    EXPECT_EQ(Saved(), first);
}

// In play the set-up has chosen the sides: the file gives their start cells and nothing else.
TEST_F(ScenarioFileTest, InPlayTheSidesKeepTheSetUpAndTakeTheStartCells) {
    gSides[1].chooseStart = 1;
    // Saved while gInGame is still 0, with race 1 and start cell (6, 10) for side 1; then the side
    // is set up anew, so that race, resources and start cell below tell whether they came from the
    // file or from the set-up.
    const std::vector<uint8_t> file = Saved();
    gInGame = 1;
    gSides[1] = SideRecord{};
    gSides[1].active = 1;
    gSides[1].race = 3;
    gSides[1].resources[0] = 999;
    ASSERT_EQ(LoadScenarioBytes(file.data(), file.size()), kScenarioLoaded);
    EXPECT_EQ(gSides[1].race, 3);
    EXPECT_EQ(gSides[1].resources[0], 999);
    EXPECT_EQ(gSides[1].startX, 6);
    EXPECT_EQ(gSides[1].startY, 10);
    EXPECT_EQ(gSides[1].chooseStart, 1);
}

TEST_F(ScenarioFileTest, TheChecksumTakesALastPartialWordAsItsLowBytes) {
    // Words are little-endian. With five bytes the last word is 0x00000001 and 0x44332211 ^ 1 =
    // 0x44332210; with seven it is 0x00FF0FF0, giving 0x44CC2DE1. Two equal words cancel to 0. All
    // inputs end before offset 312, so the blanked checksum field plays no part.
    const struct {
        std::vector<uint8_t> bytes;
        uint32_t sum;
    } kCases[] = {
        {{}, 0},
        {{0x11}, 0x00000011},
        {{0x11, 0x22, 0x33}, 0x00332211},
        {{0x11, 0x22, 0x33, 0x44}, 0x44332211},
        {{0x11, 0x22, 0x33, 0x44, 0x01}, 0x44332210},
        {{0x11, 0x22, 0x33, 0x44, 0xF0, 0x0F, 0xFF}, 0x44CC2DE1},
        {{1, 0, 0, 0, 1, 0, 0, 0}, 0},
    };
    for (const auto& c : kCases) {
        FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        if (!c.bytes.empty()) {
            ASSERT_EQ(std::fwrite(c.bytes.data(), 1, c.bytes.size(), file), c.bytes.size());
        }
        // C requires a repositioning call between writing to a stream and reading from it; this
        // one also goes back to the start of the data.
        std::rewind(file);
        EXPECT_EQ(ChecksumScenarioFile(file), c.sum) << c.bytes.size() << " bytes";
        std::fclose(file);
    }
}

TEST_F(ScenarioFileTest, PreviewPixelsBecomeBlueGreenRedInBothScreenFormats) {
    // Channels of five bits are shifted up by 3, so the most is 31 * 8 = 248; green in 5-6-5 has
    // six bits, 63 * 4 = 252. The low bits are not filled, hence white is not 255. 0x8410 holds
    // 16, 32 and 16, which gives 128 for each.
    const struct {
        uint16_t pixel;
        bool is555;
        uint8_t blue, green, red;
    } kCases[] = {
        {0x0000, true, 0, 0, 0},
        {0x001F, true, 248, 0, 0},
        {0x03E0, true, 0, 248, 0},
        {0x7C00, true, 0, 0, 248},
        {0xFFFF, true, 248, 248, 248},   // the top bit is not a colour in 5-5-5
        {0x0421, true, 8, 8, 8},
        {0x07E0, false, 0, 252, 0},
        {0xF800, false, 0, 0, 248},
        {0x0020, false, 0, 4, 0},
        {0xFFFF, false, 248, 252, 248},
        {0x8410, false, 128, 128, 128},
    };
    for (const auto& c : kCases) {
        std::vector<uint16_t> row(kScenarioPreviewSide, 0);
        row[kScenarioPreviewSide - 1] = c.pixel;
        row[0] = c.pixel;
        std::vector<uint8_t> out(3 * kScenarioPreviewSide, 0xAA);
        ConvertScenarioPreviewRow(row.data(), c.is555, out.data());
        for (const size_t x : {size_t{0}, static_cast<size_t>(kScenarioPreviewSide - 1)}) {
            EXPECT_EQ(out[3 * x], c.blue) << std::hex << c.pixel << (c.is555 ? " 555" : " 565");
            EXPECT_EQ(out[3 * x + 1], c.green) << std::hex << c.pixel << (c.is555 ? " 555" : " 565");
            EXPECT_EQ(out[3 * x + 2], c.red) << std::hex << c.pixel << (c.is555 ? " 555" : " 565");
        }
        EXPECT_EQ(out[3], 0) << "the pixels between are black";
    }
}

// The preview and the older picture chunk are read past and leave nothing behind.
TEST_F(ScenarioFileTest, PicturesInAFileAreDropped) {
    const std::vector<uint8_t> good = Saved();
    const size_t maph = FindChunk(good, "MAPH");
    ASSERT_NE(maph, 0u);
    const struct {
        const char* tag;
        size_t body;
    } kPictures[] = {{"SM24", kScenarioPreviewBodySize}, {"SMAP", 32768}};
    for (const auto& picture : kPictures) {
        std::vector<uint8_t> chunk(8 + picture.body, 0x5C);
        std::memcpy(chunk.data(), picture.tag, 4);
        StoreU32(chunk.data() + 4, static_cast<uint32_t>(chunk.size()));
        std::vector<uint8_t> bytes = good;
        bytes.insert(bytes.begin() + static_cast<long>(maph), chunk.begin(), chunk.end());
        // Scene and blocks are emptied first, so the piece and the tree found afterwards come from
        // the chunks behind the picture.
        mScene->DeleteAllSprites();
        ASSERT_EQ(mMap->ResetBlocks(), 0);
        ASSERT_EQ(LoadScenarioBytes(bytes.data(), bytes.size()), kScenarioLoaded) << picture.tag;
        EXPECT_EQ(mMap->BasePieceAt(12, 12), 7) << picture.tag;
        EXPECT_NE(mScene->SpriteAtTile(20, 30), nullptr) << picture.tag;
        // Cut inside the picture, the file is damaged.
        bytes.resize(maph + 8 + picture.body / 2);
        EXPECT_EQ(LoadScenarioBytes(bytes.data(), bytes.size()), kScenarioDamaged) << picture.tag;
    }
}

// What the load asked the world builder for. There is one entry per call, so the number of entries
// tells whether and how often a world was requested.
struct BuildCall {
    int32_t width;
    int32_t height;
    bool forPlay;
};
std::vector<BuildCall> gBuildCalls;
bool gBuildSucceeds = true;
// Builds nothing itself: it only records the request and answers as told. A successful load
// therefore still fills the fixture's own 64 by 64 world, which has the size the file asks for.
bool RecordBuild(int32_t width, int32_t height, bool forPlay) {
    gBuildCalls.push_back({width, height, forPlay});
    return gBuildSucceeds;
}

// The world is rebuilt only for a file that is sound as a whole; a failed build applies nothing.
TEST_F(ScenarioFileTest, RebuildingWaitsForTheWholeFileToBeSound) {
    const std::vector<uint8_t> good = Saved();
    const size_t feature = FindChunk(good, "FTRH");
    ASSERT_NE(feature, 0u);
    gBuildCalls.clear();
    gBuildSucceeds = true;
    SetScenarioWorldBuilder(RecordBuild);
    // The cut lies behind the blocks, so the reader meets the damage only after much of the file
    // was sound; even then the builder must not have been called.
    const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(feature) + 20);
    mScene->DeleteAllSprites();
    EXPECT_EQ(LoadScenarioBytes(cut.data(), cut.size(), 1), kScenarioDamaged);
    EXPECT_TRUE(gBuildCalls.empty()) << "a damaged file builds nothing";
    EXPECT_EQ(mScene->SpriteAtTile(20, 30), nullptr);

    gBuildSucceeds = false;
    // An empty header and race 4 stand for the running game, so anything applied after the failed
    // build would show.
    gScenarioHeader = ScenarioHeader{};
    gSides[0].race = 4;
    EXPECT_EQ(LoadScenarioBytes(good.data(), good.size(), 1), kScenarioWorldNotBuilt);
    ASSERT_EQ(gBuildCalls.size(), 1u);
    EXPECT_EQ(gSides[0].race, 4) << "nothing applied";
    EXPECT_EQ(gScenarioHeader.name[0], '\0');

    gBuildSucceeds = true;
    EXPECT_EQ(LoadScenarioBytes(good.data(), good.size(), 1), kScenarioLoaded);
    ASSERT_EQ(gBuildCalls.size(), 2u);
    EXPECT_EQ(gBuildCalls[1].width, 64);
    EXPECT_EQ(gBuildCalls[1].height, 64);
    EXPECT_FALSE(gBuildCalls[1].forPlay);
    EXPECT_EQ(gSides[0].race, 0);
    EXPECT_NE(mScene->SpriteAtTile(20, 30), nullptr);
    EXPECT_STREQ(gScenarioHeader.name, "Test");
    // Without the rebuild flag the running world takes the file.
    EXPECT_EQ(LoadScenarioBytes(good.data(), good.size(), 0), kScenarioLoaded);
    EXPECT_EQ(gBuildCalls.size(), 2u);
    // The builder is global and would otherwise stay in place for tests that run later.
    SetScenarioWorldBuilder(nullptr);
}

// The header alone: the game mode's folder, every check of a full read, and names that stay in
// their folder.
TEST_F(ScenarioFileTest, TheHeaderReadAloneIsCheckedLikeAWholeFile) {
    ASSERT_TRUE(PlatformCreateFolder("SCENARIO"));
    ASSERT_TRUE(PlatformCreateFolder("TUTORIAL"));
    // The title gives the file name, so this save makes Glen.SCN in the SCENARIO folder. Saved()
    // then writes the same header to Test.SCN, which is why the lesson's title reads Glen as well.
    std::strcpy(mHeader.name, "Glen");
    mHeader.victoryFlag = 1;
    ASSERT_EQ(SaveScenarioFile(mHeader, false), kScenarioWritten);
    const std::vector<uint8_t> good = Saved();
    auto write = [](const char* path, const std::vector<uint8_t>& bytes) {
        FILE* file = PlatformFopen(path, "wb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
        std::fclose(file);
    };
    // Three copies of the good file with one change each: a width of 100 at offset 76, another
    // tag, and 300 bytes of the 328 a header takes.
    std::vector<uint8_t> wide = good;
    StoreI32(wide.data() + 76, 100);
    write("SCENARIO\\Wide.SCN", wide);
    std::vector<uint8_t> foreign = good;
    std::memcpy(foreign.data(), "SCNX", 4);
    write("SCENARIO\\Foreign.SCN", foreign);
    write("SCENARIO\\Short.SCN", std::vector<uint8_t>(good.begin(), good.begin() + 300));
    write("TUTORIAL\\Lesson.SCN", good);

    // Lesson exists only under TUTORIAL, so in skirmish mode it is not found. The name that climbs
    // out and back into SCENARIO would lead to the existing Glen, so it is refused for its form,
    // not for a missing file.
    const struct {
        int16_t mode;
        const char* name;
        bool read;
    } kCases[] = {
        {kGameModeSkirmish, "Glen", true},     {kGameModeSkirmish, "Wide", false},
        {kGameModeSkirmish, "Foreign", false}, {kGameModeSkirmish, "Short", false},
        {kGameModeSkirmish, "Missing", false}, {kGameModeSkirmish, "Lesson", false},
        {kGameModeTutorial, "Lesson", true},   {kGameModeSkirmish, "..\\SCENARIO\\Glen", false},
        {kGameModeSkirmish, "", false},        {kGameModeSkirmish, "C:Glen", false},
    };
    for (const auto& c : kCases) {
        gGameMode = c.mode;
        ScenarioHeader header;
        // A mark that a failed read must leave alone, so a caller can keep the header it had.
        header.kind = 77;
        EXPECT_EQ(ReadScenarioHeader(c.name, &header), c.read) << c.name;
        if (c.read) {
            EXPECT_STREQ(header.name, "Glen") << c.name;
            EXPECT_EQ(header.victoryFlag, 1) << c.name;
        } else {
            EXPECT_EQ(header.kind, 77) << c.name << ": the destination stays";
        }
        EXPECT_EQ(LoadScenarioFile(c.name, 0, 0) == kScenarioLoaded, c.read) << c.name;
    }
}

// The author's title becomes a file name in either folder only once it is made safe.
TEST_F(ScenarioFileTest, TheTitleIsMadeSafeForTheFileNameInEitherFolder) {
    ASSERT_TRUE(PlatformCreateFolder("SCENARIO"));
    ASSERT_TRUE(PlatformCreateFolder("RANDOM"));
    std::strcpy(mHeader.name, "..\\..\\Evil/Name");
    for (const bool random : {false, true}) {
        // The header goes in with its raw title; SaveScenarioFile has to make the file name safe
        // itself, and the sanitised copy below is how the test finds the file.
        ASSERT_EQ(SaveScenarioFile(mHeader, random), kScenarioWritten) << random;
        char safe[kScenarioNameSize + 1] = "..\\..\\Evil/Name";
        SanitiseFileName(safe);
        EXPECT_EQ(std::strpbrk(safe, "\\/:"), nullptr);
        char path[128];
        ASSERT_TRUE(ScenarioPath(safe, random, path, sizeof path));
        EXPECT_TRUE(PlatformFileExists(path)) << path;
        EXPECT_EQ(LoadScenarioFile(safe, 0, random ? 1 : 0), kScenarioLoaded) << path;
        // Loading does not sanitise: a caller has to pass the safe name, and the raw title opens
        // nothing.
        EXPECT_EQ(LoadScenarioFile(mHeader.name, 0, random ? 1 : 0), kScenarioNotOpened) << "the unsafe name";
    }
}

}  // namespace
}  // namespace maptest
