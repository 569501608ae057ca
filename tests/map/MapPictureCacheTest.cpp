// The terrain picture cache: its byte budget, the longest-idle eviction, ageing, and pictures
// whose files do not hold what their headers say.

#include "tests/map/MapFixture.h"

namespace maptest {
namespace {

constexpr int32_t kPictureBytes = 640 * 240;

class MapPictureCacheTest : public MapFixture {
protected:
    bool Loaded(int16_t index) const { return mMap->Piece(index).pictureLoaded != 0; }
};

TEST_F(MapPictureCacheTest, TheLongestIdlePictureMakesRoomFirstAndTheBudgetHolds) {
    for (int i = 1; i <= 4; ++i) mTerrain.SetPatternPicture(i, i);
    BuildMap();
    ASSERT_TRUE(mMap->InitPictureCache(2 * kPictureBytes));
    ASSERT_TRUE(mMap->EnsurePieceBitmap(1));
    ASSERT_TRUE(mMap->EnsurePieceBitmap(2));
    EXPECT_EQ(mMap->PictureBytes(), 2 * kPictureBytes);
    // Equally idle: the first in table order goes.
    ASSERT_TRUE(mMap->EnsurePieceBitmap(3));
    EXPECT_FALSE(Loaded(1));
    EXPECT_TRUE(Loaded(2));
    EXPECT_TRUE(Loaded(3));

    // Ten seconds age every piece; using piece 2 makes it the freshest.
    mClock.Advance(10000);
    mMap->AnimateTerrain();
    EXPECT_EQ(mMap->Piece(3).idleCount, 1);
    ASSERT_NE(mMap->PieceBitmap(2), nullptr);
    EXPECT_EQ(mMap->Piece(2).idleCount, 0);
    ASSERT_TRUE(mMap->EnsurePieceBitmap(4));
    EXPECT_FALSE(Loaded(3));
    EXPECT_TRUE(Loaded(2));
    EXPECT_TRUE(Loaded(4));
    EXPECT_LE(mMap->PictureBytes(), mMap->PictureBudget());

    // Below one picture nothing fits, and nothing is taken beyond the budget.
    ASSERT_TRUE(mMap->InitPictureCache(kPictureBytes - 1));
    EXPECT_EQ(mMap->PictureBytes(), 0);
    EXPECT_FALSE(mMap->EnsurePieceBitmap(1));
    EXPECT_EQ(mMap->PieceBitmap(2), nullptr);
    EXPECT_EQ(mMap->PictureBytes(), 0);
    // A missing picture is not loaded either, and is tried again next time.
    ASSERT_TRUE(mMap->InitPictureCache(8 * kPictureBytes));
    EXPECT_FALSE(mMap->EnsurePieceBitmap(9));
    EXPECT_TRUE(mMap->EnsurePieceBitmap(1));
}

TEST_F(MapPictureCacheTest, APictureWhoseHeaderLiesLeavesThePieceUnloaded) {
    struct Case {
        const char* what;
        void (*damage)(std::vector<uint8_t>&);
    } cases[] = {
        {"not a bitmap", [](std::vector<uint8_t>& b) { b[0] = 'X'; }},
        {"24 bits a pixel", [](std::vector<uint8_t>& b) { PutLe(b, 28, 24, 2); }},
        {"file size past the entry", [](std::vector<uint8_t>& b) { PutLe(b, 2, static_cast<uint32_t>(b.size() + 1), 4); }},
        {"file size below the palette", [](std::vector<uint8_t>& b) { PutLe(b, 2, 60, 4); }},
        {"rows past the data", [](std::vector<uint8_t>& b) { PutLe(b, 22, 241, 4); }},
        {"no rows", [](std::vector<uint8_t>& b) { PutLe(b, 22, 0, 4); }},
        {"negative width", [](std::vector<uint8_t>& b) { PutLe(b, 18, static_cast<uint32_t>(-640), 4); }},
        {"huge sides", [](std::vector<uint8_t>& b) { PutLe(b, 18, 1u << 20, 4), PutLe(b, 22, 1u << 20, 4); }},
        {"cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }},
        {"header only", [](std::vector<uint8_t>& b) { b.resize(20); }},
    };
    int index = 1;
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = PatternBmp(640, 240);
        c.damage(bytes);
        mTerrain.SetPicture(kTerrainPieceCodes[index++], bytes);
    }
    mTerrain.SetPatternPicture(index);
    BuildMap();
    StartDevice();
    for (int i = 1; i < index; ++i) {
        EXPECT_FALSE(mMap->EnsurePieceBitmap(static_cast<int16_t>(i))) << cases[i - 1].what;
        EXPECT_EQ(mMap->PictureBytes(), 0) << cases[i - 1].what;
    }
    EXPECT_TRUE(mMap->EnsurePieceBitmap(static_cast<int16_t>(index)));
    EXPECT_EQ(mMap->PictureBytes(), kPictureBytes);

    // Its blocks draw nothing: what the back buffer held stays.
    mMap->PlacePiece(0, 0, 1);
    FillBack(0x1234);
    mMap->DrawTerrain(nullptr);
    EXPECT_EQ(BackPixel(100, 100), 0x1234);
}

TEST_F(MapPictureCacheTest, ABlockThePictureDoesNotHoldIsNotDrawn) {
    // A one-block picture under blocks that ask for its lower quadrants, or for a later frame.
    mTerrain.SetPatternPicture(7);
    BuildMap();
    StartDevice();
    std::vector<MapBlock> base(49, BlockOf(0));
    base[0] = BlockOf(7, 2, 1);
    MapBlock animated = BlockOf(7);
    animated.animated = 1;
    animated.frameCount = 3;
    animated.frame = 2;
    base[1] = animated;
    FILE* body = BlockBody(base, std::vector<MapBlock>(49, BlockOf(-1)));
    ASSERT_EQ(mMap->ReadScenarioChunk("MAPH", body, 0, false), 0);
    std::fclose(body);
    FillBack(0x1234);
    mMap->DrawTerrain(nullptr);
    EXPECT_EQ(BackPixel(100, 100), 0x1234);
    EXPECT_EQ(BackPixel(400, 100), 0x1234);
}

}  // namespace
}  // namespace maptest
