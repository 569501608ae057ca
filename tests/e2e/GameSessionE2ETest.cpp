// A skirmish in the real program, headless, as a player starts one: with a hero stored, Skirmish
// shows the roster and Continue opens the kit's small scenario on the game screen. F9 keeps a screenshot ("Screen01.bmp" in the user folder); the pointer at the
// right edge then scrolls the view. The last frame must show the map, the bottom panel strip and
// the control panel below the view, and is kept as build/artifacts/game-session.bmp.

#include "tests/e2e/DumpedFrame.h"
#include "tests/e2e/GameProcess.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string MenuButton(int i) { return std::to_string(70 + 110 * i) + " 550"; }

std::string ClickAt(int ms, const std::string& place) {
    return std::to_string(ms) + " move " + place + "\n" + std::to_string(ms + 200) + " ldown " + place + "\n" +
           std::to_string(ms + 250) + " lup " + place + "\n";
}

struct Box {
    int x;
    int y;
    int width;
    int height;
};

size_t DistinctIn(const DumpedFrame& frame, const Box& box) {
    std::set<uint32_t> colours;
    for (int y = box.y; y < box.y + box.height; ++y) {
        for (int x = box.x; x < box.x + box.width; ++x) colours.insert(frame.At(x, y));
    }
    return colours.size();
}

// The screen keeps 5 or 6 bits a channel, and the screenshot and the frame dump widen them to 8
// bits each their own way, so a colour comes back within a few steps.
bool Near(uint32_t colour, uint32_t wanted, int slack) {
    for (int shift : {0, 8, 16}) {
        const int have = static_cast<int>(colour >> shift & 0xFF);
        const int want = static_cast<int>(wanted >> shift & 0xFF);
        if (std::abs(have - want) > slack) return false;
    }
    return true;
}

// Pixels of the box that differ between the two pictures by more than the widening does.
int Differing(const DumpedFrame& a, const DumpedFrame& b, const Box& box) {
    int count = 0;
    for (int y = box.y; y < box.y + box.height; ++y) {
        for (int x = box.x; x < box.x + box.width; ++x) count += Near(a.At(x, y), b.At(x, y), 8) ? 0 : 1;
    }
    return count;
}

}  // namespace

TEST(GameSessionE2E, ContinueOnTheRosterOpensTheKitScenarioOnTheGameScreen) {
    TempFolder user;
    TempFolder frames;
    std::string output;
    ASSERT_TRUE(MakeStoredHero(user.Path(), output)) << output;
    const int width = 1024;
    const std::string script = ClickAt(1200, MenuButton(1)) + ClickAt(7000, "730 550") +
                               "15000 move 500 300\n16000 key 120\n"
                               "18000 move " + std::to_string(width - 1) + " 300\n"
                               "21000 move 500 300\n23000 close\n";
    GameLaunch launch = KitLaunch(user.Path(), script);
    launch.arguments = {"--dump-frames=" + frames.Path()};
    const GameRun run = RunGameProgram(launch, 120);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.messageBoxes.empty()) << run.messageBoxes;

    const std::string last = LastDumpedFrame(frames.Path());
    ASSERT_FALSE(last.empty()) << "no frame was presented\n" << run.output;
    const fs::path artifacts = fs::path(ProgramFolder()).parent_path() / "artifacts";
    std::error_code error;
    fs::create_directories(artifacts, error);
    fs::copy_file(last, artifacts / "game-session.bmp", fs::copy_options::overwrite_existing, error);
    EXPECT_FALSE(error) << error.message();

    DumpedFrame frame;
    ASSERT_TRUE(frame.Load(last)) << last;
    ASSERT_EQ(frame.Width(), width);
    ASSERT_EQ(frame.Height(), 768);
    // The map view above the panel strip: terrain, not one flat colour.
    constexpr int kViewHeight = 618;
    constexpr int kStripTop = kViewHeight - 39;
    EXPECT_GT(DistinctIn(frame, Box{0, 0, width, kStripTop}), 64u);
    // The strip (image 85) across the view's foot: the kit's brown panel art, lighter at its top.
    const uint32_t stripColour = frame.At(width / 2, kStripTop + 20);
    EXPECT_GT(stripColour >> 16 & 0xFF, stripColour & 0xFF) << std::hex << stripColour;
    EXPECT_GT(DistinctIn(frame, Box{0, kStripTop, width, 39}), 4u);
    // The control panel's dialog below the view: its frame's colours.
    EXPECT_GT(DistinctIn(frame, Box{0, kViewHeight, width, 768 - kViewHeight}), 1u);
    EXPECT_TRUE(Near(frame.At(width / 2, kViewHeight + 75), 0x3C3022, 12)) << std::hex << frame.At(width / 2, kViewHeight + 75);

    // F9 kept the screen before the scroll; the view has moved since, the strip has not.
    ASSERT_TRUE(user.Exists("Screen01.bmp")) << run.output;
    DumpedFrame shot;
    ASSERT_TRUE(shot.Load(user.Native("Screen01.bmp")));
    fs::copy_file(user.Native("Screen01.bmp"), artifacts / "game-session-screenshot.bmp",
                  fs::copy_options::overwrite_existing, error);
    ASSERT_EQ(shot.Width(), width);
    EXPECT_GT(Differing(shot, frame, Box{0, 0, width, kStripTop}), width * kStripTop / 4);
    EXPECT_EQ(Differing(shot, frame, Box{200, kStripTop, width - 400, 39}), 0);
}
