// The minimap's layers on a headless device: created and freed as one set, and the view frame
// drawn by display width and map size, in either pixel layout.

#include "gameui/Minimap.h"

#include "engine/core/DisplayWidth.h"
#include "engine/core/FourCharCode.h"
#include "map/FeatureSprite.h"
#include "map/FogOfWar.h"
#include "map/Map.h"
#include "map/Scene.h"
#include "net/PlayerState.h"
#include "platform/win/PlatformWindow.h"
#include "rules/GameDataTables.h"
#include "rules/SideRecord.h"
#include "tests/engine/gfx/ImageTestFixture.h"
#include "tests/map/MapTestSupport.h"
#include "tests/world/PathTestWorld.h"
#include "world/Building.h"
#include "world/MapFeature.h"
#include "world/Unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace {

// Image numbers of the layers that are created and freed together. The highest is 282, so a device
// with images 1 to 282 has the full set, while one that stops at 110 lacks exactly the last.
constexpr int32_t kLayers[] = {94, 95, 96, 97, 98, 105, 106, 107, 108, 110, 282};

class MinimapTest : public gfxtest::DeviceTest {
protected:
    // The layers are freed while gGraphics still points at the device, then the pointer is
    // cleared, and the device itself goes last.
    void TearDown() override {
        Minimap::Destroy();
        gGraphics = nullptr;
        gfxtest::DeviceTest::TearDown();
    }

    // Blank 8x8 surfaces up to the last image asked for, the minimap's layers 128x128.
    void StartWith(int32_t lastImage, int pixelFormat = 565) {
        std::vector<gfxtest::TestImage> images;
        // Images are numbered from 1, so the vector must hold an entry for each number up to
        // lastImage, including those the minimap does not use. Otherwise the layers would end up
        // under other numbers.
        for (int32_t n = 1; n <= lastImage; ++n) {
            gfxtest::TestImage image;
            image.width = image.height = 8;
            for (int32_t layer : kLayers) {
                if (n == layer) image.width = image.height = 128;
            }
            images.push_back(image);
        }
        Start(gfxtest::WithImages(images), pixelFormat);
        gGraphics = &Device();
    }
    bool Loaded(int32_t n) { return Device().GetImageSurface(n)->loaded != 0; }

    // The frame's outline, where it should be, and the key everywhere else.
    void ExpectFrame(int32_t left, int32_t top, int32_t width, int32_t height, uint16_t frame, uint16_t key) {
        // Wrong pixels are counted and reported once, so that a misplaced frame gives one message
        // and not thousands.
        int32_t wrong = 0;
        for (int32_t y = 0; y < 128; ++y) {
            for (int32_t x = 0; x < 128; ++x) {
                const bool inside = x >= left && x < left + width && y >= top && y < top + height;
                // The frame is an outline one pixel thick. Its interior must still hold the key,
                // so a filled rectangle fails as well.
                const bool edge = inside && (x == left || x == left + width - 1 || y == top || y == top + height - 1);
                if (PixelAt(95, x, y) != (edge ? frame : key)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << "frame at " << left << "," << top << " " << width << "x" << height;
    }
};

TEST_F(MinimapTest, CreateLoadsEveryLayerOnceAndDestroyFreesThem) {
    StartWith(282);
    gDisplayWidth = 1024;
    ASSERT_TRUE(Minimap::Create(1, 133, 626));
    for (int32_t n : kLayers) EXPECT_TRUE(Loaded(n)) << n;
    EXPECT_TRUE(Minimap::IsCreated());
    // A second creation keeps the first one's size and place.
    ASSERT_TRUE(Minimap::Create(0, 0, 0));
    // At size code 1 a cell is one pixel. The 1024 x 618 view shows 32 x 26 cells of 32 x 24
    // pixels, rounded up, and is centred on the given cell: 64 - 16 = 48 and 64 - 13 = 51. Had the
    // second Create replaced the size code with 0, the frame would be 64 x 52.
    Minimap::DrawViewFrame(64, 64);
    ExpectFrame(48, 51, 32, 26, 0xCE59, 0xF81F);
    Minimap::Blit();
    const DirtyRectList& dirty = Device().GetDirtyRects();
    ASSERT_GE(dirty.count, 1);
    // Other drawing may have added dirty rectangles before, so the last one is read. It still has
    // the place given to the first Create, not the 0, 0 of the second.
    EXPECT_EQ(dirty.rects[dirty.count - 1].x, 133);
    EXPECT_EQ(dirty.rects[dirty.count - 1].y, 626);
    EXPECT_EQ(dirty.rects[dirty.count - 1].width, 128);

    Minimap::Destroy();
    EXPECT_FALSE(Minimap::IsCreated());
    for (int32_t n : kLayers) EXPECT_FALSE(Loaded(n)) << n;
}

TEST_F(MinimapTest, AMissingLayerFailsTheCreation) {
    // Images 1 to 110 cover the whole set but layer 282. One missing layer must make Create fail
    // and leave the minimap not created.
    StartWith(110);
    EXPECT_FALSE(Minimap::Create(1, 133, 626));
    EXPECT_FALSE(Minimap::IsCreated());
}

TEST_F(MinimapTest, TheViewFrameTakesItsSizeFromTheScreenAndMapAndStaysInside) {
    struct Case {
        int32_t displayWidth, sizeCode, cellX, cellY;
        int32_t left, top, width, height;
    };
    // The frame is centred on the cell's pixel and then kept inside the layer. With size code 0
    // cell 32 is pixel 64, so left is 64 - 32 = 32 and top 64 - 26 = 38. Near the far edge the
    // limit is 127 less the extent: cell 63 would give left 94 but gets 127 - 64 = 63. With size
    // code 2 cells shrink to two thirds, so cell 96 is pixel 64 and 32 cells become 21 pixels. The
    // code 7 row keeps code 3's 16 x 13 frame but centres cell 100 on pixel 25.
    const Case cases[] = {
        {1024, 0, 32, 32, 32, 38, 64, 52},
        {1024, 0, 0, 0, 0, 0, 64, 52},
        {1024, 0, 63, 63, 63, 75, 64, 52},
        {1024, 2, 96, 96, 54, 56, 21, 17},
        {1024, 3, 255, 0, 111, 0, 16, 13},
        {1024, 7, 100, 100, 17, 19, 16, 13},
        {800, 0, 32, 32, 39, 45, 50, 38},
        {800, 1, 127, 127, 102, 108, 25, 19},
        {800, 3, 128, 128, 58, 60, 12, 9},
    };
    StartWith(282);
    for (const Case& c : cases) {
        gDisplayWidth = c.displayWidth;
        // Without this, Create would find the minimap already there and keep the size code of the
        // case before.
        Minimap::Destroy();
        ASSERT_TRUE(Minimap::Create(c.sizeCode, 0, 0));
        Minimap::DrawViewFrame(c.cellX, c.cellY);
        ExpectFrame(c.left, c.top, c.width, c.height, 0xCE59, 0xF81F);
    }
}

TEST_F(MinimapTest, AFiveFiveFiveScreenGetsItsOwnColours) {
    // In 5-6-5 the frame colour 0xCE59 is red 25, green 50, blue 25. Green halves to 25, and with
    // the top bit set the three make 0xE739. The key 0xF81F has no green and becomes 0xFC1F in the
    // same way.
    StartWith(282, 555);
    gDisplayWidth = 1024;
    ASSERT_TRUE(Minimap::Create(1, 0, 0));
    Minimap::DrawViewFrame(0, 0);
    // Green drops its lowest bit and the top bit is set.
    ExpectFrame(0, 0, 32, 26, 0xE739, 0xFC1F);
}

}  // namespace

// --- the layers drawn from a small world ---

namespace {

// The key as a 5-6-5 pixel, which marks a spot where a layer has nothing drawn. A 5-5-5 device
// holds 0xFC1F there, so comparisons with this constant, Marked included, suit 565 devices only.
constexpr uint16_t kKey = 0xF81F;

// Fog over chosen cells; every other cell is explored and in sight.
class CellFog : public FogOfWar {
public:
    // The three overrides answer from the sets alone, so a test can name cells of a 128-cell map
    // although the base is made for 64 x 64.
    CellFog() : FogOfWar(true, true, 64, 64) {}
    bool IsTileVisible(int32_t x, int32_t y) const override {
        // An unexplored cell is never visible, even when it is missing from the fogged set. A
        // fogged cell, by contrast, still counts as explored.
        return fogged.count({x, y}) == 0 && unexplored.count({x, y}) == 0;
    }
    bool IsTileExplored(int32_t x, int32_t y) const override { return unexplored.count({x, y}) == 0; }
    bool IsCellShown(int32_t x, int32_t y) const override { return IsTileVisible(x, y); }
    std::set<std::pair<int32_t, int32_t>> fogged;
    std::set<std::pair<int32_t, int32_t>> unexplored;
};

// Palette entries of the test pieces: 1 and 5 alternate by column inside every block, 2-4 fill
// the other quadrants; each colour reads the same whichever way its bytes are ordered.
std::array<uint8_t, 3> PieceColour(int i) {
    // Red and blue are equal in each entry, so swapping them changes nothing. The default masks
    // the index to a multiple of 8, which fits a 5-bit channel without loss: index 18 becomes 16,
    // and index 5 becomes 0, which is black.
    switch (i) {
    case 1: return {0x80, 0x40, 0x80};
    case 2: return {0x40, 0x80, 0x40};
    case 3: return {0xF8, 0xFC, 0xF8};
    case 4: return {0x20, 0x20, 0x20};
    default: return {static_cast<uint8_t>(i & 0xF8), static_cast<uint8_t>(i & 0xF8), static_cast<uint8_t>(i & 0xF8)};
    }
}

// Quadrant 0's blocks differ by their column in the piece (so neighbouring cells differ), with
// every second pixel column index 5 (black) to show the averaging.
uint8_t PiecePixel(int x, int y) {
    // Right of 320 the index is 2 above and 4 below, and the lower left quadrant has 3. Only the
    // upper left one goes on to the block pattern.
    if (x >= 320 || y >= 240) return static_cast<uint8_t>(x >= 320 ? (y >= 240 ? 4 : 2) : 3);
    if (x % 2 == 1) return 5;
    // The quadrant holds 10 x 10 blocks of 32 x 24 pixels. Column 0 has index 1 in all rows.
    // Elsewhere the index runs from 8 (column 1, row 0) to 8 * 9 + 10 * 9 = 162, so it fits a byte
    // and never meets the fixed indices 1 to 5.
    return static_cast<uint8_t>(x / 32 == 0 ? 1 : 8 * (x / 32) + 10 * (y / 24));
}

// Joins the path tests' world with a headless device, a map and a scene. SetUp makes only the
// world and the scene. A test calls Start for the device, map and minimap, files its objects in
// the scene, runs the draw calls and reads the layers back pixel by pixel.
class MinimapWorld : public pathtest::PathTestWorld {
protected:
    void SetUp() override {
        PathTestWorld::SetUp();
        // The world stays 128 x 128 whatever size of map Start makes later. That is why Soldier
        // and House limit the world position to 127.
        BuildWorld(std::vector<std::string>(128, std::string(128, '.')));
        gLocalPlayer = 0;
        for (int p = 0; p < kSideCount; ++p) gSides[p].colour = static_cast<int16_t>(p);
        // Side 1 gets a colour different from its own number, so a mark coloured by side number
        // and not by the colour field would fail.
        gSides[1].colour = 3;
        gDisplayWidth = 1024;
        mScene = std::make_unique<Scene>(kSceneMaxRows);
        gScene = mScene.get();
    }

    void TearDown() override {
        // The scene held plain pointers to the sprites, so it goes before they are freed. Features
        // are cleared before their sprites for the same reason, since each feature was built with
        // a pointer to its sprite.
        TearDownDevice();
        gScene = nullptr;
        mScene.reset();
        mFeatures.clear();
        mFeatureSprites.clear();
        PathTestWorld::TearDown();
    }

    // The device and the map, so a test can start again with another.
    void TearDownDevice() {
        // Runs between two Starts of one test and again from TearDown. The second run finds no map
        // and no device and skips those parts, and Minimap::Destroy has to accept that nothing is
        // created.
        Minimap::Destroy();
        // The tests point this global at a fog object on their own stack, so it must not be left
        // set.
        gFogOfWar = nullptr;
        if (mOwnMap) {
            gMap = nullptr;
            mOwnMap.reset();
        }
        if (mDevice) {
            gGraphics = nullptr;
            mDevice.reset();
            StopWindowSystem();
            // Put back only together with a device, because mSavedConfig has no meaning until
            // Start has filled it.
            gPlatformConfig = mSavedConfig;
        }
    }

    // The headless device with the minimap's layers, then a map of width x height cells whose
    // pieces carry a picture (or none).
    void Start(int32_t width, int32_t height, int pixelFormat = 565, bool pictures = true) {
        std::vector<gfxtest::TestImage> images;
        for (int32_t n = 1; n <= 282; ++n) {
            gfxtest::TestImage image;
            image.width = image.height = 8;
            for (int32_t layer : kLayers) {
                if (n == layer) image.width = image.height = 128;
            }
            images.push_back(image);
        }
        mData.Write("Test.xcg", gfxtest::AsString(gfxtest::MakeXcg(gfxtest::WithImages(images))));
        // The configuration is saved and changed before the window system and the device start, so
        // that both come up headless and in the wanted pixel layout.
        mSavedConfig = gPlatformConfig;
        gPlatformConfig.headless = true;
        gPlatformConfig.pixelFormat = pixelFormat;
        ASSERT_TRUE(StartWindowSystem());
        mDevice = std::make_unique<GraphicsDevice>();
        ASSERT_TRUE(mDevice->Init("Test.xcg", 0, &mArchives, 14000000, gfxtest::TestWindowProc, "MinimapTest",
                                  "Minimap test", 1, 1000000, 0, nullptr));
        gGraphics = mDevice.get();

        maptest::TerrainArchive terrain;
        if (pictures) {
            // All four piece codes get the same picture, so the colour of a cell does not depend
            // on which piece the map chose for it.
            for (int i = 0; i < 4; ++i) {
                terrain.Piece(i).layout = 1;
                terrain.SetPicture(kTerrainPieceCodes[i], maptest::TerrainBmp(640, 480, PiecePixel, PieceColour));
            }
        }
        (void)mArchives.CloseArchive("Terrain.xcr");
        // A test can call Start several times under the same file name. The archive from the last
        // round is therefore closed above before the file is written again and reopened.
        ASSERT_TRUE(terrain.WriteTo("Terrain.xcr"));
        ASSERT_GE(mArchives.OpenArchive("Terrain.xcr", false, false), 0);
        // The map loads its terrain while it is constructed, as the check below shows, so the
        // archive has to be open by now.
        mOwnMap = std::make_unique<Map>(0, 0, 1024, 768, 0, 0, 1024, 618, width, height);
        ASSERT_TRUE(mOwnMap->IsTerrainLoaded());
        gMap = mOwnMap.get();
        // The blank template as the game's own: every pixel the key.
        ASSERT_TRUE(mDevice->EnsureImage(108));
        int32_t pitch = 0;
        uint8_t* blank = mDevice->LockImage(108, nullptr, &pitch);
        ASSERT_NE(blank, nullptr);
        const uint16_t key = pixelFormat == 555 ? 0xFC1F : kKey;
        for (int32_t y = 0; y < 128; ++y) {
            // The pitch is the length of a row in bytes and may be more than 128 * 2, so rows are
            // stepped by pitch and pixels by 2 bytes.
            for (int32_t x = 0; x < 128; ++x) std::memcpy(blank + y * pitch + x * 2, &key, 2);
        }
        mDevice->UnlockImage(108);
        // The longer side decides the size code, so a 128 x 64 map is drawn at the scale of a 128
        // x 128 one.
        ASSERT_TRUE(Minimap::Create(MinimapSizeCode(std::max(width, height)), 133, 626));
    }

    uint16_t Pixel(int32_t image, int32_t x, int32_t y) {
        return mDevice->GetImageSurface(image)->surface->PixelAt(x, y);
    }
    // The pixels of a layer that are not the key.
    std::vector<std::pair<int32_t, int32_t>> Marked(int32_t image) {
        // Pixels are collected row by row from the top. Square returns the same order, so the two
        // lists can be compared directly.
        std::vector<std::pair<int32_t, int32_t>> out;
        for (int32_t y = 0; y < 128; ++y) {
            for (int32_t x = 0; x < 128; ++x) {
                if (Pixel(image, x, y) != kKey) out.push_back({x, y});
            }
        }
        return out;
    }
    static std::vector<std::pair<int32_t, int32_t>> Square(int32_t left, int32_t top, int32_t extent) {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (int32_t y = top; y < top + extent; ++y) {
            for (int32_t x = left; x < left + extent; ++x) out.push_back({x, y});
        }
        std::sort(out.begin(), out.end(), [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
        return out;
    }

    // InsertInRow is given nothing but the sprite, so the tile has to be set first. The sprite
    // starts as seen and visible, and a test that wants otherwise changes the flags afterwards.
    void File(MapSprite& sprite, int32_t x, int32_t y) {
        sprite.tileX = static_cast<int16_t>(x);
        sprite.tileY = static_cast<int16_t>(y);
        sprite.seen = 1;
        sprite.visible = 1;
        mScene->InsertInRow(&sprite);
    }
    Unit* Soldier(int16_t owner, int32_t x, int32_t y) {
        Unit* unit = AddUnit(pathtest::kWalker1, owner, std::min(x, 127), std::min(y, 127));
        unit->Stats().side = owner;
        // Relies on AddUnit having put the new unit's sprite at the end of mSprites. The sprite
        // gets the full coordinates, while the world position above is limited to 127.
        File(*mSprites.back(), x, y);
        return unit;
    }
    Building* House(int16_t owner, int32_t x, int32_t y, uint8_t depth) {
        Building* building = AddBuilding(owner, std::min(x, 127), std::min(y, 127), 1, 1);
        // The depth sets the side of the square mark. It is written to the building type, not the
        // building, so houses of different depths need different type indexes.
        gBuildingTypes[building->GetTypeIndex()].footprintHeight = depth;
        File(*mSprites.back(), x, y);
        return building;
    }
    MapFeature* Feature(const char* code, int16_t typeIndex, int32_t x, int32_t y) {
        gFeatureTypes[typeIndex].code = MakeFourCharCode(code);
        // The count is raised to take in the new index and never lowered: index 83 needs a count
        // of at least 84, and adding index 60 after that must not cut it off.
        gFeatureTypeCount = std::max<int16_t>(gFeatureTypeCount, static_cast<int16_t>(typeIndex + 1));
        auto sprite = std::make_unique<FeatureSprite>(MakeFourCharCode(code), 0, 0, 0, -1);
        sprite->kind = kSpriteKindFeature;
        auto feature = std::make_unique<MapFeature>(6, sprite.get());
        // Sprite and feature point at each other. Both live on the heap, so the addresses stay
        // valid when the owning pointers move into the vectors.
        sprite->owner = feature.get();
        File(*sprite, x, y);
        mFeatureSprites.push_back(std::move(sprite));
        mFeatures.push_back(std::move(feature));
        return mFeatures.back().get();
    }

    PlatformConfig mSavedConfig;
    std::unique_ptr<GraphicsDevice> mDevice;
    std::unique_ptr<Map> mOwnMap;
    std::unique_ptr<Scene> mScene;
    std::vector<std::unique_ptr<FeatureSprite>> mFeatureSprites;
    std::vector<std::unique_ptr<MapFeature>> mFeatures;
};

TEST_F(MinimapWorld, TheTerrainSamplesCellsBySizeCode) {
    struct Case {
        int32_t width, height;
        // cell -> pixel along both axes; -1 dropped
        std::vector<std::pair<int32_t, int32_t>> cells;
    };
    // At 64 cells each cell takes two pixels, at 128 one. At 192 two of every three cells are
    // kept: cell 3n goes to pixel 2n, 3n + 1 to 2n + 1 and 3n + 2 is dropped, so 190 = 3 * 63 + 1
    // lands on 127 and 191 is lost. At 256 the even cells go to half their number and the odd ones
    // are dropped.
    const Case cases[] = {
        {64, 64, {{0, 0}, {1, 2}, {63, 126}}},
        {128, 128, {{0, 0}, {1, 1}, {127, 127}}},
        {192, 192, {{0, 0}, {1, 1}, {2, -1}, {3, 2}, {4, 3}, {5, -1}, {190, 127}, {191, -1}}},
        {256, 256, {{0, 0}, {1, -1}, {2, 1}, {254, 127}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Start(c.width, c.height);
        // Four times -1 stands for the whole map, not a rectangle.
        Minimap::RenderTerrain(true, -1, -1, -1, -1);
        for (const auto& [cell, pixel] : c.cells) {
            const int32_t colour = Minimap::GetTerrainColour(cell, cell);
            ASSERT_GE(colour, 0);
            if (pixel < 0) {
                // A dropped cell leaves no pixel of its own colour where it would have gone.
                const int32_t before = Minimap::GetTerrainColour(cell - 1, cell - 1);
                // Only shows that the dropped cell could be told from its neighbour. That it was
                // really skipped follows from the next kept cell, which must be found on the
                // following pixel.
                EXPECT_NE(colour, before) << "cells " << cell - 1 << " and " << cell << " look alike";
                continue;
            }
            EXPECT_EQ(Pixel(94, pixel, pixel), colour) << "cell " << cell;
            // The cell covers 2 x 2 pixels at this size, so its far corner is checked too.
            if (c.width == 64) {
                EXPECT_EQ(Pixel(94, pixel + 1, pixel + 1), colour) << "cell " << cell;
            }
        }
        if (c.width == 192) {
            // Cell 3 (pixel 2) is drawn, cell 2 is not: pixel 2 shows cell 3.
            EXPECT_NE(Pixel(94, 2, 0), static_cast<uint16_t>(Minimap::GetTerrainColour(2, 0)));
        }
        TearDownDevice();
    }
}

TEST_F(MinimapWorld, TerrainColoursAverageTheBlockInEitherLayout) {
    struct Case {
        int pixelFormat;
        uint16_t averaged, unexplored;
    };
    // Column 0's block: index 1 (16, 16, 16 in 5-6-5) beside black, so half of each channel.
    for (const Case& c : {Case{565, 0x4108, 0x0000}, Case{555, 0xA088, 0x8000}}) {
        SCOPED_TRACE(c.pixelFormat);
        Start(128, 128, c.pixelFormat);
        // Index 1 is 16, 16, 16 in 5-6-5, and the mean with black is 8, 8, 8, which packs to
        // 0x4108. In 5-5-5 green has one bit less, so it averages to 4, and the top bit completes
        // 0xA088.
        EXPECT_EQ(Minimap::GetTerrainColour(0, 0), c.averaged);
        // A quadrant is ten blocks wide, so x 10 falls on column 0 again, where the row does not
        // affect the colour.
        EXPECT_EQ(Minimap::GetTerrainColour(10, 20), c.averaged);
        Minimap::RenderTerrain(true, -1, -1, -1, -1);
        EXPECT_EQ(Pixel(94, 0, 0), c.averaged);
        TearDownDevice();
        // No piece picture: the unexplored colour, not -1's 0xFFFF.
        Start(128, 128, c.pixelFormat, false);
        // The colour is returned in 32 bits, so -1 for a missing picture cannot be confused with a
        // 16-bit pixel.
        EXPECT_EQ(Minimap::GetTerrainColour(0, 0), -1);
        Minimap::RenderTerrain(true, -1, -1, -1, -1);
        EXPECT_EQ(Pixel(94, 0, 0), c.unexplored);
        EXPECT_EQ(Pixel(94, 127, 127), c.unexplored);
        TearDownDevice();
    }
}

TEST_F(MinimapWorld, ARectangleRedrawsOnlyItsCellsAndFalseRedrawsNothing) {
    Start(128, 128);
    const uint16_t colour = static_cast<uint16_t>(Minimap::GetTerrainColour(5, 5));
    Minimap::RenderTerrain(false, -1, -1, -1, -1);
    EXPECT_EQ(Pixel(94, 5, 5), 0x0000);
    // The arguments are left, top, width and height in cells. Cells 4 and 5 are redrawn, while 3
    // and 6 on either side keep their old pixels.
    Minimap::RenderTerrain(true, 4, 4, 2, 2);
    EXPECT_EQ(Pixel(94, 5, 5), colour);
    EXPECT_EQ(Pixel(94, 6, 6), 0x0000);
    EXPECT_EQ(Pixel(94, 3, 3), 0x0000);
    // Clamped to the map.
    Minimap::RenderTerrain(true, 120, 120, 500, 500);
    EXPECT_EQ(Pixel(94, 127, 127), static_cast<uint16_t>(Minimap::GetTerrainColour(127, 127)));
}

TEST_F(MinimapWorld, AWideMapWalksItsOwnRowsOnly) {
    // The scale comes from the 128 side, one pixel a cell, so rows 64 to 127 of the layers belong
    // to no cell.
    Start(128, 64);
    CellFog fog;
    for (int32_t x = 0; x < 128; ++x) fog.unexplored.insert({x, 63});
    fog.fogged.insert({3, 10});
    gFogOfWar = &fog;
    Minimap::RenderTerrain(true, -1, -1, -1, -1);
    Minimap::DrawUnexplored();
    Minimap::DrawFogOfWar();
    // Unexplored cells are blackened in layer 106, not here. The terrain layer keeps the true
    // colour below them.
    EXPECT_EQ(Pixel(94, 127, 63), static_cast<uint16_t>(Minimap::GetTerrainColour(127, 63)));
    EXPECT_EQ(Pixel(94, 0, 63), static_cast<uint16_t>(Minimap::GetTerrainColour(0, 63)));
    // Rows past the map stay as the layer was made.
    EXPECT_EQ(Pixel(94, 0, 64), 0x0000);
    EXPECT_EQ(Pixel(106, 5, 63), 0x0000);
    // Row 63 is the last one of the map and is black. The row after it must still hold the key.
    EXPECT_EQ(Pixel(106, 5, 64), kKey);
    EXPECT_NE(Pixel(107, 3, 10), kKey);
    EXPECT_EQ(Pixel(107, 3, 11), kKey);
    EXPECT_EQ(Pixel(107, 3, 100), kKey);
}

TEST_F(MinimapWorld, FogAtSizeCodeZeroShadesWholeCellsAndUnexploredCellsGoBlack) {
    Start(64, 64);
    CellFog fog;
    fog.fogged.insert({5, 7});
    fog.unexplored.insert({8, 9});
    gFogOfWar = &fog;
    // The terrain comes first, because the shade expected below is worked out from the terrain
    // pixel in layer 94.
    Minimap::RenderTerrain(true, -1, -1, -1, -1);
    Minimap::DrawFogOfWar();
    Minimap::DrawUnexplored();
    const uint16_t shaded = fog.ShadePixel(Pixel(94, 10, 14), 4, false);
    // Guards the test itself: if shading left this colour unchanged, the comparisons below would
    // prove nothing about the fog.
    EXPECT_NE(shaded, Pixel(94, 10, 14));
    // Cell 5, 7 covers pixels 10 to 11 by 14 to 15 at two pixels a cell. The pixels beside it must
    // stay the key.
    for (const auto& [x, y] : Square(10, 14, 2)) EXPECT_EQ(Pixel(107, x, y), shaded) << x << "," << y;
    EXPECT_EQ(Pixel(107, 12, 14), kKey);
    EXPECT_EQ(Pixel(107, 9, 14), kKey);
    for (const auto& [x, y] : Square(16, 18, 2)) EXPECT_EQ(Pixel(106, x, y), 0x0000) << x << "," << y;
    // One unexplored cell makes 2 x 2 pixels, so a count of 4 shows that no other cell was marked.
    EXPECT_EQ(Marked(106).size(), 4u);
}

TEST_F(MinimapWorld, UnitMarksFollowTheirRulesAndStayInside) {
    Start(128, 128);
    // A mark is 2 x 2 pixels, and at cell 127 it would run off the layer. It is moved to start at
    // 126 in both directions.
    Soldier(0, 127, 127);
    Unit* named = Soldier(1, 10, 10);
    named->Stats().namedFlag = 1;
    Unit* dead = Soldier(0, 20, 20);
    dead->SetState(kObjectStateDead);
    Unit* inside = Soldier(0, 30, 30);
    inside->SetHidden(true);
    Unit* sneaking = Soldier(1, 40, 40);
    // An invisible unit of another side gets no mark. The local player's own invisible unit
    // further down is drawn even though it is hidden as well.
    sneaking->Special().invisible = 1;
    Unit* ownSneaking = Soldier(0, 50, 50);
    ownSneaking->Special().invisible = 1;
    ownSneaking->SetHidden(true);
    Soldier(6, 60, 60);
    Minimap::DrawUnits();

    EXPECT_EQ(Pixel(96, 126, 126), 0xF800);
    EXPECT_EQ(Pixel(96, 127, 127), 0xF800);
    EXPECT_EQ(Pixel(96, 10, 10), 0xBBBC);   // side 1 has colour 3, light for a named unit
    EXPECT_EQ(Pixel(96, 50, 50), 0xF800);   // invisible and local: shown even inside
    EXPECT_EQ(Pixel(96, 60, 60), 0x6228);   // neutral
    for (int32_t at : {20, 30, 40}) EXPECT_EQ(Pixel(96, at, at), kKey) << at;
    // Four units are shown (at 127, 10, 50 and 60) with 4 pixels each, which makes 16 and leaves
    // no room for a stray mark.
    EXPECT_EQ(Marked(96).size(), 16u);
}

TEST_F(MinimapWorld, BuildingMarksBySizeYieldAndLastSight) {
    Start(128, 128);
    CellFog fog;
    gFogOfWar = &fog;
    // The mark is as wide and high as the type's depth and is pushed inward at the edges: depth 4
    // at cell 127 covers 124 to 127, depth 2 starts at 126, and depth 1 stays on its own pixel.
    Building* big = House(0, 127, 127, 4);
    House(0, 127, 0, 2);
    House(0, 0, 127, 1);
    Building* mine = House(0, 40, 40, 4);
    // Setting a rate is what gives this house the two-coloured mark. The other houses have none
    // set and stay in one colour.
    mine->SetRate(2, 3);
    Building* enemy = House(1, 60, 60, 2);
    Building* unseen = House(1, 80, 80, 4);
    // A house of another side that has not been seen gets no mark, although its cell is in sight.
    unseen->GetSprite()->seen = 0;
    Minimap::DrawBuildings(false);

    for (const auto& [x, y] : Square(124, 124, 4)) EXPECT_EQ(Pixel(97, x, y), 0xF800);
    EXPECT_EQ(Pixel(97, 126, 0), 0xF800);
    EXPECT_EQ(Pixel(97, 127, 1), 0xF800);
    EXPECT_EQ(Pixel(97, 0, 127), 0xF800);
    EXPECT_EQ(Pixel(97, 1, 127), kKey);
    EXPECT_EQ(Pixel(97, 0, 126), kKey);
    // The yield's diagonal: the owner's six in the upper left, resource 2's colour elsewhere.
    const char* rows[4] = {"ppp.", "pp..", "p...", "...."};
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            EXPECT_EQ(Pixel(97, 40 + x, 40 + y), rows[y][x] == 'p' ? 0xF800 : 0x2594) << x << "," << y;
        }
    }
    EXPECT_EQ(Pixel(97, 60, 60), 0xA01F);
    EXPECT_EQ(Pixel(97, 80, 80), kKey);
    EXPECT_EQ(Pixel(97, 124, 124), 0xF800);
    (void)big;

    // Taken by player 2 under the fog: still shown as player 1's until seen again.
    enemy->SetOwner(2);
    // Both the sprite's flag and the cell's fog are set, so the house is out of sight by either
    // test. Later only the fog is lifted, and that is enough to show the new owner's colour.
    enemy->GetSprite()->visible = 0;
    fog.fogged.insert({60, 60});
    Minimap::DrawBuildings(false);
    EXPECT_EQ(Pixel(97, 60, 60), 0xA01F);
    fog.fogged.clear();
    Minimap::DrawBuildings(false);
    EXPECT_EQ(Pixel(97, 60, 60), 0x07E0);
    // With its argument set the layer is left alone.
    enemy->SetOwner(1);
    // The owner has changed back, so a redraw would turn the pixel to 0xA01F. The old 0x07E0
    // proves that nothing was drawn.
    Minimap::DrawBuildings(true);
    EXPECT_EQ(Pixel(97, 60, 60), 0x07E0);
}

TEST_F(MinimapWorld, TreeMarksAndGrovesKeepInsideAtTheEdges) {
    Start(128, 128);
    // A tree mark is 4 x 3 pixels, so at cell 127, 127 it is moved to start at 124, 125. FGRV
    // makes a group of trees, FRGD a resource site, and FXXX is a known type without a mark.
    Feature("FTRE", 5, 127, 127);
    Feature("FGRV", 83, 0, 0);
    Feature("FRGD", 60, 127, 0);
    Feature("FXXX", 61, 64, 64);
    Minimap::DrawFeatures();
    // The mask keeps only the green bits of a 5-6-5 pixel: 800 and 960 pass unchanged, 880 becomes
    // 864 and 1040 becomes 1024.
    const uint16_t t0 = 800 & 0x07E0, t1 = 880 & 0x07E0, t2 = 960 & 0x07E0, t3 = 1040 & 0x07E0, d = 0x6A46;
    const uint16_t tree[3][4] = {{t0, t1, t2, t0}, {t3, t0, d, t2}, {t2, d, t0, t1}};
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(Pixel(98, 124 + x, 125 + y), tree[y][x]) << x << "," << y;
    }
    // The grove at 0,0: its own tree and the one down and right; the two above fall off the map.
    EXPECT_EQ(Pixel(98, 0, 0), t0);
    EXPECT_EQ(Pixel(98, 1, 1), t0);
    // This pixel lies outside the 4 x 3 block of the grove's own tree, so the second tree must
    // have drawn it.
    EXPECT_EQ(Pixel(98, 4, 3), t1);
    // The resource site, corners untouched.
    EXPECT_EQ(Pixel(98, 124, 0), kKey);
    // The site's block covers 124 to 127 by 0 to 3. The upper left and lower right corners keep
    // the key, while the upper right one at 127, 0 is coloured.
    EXPECT_EQ(Pixel(98, 125, 0), 0x528A);
    EXPECT_EQ(Pixel(98, 127, 0), 0x632C);
    EXPECT_EQ(Pixel(98, 127, 3), kKey);
    EXPECT_EQ(Pixel(98, 64, 64), kKey);
}

TEST_F(MinimapWorld, MarkersByTheirCodes) {
    Start(128, 128);
    maptest::TestSprite red(MakeFourCharCode("MKSR"), kSpriteKindMarker);
    maptest::TestSprite yellow(MakeFourCharCode("mky"), kSpriteKindMarker);
    // Has the marker kind but a code that neither draw call knows, so it must leave no pixel in
    // either layer.
    maptest::TestSprite other(MakeFourCharCode("MKSZ"), kSpriteKindMarker);
    maptest::TestSprite event(MakeFourCharCode("EEE1"), kSpriteKindMarker);
    File(red, 0, 0);
    File(yellow, 127, 127);
    File(other, 64, 64);
    File(event, 127, 0);
    Minimap::DrawEditorMarkers();
    Minimap::DrawEventMarkers();
    // The whole layer is compared, so a mark from the unknown code or the event would show up as
    // an extra pixel. Appending the second square keeps the row order because it lies wholly below
    // the first.
    EXPECT_EQ(Marked(105), [&] {
        auto a = Square(0, 0, 4);
        auto b = Square(124, 124, 4);
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }());
    EXPECT_EQ(Pixel(105, 0, 0), 0xF800);
    EXPECT_EQ(Pixel(105, 127, 127), 0xD466);
    EXPECT_EQ(Marked(282), Square(124, 0, 4));
    EXPECT_EQ(Pixel(282, 124, 0), 0x633F);
    // These sprites are locals and die when the test returns, while the scene lives until
    // TearDown. They are taken out so that it holds no pointer to them.
    mScene->RemoveFromRow(&red);
    mScene->RemoveFromRow(&yellow);
    mScene->RemoveFromRow(&other);
    mScene->RemoveFromRow(&event);
}

}  // namespace
