// The real program opening its sound output on a real SDL audio device: SDL's disk driver
// records everything the game hands the device, so the test sees the output run from start-up
// to exit, and stay closed with NOSOUND.

#include "tests/e2e/GameProcess.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Like StartGameProgram, but on SDL's disk audio driver with the SDL output forced even though
// the run is headless.
int StartWithDiskAudio(const TempFolder& user, const std::string& rawPath, const std::string& logPath,
                       const std::vector<std::string>& words) {
    const std::string scriptPath = logPath + ".script";
    std::ofstream(scriptPath) << "600 close\n";
    std::vector<std::string> command = {ProgramFolder() + "/skarnhold", "--headless", "--audio=sdl",
                                        "--data=" + GameDataFolder(), "--user=" + user.Path(),
                                        "--input-script=" + scriptPath};
    command.insert(command.end(), words.begin(), words.end());
    ChildLaunch child;
    child.command = command;
    child.outPath = logPath;
    child.errPath = logPath;
    child.setVariables = {{"SKARNHOLD_MESSAGEBOX_LOG", logPath + ".boxes"},
                          {"SDL_VIDEODRIVER", "dummy"},
                          {"SDL_AUDIODRIVER", "disk"},
                          {"SDL_DISKAUDIOFILE", rawPath}};
    return StartChild(child);
}


}  // namespace

TEST(SoundE2E, StartupOpensTheDeviceAndFeedsItUntilExit) {
    TempFolder user;
    TempFolder logs;
    const std::string raw = logs.Native("device.raw");
    const std::string log = logs.Native("game.log");
    const int exitCode = WaitGameProgram(StartWithDiskAudio(user, raw, log, {}), 60);
    EXPECT_EQ(exitCode, 0) << ReadTextFile(log);
    EXPECT_TRUE(ReadTextFile(log + ".boxes").empty());
    ASSERT_TRUE(fs::exists(raw)) << ReadTextFile(log);
    // The mixer fed the device the whole time the game ran: stereo 16-bit frames, whole ones.
    const auto bytes = fs::file_size(raw);
    EXPECT_GT(bytes, 44100u * 4 / 10);
    EXPECT_EQ(bytes % 4, 0u);
}

TEST(SoundE2E, NoSoundLeavesTheDeviceClosed) {
    TempFolder user;
    TempFolder logs;
    const std::string raw = logs.Native("device.raw");
    const std::string log = logs.Native("game.log");
    const int exitCode = WaitGameProgram(StartWithDiskAudio(user, raw, log, {"NOSOUND"}), 60);
    EXPECT_EQ(exitCode, 0) << ReadTextFile(log);
    EXPECT_FALSE(fs::exists(raw));
}
