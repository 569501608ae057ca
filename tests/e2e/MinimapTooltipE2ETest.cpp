// The minimap and the tooltips in the real program, headless at 1024x768: the kit's small
// scenario with fog on, the player against one enemy soldier standing far off on explored ground
// no unit of the player sees. With the options' tooltip level 2 the player selects the keep and
// rests the pointer on its production button, selects a healer and rests it on the healer's
// ability, steps the tooltip level round with Alt+H, and clicks the minimap. A second run at the
// options' level 0 shows no box.

#include "content/kit/KitMapSource.h"
#include "tests/e2e/DumpedFrame.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/KitScenarioFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The options block's high-resolution byte and its 16-bit tooltip level.
void SetOptions(const std::string& userRoot, int16_t tooltipLevel) {
    const fs::path path = fs::path(userRoot) / "Options.dat";
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    ASSERT_GT(bytes.size(), 21u) << path;
    bytes[15] = 1;
    bytes[20] = static_cast<char>(tooltipLevel & 0xFF);
    bytes[21] = static_cast<char>(tooltipLevel >> 8);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Side 0's keep (anchor, its footprint hanging down), the healer beside it and the enemy far off.
constexpr int kKeepTileX = 8;
constexpr int kKeepTileY = 6;
constexpr int kHealerTileX = 12;
constexpr int kHealerTileY = 16;
constexpr int kEnemyTileX = 44;
constexpr int kEnemyTileY = 40;
// The scenario header's lobby settings start with the 16-bit fog setting.
constexpr size_t kFogSettingAt = 284;

std::vector<uint8_t> FoggedScenario(std::string& problems) {
    std::vector<uint8_t> bytes = EditedKitScenario(
        [](KitMapSource& source) {
            std::erase_if(source.sides, [](const KitMapSide& side) { return side.side > 1; });
            std::erase_if(source.objects, [](const KitMapObject& object) { return object.owner != 0; });
            KitMapObject healer;
            healer.kind = KitObjectKind::kUnit;
            healer.code = "AHGW";
            healer.owner = 0;
            healer.tileX = kHealerTileX;
            healer.tileY = kHealerTileY;
            source.objects.push_back(healer);
            KitMapObject enemy;
            enemy.kind = KitObjectKind::kUnit;
            enemy.code = "ADMX";
            enemy.owner = 1;
            enemy.tileX = kEnemyTileX;
            enemy.tileY = kEnemyTileY;
            source.objects.push_back(enemy);
        },
        problems);
    if (bytes.size() > kFogSettingAt + 1) {
        bytes[kFogSettingAt] = 1;
        bytes[kFogSettingAt + 1] = 0;
    }
    return bytes;
}

// The minimap's square at 1024: 128 pixels, two a tile on a 64-tile map.
constexpr int kMinimapLeft = 133;
constexpr int kMinimapTop = 626;
constexpr int kPixelsPerTile = 2;
Box MinimapTile(int tileX, int tileY, int tiles = 1) {
    return Box{kMinimapLeft + tileX * kPixelsPerTile, kMinimapTop + tileY * kPixelsPerTile, tiles * kPixelsPerTile,
               tiles * kPixelsPerTile};
}
// Side 0's team colour red, side 1's blue, the view frame's grey, as the screen widens them.
constexpr uint32_t kRed = 0xF80000;
constexpr uint32_t kBlue = 0x0000F8;
constexpr uint32_t kFrameGrey = 0xCECECE;

// Command buttons: three columns 46 pixels apart from (762, 620). The pointer comes onto a
// button near its middle and drifts a pixel right; the box is laid out where it came in.
int ButtonX(int slot) { return 762 + (slot % 3) * 46 + 22; }
int ButtonY(int slot) { return 620 + (slot / 3) * 46 + 22; }
// The keep's production button, and the healer's ability buttons after its convert button.
constexpr int kProductionSlot = 0;
constexpr int kConvertSlot = 6;
constexpr int kHealGroupSlot = 8;

std::string Move(int ms, int x, int y) {
    return std::to_string(ms) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
std::string RestOn(int ms, int slot) {
    return Move(ms, ButtonX(slot), ButtonY(slot)) + Move(ms + 500, ButtonX(slot) + 1, ButtonY(slot));
}
std::string Shot(int ms) { return std::to_string(ms) + " key 120\n"; }
std::string AltH(int ms) {
    return std::to_string(ms) + " keydown 18\n" + std::to_string(ms + 50) + " key 72\n" + std::to_string(ms + 100) +
           " keyup 18\n";
}
std::string AtTile(int tileX, int tileY) {
    return std::to_string(tileX * 32 + 16) + " " + std::to_string(tileY * 24 + 12);
}

// The tooltip's box: the first white rectangle in the area at least 20 pixels wide and 12 high
// (a white frame one pixel wide; the icons' white never closes round such a rectangle).
bool FindTooltipBox(const DumpedFrame& frame, const Box& area, Box& found) {
    const auto white = [&frame](int x, int y) { return Near(frame.At(x, y), 0xFFFFFF, 8); };
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            if (!white(x, y) || white(x - 1, y)) continue;
            int width = 0;
            while (white(x + width, y)) ++width;
            int height = 0;
            while (white(x, y + height)) ++height;
            if (width < 20 || height < 12) continue;
            bool closed = true;
            for (int i = 0; i < height && closed; ++i) closed = white(x + width - 1, y + i);
            for (int i = 0; i < width && closed; ++i) closed = white(x + i, y + height - 1);
            if (!closed) continue;
            found = Box{x, y, width, height};
            return true;
        }
    }
    return false;
}

// The top row of the view frame on the minimap: the first row with 50 pixels of its grey; its
// leftmost pixel in x. False when no row has them.
bool FindFrameTop(const DumpedFrame& frame, int& x, int& y) {
    for (int row = kMinimapTop; row < kMinimapTop + 128; ++row) {
        if (CountNear(frame, Box{kMinimapLeft, row, 128, 1}, kFrameGrey, 16) < 50) continue;
        y = row;
        for (x = kMinimapLeft; !Near(frame.At(x, row), kFrameGrey, 16); ++x) {
        }
        return true;
    }
    return false;
}

const Box kLowerScreen{0, 600, 1024, 168};

std::string Describe(const Box& box) {
    return "(" + std::to_string(box.x) + ", " + std::to_string(box.y) + ", " + std::to_string(box.width) + "x" +
           std::to_string(box.height) + ")";
}

void SaveArtifact(const TempFolder& user, const std::string& shot, const std::string& name) {
    const fs::path artifacts = fs::path(ProgramFolder()).parent_path() / "artifacts";
    std::error_code error;
    fs::create_directories(artifacts, error);
    fs::copy_file(user.Native(shot), artifacts / name, fs::copy_options::overwrite_existing, error);
}

bool LoadShots(const TempFolder& user, std::vector<DumpedFrame>& shots, int count) {
    shots.assign(static_cast<size_t>(count), DumpedFrame{});
    for (int i = 1; i <= count; ++i) {
        const std::string name = (i < 10 ? "Screen0" : "Screen") + std::to_string(i) + ".bmp";
        if (!user.Exists(name) || !shots[static_cast<size_t>(i - 1)].Load(user.Native(name))) return false;
    }
    return true;
}

}  // namespace

TEST(MinimapTooltipE2E, TheMinimapShowsWhatTheSideKnowsAndTheTooltipsFollowTheirLevel) {
    TempFolder user;
    std::string output;
    ASSERT_TRUE(MakeStoredHero(user.Path(), output)) << output;
    SetOptions(user.Path(), 2);
    std::string problems;
    const std::vector<uint8_t> scenario = FoggedScenario(problems);
    ASSERT_FALSE(scenario.empty()) << problems;
    user.Write("SCENARIO/KitScenario64.SCN", std::string(scenario.begin(), scenario.end()));

    // The view opens on the map's top left corner, the keep in it.
    const std::string onMinimap = std::to_string(kMinimapLeft + 96) + " " + std::to_string(kMinimapTop + 96);
    std::string script = ClickAt(1200, MenuButton(1)) + ClickAt(7000, "730 550");
    script += ClickAt(14000, AtTile(kKeepTileX, kKeepTileY + 1)) + Move(14600, 600, 300) + Shot(15200);   // 1
    script += RestOn(15800, kProductionSlot) + Shot(17000);                                               // 2
    script += ClickAt(18000, AtTile(kHealerTileX, kHealerTileY)) + Move(18600, 600, 300) + Shot(19200);  // 3
    script += RestOn(19800, kHealGroupSlot) + Shot(21000);                                                // 4
    script += Move(21500, 600, 300) + AltH(22000) + RestOn(22500, kConvertSlot) + Shot(23700);            // 5: off
    script += Move(24200, 600, 300) + AltH(24700) + RestOn(25200, kConvertSlot) + Shot(26400);            // 6: short
    script += Move(26900, 600, 300) + AltH(27400) + RestOn(27900, kConvertSlot) + Shot(29100);            // 7: full
    script += ClickAt(30000, onMinimap) + Move(30600, 600, 300) + Shot(31400);                            // 8
    script += "32500 close\n";
    const GameRun run = RunGameProgram(KitLaunch(user.Path(), script), 150);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::vector<DumpedFrame> shots;
    ASSERT_TRUE(LoadShots(user, shots, 8)) << run.output;
    SaveArtifact(user, "Screen08.bmp", "minimap.bmp");
    SaveArtifact(user, "Screen04.bmp", "tooltip.bmp");
    if (kSlowGameBuild) return;

    // The minimap: the keep and the healer in side 0's red; the enemy in the fog not in blue.
    const DumpedFrame& start = shots[0];
    EXPECT_GT(CountNear(start, MinimapTile(kKeepTileX, kKeepTileY, 2), kRed, 24), 8) << "no keep mark";
    EXPECT_GT(CountNear(start, MinimapTile(kHealerTileX, kHealerTileY), kRed, 24), 1) << "no healer mark";
    EXPECT_EQ(CountNear(start, MinimapTile(kEnemyTileX - 1, kEnemyTileY - 1, 3), kBlue, 40), 0)
        << "the enemy in the fog shows";

    // The production button: the box 26 below the pointer, centred on it less 10.
    Box box{};
    ASSERT_TRUE(FindTooltipBox(shots[1], kLowerScreen, box)) << "no box on the production button";
    EXPECT_EQ(box.y, ButtonY(kProductionSlot) + 26) << Describe(box);
    EXPECT_EQ(box.x, ButtonX(kProductionSlot) - box.width / 2 - 10) << Describe(box);
    EXPECT_GT(DistinctIn(shots[1], Box{box.x + 2, box.y + 2, box.width - 4, box.height - 4}), 4u) << "no text";

    // The healer's group heal, on the bottom row: no room below, so the box stands on the pointer.
    ASSERT_TRUE(FindTooltipBox(shots[3], kLowerScreen, box)) << "no box on the group heal";
    EXPECT_EQ(box.y + box.height, ButtonY(kHealGroupSlot)) << Describe(box);
    EXPECT_EQ(box.x, ButtonX(kHealGroupSlot) - box.width / 2 - 10) << Describe(box);

    // Alt+H: off, then the title alone, then the title and its line.
    Box shortBox{};
    Box fullBox{};
    EXPECT_FALSE(FindTooltipBox(shots[4], kLowerScreen, box)) << "a box with tooltips off " << Describe(box);
    ASSERT_TRUE(FindTooltipBox(shots[5], kLowerScreen, shortBox)) << "no short box";
    ASSERT_TRUE(FindTooltipBox(shots[6], kLowerScreen, fullBox)) << "no full box";
    EXPECT_LT(shortBox.height, fullBox.height) << Describe(shortBox) << " " << Describe(fullBox);
    EXPECT_LT(shortBox.width, fullBox.width) << Describe(shortBox) << " " << Describe(fullBox);

    // The click on the minimap's pixel (96, 96), tile (48, 48), centres the view there as far as
    // the map scrolls: 25.75 tiles high, the frame's top at tile 35; 32 wide, its left at the
    // map's last column but 32 or nearer.
    int frameX = 0;
    int frameY = 0;
    ASSERT_TRUE(FindFrameTop(start, frameX, frameY)) << "no view frame at the start";
    EXPECT_EQ(frameX, kMinimapLeft);
    EXPECT_EQ(frameY, kMinimapTop);
    ASSERT_TRUE(FindFrameTop(shots[7], frameX, frameY)) << "no view frame after the click";
    EXPECT_NEAR(frameY, kMinimapTop + 35 * kPixelsPerTile, 1);
    EXPECT_GE(frameX, kMinimapLeft + 28 * kPixelsPerTile);
    EXPECT_LE(frameX, kMinimapLeft + 32 * kPixelsPerTile);
    const DumpedFrame& moved = shots[7];
    const Box view{0, 40, 1024, 560};
    EXPECT_GT(Differing(shots[2], moved, view), 1024 * 560 / 2) << "the view did not move";
}

TEST(MinimapTooltipE2E, TooltipLevelZeroFromTheOptionsShowsNoBox) {
    TempFolder user;
    std::string output;
    ASSERT_TRUE(MakeStoredHero(user.Path(), output)) << output;
    SetOptions(user.Path(), 0);
    std::string script = ClickAt(1200, MenuButton(1)) + ClickAt(7000, "730 550");
    script += ClickAt(14000, AtTile(kKeepTileX, kKeepTileY + 1)) + Move(14600, 600, 300);
    script += RestOn(15800, kProductionSlot) + Shot(17000) + "18000 close\n";
    const GameRun run = RunGameProgram(KitLaunch(user.Path(), script), 120);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::vector<DumpedFrame> shots;
    ASSERT_TRUE(LoadShots(user, shots, 1)) << run.output;
    if (kSlowGameBuild) return;
    Box box{};
    EXPECT_FALSE(FindTooltipBox(shots[0], kLowerScreen, box)) << "a box at level 0 " << Describe(box);
}
