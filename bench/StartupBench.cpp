// Start-up to the title screen, headless, on the content kit's data folder (build/gamedata beside
// this program's bin/ folder), in two parts whose sum is the time a player waits:
//   Launch:       the program started with --version: process creation, loading and linking
//                 its libraries, and a main() that returns at once.
//   MainToTitle:  a child of this process, with every library loaded, runs the game's start-up
//                 from main() to the open title screen on a fresh user folder. A fresh process
//                 each time, so nothing a previous start left in memory or in its caches helps.
// Baseline_MusicBytes reads the music renderings into fresh memory, as start-up must: the floor
// that MainToTitle stands on (bytes_per_second of the two compare them).

#include "app/AppShell.h"
#include "platform/PlatformConfig.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/win/PlatformThread.h"
#include "platform/win/PlatformWindow.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path BuildFolder() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }
std::string GameData() { return (BuildFolder() / "gamedata").string(); }

int64_t MusicBytes() {
    int64_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(GameData() + "/MUSIC")) bytes += static_cast<int64_t>(entry.file_size());
    return bytes;
}

// Runs work in a child process and returns the seconds it reports through a pipe; negative when
// the child failed.
template <typename Work>
double SecondsInChild(Work work) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) std::abort();
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        const double seconds = work();
        (void)!write(pipeEnds[1], &seconds, sizeof seconds);
        _exit(seconds < 0 ? 1 : 0);
    }
    close(pipeEnds[1]);
    double seconds = -1;
    if (read(pipeEnds[0], &seconds, sizeof seconds) != sizeof seconds) seconds = -1;
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

void BM_Launch(benchmark::State& state) {
    const std::string program = (BuildFolder() / "bin" / "skarnhold").string();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            execl(program.c_str(), program.c_str(), "--version", static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError(("cannot run " + program).c_str());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void BM_MainToTitle(benchmark::State& state) {
    const std::string data = GameData();
    const fs::path users = fs::temp_directory_path() / ("skarnhold-startup-bench-" + std::to_string(getpid()));
    int run = 0;
    for (auto _ : state) {
        const std::string user = (users / std::to_string(++run)).string();
        const double seconds = SecondsInChild([&] {
            const auto start = std::chrono::steady_clock::now();
            gPlatformConfig.headless = true;
            PlatformFileRoots roots;
            roots.dataRoot = data;
            roots.userRoot = user;
            std::error_code error;
            fs::create_directories(user, error);
            MarkMainThread();
            if (!gPlatformFiles->Configure(roots) || !StartWindowSystem()) return -1.0;
            if (PrepareStartup() != 0 || CreateSubsystems() != 0) return -1.0;
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
        if (seconds < 0) {
            state.SkipWithError(("the start-up failed on " + data).c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
    std::error_code error;
    fs::remove_all(users, error);
    state.SetBytesProcessed(state.iterations() * MusicBytes());
}

void BM_Baseline_MusicBytes(benchmark::State& state) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(GameData() + "/MUSIC")) files.push_back(entry.path().string());
    for (auto _ : state) {
        const double seconds = SecondsInChild([&] {
            const auto start = std::chrono::steady_clock::now();
            std::vector<std::vector<char>> kept;
            for (const std::string& file : files) {
                std::ifstream in(file, std::ios::binary);
                kept.emplace_back(fs::file_size(file));
                in.read(kept.back().data(), static_cast<std::streamsize>(kept.back().size()));
            }
            benchmark::DoNotOptimize(kept.data());
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
        if (seconds < 0) {
            state.SkipWithError("cannot read the music");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(state.iterations() * MusicBytes());
}

}  // namespace

BENCHMARK(BM_Launch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_MainToTitle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Baseline_MusicBytes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
