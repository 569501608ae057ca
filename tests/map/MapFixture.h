#pragma once
// A world for the map tests: purpose-made archives in a temporary game folder ("Terrain.xcr" from
// a TerrainArchive, and when asked a sprite set's "GameData.xcr" and "GamePicts.xcr"), a fake
// platform clock, a running headless graphics device when a test draws, and the map and scene
// built over them. It starts from a new game's state; the platform's globals it sets are put back
// by hand, the registered ones by its guard.

#include "engine/archive/ArchiveManager.h"
#include "engine/core/GameClock.h"
#include "engine/core/Options.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/sprites/PixelEffects.h"
#include "engine/sprites/SpriteFrameDecoder.h"
#include "engine/sprites/SpriteSet.h"
#include "map/FogOfWar.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "map/WorldEffects.h"
#include "platform/PlatformConfig.h"
#include "platform/display/DisplaySurface.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/PlatformClock.h"
#include "rules/GameDataTables.h"
#include "tests/engine/sprites/SpriteSetFixture.h"
#include "tests/map/MapTestSupport.h"
#include "tests/support/ScopedGameState.h"
#include "tests/support/TestSupport.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace maptest {

inline intptr_t MapTestWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return DefaultWindowProc(window, message, wParam, lParam);
}

// Fog with a set of visible tiles, everything else hidden.
class PatchyFog : public FogOfWar {
public:
    PatchyFog() : FogOfWar(true, false) {}
    bool IsTileVisible(int32_t column, int32_t row) const override {
        for (const auto& tile : visible) {
            if (tile.first == column && tile.second == row) return true;
        }
        return false;
    }
    void ShowRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        for (int32_t y = y0; y <= y1; ++y) {
            for (int32_t x = x0; x <= x1; ++x) visible.push_back({x, y});
        }
    }
    std::vector<std::pair<int32_t, int32_t>> visible;
};

class MapFixture : public ::testing::Test {
    // First of the members: made before SetUp, gone after every other member.
    ScopedGameState mGameState;

protected:
    void SetUp() override {
        ResetGameState();
        ASSERT_TRUE(mArchives.Init());
        gArchives = &mArchives;
        SetPlatformClock(&mClock);
        mSavedConfig = gPlatformConfig;
        gPlatformConfig.headless = true;
        gPlatformConfig.windowed = false;
        mSavedQueue = gMessageQueue;
        gMessageQueue = &mQueue;
        gSpriteOpsReady = false;
        SetGameTime(0);
    }

    void TearDown() override {
        // Sprites filed in the scene belong to it, as in a game.
        if (mScene) mScene->DeleteAllSprites();
        gScene = nullptr;
        mScene.reset();
        gMap = nullptr;
        mMap.reset();
        // Cleared before the members go, so no destructor reaches a world part through them.
        gFogOfWar = nullptr;
        gWorldEffects = nullptr;
        gObjects = nullptr;
        SetInterfaceHooks(nullptr);
        gSprites = nullptr;
        mSprites.reset();
        gGraphics = nullptr;
        mDevice.reset();
        gMessageQueue = mSavedQueue;
        gPlatformConfig = mSavedConfig;
        SetPlatformClock(nullptr);
        gArchives = nullptr;
    }

    // Mode 1 is 800 x 600, mode 2 1024 x 768. Palettes follow the device's pixel layout, so the
    // device starts before the map.
    // refreshMs 0 stops the refresh thread; otherwise it presents at that interval meanwhile.
    void StartDevice(int32_t mode = 1, int pixelFormat = 565, int32_t refreshMs = 0) {
        gPlatformConfig.pixelFormat = pixelFormat;
        mDevice = std::make_unique<GraphicsDevice>();
        gGraphics = mDevice.get();
        ASSERT_TRUE(mDevice->Init("", mode, &mArchives, 14000000, MapTestWindowProc, "MapTest", "Map test", 5,
                                  refreshMs > 0 ? refreshMs : 40, 0, nullptr));
        if (refreshMs <= 0) mDevice->StopRefreshThread();
    }

    void OpenTerrain() {
        ASSERT_TRUE(mTerrain.WriteTo("Terrain.xcr"));
        ASSERT_GE(mArchives.OpenArchive("Terrain.xcr", false, false), 0);
    }

    // The map over the terrain archive (written and opened first), with a scene of its rows.
    void BuildMap(int32_t width = 64, int32_t height = 64, bool wide = false) {
        OpenTerrain();
        if (wide) {
            mMap = std::make_unique<Map>(0, 0, 1024, 768, 0, 0, 1024, 618, width, height);
        } else {
            mMap = std::make_unique<Map>(0, 0, 800, 600, 0, 0, 800, 450, width, height);
        }
        gMap = mMap.get();
        ASSERT_TRUE(mMap->IsTerrainLoaded());
        mScene = std::make_unique<Scene>(height);
        gScene = mScene.get();
    }

    // --- sprite set ---

    // Adds a sprite to the set's archives: an action 0 record of frames x (width x height) with its
    // hot spot at the bottom middle, and a solid 8-bit picture of one index.
    void AddSprite(const char* code, int frames, int16_t width, int16_t height, uint8_t index) {
        AniRecord record{};
        AniAction& action = record.actions[0];
        action.present = 1;
        action.frameCount = static_cast<uint8_t>(frames);
        action.frameWidth = width;
        action.frameHeight = height;
        action.hotSpotX = static_cast<int16_t>(width / 2);
        action.hotSpotY = height;
        mSpriteData.AddEntry(std::string(code) + ".ANI", std::string(code) + ".ANI",
                             sprite_fixture::AniBytes(record), 0, true, false);
        const int32_t sheetWidth = width * frames;
        std::vector<uint8_t> pixels(static_cast<size_t>(sheetWidth) * height);
        // Each frame its own index, so a frame change shows in the pixels.
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < sheetWidth; ++x) pixels[static_cast<size_t>(y) * sheetWidth + x] = index + x / width;
        }
        std::vector<std::array<uint8_t, 3>> palette(256);
        for (int i = 0; i < 256; ++i) palette[i] = SpreadColour(255 - i);
        mSpritePicts.AddEntry(std::string(code) + ".BMP", std::string(code) + ".BMP",
                              sprite_fixture::BmpFile(sheetWidth, height, pixels, palette), 0, true, false);
    }

    // The sprite set: effects by code (category 4) and features in type-table order (category
    // 2), the feature types filled in under the same codes.
    void BuildSpriteSet(const std::vector<const char*>& features, const std::vector<const char*>& effects) {
        ASSERT_TRUE(mSpriteData.WriteTo("GameData.xcr"));
        ASSERT_TRUE(mSpritePicts.WriteTo("GamePicts.xcr"));
        ASSERT_GE(mArchives.OpenArchive("GameData.xcr", false, false), 0);
        ASSERT_GE(mArchives.OpenArchive("GamePicts.xcr", false, false), 0);
        mSprites = std::make_unique<SpriteSet>(64, 1 << 24);
        gSprites = mSprites.get();
        mSprites->ReserveCategory(kSpriteCategoryFeatures, static_cast<int16_t>(features.size()));
        for (size_t i = 0; i < features.size(); ++i) {
            const uint32_t code = MakeSpriteCode(features[i]);
            mSprites->LoadAni(kSpriteCategoryFeatures, static_cast<int16_t>(i), code);
            gFeatureTypes[i].code = code;
            gFeatureTypes[i].footprintWidth = 1;
            gFeatureTypes[i].footprintHeight = 1;
        }
        gFeatureTypeCount = static_cast<int16_t>(features.size());
        mSprites->ReserveCategory(kSpriteCategoryEffects, static_cast<int16_t>(effects.size()));
        for (size_t i = 0; i < effects.size(); ++i) {
            mSprites->LoadAni(kSpriteCategoryEffects, static_cast<int16_t>(i), MakeSpriteCode(effects[i]));
        }
    }

    // --- reading the screen ---

    DisplaySurface* Back() { return mDevice->GetBackBuffer(); }
    DisplaySurface* Primary() { return mDevice->GetPrimarySurface(); }
    uint16_t BackPixel(int32_t x, int32_t y) { return Back()->PixelAt(x, y); }

    // The view's pixels of the back buffer (or the primary surface).
    std::vector<uint16_t> ViewPixels(bool primary = false) {
        DisplaySurface* surface = primary ? Primary() : Back();
        std::vector<uint16_t> out;
        for (int32_t y = 0; y < mMap->ViewHeightInPixels(); ++y) {
            for (int32_t x = 0; x < mMap->ViewWidthInPixels(); ++x) out.push_back(surface->PixelAt(x, y));
        }
        return out;
    }

    void FillBack(uint16_t colour) {
        SurfaceDescription description;
        ASSERT_EQ(Back()->Lock(nullptr, &description), kDisplayOk);
        for (int32_t y = 0; y < Back()->Height(); ++y) {
            auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(description.pixels) +
                                                    static_cast<size_t>(y) * description.pitch);
            for (int32_t x = 0; x < Back()->Width(); ++x) row[x] = colour;
        }
        ASSERT_EQ(Back()->Unlock(nullptr), kDisplayOk);
    }

    // --- chunks ---

    // A "MAPH" body (both layers, the map's block order) in a temporary file, read position at
    // its start; null layers write what the map holds.
    FILE* BlockBody(const std::vector<MapBlock>& base, const std::vector<MapBlock>& overlay) {
        FILE* file = std::tmpfile();
        for (const std::vector<MapBlock>* layer : {&base, &overlay}) {
            for (const MapBlock& block : *layer) {
                uint8_t record[kMapBlockSize];
                EncodeMapBlock(block, record);
                std::fwrite(record, 1, sizeof record, file);
            }
        }
        std::rewind(file);
        return file;
    }

    // Blocks of a map's layer in chunk order (row by row), each as the map holds it.
    std::vector<MapBlock> LayerOf(bool overlay) const {
        std::vector<MapBlock> out;
        for (int32_t by = 0; by < mMap->BlockRows(); ++by) {
            for (int32_t bx = 0; bx < mMap->BlockColumns(); ++bx) {
                out.push_back(overlay ? mMap->OverlayBlock(bx, by) : mMap->BaseBlock(bx, by));
            }
        }
        return out;
    }

    TempFolder mFolder;
    ScopedFileRoots mRoots{mFolder.Path()};
    ArchiveManager mArchives;
    FakeClock mClock{1000000};
    TerrainArchive mTerrain;
    ArchiveBuilder mSpriteData;
    ArchiveBuilder mSpritePicts;
    PlatformConfig mSavedConfig;
    MessageQueue* mSavedQueue = nullptr;
    MessageQueue mQueue;
    std::unique_ptr<GraphicsDevice> mDevice;
    std::unique_ptr<SpriteSet> mSprites;
    std::unique_ptr<Map> mMap;
    std::unique_ptr<Scene> mScene;
};

// A block naming a piece, as PlacePiece would place it.
inline MapBlock BlockOf(int16_t piece, uint8_t quadrant = 0, uint8_t layout = 0) {
    MapBlock block;
    block.piece = piece;
    block.quadrant = quadrant;
    block.layout = layout;
    block.frameCount = 1;
    return block;
}

}  // namespace maptest
