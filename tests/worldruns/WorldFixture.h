#pragma once
// The world fixture: a game world built in-process from a map file and run frame by frame on a
// fake clock (25 ms a frame) through the headless device and the real frame path, as the game
// loop runs it. It uses the content kit's data folder when its terrain is there, and a small
// purpose-made data folder otherwise; the front buffer can be kept as build/artifacts/<name>.bmp.

#include "engine/archive/ArchiveManager.h"
#include "engine/core/GameClock.h"
#include "engine/core/LittleEndian.h"
#include "engine/core/Options.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/sprites/PixelEffects.h"
#include "engine/sprites/SpriteFrameDecoder.h"
#include "engine/sprites/SpriteSet.h"
#include "map/FeatureSprite.h"
#include "map/Map.h"
#include "ai/world/SectorMap.h"
#include "map/Scene.h"
#include "platform/PlatformConfig.h"
#include "platform/display/Bmp24Header.h"
#include "platform/display/DisplaySurface.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/PlatformClock.h"
#include "rules/GameDataLoader.h"
#include "rules/GameDataTables.h"
#include "tests/engine/sprites/SpriteSetFixture.h"
#include "tests/map/MapTestSupport.h"
#include "tests/support/ScopedGameState.h"
#include "tests/support/TestSupport.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"
#include "world/PathSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace worldtest {

inline constexpr int32_t kFrameMs = 25;
inline constexpr int32_t kHeaderChunkSize = 328;

inline intptr_t WorldWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return DefaultWindowProc(window, message, wParam, lParam);
}

class WorldFixture : public ::testing::Test {
    // First of the members: made before SetUp, gone after every other member.
    ScopedGameState mGameState;

protected:
    void SetUp() override {
        ResetGameState();
        mSavedConfig = gPlatformConfig;
        gPlatformConfig.headless = true;
        gPlatformConfig.windowed = false;
        gPlatformConfig.pixelFormat = 565;
        mSavedQueue = gMessageQueue;
        gMessageQueue = &mQueue;
        gOptions.spriteEffects = 1;
        gOptions.shadowEffects = 1;
        SetPlatformClock(&mClock);
        SetGameTime(0);
        ASSERT_TRUE(mArchives.Init());
        gArchives = &mArchives;
        mUsingKit = KitTerrainPresent();
        if (mUsingKit) {
            mRoots = std::make_unique<ScopedFileRoots>(GameDataFolder(), mUser.Path());
        } else {
            mRoots = std::make_unique<ScopedFileRoots>(mData.Path());
            WriteFixtureData();
        }
        // The kit keeps the sprite pictures in the language folder, as the game does; the game
        // data loader opens "GameData.xcr" itself.
        if (mUsingKit) {
            ASSERT_GE(mArchives.OpenArchive("Terrain.xcr", false, false), 0);
            ASSERT_GE(mArchives.OpenArchive("English\\GamePicts.xcr", false, true), 0);
        } else {
            for (const char* name : {"Terrain.xcr", "GameData.xcr", "GamePicts.xcr"}) {
                ASSERT_GE(mArchives.OpenArchive(name, false, false), 0) << name;
            }
        }
        mDevice = std::make_unique<GraphicsDevice>();
        gGraphics = mDevice.get();
        ASSERT_TRUE(mDevice->Init("", 2, &mArchives, 14000000, WorldWindowProc, "WorldTest", "World test", 5, 40, 0,
                                  nullptr));
        mDevice->StopRefreshThread();
        mSprites = std::make_unique<SpriteSet>(kSpriteSetCapacity, 1 << 25);
        gSprites = mSprites.get();
        if (mUsingKit) {
            ASSERT_TRUE(LoadGameData());
        } else {
            mSprites->ReserveCategory(kSpriteCategoryFeatures, 1);
            mSprites->LoadAni(kSpriteCategoryFeatures, 0, MakeSpriteCode("FTRE"));
            gFeatureTypes[0].code = MakeSpriteCode("FTRE");
            gFeatureTypes[0].footprintWidth = 1;
            gFeatureTypes[0].footprintHeight = 1;
            gFeatureTypeCount = 1;
        }
    }

    void TearDown() override {
        if (gSectorMap != nullptr) {
            gSectorMap->Clear();
            delete gSectorMap;
            gSectorMap = nullptr;
        }
        gPathGrid = nullptr;
        mPathGrid.reset();
        PathSearch::MarkTerrainStale();
        if (mScene) mScene->DeleteAllSprites();
        // The scene deleted the sprites; the objects the map's features made belong to the manager.
        mObjects.DeleteAll();
        if (gObjects == &mObjects) gObjects = nullptr;
        gScene = nullptr;
        mScene.reset();
        if (mMap) mMap->FreeTerrain();
        gMap = nullptr;
        mMap.reset();
        gSprites = nullptr;
        mSprites.reset();
        gGraphics = nullptr;
        mDevice.reset();
        gArchives = nullptr;
        mRoots.reset();
        SetPlatformClock(nullptr);
        gMessageQueue = mSavedQueue;
        gPlatformConfig = mSavedConfig;
        std::memset(gFeatureTypes, 0, sizeof gFeatureTypes);
        gFeatureTypeCount = 0;
    }

    // The kit's terrain holds every piece once its terrain generator has run.
    static bool KitTerrainPresent() {
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::path(GameDataFolder()) / "Terrain.xcr", error)) return false;
        ScopedFileRoots roots(GameDataFolder());
        ArchiveManager archives;
        if (!archives.Init() || archives.OpenArchive("Terrain.xcr", false, false) < 0) return false;
        for (int i = 0; i < kMapPieceCount; ++i) {
            if (!archives.HasEntry("Terrain.xcr", (std::string(kTerrainPieceCodes[i]) + ".ter").c_str())) return false;
        }
        return true;
    }

    // A grass, a dirt and a rock piece, animated water (four frames), and one tree.
    void WriteFixtureData() {
        maptest::TerrainArchive terrain;
        for (int i = 0; i < 4; ++i) terrain.SetPatternPicture(i, i);
        TerrainPiece& water = terrain.Piece(46);
        water.animated = 1;
        water.frameCount = kWaterCycleFrameCount;
        for (PieceCell& cell : water.cells) cell = PieceCell{0, 3, 2, 0};
        terrain.SetPatternPicture(46, 7);
        ASSERT_TRUE(terrain.WriteTo("Terrain.xcr"));

        ArchiveBuilder data;
        ArchiveBuilder picts;
        AniRecord record{};
        AniAction& action = record.actions[0];
        action.present = 1;
        action.frameCount = 1;
        action.frameWidth = 40;
        action.frameHeight = 56;
        action.hotSpotX = 20;
        action.hotSpotY = 52;
        data.AddEntry("FTRE.ANI", "FTRE.ANI", sprite_fixture::AniBytes(record), 0, true, false);
        std::vector<uint8_t> pixels(40 * 56, 255);
        for (int y = 0; y < 56; ++y) {
            for (int x = 0; x < 40; ++x) {
                const int dx = x - 20;
                const int dy = y - 20;
                if (dx * dx + dy * dy < 324) pixels[static_cast<size_t>(y) * 40 + x] = static_cast<uint8_t>(40 + (x + y) % 8);
                if (y >= 36 && y < 52 && std::abs(dx) < 3) pixels[static_cast<size_t>(y) * 40 + x] = 80;
            }
        }
        std::vector<std::array<uint8_t, 3>> palette(256);
        for (int i = 0; i < 256; ++i) palette[i] = {static_cast<uint8_t>(i / 2), static_cast<uint8_t>(100 + i / 2), 20};
        picts.AddEntry("FTRE.BMP", "FTRE.BMP", sprite_fixture::BmpFile(40, 56, pixels, palette), 0, true, false);
        ASSERT_TRUE(data.WriteTo("GameData.xcr"));
        ASSERT_TRUE(picts.WriteTo("GamePicts.xcr"));
    }

    // --- map files ---

    // The smallest kit map file (a ".SCN" of the data folder holding a "MAPH" chunk), or empty.
    std::string KitMapFile() const {
        if (!mUsingKit) return {};
        namespace fs = std::filesystem;
        std::string best;
        size_t bestSize = 0;
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(GameDataFolder(), error); !error && it != fs::end(it);
             it.increment(error)) {
            std::string extension = it->path().extension().string();
            std::transform(extension.begin(), extension.end(), extension.begin(), ::toupper);
            if (extension != ".SCN") continue;
            const std::vector<uint8_t> bytes = ReadNativeFile(it->path().string());
            bool blocks = false;
            for (size_t at = 0; at + 8 <= bytes.size() && !blocks;) {
                blocks = std::memcmp(bytes.data() + at, "MAPH", 4) == 0;
                const uint32_t length = LoadU32(bytes.data() + at + 4);
                if (length < 8) break;
                at += length;
            }
            if (blocks && (best.empty() || bytes.size() < bestSize)) {
                best = it->path().string();
                bestSize = bytes.size();
            }
        }
        return best;
    }

    // A 64 x 64 map made through the map's own operations and written as a map file: grass with
    // patches of other ground, a lake, and trees.
    std::string MakeMapFile(int32_t size = 64) {
        Map map(0, 0, 1024, 768, 0, 0, 1024, 618, size, size);
        EXPECT_TRUE(map.IsTerrainLoaded());
        Map* savedMap = gMap;
        Scene* savedScene = gScene;
        Scene scene(size);
        gMap = &map;
        gScene = &scene;
        const int16_t water = map.FindPieceByCode(MakeSpriteCode("TWX0"));
        const int32_t blocks = (size - 1) / 10 + 1;
        for (int32_t by = 0; by < blocks; ++by) {
            for (int32_t bx = 0; bx < blocks; ++bx) {
                int16_t piece = static_cast<int16_t>((bx * 5 + by * 3) % 7 == 0 ? 1 + (bx + by) % 3 : 0);
                if ((bx == 2 || bx == 3) && by == 3) piece = water;
                (void)map.PlacePiece(bx * 10, by * 10, piece);
            }
        }
        for (int i = 0; i < 40; ++i) {
            auto* tree = new FeatureSprite(gFeatureTypes[0].code, 0, 0, 0, -1);
            tree->PlaceAtTile(2 + (i * 13) % (size - 4), 2 + (i * 29) % (size - 4), nullptr);
        }
        const std::string path = mUser.Native("WorldTest.SCN");
        FILE* file = std::fopen(path.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        std::vector<uint8_t> header(kHeaderChunkSize, 0);
        std::memcpy(header.data(), "SCNH", 4);
        StoreU32(header.data() + 4, kHeaderChunkSize);
        EXPECT_EQ(map.WriteSizeToHeader(header.data(), header.size()), 0);
        std::fwrite(header.data(), 1, header.size(), file);
        EXPECT_EQ(map.WriteBlockChunk(file), 0);
        scene.WriteSpriteRecords(file);
        uint8_t end[8];
        std::memcpy(end, "ENDX", 4);
        StoreU32(end + 4, 8);
        std::fwrite(end, 1, sizeof end, file);
        std::fclose(file);
        scene.DeleteAllSprites();
        gMap = savedMap;
        gScene = savedScene;
        return path;
    }

    // Builds the map and the scene from a map file as the scenario reader hands its chunks on:
    // the size from the header, then each chunk to the map; what the map does not read is
    // skipped by its length, "MAPH" never (its length counts one layer).
    void LoadMapFile(const std::string& path) {
        FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr) << path;
        uint8_t head[8];
        while (std::fread(head, 1, sizeof head, file) == sizeof head) {
            const char* tag = reinterpret_cast<const char*>(head);
            const uint32_t length = LoadU32(head + 4);
            if (std::memcmp(tag, "SCNH", 4) == 0) {
                std::vector<uint8_t> header(std::max<uint32_t>(length, 8));
                std::memcpy(header.data(), head, 8);
                ASSERT_EQ(std::fread(header.data() + 8, 1, header.size() - 8, file), header.size() - 8);
                mMap = std::make_unique<Map>(0, 0, 1024, 768, 0, 0, 1024, 618, 64, 64);
                ASSERT_TRUE(mMap->IsTerrainLoaded());
                ASSERT_EQ(mMap->SetSizeFromHeader(header.data(), header.size()), 0);
                gMap = mMap.get();
                mScene = std::make_unique<Scene>(mMap->HeightInTiles());
                gScene = mScene.get();
                continue;
            }
            ASSERT_NE(mMap, nullptr) << "a chunk before the header";
            const long before = std::ftell(file);
            ASSERT_EQ(mMap->ReadScenarioChunk(tag, file, 0, false), 0) << std::string(tag, 4);
            if (std::memcmp(tag, "ENDX", 4) == 0) break;
            if (std::ftell(file) == before && length > 8) std::fseek(file, static_cast<long>(length - 8), SEEK_CUR);
        }
        std::fclose(file);
        ASSERT_NE(mMap, nullptr);
        ASSERT_TRUE(mMap->IsWorldLoaded());
    }

    // A map file of the kit's scenario folder by name, or empty without the kit.
    std::string KitScenario(const char* name) const {
        if (!mUsingKit) return {};
        const std::filesystem::path path = std::filesystem::path(GameDataFolder()) / "SCENARIO" / name;
        std::error_code error;
        return std::filesystem::exists(path, error) ? path.string() : std::string();
    }

    // --- paths ---

    // Loads a map file with its features as world objects of the fixture's object manager, then
    // builds the path grid over the map: the features take their cells, the terrain cache and
    // the sector map follow.
    void LoadMapWithPaths(const std::string& path) {
        gObjects = &mObjects;
        LoadMapFile(path);
        ASSERT_NE(mMap, nullptr);
        mPathGrid = std::make_unique<PathGrid>();
        ASSERT_TRUE(mPathGrid->Create(mMap.get(), mMap->WidthInTiles(), mMap->HeightInTiles()));
        gPathGrid = mPathGrid.get();
        mObjects.ReoccupyAllCells();
        PathSearch::BuildTerrainCache();
        ASSERT_NE(gSectorMap, nullptr);
    }

    // The world a scenario is read into: a map of tiles x tiles, its scene, the fixture's
    // objects and the path grid over them.
    void BuildScenarioWorld(int32_t tiles) {
        gObjects = &mObjects;
        mMap = std::make_unique<Map>(0, 0, 1024, 768, 0, 0, 1024, 618, tiles, tiles);
        ASSERT_TRUE(mMap->IsTerrainLoaded());
        gMap = mMap.get();
        mScene = std::make_unique<Scene>(tiles);
        gScene = mScene.get();
        mPathGrid = std::make_unique<PathGrid>();
        ASSERT_TRUE(mPathGrid->Create(mMap.get(), tiles, tiles));
        gPathGrid = mPathGrid.get();
    }

    // Marks cells on the screen as a dot at each tile's centre, where the view shows them.
    void MarkCellsOnScreen(const std::vector<uint32_t>& cells, uint16_t colour) {
        DisplaySurface* front = mDevice->GetPrimarySurface();
        SurfaceDescription surface;
        ASSERT_EQ(front->Lock(nullptr, &surface), kDisplayOk);
        for (uint32_t cell : cells) {
            int32_t vx = 0;
            int32_t vy = 0;
            mMap->TileToViewPixel(CellX(cell), CellY(cell), &vx, &vy);
            for (int32_t y = vy + 8; y < vy + 16; ++y) {
                if (y < 0 || y >= mMap->ViewHeightInPixels()) continue;
                auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(surface.pixels) + y * surface.pitch);
                for (int32_t x = vx + 12; x < vx + 20; ++x) {
                    if (x >= 0 && x < mMap->ViewWidthInPixels()) row[x] = colour;
                }
            }
        }
        (void)front->Unlock(nullptr);
    }

    // --- running ---

    // One frame of the game loop: the clocks move 25 ms, the origin is committed, the terrain
    // animates and the frame is drawn and presented.
    void RunFrame() {
        mClock.Advance(kFrameMs);
        SetGameTime(gGameTimeMs + kFrameMs);
        mMap->CommitViewOrigin();
        mMap->AnimateTerrain();
        ASSERT_TRUE(mMap->RenderFrame(0, -1, -1, -1, -1));
    }

    // A frame (whose scene tick walks the units) followed by the objects' once-a-second update
    // pass, which updates each player's objects when that player's second is due.
    void RunWorldFrame() {
        RunFrame();
        mObjects.UpdatePlayers(gGameTimeMs);
    }

    std::vector<uint16_t> ViewPixels(bool screen) const {
        DisplaySurface* surface = screen ? mDevice->GetPrimarySurface() : mDevice->GetBackBuffer();
        std::vector<uint16_t> out;
        for (int32_t y = 0; y < mMap->ViewHeightInPixels(); ++y) {
            for (int32_t x = 0; x < mMap->ViewWidthInPixels(); ++x) out.push_back(surface->PixelAt(x, y));
        }
        return out;
    }

    // The front buffer as a 24-bit picture in build/artifacts.
    void WriteArtifact(const std::string& name) const {
        namespace fs = std::filesystem;
        DisplaySurface* front = mDevice->GetPrimarySurface();
        const int32_t width = front->Width();
        const int32_t height = front->Height();
        uint8_t header[kBmp24HeaderSize];
        BuildBmp24Header(header, width, height, 2835);
        std::vector<uint8_t> rows(static_cast<size_t>(Bmp24RowBytes(width)) * height, 0);
        for (int32_t y = 0; y < height; ++y) {
            uint8_t* row = rows.data() + static_cast<size_t>(height - 1 - y) * Bmp24RowBytes(width);
            for (int32_t x = 0; x < width; ++x) {
                const uint16_t p = front->PixelAt(x, y);
                row[3 * x] = static_cast<uint8_t>((p & 0x1F) << 3);
                row[3 * x + 1] = static_cast<uint8_t>(((p >> 5) & 0x3F) << 2);
                row[3 * x + 2] = static_cast<uint8_t>(((p >> 11) & 0x1F) << 3);
            }
        }
        const fs::path folder = fs::path(ProgramFolder()).parent_path() / "artifacts";
        std::error_code error;
        fs::create_directories(folder, error);
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(header), sizeof header);
        out.write(reinterpret_cast<const char*>(rows.data()), static_cast<std::streamsize>(rows.size()));
        EXPECT_TRUE(out.good()) << (folder / name).string();
    }

    TempFolder mData;
    TempFolder mUser;
    std::unique_ptr<ScopedFileRoots> mRoots;
    bool mUsingKit = false;
    ArchiveManager mArchives;
    FakeClock mClock{1000000};
    PlatformConfig mSavedConfig;
    MessageQueue* mSavedQueue = nullptr;
    MessageQueue mQueue;
    std::unique_ptr<GraphicsDevice> mDevice;
    std::unique_ptr<SpriteSet> mSprites;
    std::unique_ptr<Map> mMap;
    std::unique_ptr<Scene> mScene;
    ObjectManager mObjects;
    std::unique_ptr<PathGrid> mPathGrid;
};

}  // namespace worldtest
