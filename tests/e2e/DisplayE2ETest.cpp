// The real program's picture, read back from the frames it dumps while it runs headless.

#include "tests/e2e/GameProcess.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

uint32_t ReadLe32(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// Distinct colours of a 24-bit dumped frame; empty when the file is not such a picture.
std::set<uint32_t> FrameColours(const std::string& path, int* width, int* height) {
    const std::vector<uint8_t> bytes = ReadNativeFile(path);
    std::set<uint32_t> colours;
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return colours;
    const uint32_t offset = ReadLe32(bytes, 10);
    *width = static_cast<int32_t>(ReadLe32(bytes, 18));
    *height = std::abs(static_cast<int32_t>(ReadLe32(bytes, 22)));
    const int bits = bytes[28] | bytes[29] << 8;
    if (bits != 24 || *width <= 0) return colours;
    const size_t stride = (static_cast<size_t>(*width) * 3 + 3) & ~size_t{3};
    for (int y = 0; y < *height; ++y) {
        const size_t row = offset + stride * static_cast<size_t>(y);
        if (row + static_cast<size_t>(*width) * 3 > bytes.size()) break;
        for (int x = 0; x < *width; ++x) {
            const uint8_t* p = &bytes[row + static_cast<size_t>(x) * 3];
            colours.insert(p[0] | p[1] << 8 | p[2] << 16);
        }
    }
    return colours;
}

}  // namespace

TEST(DisplayE2E, TheWindowShowsAPictureAtTheGamesSize) {
    TempFolder user;
    TempFolder frames;
    GameLaunch launch;
    launch.dataRoot = GameDataFolder();
    launch.userRoot = user.Path();
    launch.script = "1500 close\n";
    launch.arguments = {"--dump-frames=" + frames.Path()};
    const GameRun run = RunGameProgram(launch);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::vector<std::string> dumped;
    for (const auto& entry : fs::directory_iterator(frames.Path())) dumped.push_back(entry.path().string());
    ASSERT_FALSE(dumped.empty()) << "no frame was presented";
    std::sort(dumped.begin(), dumped.end());
    int width = 0;
    int height = 0;
    const std::set<uint32_t> colours = FrameColours(dumped.back(), &width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    // A picture, not a blank screen.
    EXPECT_GT(colours.size(), 8u);
}

TEST(DisplayE2E, TheTitleScreensQuitButtonEndsTheGame) {
    TempFolder user;
    GameLaunch launch;
    launch.dataRoot = GameDataFolder();
    launch.userRoot = user.Path();
    // No close line: only the button can end this run before the timeout.
    launch.script = "800 move 400 446\n900 ldown 400 446\n950 lup 400 446\n";
    const GameRun run = RunGameProgram(launch, 30);
    EXPECT_EQ(run.exitCode, 0) << run.output;
}
