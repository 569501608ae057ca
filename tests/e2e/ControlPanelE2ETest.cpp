// The control panel in the real program, headless, at both screen widths (the options' high
// resolution flag): into the kit's small scenario from the menu, the player selects the keep,
// opens its products with the production button, trains a peasant, then sends a peasant off with
// the move button and a click on the ground, and two soldiers with the attack button and a click
// on the ground. F9 keeps a screenshot after each step.

#include "tests/e2e/DumpedFrame.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/KitScenarioFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Where the panel's parts lie at one screen width.
struct PanelPlaces {
    int width;
    int height;
    int panelTop;
    int gridX;
    int gridY;
    int productionX;  // the production panel's corner
    int productionY;
    int queueX;       // the selection box's first production cell
    int queueY;
    Box still;        // a piece of the panel that no area covers
    int viewTop;      // the view's first map row: the start is centred in the shorter view
    const char* artifact;
};

constexpr PanelPlaces kWide{1024, 768, 618, 762, 620, 624, 100, 432, 684, {113, 628, 16, 120}, 0, "control-panel-1024.bmp"};
constexpr PanelPlaces kNarrow{800, 600, 450, 650, 452, 400, 20, 320, 516, {2, 460, 16, 120}, 3, "control-panel-800.bmp"};

std::string Point(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
// The middle of command button p's hit cell.
std::string ButtonPlace(const PanelPlaces& at, int p) {
    return Point(at.gridX + 45 * (p % 3) + 22, at.gridY + 45 * (p / 3) + 22);
}

// The view starts at the map's left edge and the row viewTop, so a tile's centre is at
// (x * 32 + 16, (y - viewTop) * 24 + 12).
struct Tile {
    int x;
    int y;
};
struct View {
    int top;
    std::string At(const Tile& tile) const { return Point(tile.x * 32 + 16, (tile.y - top) * 24 + 12); }
    Box Around(const Tile& tile) const { return Box{tile.x * 32 - 8, (tile.y - top) * 24 - 20, 48, 48}; }
    // A screen point given for the view at the map's top.
    std::string Shifted(int x, int y) const { return Point(x, y - 24 * top); }
    Box Shifted(const Box& box) const { return Box{box.x, box.y - 24 * top, box.width, box.height}; }
};

constexpr Tile kPeasant{6, 12};
constexpr Tile kSwordsman{8, 12};
constexpr Tile kArcher{10, 12};
constexpr Tile kPeasantGoal{6, 17};
constexpr Tile kSoldiersGoal{9, 19};
// A point on side 0's keep, and the ground below it where a new unit comes out (for the view at
// the map's top).
constexpr int kKeepX = 285;
constexpr int kKeepY = 180;
constexpr Box kBelowKeep{224, 222, 140, 60};
// The resource counters at the screen's top right.
Box Counters(const PanelPlaces& at) { return Box{at.width - 240, 0, 240, 22}; }

std::string Shot(int ms) { return std::to_string(ms) + " key 120\n"; }

// Red frame pixels round the first production cell of the selection box.
int QueueFrame(const DumpedFrame& frame, const PanelPlaces& at) {
    return CountNear(frame, Box{at.queueX - 1, at.queueY - 1, 35, 53}, 0xC80000, 20);
}

void SetHighResolution(const std::string& userRoot, bool on) {
    const fs::path path = fs::path(userRoot) / "Options.dat";
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    ASSERT_GT(bytes.size(), 15u) << path;
    bytes[15] = on ? 1 : 0;  // the block's high-resolution byte
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Names the width in the test's report instead of the record's bytes.
void PrintTo(const PanelPlaces& at, std::ostream* out) { *out << at.width << "x" << at.height; }

class ControlPanelE2E : public testing::TestWithParam<PanelPlaces> {};

}  // namespace

TEST_P(ControlPanelE2E, TheKeepTrainsAndTheButtonsSendUnits) {
    const PanelPlaces& at = GetParam();
    TempFolder user;
    std::string output;
    ASSERT_TRUE(MakeStoredHero(user.Path(), output)) << output;
    SetHighResolution(user.Path(), at.width == 1024);

    const View view{at.viewTop};
    const int p = at.productionX + 85;
    const int q = at.productionY + 75;
    std::string script = ClickAt(1200, MenuButton(1)) + ClickAt(7000, "730 550");
    script += Shot(13000);                                                 // Screen01: nothing selected
    script += ClickAt(14000, view.Shifted(kKeepX, kKeepY)) + Shot(14800);  // Screen02: the keep
    script += ClickAt(15500, ButtonPlace(at, 0)) + Shot(16300);            // Screen03: its products
    script += ClickAt(17000, Point(p, q)) + Shot(17800);                   // Screen04: training
    script += ClickAt(34000, view.At(kPeasant)) + Shot(34800);             // Screen05: a peasant
    script += ClickAt(35500, ButtonPlace(at, 1)) + ClickAt(36300, view.At(kPeasantGoal));
    // A box from above the swordsman's left to below the archer's right, then attack and ground.
    const std::string from = view.Shifted(248, 282);
    const std::string to = view.Shifted(352, 320);
    script += "37500 move " + from + "\n37700 ldown " + from + "\n37900 move " + view.Shifted(300, 300) +
              "\n38100 move " + to + "\n38300 lup " + to + "\n" + Shot(38900);  // Screen06: the soldiers
    script += ClickAt(39500, ButtonPlace(at, 2)) + ClickAt(40300, view.At(kSoldiersGoal));
    script += Shot(46000);                                                 // Screen07: all sent
    script += "47000 close\n";
    const GameRun run = RunGameProgram(KitLaunch(user.Path(), script), 120);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.messageBoxes.empty()) << run.messageBoxes;
    // A slow game may still be loading when the first clicks and keys come.
    if (kSlowGameBuild) return;

    constexpr int kShots = 7;
    DumpedFrame shots[kShots];
    for (int i = 0; i < kShots; ++i) {
        const std::string name = "Screen0" + std::to_string(i + 1) + ".bmp";
        ASSERT_TRUE(user.Exists(name) && shots[i].Load(user.Native(name))) << name << "\n" << run.output;
        EXPECT_EQ(shots[i].Width(), at.width);
    }
    const fs::path artifacts = fs::path(ProgramFolder()).parent_path() / "artifacts";
    std::error_code error;
    fs::create_directories(artifacts, error);
    fs::copy_file(user.Native("Screen04.bmp"), artifacts / at.artifact, fs::copy_options::overwrite_existing, error);
    EXPECT_FALSE(error) << error.message();
    const std::string stem = fs::path(at.artifact).stem().string();
    for (int i = 0; i < kShots; ++i) {
        fs::copy_file(user.Native("Screen0" + std::to_string(i + 1) + ".bmp"),
                      artifacts / (stem + "-" + std::to_string(i + 1) + ".bmp"), fs::copy_options::overwrite_existing,
                      error);
    }

    // The race's panel picture stands where no area draws.
    EXPECT_GT(ShareLikePanelArt(shots[0], at.width, at.panelTop, at.still), 0.9);
    EXPECT_GT(ShareLikePanelArt(shots[6], at.width, at.panelTop, at.still), 0.9);
    // The keep's products: the production panel opened over the map.
    const Box panel{at.productionX, at.productionY, 390, 430};
    EXPECT_GT(Differing(shots[1], shots[2], panel), 390 * 430 / 2) << "no production panel";
    // The peasant in training fills the queue's first cell, framed in red, and was paid for.
    EXPECT_EQ(QueueFrame(shots[1], at), 0);
    EXPECT_GT(QueueFrame(shots[3], at), 100) << "no product in the queue";
    EXPECT_GT(Differing(shots[1], shots[3], Counters(at)), 20) << "the counters did not change";
    // The new peasant came out of the keep.
    EXPECT_GT(Differing(shots[1], shots[4], view.Shifted(kBelowKeep)), 250) << "no unit came out";
    // The move button sent the peasant, the attack button the soldiers.
    EXPECT_GT(Differing(shots[0], shots[6], view.Around(kPeasantGoal)), 250) << "the peasant did not move";
    EXPECT_GT(Differing(shots[0], shots[6], view.Around(kSwordsman)), 250) << "the swordsman stayed";
    EXPECT_GT(Differing(shots[0], shots[6], view.Around(kArcher)), 250) << "the archer stayed";
}

INSTANTIATE_TEST_SUITE_P(Widths, ControlPanelE2E, testing::Values(kWide, kNarrow),
                         [](const testing::TestParamInfo<PanelPlaces>& info) {
                             return "At" + std::to_string(info.param.width);
                         });
