// The map frame on a headless 1024x768 device: a whole frame of terrain (both block layers) and
// 500 feature sprites drawn and copied to the screen, the same with mixed fog, and a frame of a
// few dirty rectangles; and the scene's tick and row re-filing with 1,000 sprites. Bytes are the
// 16-bit pixels of the view (or of the rectangles) a frame produces; "vs_memcpy" is how many
// times longer the frame takes than a memcpy of those bytes into the back buffer, timed in the
// same run (BM_Baseline shows that copy on its own); "view_sum" is a checksum of the whole frames'
// pixels.

#include "bench/DrawBench.h"
#include "engine/archive/ArchiveBuilder.h"
#include "engine/core/GameClock.h"
#include "engine/core/Options.h"
#include "engine/sprites/RleCodec.h"
#include "engine/sprites/SpriteSet.h"
#include "map/FeatureSprite.h"
#include "map/FogOfWar.h"
#include "map/Map.h"
#include "map/MapTypes.h"
#include "map/Scene.h"
#include "rules/GameDataTables.h"
#include "tests/map/MapTestSupport.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using drawbench::BenchScreen;
using drawbench::Box;
using drawbench::BoxCopy;
using drawbench::SecondsSince;

constexpr int32_t kViewWidth = 1024;
constexpr int32_t kViewHeight = 618;
constexpr int32_t kMapTiles = 256;
constexpr int kFeatureSprites = 500;
constexpr int kSceneSprites = 1000;
constexpr uint32_t kTreeCode = MakeSpriteCode("FBEN");

// An 8-bit picture in the terrain layout.
std::vector<uint8_t> Bmp(int32_t width, int32_t height, int seed, bool holes) {
    return maptest::TerrainBmp(
        width, height,
        [seed, holes](int x, int y) {
            if (holes && ((x / 16 + y / 16) % 3) != 0) return uint8_t{255};
            return static_cast<uint8_t>((x / 5 + y * 3 + seed * 31) % 250);
        },
        [](int i) {
            const auto v = static_cast<uint8_t>(i);
            return std::array<uint8_t, 3>{static_cast<uint8_t>(v * 7), static_cast<uint8_t>(255 - v), v};
        });
}

std::vector<uint8_t> PieceRecord(const char* code, uint8_t animated, uint8_t frames) {
    TerrainPiece piece = maptest::UniformPiece(maptest::TerrainArchive::MakeCode(code), 2, 1, 0);
    piece.animated = animated;
    piece.frameCount = frames;
    for (uint32_t& delay : piece.frameDelay) delay = 200;
    return maptest::PieceBytes(piece);
}

// A tree sheet as the kit stores sprites (run-length): a trunk and a round crown over
// transparent ground, with a shadow at its foot.
std::vector<uint8_t> TreePicture(int32_t width, int32_t height) {
    SpriteSheetImage sheet;
    sheet.width = width;
    sheet.height = height;
    sheet.shadows = true;
    sheet.pixels.assign(static_cast<size_t>(width) * height, kSheetTransparent);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const double dx = (x - width / 2.0) / (width / 2.0);
            const double dy = (y - height / 3.0) / (height / 3.0);
            const double sx = (x - width / 2.0 - 6) / (width / 2.5);
            const double sy = (y - height + 5.0) / 4.0;
            uint8_t v = kSheetTransparent;
            if (dx * dx + dy * dy <= 1.0) {
                v = static_cast<uint8_t>(30 + (x + y) % 40);
            } else if (y > height / 2 && std::abs(x - width / 2) < 4) {
                v = 90;
            } else if (sx * sx + sy * sy <= 1.0) {
                v = kSheetShadow;
            }
            sheet.pixels[static_cast<size_t>(y) * width + x] = v;
        }
    }
    return RleCodec::EncodeFile(sheet);
}

std::vector<uint8_t> TreeRecord() {
    AniRecord record{};
    AniAction& action = record.actions[0];
    action.present = 1;
    action.frameCount = 1;
    action.drawModeA = 1;   // shadows halve the ground, as the kit's sprites do
    action.hotSpotX = 24;
    action.hotSpotY = 60;
    action.frameWidth = 48;
    action.frameHeight = 64;
    uint8_t bytes[kAniRecordSize];
    WriteAniRecord(record, bytes);
    return std::vector<uint8_t>(bytes, bytes + kAniRecordSize);
}

// Fog over the right half of the map: blocks cut by it are drawn tile by tile.
class HalfFog : public FogOfWar {
public:
    HalfFog() : FogOfWar(true, false) {}
    bool IsTileVisible(int32_t column, int32_t) const override { return column < 56; }
};

// The data folder, archives, device, sprite set, map and scene, made once per run.
struct World {
    BenchScreen screen{"map"};
    SpriteSet* sprites = nullptr;
    Map* map = nullptr;
    Scene* scene = nullptr;

    World() {
        ArchiveBuilder terrain;
        for (int i = 0; i < kMapPieceCount; ++i) {
            const std::string name = std::string(kTerrainPieceCodes[i]) + ".ter";
            const bool water = i == 46;
            terrain.AddEntry(name, name, PieceRecord(kTerrainPieceCodes[i], water ? 1 : 0, water ? 9 : 1), 0, true, false);
        }
        for (int i = 0; i < 8; ++i) {
            const std::string name = std::string(kTerrainPieceCodes[i]) + ".BMP";
            terrain.AddEntry(name, name, Bmp(640, 240, i, false), 0, false, false);
        }
        terrain.AddEntry("TWX0.BMP", "TWX0.BMP", Bmp(640, 960, 9, false), 0, false, false);
        terrain.AddEntry("TGKT.BMP", "TGKT.BMP", Bmp(640, 240, 10, true), 0, false, false);
        ArchiveBuilder data;
        data.AddEntry("FBEN.ANI", "FBEN.ANI", TreeRecord(), 0, false, false);
        ArchiveBuilder picts;
        picts.AddEntry("FBEN.RLE", "FBEN.RLE", TreePicture(48, 64), 0, false, false);
        if (!terrain.WriteTo("Terrain.xcr") || !data.WriteTo("GameData.xcr") || !picts.WriteTo("GamePicts.xcr")) {
            std::abort();
        }
        screen.Start({"Terrain.xcr", "GameData.xcr", "GamePicts.xcr"}, "Map bench");

        sprites = new SpriteSet(16, 1 << 24);
        gSprites = sprites;
        sprites->ReserveCategory(kSpriteCategoryFeatures, 1);
        sprites->LoadAni(kSpriteCategoryFeatures, 0, kTreeCode);
        gFeatureTypes[0].code = kTreeCode;
        gFeatureTypeCount = 1;

        map = new Map(0, 0, 1024, 768, 0, 0, kViewWidth, kViewHeight, kMapTiles, kMapTiles);
        gMap = map;
        if (!map->IsTerrainLoaded()) std::abort();
        for (int32_t by = 0; by < 26; ++by) {
            for (int32_t bx = 0; bx < 26; ++bx) {
                const int16_t piece = (bx * 7 + by * 3) % 11 == 0 ? 46 : static_cast<int16_t>((bx + 2 * by) % 8);
                (void)map->PlacePiece(bx * 10, by * 10, piece);
            }
        }
        // Overlays with holes over a third of the blocks.
        FILE* body = std::tmpfile();
        for (int layer = 0; layer < 2; ++layer) {
            for (int32_t by = 0; by < 26; ++by) {
                for (int32_t bx = 0; bx < 26; ++bx) {
                    MapBlock block = layer == 0 ? map->BaseBlock(bx, by) : MapBlock{};
                    if (layer == 1) {
                        block.piece = (bx + by) % 3 == 0 ? int16_t{20} : int16_t{-1};
                        block.frameCount = 1;
                    }
                    uint8_t record[kMapBlockSize];
                    EncodeMapBlock(block, record);
                    std::fwrite(record, 1, sizeof record, body);
                }
            }
        }
        std::rewind(body);
        if (map->ReadScenarioChunk("MAPH", body, 0, false) != 0) std::abort();
        std::fclose(body);
        (void)map->ReadScenarioChunk("ENDX", nullptr, 0, false);
        map->PlaceView(40, 40);

        scene = new Scene(kMapTiles);
        gScene = scene;
        std::mt19937 place(7);
        for (int i = 0; i < kFeatureSprites; ++i) {
            auto* tree = new FeatureSprite(kTreeCode, 0, 0, 0, -1);
            tree->PlaceAtTile(40 + static_cast<int32_t>(place() % 32), 40 + static_cast<int32_t>(place() % 27), nullptr);
        }
        gOptions.spriteEffects = 0;
        map->RequestFullRedraw();
        (void)map->RenderFrame(0, -1, -1, -1, -1);
    }

    ~World() {
        scene->DeleteAllSprites();
        delete scene;
        gScene = nullptr;
        map->FreeTerrain();
        delete map;
        gMap = nullptr;
        delete sprites;
        gSprites = nullptr;
    }
};

World& TheWorld() {
    static World world;
    return world;
}

const std::vector<Box> kWholeView = {{0, 0, kViewWidth, kViewHeight}};
const std::vector<Box> kFewRects = {{96, 64, 64, 80}, {480, 200, 96, 64}, {800, 400, 64, 96}, {200, 500, 128, 48}};

// The view's rows are the copy's source rows.
BoxCopy CopyOf(World& world, const std::vector<Box>& boxes) { return BoxCopy(world.screen.device, boxes, kViewWidth); }

void BM_Baseline(benchmark::State& state) {
    BoxCopy copy = CopyOf(TheWorld(), kWholeView);
    for (auto _ : state) copy.Run();
    drawbench::CountPixels(state, copy.Pixels());
}

// FNV-1a over the view's pixels as the last frame left them: a change that means to speed the
// frame up and keep its pixels must leave this counter as it was (read it from the JSON output).
double ViewChecksum(World& world) {
    int32_t pitch = 0;
    const uint8_t* pixels = world.screen.device.LockImage(0, nullptr, &pitch);
    if (pixels == nullptr) return 0;
    uint32_t sum = 2166136261u;
    for (int32_t row = 0; row < kViewHeight; ++row) {
        const uint8_t* at = pixels + static_cast<intptr_t>(row) * pitch;
        for (int32_t i = 0; i < kViewWidth * 2; ++i) sum = (sum ^ at[i]) * 16777619u;
    }
    world.screen.device.UnlockImage(0);
    return static_cast<double>(sum);
}

void WholeFrame(benchmark::State& state, FogOfWar* fog) {
    World& world = TheWorld();
    gFogOfWar = fog;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        world.map->RequestFullRedraw();
        (void)world.map->RenderFrame(0, -1, -1, -1, -1);
    }
    const double seconds = SecondsSince(start);
    gFogOfWar = nullptr;
    state.counters["view_sum"] = ViewChecksum(world);
    BoxCopy copy = CopyOf(world, kWholeView);
    drawbench::Report(state, copy, seconds, 50);
}

// Terrain, overlays and 500 trees for the whole view, then the copy to the screen.
void BM_WholeFrame(benchmark::State& state) { WholeFrame(state, nullptr); }

// The same with fog cutting blocks, so those blocks pick a palette per tile.
void BM_WholeFrameMixedFog(benchmark::State& state) {
    HalfFog fog;
    WholeFrame(state, &fog);
}

// Four small rectangles redrawn and copied.
void BM_DirtyRectFrame(benchmark::State& state) {
    World& world = TheWorld();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const Box& a : kFewRects) world.map->InvalidateRect(a.left, a.top, a.width, a.height, false);
        (void)world.map->RenderFrame(0, -1, -1, -1, -1);
    }
    const double seconds = SecondsSince(start);
    BoxCopy copy = CopyOf(world, kFewRects);
    drawbench::Report(state, copy, seconds, 50);
}

// A sprite that walks one pixel a tick, as an animated unit does: the tick animates it from the
// active list and the move re-files it in its row.
class Walker : public MapSprite {
public:
    Walker() : MapSprite(0, 0, 0, 0, -1) { kind = kSpriteKindMissile; }
    void Draw(const ViewRect*) override {}
    bool Animate(int32_t) override {
        MoveToPixel(pixelX + step, pixelY);
        if (pixelX > 250 * 32 || pixelX < 32) step = -step;
        return true;
    }
    bool PlayRandomIdle() override { return false; }
    void WriteRecord(FILE*) override {}
    int32_t step = 1;
};

// 1,000 sprites: 500 trees near the view and 500 walkers all over the map in the active list.
struct BusyScene {
    Scene scene{kMapTiles};
    Scene* saved = nullptr;

    BusyScene() {
        saved = gScene;
        gScene = &scene;
        std::mt19937 place(11);
        for (int i = 0; i < kSceneSprites / 2; ++i) {
            auto* tree = new FeatureSprite(kTreeCode, 0, 0, 0, -1);
            tree->PlaceAtTile(40 + static_cast<int32_t>(place() % 32), 40 + static_cast<int32_t>(place() % 27), nullptr);
            auto* walker = new Walker;
            walker->PlaceAtTile(static_cast<int32_t>(place() % 240) + 4, static_cast<int32_t>(place() % 250), nullptr);
            scene.AddToActiveList(walker);
        }
    }
    ~BusyScene() {
        scene.DeleteAllSprites();
        gScene = saved;
    }
};

void BM_SceneTick1000(benchmark::State& state) {
    (void)TheWorld();
    BusyScene busy;
    for (auto _ : state) {
        busy.scene.Tick();
        gGameTimeMs += 25;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSceneSprites);
}

// Sprites re-filed under random tiles: each move unlinks one and walks its new row to its column.
void BM_RowSort1000(benchmark::State& state) {
    (void)TheWorld();
    BusyScene busy;
    std::vector<MapSprite*> all;
    for (int32_t row = 0; row < busy.scene.RowCount(); ++row) {
        for (MapSprite* s = busy.scene.RowHead(row); s != nullptr; s = s->rowNext) all.push_back(s);
    }
    std::mt19937 random(3);
    std::vector<std::array<int32_t, 2>> tiles(4096);
    for (auto& tile : tiles) tile = {static_cast<int32_t>(random() % 256), static_cast<int32_t>(random() % 64)};
    size_t next = 0;
    for (auto _ : state) {
        for (MapSprite* s : all) {
            const auto& tile = tiles[next++ % tiles.size()];
            s->SetTile(tile[0], tile[1]);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(all.size()));
}

}  // namespace

BENCHMARK(BM_Baseline);
BENCHMARK(BM_WholeFrame);
BENCHMARK(BM_WholeFrameMixedFog);
BENCHMARK(BM_DirtyRectFrame);
BENCHMARK(BM_SceneTick1000);
BENCHMARK(BM_RowSort1000);
BENCHMARK_MAIN();
