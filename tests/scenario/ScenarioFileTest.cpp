// Scenario files: a map with its sides and features saved and read back, the header and chunk
// layout on disk with its checksum, and damaged, truncated or foreign files that must fail (or be
// stepped over) without touching the running world.

#include "tests/map/MapFixture.h"

#include "engine/core/LittleEndian.h"
#include "map/FeatureSprite.h"
#include "platform/fs/PlatformFileSystem.h"
#include "rules/SideRecord.h"
#include "scenario/GameMode.h"
#include "scenario/GameWorldState.h"
#include "scenario/ScenarioFile.h"

#include <cstring>
#include <vector>

namespace maptest {
namespace {

class ScenarioFileTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        gGameMode = kGameModeEditor;
        gInGame = 0;
        AddSprite("FTRA", 1, 16, 16, 20);
        BuildMap(64, 64);
        BuildSpriteSet({"FTRA"}, {});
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
        tree->SetPosition(20 * 32 + 16, 30 * 24 + 12, nullptr);
        std::memset(mHeader, 0, sizeof mHeader);
        std::strcpy(reinterpret_cast<char*>(mHeader + 40), "Test");
        StoreI32(mHeader + 72, 2);
    }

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
            at += std::memcmp(bytes.data() + at, "MAPH", 4) == 0 ? 8 + 2 * (length - 8) : length;
        }
        return 0;
    }

    uint8_t mHeader[kScenarioHeaderSize];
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
    EXPECT_EQ(std::memcmp(gScenarioHeader, first.data(), kScenarioHeaderSize), 0);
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
    auto changed = [&](size_t at, int32_t value) {
        std::vector<uint8_t> bytes = good;
        StoreI32(bytes.data() + at, value);
        return bytes;
    };
    cases.push_back({changed(feature + 8 + 16, 64 * 32), kScenarioDamaged, "a feature off the map"});
    cases.push_back({changed(feature + 4, 30), kScenarioDamaged, "a feature's length that is not its size"});
    cases.push_back({changed(sides + 8 + 2, 12), kScenarioDamaged, "race 12 for an active side"});
    cases.push_back({std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(feature) + 20),
                     kScenarioDamaged, "a feature cut short"});
    cases.push_back({changed(76, 100), kScenarioBadHeader, "a map 100 tiles wide"});
    cases.push_back({changed(0, 0x51515151), kScenarioBadHeader, "another header tag"});
    cases.push_back({std::vector<uint8_t>(good.begin(), good.begin() + 100), kScenarioBadHeader, "a short header"});
    for (const Case& c : cases) {
        mMap->PlacePiece(30, 30, 8);
        const int32_t sprites = SpriteCount();
        const SideRecord side0 = gSides[0];
        EXPECT_EQ(LoadScenarioBytes(c.bytes.data(), c.bytes.size()), c.result) << c.what;
        EXPECT_EQ(mMap->BasePieceAt(30, 30), 8) << c.what << ": the blocks stay";
        EXPECT_EQ(SpriteCount(), sprites) << c.what << ": no object was made";
        EXPECT_EQ(std::memcmp(&gSides[0], &side0, sizeof side0), 0) << c.what << ": the sides stay";
        EXPECT_EQ(mMap->WidthInTiles(), 64) << c.what;
    }
    EXPECT_EQ(LoadScenarioFileAt("Missing.SCN"), kScenarioNotOpened);
}

TEST_F(ScenarioFileTest, ForeignChunksAreSteppedOverAndTheEndMarkMayBeMissing) {
    const std::vector<uint8_t> good = Saved();
    const size_t feature = FindChunk(good, "FTRH");
    ASSERT_NE(feature, 0u);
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
        mScene->DeleteAllSprites();
        const std::vector<uint8_t> bytes = insert(chunk);
        ASSERT_EQ(LoadScenarioBytes(bytes.data(), bytes.size()), kScenarioLoaded) << chunk.size();
        EXPECT_NE(mScene->SpriteAtTile(20, 30), nullptr) << "the feature after a chunk of " << chunk.size();
    }
    // A length below the head ends the file there: the feature behind it is never read.
    std::vector<uint8_t> broken = unknown8;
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
    for (const Case& c : cases) {
        gGameMode = c.mode;
        ASSERT_TRUE(ScenarioPath("Glen", c.random, path, sizeof path));
        EXPECT_STREQ(path, c.expected);
    }
    EXPECT_FALSE(ScenarioPath("Glen", false, path, 8));
}

}  // namespace
}  // namespace maptest
