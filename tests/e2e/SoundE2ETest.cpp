// The real program opening its sound output on a real SDL audio device: SDL's disk driver
// records everything the game hands the device, so the test sees the output run from start-up
// to exit, and stay closed with NOSOUND.

#include "tests/e2e/GameProcess.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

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
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        setenv("SKARNHOLD_MESSAGEBOX_LOG", (logPath + ".boxes").c_str(), 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", rawPath.c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(SoundE2E, StartupOpensTheDeviceAndFeedsItUntilExit) {
    TempFolder user;
    TempFolder logs;
    const std::string raw = logs.Native("device.raw");
    const std::string log = logs.Native("game.log");
    const int exitCode = WaitGameProgram(StartWithDiskAudio(user, raw, log, {}), 60);
    EXPECT_EQ(exitCode, 0) << ReadText(log);
    EXPECT_TRUE(ReadText(log + ".boxes").empty());
    ASSERT_TRUE(fs::exists(raw)) << ReadText(log);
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
    EXPECT_EQ(exitCode, 0) << ReadText(log);
    EXPECT_FALSE(fs::exists(raw));
}
