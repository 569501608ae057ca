// Commands through mouse and keys in the real program, headless, on a scenario of the test's own
// in the user folder (the kit's small scenario with side 0's keep, tower and units, and of side 1
// its keep far off and one soldier nearer): a click selects the peasant, a right click on the
// ground sends him there, a box dragged over two soldiers selects them, the attack key and a
// click on the enemy send them at him, and the peasant, selected again, is made to build a
// barracks with the build key, the barracks key and a click on open ground. F9 keeps a
// screenshot after each step, taken where the game stands when it handles the key.

#include "tests/e2e/DumpedFrame.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/KitScenarioFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The view starts at the map's corner (side 0 starts near it), so a tile's centre is at
// (x * 32 + 16, y * 24 + 12) on the screen.
struct Tile {
    int x;
    int y;
};
std::string At(const Tile& tile) { return std::to_string(tile.x * 32 + 16) + " " + std::to_string(tile.y * 24 + 12); }
Box Around(const Tile& tile) { return Box{tile.x * 32 - 8, tile.y * 24 - 20, 48, 48}; }

// The pixels of an own unit's selection marks round the tile: the frame's corners and the health
// bar under it, in the kit's two greens. Units standing idle move a little, so a plain difference
// between two moments does not tell a selection.
int SelectionMarks(const DumpedFrame& frame, const Tile& tile) {
    const Box box{tile.x * 32 - 12, tile.y * 24 - 24, 56, 64};
    return CountNear(frame, box, 0x30C840, 12) + CountNear(frame, box, 0x40E058, 12);
}
constexpr int kSelected = 100;
// A unit that left its tile changes more of the box than one that stood there idle.
constexpr int kLeft = 250;

constexpr Tile kPeasant{6, 12};
constexpr Tile kSwordsman{8, 12};
constexpr Tile kArcher{10, 12};
constexpr Tile kHero{12, 12};
constexpr Tile kPeasantGoal{6, 17};
constexpr Tile kEnemy{23, 19};
constexpr Tile kBarracks{12, 19};   // 3x3, hanging down from its anchor, centred on its column

std::vector<uint8_t> CommandsScenario(std::string& problems) {
    return EditedKitScenario(
        [](KitMapSource& source) {
            std::erase_if(source.sides, [](const KitMapSide& side) { return side.side > 1; });
            // Side 1 keeps its keep, so the soldier's death ends nothing.
            std::erase_if(source.objects, [](const KitMapObject& object) {
                return object.owner > 1 || (object.owner == 1 && object.kind != KitObjectKind::kBuilding) ||
                       (object.owner == 1 && object.code != "BKP0");
            });
            KitMapObject enemy;
            enemy.kind = KitObjectKind::kUnit;
            enemy.code = "ADIX";
            enemy.owner = 1;
            enemy.tileX = kEnemy.x;
            enemy.tileY = kEnemy.y;
            source.objects.push_back(enemy);
        },
        problems);
}

std::string Shot(int ms) { return std::to_string(ms) + " key 120\n"; }

}  // namespace

TEST(CommandsInputE2E, ThePlayerSelectsMovesAttacksAndBuildsWithMouseAndKeys) {
    TempFolder user;
    std::string output;
    ASSERT_TRUE(MakeStoredHero(user.Path(), output)) << output;
    std::string problems;
    const std::vector<uint8_t> scenario = CommandsScenario(problems);
    ASSERT_FALSE(scenario.empty()) << problems;
    user.Write("SCENARIO/KitScenario64.SCN", std::string(scenario.begin(), scenario.end()));

    const std::string goal = At(kPeasantGoal);
    std::string script = ClickAt(1200, MenuButton(1)) + ClickAt(7000, "730 550");
    script += Shot(13000);                                         // Screen01: nothing selected
    script += ClickAt(14000, At(kPeasant)) + Shot(14800);          // Screen02: the peasant
    script += "15500 move " + goal + "\n15700 rdown " + goal + "\n15750 rup " + goal + "\n";
    // A box from above the swordsman's left to below the archer's right.
    script += "17000 move 248 282\n17200 ldown 248 282\n17400 move 300 300\n17600 move 352 320\n"
              "17800 lup 352 320\n" + Shot(18500);                  // Screen03: the two soldiers
    script += "19000 text a\n" + ClickAt(19500, At(kEnemy));
    script += Shot(26000);                                         // Screen04: peasant there, fight
    script += ClickAt(27000, goal) + "28000 text b\n28500 text b\n" + ClickAt(29500, At(kBarracks));
    script += Shot(36000);                                         // Screen05: the site
    script += "37000 close\n";
    const GameRun run = RunGameProgram(KitLaunch(user.Path(), script), 120);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.messageBoxes.empty()) << run.messageBoxes;

    DumpedFrame shots[5];
    for (int i = 0; i < 5; ++i) {
        const std::string name = "Screen0" + std::to_string(i + 1) + ".bmp";
        ASSERT_TRUE(user.Exists(name) && shots[i].Load(user.Native(name))) << name << "\n" << run.output;
    }
    const fs::path artifacts = fs::path(ProgramFolder()).parent_path() / "artifacts";
    std::error_code error;
    fs::create_directories(artifacts, error);
    fs::copy_file(user.Native("Screen05.bmp"), artifacts / "commands-input.bmp", fs::copy_options::overwrite_existing,
                  error);
    EXPECT_FALSE(error) << error.message();
    for (int i = 0; i < 4; ++i) {
        fs::copy_file(user.Native("Screen0" + std::to_string(i + 1) + ".bmp"),
                      artifacts / ("commands-input-" + std::to_string(i + 1) + ".bmp"),
                      fs::copy_options::overwrite_existing, error);
    }

    // A slow game may still be loading when the first keys come, and its units walk slower.
    if (kSlowGameBuild) return;
    // A selected unit wears its frame and health bar; the others do not.
    EXPECT_EQ(SelectionMarks(shots[0], kPeasant), 0);
    EXPECT_GT(SelectionMarks(shots[1], kPeasant), kSelected) << "the click selected the peasant";
    EXPECT_EQ(SelectionMarks(shots[1], kSwordsman) + SelectionMarks(shots[1], kHero), 0);
    EXPECT_GT(SelectionMarks(shots[2], kSwordsman), kSelected) << "the box selected the swordsman";
    EXPECT_GT(SelectionMarks(shots[2], kArcher), kSelected) << "the box selected the archer";
    EXPECT_EQ(SelectionMarks(shots[2], kHero), 0);
    // The peasant stands at his goal; the soldiers have left for the enemy, who is not where he
    // stood as he was.
    EXPECT_GT(Differing(shots[0], shots[3], Around(kPeasantGoal)), kLeft) << "the peasant walked to his goal";
    EXPECT_GT(Differing(shots[0], shots[3], Around(kPeasant)), kLeft);
    EXPECT_GT(Differing(shots[0], shots[3], Around(kSwordsman)), kLeft) << "the swordsman went to attack";
    EXPECT_GT(Differing(shots[0], shots[3], Around(kArcher)), kLeft) << "the archer went to attack";
    EXPECT_GT(Differing(shots[0], shots[3], Around(kEnemy)), kLeft) << "the enemy fought or fell";
    // The barracks' site covers its footprint.
    const Box site{(kBarracks.x - 1) * 32, kBarracks.y * 24, 3 * 32, 3 * 24};
    EXPECT_GT(Differing(shots[0], shots[4], site), site.width * site.height / 4) << "no building site";
}
