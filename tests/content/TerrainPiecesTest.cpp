// The kit's terrain pieces: all 571 records stored whole and checksummed so the map loads its
// table, grounds that agree with the movement costs, the pieces the game and the kit maps rely
// on, shores that still meet after a quarter turn, and pictures the map's loader accepts.

#include "content/kit/KitMapWriter.h"
#include "content/kit/TerrainPalette.h"
#include "engine/core/FourCharCode.h"
#include "rules/TerrainMoveCost.h"
#include "tests/content/KitTerrainFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

namespace {

using kitterrain::KitTerrainTest;

constexpr size_t kBmpPixelsOffset = 1078;

TerrainPiece DecodePiece(const std::vector<uint8_t>& bytes) {
    TerrainPiece piece;
    EXPECT_TRUE(DecodeTerrainPiece(bytes.data(), bytes.size(), piece));
    return piece;
}

// The cells a piece's blocks show: 10 or 20 each way by its layout.
template <typename Visit>
void ForFootprint(const TerrainPiece& piece, Visit visit) {
    const int32_t wide = piece.layout == 1 || piece.layout == 2 ? 20 : 10;
    const int32_t high = piece.layout == 1 || piece.layout == 3 ? 20 : 10;
    for (int32_t cx = 0; cx < wide; ++cx) {
        for (int32_t cy = 0; cy < high; ++cy) visit(cx, cy, piece.Cell(cx, cy));
    }
}

int Kind(const PieceCell& cell) { return cell.terrainClass == 0 ? kTerrainClassCount - 1 : cell.groundType; }

class TerrainPiecesTest : public KitTerrainTest {
protected:
    TerrainPiece Load(const std::string& code) { return DecodePiece(Entry(code + ".ter")); }

    // The pieces the kit maps name, from their "MAPH" chunks.
    std::set<int16_t> PiecesOfTheMaps() {
        std::set<int16_t> used = {0};
        for (const KitMapSource& source : Maps()) {
            const std::vector<uint8_t> file = ReadNativeFile(MapFile(source));
            const size_t records = 2 * static_cast<size_t>(source.Columns() * source.Rows());
            EXPECT_GE(file.size(), kScenarioHeaderSize + 8 + records * kMapBlockSize) << source.gamePath;
            for (size_t r = 0; r < records && file.size() >= kScenarioHeaderSize + 8 + records * kMapBlockSize; ++r) {
                const int16_t piece = LoadI16(file.data() + kScenarioHeaderSize + 8 + r * kMapBlockSize);
                if (piece >= 0) used.insert(piece);
            }
        }
        return used;
    }
};

TEST_F(TerrainPiecesTest, EveryPieceIsStoredWholeChecksummedAndLoadsIntoTheMap) {
    for (int32_t i = 0; i < kMapPieceCount; ++i) {
        const std::string name = std::string(kTerrainPieceCodes[i]) + ".ter";
        const int32_t handle = mArchives.OpenEntry(kTerrainArchive, name.c_str());
        ASSERT_GE(handle, 0) << name;
        EXPECT_EQ(mArchives.GetEntrySize(handle), static_cast<int32_t>(kTerrainPieceSize)) << name;
        EXPECT_TRUE(mArchives.VerifyEntry(handle)) << name;
        mArchives.CloseEntry(handle);
        const TerrainPiece piece = Load(kTerrainPieceCodes[i]);
        EXPECT_EQ(piece.code, MakeFourCharCode(kTerrainPieceCodes[i])) << name;
        EXPECT_LE(piece.layout, 3) << name;
        if (piece.animated != 0) {
            EXPECT_GE(piece.frameCount, 2) << name;
            EXPECT_LE(piece.frameCount, kWaterCycleFrameCount) << name;
            for (int f = 0; piece.frameCount != kWaterCycleFrameCount && f < piece.frameCount; ++f) {
                EXPECT_GT(piece.frameDelay[f], 0u) << name << " frame " << f;
            }
        }
    }
    const auto map = MakeMap(64, 64);
    EXPECT_EQ(map->PieceCount(), kMapPieceCount);
    EXPECT_EQ(map->FindPieceByCode(MakeFourCharCode("TF91")), kMapPieceCount - 1);
}

TEST_F(TerrainPiecesTest, GroundsAgreeWithTheMovementCosts) {
    int32_t noBuildingCells = 0;
    for (int32_t i = 0; i < kMapPieceCount; ++i) {
        const TerrainPiece piece = Load(kTerrainPieceCodes[i]);
        const bool overlay = Table().pieces[i].overlay;
        ForFootprint(piece, [&](int32_t cx, int32_t cy, const PieceCell& cell) {
            const std::string where = std::string(kTerrainPieceCodes[i]) + " cell " + std::to_string(cx) + "," +
                                      std::to_string(cy);
            if (overlay) {
                // An overlay lets the ground through, or blocks the way where it stands.
                if (cell.groundType != kTransparentGroundType) {
                    EXPECT_GT(GetTerrainMoveCost(0, Kind(cell)), kMaxEnterableMoveCost) << where;
                }
                return;
            }
            ASSERT_NE(cell.groundType, kTransparentGroundType) << where;
            ASSERT_NE(cell.terrainClass, 0) << where << ": class 0 would be the impassable border";
            const bool water = cell.groundType == 3;
            EXPECT_EQ(cell.terrainClass == 2, water) << where;
            if (water) {
                EXPECT_GT(GetTerrainMoveCost(0, Kind(cell)), kMaxEnterableMoveCost) << where;
                EXPECT_LE(GetTerrainMoveCost(2, Kind(cell)), kMaxEnterableMoveCost) << where;
            }
            noBuildingCells += cell.groundType == 5 ? 1 : 0;
            EXPECT_LE(cell.height, 2) << where;
        });
    }
    EXPECT_GT(noBuildingCells, 0);
    for (int movementClass = 0; movementClass < kMovementClassCount; ++movementClass) {
        EXPECT_GT(GetTerrainMoveCost(movementClass, kTerrainClassCount - 1), kMaxEnterableMoveCost);
    }
}

TEST_F(TerrainPiecesTest, ThePiecesTheGameAndTheMapsRelyOn) {
    struct Expected {
        const char* code;
        uint8_t layout;
        uint8_t frameCount;   // 1 still, 9 the shared water cycle
        std::set<uint8_t> grounds;
        std::set<uint8_t> heights;
    };
    const Expected cases[] = {
        {"TGX0", 0, 1, {2}, {0}},            // the default base: level grass
        {"TWX0", 0, 9, {3}, {0}},            // open water on the shared cycle
        {"THX0", 0, 1, {0}, {2}},            // a hilltop
        {"THGA", 0, 1, {0, 2}, {0, 1, 2}},   // a hillside climbs from the grass
        {"TKX0", 0, 1, {5}, {0}},            // bog: no building sites, no way through
        {"TGSA", 0, 1, {2, 4}, {0}},         // grass to sand
        {"TWSA", 0, 9, {3, 4}, {0}},         // a beach
        {"TC00", 1, 1, {0, 2, 10}, {0, 1, 2}},   // a crag over two by two blocks
        {"TGSM", 2, 1, {2, 4}, {0}},         // two blocks wide
        {"TWSQ", 3, 9, {3, 4}, {0}},         // two blocks tall
        {"TOXX", 0, 1, {kTransparentGroundType}, {0}},
    };
    for (const Expected& expected : cases) {
        const TerrainPiece piece = Load(expected.code);
        EXPECT_EQ(piece.layout, expected.layout) << expected.code;
        EXPECT_EQ(piece.animated != 0, expected.frameCount != 1) << expected.code;
        EXPECT_EQ(piece.frameCount, expected.frameCount) << expected.code;
        std::set<uint8_t> grounds;
        std::set<uint8_t> heights;
        ForFootprint(piece, [&](int32_t, int32_t, const PieceCell& cell) {
            grounds.insert(cell.groundType);
            heights.insert(cell.height);
        });
        EXPECT_EQ(grounds, expected.grounds) << expected.code;
        EXPECT_EQ(heights, expected.heights) << expected.code;
    }
    EXPECT_EQ(Table().PieceIndex("TWX0"), 46);

    // A piece on its own cycle keeps its own frame times.
    const TerrainPiece fountain = Load("TWF0");
    EXPECT_EQ(fountain.frameCount, 4);
    EXPECT_EQ(std::vector<uint32_t>(fountain.frameDelay, fountain.frameDelay + 4),
              (std::vector<uint32_t>{240, 160, 240, 160}));

    // An overlay of boulders: transparent but where a boulder blocks its tile.
    const TerrainPiece boulders = Load("TF10");
    int32_t blocked = 0, open = 0;
    ForFootprint(boulders, [&](int32_t, int32_t, const PieceCell& cell) {
        (cell.groundType == kTransparentGroundType ? open : blocked) += 1;
    });
    EXPECT_GT(blocked, 0);
    EXPECT_GT(open, 90);
}

// A quarter turn of a template map replaces the shore pieces 25-71 by their turned partners; the
// partner's corners must be the piece's corners turned, or the turned shores would not meet.
TEST_F(TerrainPiecesTest, TurnedShorePiecesMeetTheirNeighbours) {
    constexpr int16_t kFirst = 25;
    constexpr int16_t kTurned[] = {
        26, 27, 28, 25, 30, 31, 32, 29, 34, 35, 36, 33, 42, 44, 41, 43, 38, 40, 37, 39, 45, 46, 47, 49,
        50, 51, 48, 53, 54, 55, 52, 57, 58, 59, 56, 66, 65, 64, 67, 60, 63, 62, 61, 69, 70, 71, 68,
    };
    // Ground at the footprint's corner tiles: north-west, north-east, south-west, south-east.
    auto corners = [](const TerrainPiece& piece) {
        const int32_t right = piece.layout == 1 || piece.layout == 2 ? 19 : 9;
        const int32_t bottom = piece.layout == 1 || piece.layout == 3 ? 19 : 9;
        return std::array<uint8_t, 4>{piece.Cell(0, 0).groundType, piece.Cell(right, 0).groundType,
                                      piece.Cell(0, bottom).groundType, piece.Cell(right, bottom).groundType};
    };
    for (int16_t i = 0; i < static_cast<int16_t>(std::size(kTurned)); ++i) {
        const TerrainPiece piece = Load(kTerrainPieceCodes[kFirst + i]);
        const TerrainPiece turned = Load(kTerrainPieceCodes[kTurned[i]]);
        const std::array<uint8_t, 4> before = corners(piece);
        // Turned clockwise, south-west comes to north-west, north-west to north-east, and so on.
        EXPECT_EQ(corners(turned), (std::array<uint8_t, 4>{before[2], before[0], before[3], before[1]}))
            << kTerrainPieceCodes[kFirst + i] << " turns into " << kTerrainPieceCodes[kTurned[i]];
        const uint8_t turnedLayout = piece.layout == 2 ? 3 : (piece.layout == 3 ? 2 : piece.layout);
        EXPECT_EQ(turned.layout, turnedLayout) << kTerrainPieceCodes[kTurned[i]];
    }
}

TEST_F(TerrainPiecesTest, EveryPieceOfTheMapsHasAPictureTheMapLoads) {
    const std::set<int16_t> used = PiecesOfTheMaps();
    ASSERT_GT(used.size(), 20u);
    const auto map = MakeMap(64, 64);
    std::vector<uint8_t> sharedPalette;
    for (int16_t index : used) {
        const std::string code = kTerrainPieceCodes[index];
        const TerrainPiece& piece = map->Piece(index);
        const std::vector<uint8_t> bmp = Entry(code + ".BMP");
        ASSERT_GE(bmp.size(), kBmpPixelsOffset) << code;
        const int32_t frames = piece.animated == 0 ? 1 : (piece.frameCount == kWaterCycleFrameCount ? 4 : piece.frameCount);
        const int32_t frameHeight = piece.layout == 1 || piece.layout == 3 ? 480 : 240;
        EXPECT_EQ(std::string(bmp.begin(), bmp.begin() + 2), "BM") << code;
        EXPECT_EQ(LoadU16(bmp.data() + 28), 8) << code;
        EXPECT_EQ(LoadI32(bmp.data() + 18), 640) << code;
        ASSERT_EQ(LoadI32(bmp.data() + 22), frameHeight * frames) << code;
        ASSERT_EQ(bmp.size(), kBmpPixelsOffset + 640u * frameHeight * frames) << code;
        EXPECT_EQ(LoadU32(bmp.data() + 2), bmp.size()) << code;

        const TerrainPicture* picture = map->PieceBitmap(index);
        ASSERT_NE(picture, nullptr) << code << ": the map's loader refuses the picture";
        EXPECT_EQ(picture->height, frameHeight * frames) << code;

        const std::vector<uint8_t> palette(bmp.begin() + 54, bmp.begin() + kBmpPixelsOffset);
        if (!kTerrainPieceOwnPalettes[index]) {
            // The game builds one palette set from the first of these pictures it loads.
            if (sharedPalette.empty()) sharedPalette = palette;
            EXPECT_EQ(palette, sharedPalette) << code;
        }
        const auto pixels = bmp.begin() + static_cast<long>(kBmpPixelsOffset);
        const bool transparent = std::find(pixels, bmp.end(), kTerrainTransparentIndex) != bmp.end();
        const bool solid = std::find_if(pixels, bmp.end(), [](uint8_t v) { return v != kTerrainTransparentIndex; }) !=
                           bmp.end();
        EXPECT_EQ(transparent, Table().pieces[index].overlay) << code << ": index 255 is for overlays alone";
        EXPECT_TRUE(solid) << code;
        if (frames > 1) {
            const size_t frameBytes = 640u * frameHeight;
            for (int32_t f = 1; f < frames; ++f) {
                EXPECT_FALSE(std::equal(pixels, pixels + static_cast<long>(frameBytes),
                                        pixels + static_cast<long>(f * frameBytes)))
                    << code << ": frame " << f << " repeats frame 0";
            }
        }
    }
}

}  // namespace
