// Sprite frame drawing through SpriteSet::DrawFrame into a headless 1024x768 back buffer: 64x64
// unit frames with team colours, shadows and effect pixels under the common draw modes, and a
// scene of 500 sprites. Items are sprite pixels (the frame boxes drawn, after clipping), so
// items_per_second is pixels per second; bytes are the 16-bit pixels of those boxes. The
// "vs_memcpy" counter is how many times longer drawing takes than a memcpy of the same bytes
// into the same places, timed in the same run (BM_Baseline shows that copy on its own).

#include "bench/DrawBench.h"
#include "engine/archive/ArchiveBuilder.h"
#include "engine/core/Options.h"
#include "engine/sprites/RleCodec.h"
#include "engine/sprites/SpriteFrameDecoder.h"
#include "engine/sprites/SpriteSet.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

namespace {

using drawbench::BenchScreen;
using drawbench::Box;
using drawbench::BoxCopy;
using drawbench::SecondsSince;

constexpr int32_t kFrameSide = 64;
constexpr int32_t kFrames = 8;
constexpr int32_t kFacings = 8;
constexpr int32_t kSceneSprites = 500;
constexpr uint32_t kUnitCode = MakeSpriteCode("UBEN");

// One unit sheet of 8 frames by 8 facings: a body with shaded colours, a team-coloured band, a
// few glowing effect pixels, and a shadow ellipse on the ground; transparent elsewhere.
SpriteSheetImage UnitSheet() {
    SpriteSheetImage sheet;
    sheet.width = kFrameSide * kFrames;
    sheet.height = kFrameSide * kFacings;
    sheet.shadows = true;
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, kSheetTransparent);
    for (int facing = 0; facing < kFacings; ++facing) {
        for (int frame = 0; frame < kFrames; ++frame) {
            const int ox = frame * kFrameSide;
            const int oy = facing * kFrameSide;
            for (int y = 0; y < kFrameSide; ++y) {
                for (int x = 0; x < kFrameSide; ++x) {
                    const double bx = (x - 32.0 - (frame % 3)) / 15.0;
                    const double by = (y - 30.0) / 24.0;
                    const double sx = (x - 36.0) / 24.0;
                    const double sy = (y - 56.0) / 6.0;
                    uint8_t value = kSheetTransparent;
                    if (bx * bx + by * by <= 1.0) {
                        if (y >= 26 && y < 32) {
                            value = static_cast<uint8_t>(224 + (x + facing) % 15);
                        } else if ((x * 7 + y * 3 + frame) % 41 == 0) {
                            value = static_cast<uint8_t>(247 + (x + y) % 8);
                        } else {
                            value = static_cast<uint8_t>(16 + (x + y + facing * 9) % 180);
                        }
                    } else if (sx * sx + sy * sy <= 1.0) {
                        value = kSheetShadow;
                    }
                    sheet.pixels[static_cast<size_t>(oy + y) * sheet.width + ox + x] = value;
                }
            }
        }
    }
    return sheet;
}

std::vector<uint8_t> UnitRecord() {
    AniRecord record{};
    AniAction& action = record.actions[0];
    action.present = 1;
    action.frameCount = kFrames;
    action.drawModeA = 1;   // darkening effect pixels and shadows, the usual unit record
    action.drawModeB = 0;
    action.hotSpotX = 32;
    action.hotSpotY = 56;
    action.frameWidth = kFrameSide;
    action.frameHeight = kFrameSide;
    uint8_t bytes[kAniRecordSize];
    WriteAniRecord(record, bytes);
    return std::vector<uint8_t>(bytes, bytes + kAniRecordSize);
}

// The data folder, archives, device and sprite set, made once per run.
struct World {
    BenchScreen screen{"sprites"};
    SpriteSet* sprites = nullptr;

    World() {
        ArchiveBuilder data;
        data.AddEntry("UBEN.ANI", "UBEN.ANI", UnitRecord(), 0, false, false);
        ArchiveBuilder picts;
        picts.AddEntry("UBEN.RLE", "UBEN.RLE", RleCodec::EncodeFile(UnitSheet()), 0, false, false);
        if (!data.WriteTo("GameData.xcr") || !picts.WriteTo("GamePicts.xcr")) std::abort();
        screen.Start({"GameData.xcr", "GamePicts.xcr"}, "Sprite bench");
        gOptions.blendEffects = 1;
        gOptions.shadowEffects = 1;
        for (int team = 0; team < kTeamColourRows; ++team) {
            for (int shade = 0; shade < kTeamColourShades; ++shade) {
                gTeamColours[team][shade] = static_cast<uint16_t>((team * 4 + shade) << 11 | shade << 6 | team * 3);
            }
        }
        sprites = new SpriteSet(16, 1 << 24);
        gSprites = sprites;
        sprites->ReserveCategory(kSpriteCategoryUnits, 1);
        sprites->LoadAni(kSpriteCategoryUnits, 0, kUnitCode);
        if (!sprites->EnsurePicture(0, 0)) std::abort();
    }

    ~World() {
        delete sprites;
        gSprites = nullptr;
    }
};

World& TheWorld() {
    static World world;
    return world;
}

// One draw: where, which frame, which modes.
struct Placement {
    int32_t x;
    int32_t y;
    int32_t frame;
    int32_t facing;
    int32_t team;
    int32_t modeA;
    int32_t modeB;
};

// The part of a placement's box that lies on the screen, as DrawFrame clips it.
Box Visible(const Placement& p) {
    const int32_t left = std::max(p.x - 32, 0);
    const int32_t top = std::max(p.y - 56, 0);
    const int32_t right = std::min(p.x - 32 + kFrameSide, 1024);
    const int32_t bottom = std::min(p.y - 56 + kFrameSide, 768);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

// The baseline copies a frame's rows into each drawn box.
BoxCopy CopyOf(World& world, const std::vector<Placement>& placements) {
    std::vector<Box> boxes;
    for (const Placement& p : placements) boxes.push_back(Visible(p));
    return BoxCopy(world.screen.device, std::move(boxes), kFrameSide);
}

// A grid of whole frames on the screen, every frame and facing in turn.
std::vector<Placement> UnitGrid(int32_t modeA, int32_t modeB) {
    std::vector<Placement> placements;
    for (int i = 0; i < kFrames * kFacings; ++i) {
        placements.push_back({40 + (i % 14) * 70, 60 + (i / 14) * 70, i % kFrames, i / kFrames, i % 8, modeA, modeB});
    }
    return placements;
}

// Units over the whole screen, some cut by its edges: most with their record's modes, some drawn
// translucent, some plain.
std::vector<Placement> Scene() {
    std::mt19937 random(5);
    std::vector<Placement> placements;
    for (int i = 0; i < kSceneSprites; ++i) {
        const int kind = static_cast<int>(random() % 10);
        const int32_t modeB = kind == 0 ? 9 : -1;
        const int32_t modeA = kind == 1 ? 0 : -1;
        placements.push_back({static_cast<int32_t>(random() % 1100) - 20, static_cast<int32_t>(random() % 840),
                              static_cast<int32_t>(random() % kFrames), static_cast<int32_t>(random() % kFacings),
                              static_cast<int32_t>(random() % 8), modeA, kind == 1 ? 0 : modeB});
    }
    return placements;
}

void DrawAll(World& world, const std::vector<Placement>& placements) {
    for (const Placement& p : placements) {
        world.sprites->DrawFrame(0, 0, p.team, p.facing, p.frame, p.x, p.y, 0, 0, 1024, 768, p.modeA, p.modeB, 0);
    }
}

void Measure(benchmark::State& state, const std::vector<Placement>& placements) {
    World& world = TheWorld();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        DrawAll(world, placements);
        benchmark::ClobberMemory();
    }
    const double seconds = SecondsSince(start);
    BoxCopy copy = CopyOf(world, placements);
    drawbench::Report(state, copy, seconds, 200);
}

void BM_Baseline(benchmark::State& state) {
    BoxCopy copy = CopyOf(TheWorld(), UnitGrid(0, 0));
    for (auto _ : state) copy.Run();
    drawbench::CountPixels(state, copy.Pixels());
}

// Plain palette colours and solid shadows.
void BM_UnitFramesPlain(benchmark::State& state) { Measure(state, UnitGrid(0, 0)); }
// The usual unit record: effect pixels darkened, shadows halving the ground.
void BM_UnitFramesShadowed(benchmark::State& state) { Measure(state, UnitGrid(1, 0)); }
// A unit seen translucent: half and half over the background for every pixel.
void BM_UnitFramesTranslucent(benchmark::State& state) { Measure(state, UnitGrid(1, 9)); }
void BM_Scene500Sprites(benchmark::State& state) { Measure(state, Scene()); }

}  // namespace

BENCHMARK(BM_Baseline);
BENCHMARK(BM_UnitFramesPlain);
BENCHMARK(BM_UnitFramesShadowed);
BENCHMARK(BM_UnitFramesTranslucent);
BENCHMARK(BM_Scene500Sprites);
BENCHMARK_MAIN();
