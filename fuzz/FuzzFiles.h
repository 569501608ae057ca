#pragma once
// The files of the fuzz targets: one memory file set, served by the file layer from first use to
// the end of the run, so the game's loaders open their files by path as usual while no input
// ever reaches the disk. Each target clears it per input, so a run depends on its input alone.

#include "platform/fs/MemoryFileSet.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

inline MemoryFileSet& FuzzFiles() {
    // Never destroyed, so files outlive any static that still reads them at exit.
    static MemoryFileSet* files = [] {
        auto* made = new MemoryFileSet();
        MemoryFileSet::Serve(made);
        return made;
    }();
    return *files;
}

// An empty file set, served.
inline MemoryFileSet& FreshFuzzFiles() {
    MemoryFileSet& files = FuzzFiles();
    files.Clear();
    return files;
}

// An empty file set for the length of one input, emptied again when the input is done: what an
// input allocates it also frees, so libFuzzer's leak check never sees more allocations than
// frees and never runs the input a second time to make sure.
class FuzzFileScope {
public:
    FuzzFileScope() { FreshFuzzFiles(); }
    ~FuzzFileScope() { FuzzFiles().Clear(); }
    FuzzFileScope(const FuzzFileScope&) = delete;
    FuzzFileScope& operator=(const FuzzFileScope&) = delete;
};

// Puts bytes into a file of the game folder ("English\GAME.TXT"), making its folders.
inline void WriteFuzzFile(std::string_view gamePath, const uint8_t* data, size_t size) {
    FuzzFiles().Put(gamePath, data, size);
}
