// A skirmish in the real program, headless, as a player starts one: with a hero stored, Skirmish
// shows the roster and Continue opens the kit's small scenario on the game screen. The user folder
// holds its own copy of that scenario, which the game must read over the data folder's: the
// player's keep, tower and units, and of the other side one crossbowman by the tower. F9 keeps a
// screenshot ("Screen01.bmp" in the user folder); the pointer at the right edge then scrolls the
// view. The tower and the player's units kill him, the victory check shows the victory
// banner centred in the view, a press on it ends the game and the main menu comes back.

#include "content/kit/ControlPanelArt.h"
#include "tests/e2e/DumpedFrame.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/KitScenarioFixture.h"
#include "tests/e2e/MainMenuCheck.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The kit's small scenario cut down to the player (side 0: keep, tower and units) and one foot
// soldier of side 1 beside the player's tower.
constexpr int kTowerX = 14;   // side 0's tower, 2x2 hanging down from its anchor
constexpr int kTowerY = 6;

std::vector<uint8_t> LoneEnemyScenario(std::string& problems) {
    return EditedKitScenario(
        [](KitMapSource& source) {
            // The lone soldier is the whole enemy: no side gets a hero at the start.
            source.heroes = false;
            std::erase_if(source.sides, [](const KitMapSide& side) { return side.side > 1; });
            std::erase_if(source.objects, [](const KitMapObject& object) { return object.owner != 0; });
            // A crossbowman: the fight outlasts the screenshot and the scroll (while the banner
            // is up the game stands still and takes every key), and ends well before the presses stop.
            KitMapObject enemy;
            enemy.kind = KitObjectKind::kUnit;
            enemy.code = "ADMX";
            enemy.owner = 1;
            enemy.tileX = kTowerX + 2;
            enemy.tileY = kTowerY + 1;
            source.objects.push_back(enemy);
        },
        problems);
}

// The victory banner ("EZDV"): a gold frame six pixels wide round a blue field.
bool IsGold(uint32_t colour) {
    const int r = static_cast<int>(colour >> 16 & 0xFF);
    const int b = static_cast<int>(colour & 0xFF);
    return r > b + 60;
}
bool IsBlue(uint32_t colour) {
    const int r = static_cast<int>(colour >> 16 & 0xFF);
    const int b = static_cast<int>(colour & 0xFF);
    return b > r + 20;
}
constexpr int kBannerWidth = 368;
constexpr int kBannerHeight = 410;

bool ShowsBannerAt(const DumpedFrame& frame, int left, int top) {
    for (int y = top + 10; y < top + kBannerHeight - 10; y += 20) {
        if (!IsGold(frame.At(left + 2, y)) || !IsGold(frame.At(left + kBannerWidth - 3, y))) return false;
        if (IsGold(frame.At(left - 2, y)) && IsGold(frame.At(left + kBannerWidth + 1, y))) return false;
    }
    for (int x = left + 10; x < left + kBannerWidth - 10; x += 20) {
        if (!IsGold(frame.At(x, top + 2)) || !IsGold(frame.At(x, top + kBannerHeight - 3))) return false;
    }
    // The field between the frame and the crest, on both sides.
    return IsBlue(frame.At(left + 20, top + 200)) && IsBlue(frame.At(left + kBannerWidth - 21, top + 200));
}

}  // namespace

TEST(GameSessionE2E, ASkirmishOnTheRosterPlaysToTheVictoryBannerAndBackToTheMenu) {
    TempFolder user;
    TempFolder frames;
    std::string output;
    ASSERT_TRUE(MakeStoredHero(user.Path(), output)) << output;
    std::string problems;
    const std::vector<uint8_t> scenario = LoneEnemyScenario(problems);
    ASSERT_FALSE(scenario.empty()) << problems;
    user.Write("SCENARIO/KitScenario64.SCN", std::string(scenario.begin(), scenario.end()));

    const int width = 1024;
    constexpr int kViewHeight = 618;
    const int bannerLeft = (width - kBannerWidth) / 2;
    const int bannerTop = (kViewHeight - kBannerHeight) / 2;
    const std::string onBanner =
        std::to_string(bannerLeft + kBannerWidth / 2) + " " + std::to_string(bannerTop + kBannerHeight / 2);
    std::string script = ClickAt(1200, MenuButton(1)) + ClickAt(7000, "730 550") +
                         "10500 move 500 300\n11000 key 120\n"
                         "11500 move " + std::to_string(width - 1) + " 300\n"
                         "12500 move 500 300\n";
    // Until the banner comes a press there only selects on the map; once it is released on the
    // banner the game ends and the menu has nothing at that place. The fight takes longer in a
    // slow build (the thread checker's), so the presses go on well past where a normal one ends.
    for (int ms = 15000; ms <= 95000; ms += 2000) script += ClickAt(ms, onBanner);
    script += "99000 close\n";
    GameLaunch launch = KitLaunch(user.Path(), script);
    launch.arguments = {"--dump-frames=" + frames.Path()};
    const GameRun run = RunGameProgram(launch, 240);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.messageBoxes.empty()) << run.messageBoxes;

    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(frames.Path())) names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    ASSERT_FALSE(names.empty()) << "no frame was presented\n" << run.output;
    // The first frame with the banner, and the game screen just before it.
    size_t banner = names.size();
    for (size_t i = 0; i < names.size() && banner == names.size(); ++i) {
        DumpedFrame candidate;
        if (candidate.Load(names[i]) && ShowsBannerAt(candidate, bannerLeft, bannerTop)) banner = i;
    }
    ASSERT_LT(banner, names.size()) << "no frame shows the victory banner at (" << bannerLeft << ", " << bannerTop
                                    << ")\n" << run.output;
    ASSERT_GT(banner, 0u);
    const std::string last = names[banner - 1];

    DumpedFrame final;
    ASSERT_TRUE(final.Load(names.back())) << names.back();
    if (!kSlowGameBuild) {
        EXPECT_EQ(MainMenuProblems(final), "") << names.back();
    }

    const fs::path artifacts = fs::path(ProgramFolder()).parent_path() / "artifacts";
    std::error_code error;
    fs::create_directories(artifacts, error);
    fs::copy_file(last, artifacts / "game-session.bmp", fs::copy_options::overwrite_existing, error);
    EXPECT_FALSE(error) << error.message();
    fs::copy_file(names[banner], artifacts / "game-session-victory.bmp", fs::copy_options::overwrite_existing, error);

    DumpedFrame frame;
    ASSERT_TRUE(frame.Load(last)) << last;
    ASSERT_EQ(frame.Width(), width);
    ASSERT_EQ(frame.Height(), 768);
    // The map view above the panel strip: terrain, not one flat colour.
    constexpr int kStripTop = kViewHeight - 39;
    // Inside the crests the panel picture rises over the minimap (x 133, 128 wide) and the
    // button grid (x 762, 134 wide).
    constexpr Box kMinimapCrest{150, kStripTop + 24, 90, 11};
    constexpr Box kButtonsCrest{780, kStripTop + 24, 90, 11};
    EXPECT_GT(DistinctIn(frame, Box{0, 0, width, kStripTop}), 64u);
    // The strip across the view's foot is the top of the race's panel picture (image 85): the
    // trim line over the whole width, crests over the minimap and the buttons, the map between.
    const ArtColour trim = RacePanel(0).trim;
    const uint32_t trimColour = static_cast<uint32_t>(trim.r) << 16 | static_cast<uint32_t>(trim.g) << 8 | trim.b;
    for (const int x : {2, width / 2, width - 3}) {
        EXPECT_TRUE(Near(frame.At(x, kStripTop + 36), trimColour, 12)) << x << ": " << std::hex << frame.At(x, kStripTop + 36);
    }
    EXPECT_GT(DistinctIn(frame, kMinimapCrest), 4u);
    EXPECT_GT(DistinctIn(frame, kButtonsCrest), 4u);
    // The control panel below the view is the race's panel picture, here where no area draws.
    EXPECT_GT(DistinctIn(frame, Box{0, kViewHeight, width, 768 - kViewHeight}), 1u);
    EXPECT_GT(ShareLikePanelArt(frame, width, kViewHeight, Box{113, kViewHeight + 10, 16, 120}), 0.9);

    // A slow game may still be loading when the screenshot key comes.
    if (kSlowGameBuild) return;
    // F9 kept the screen before the scroll; the view has moved since, the strip has not.
    ASSERT_TRUE(user.Exists("Screen01.bmp")) << run.output;
    DumpedFrame shot;
    ASSERT_TRUE(shot.Load(user.Native("Screen01.bmp")));
    fs::copy_file(user.Native("Screen01.bmp"), artifacts / "game-session-screenshot.bmp",
                  fs::copy_options::overwrite_existing, error);
    ASSERT_EQ(shot.Width(), width);
    EXPECT_GT(Differing(shot, frame, Box{0, 0, width, kStripTop}), width * kStripTop / 4);
    EXPECT_EQ(Differing(shot, frame, Box{0, kStripTop + 35, width, 4}), 0);
    EXPECT_EQ(Differing(shot, frame, kMinimapCrest), 0);
    EXPECT_EQ(Differing(shot, frame, kButtonsCrest), 0);
    // Between the crests the strip is open: the map scrolled under it.
    EXPECT_GT(Differing(shot, frame, Box{300, kStripTop, 400, 30}), 0);
}
