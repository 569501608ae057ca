#pragma once
// The files of the fuzz targets: one memory file set, served by the file layer from first use to
// the end of the run, so the game's loaders open their files by path as usual while no input
// ever reaches the disk. Each target clears it per input, so a run depends on its input alone.

#include "platform/fs/MemoryFileSet.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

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

// For the readers and writers that take a FILE*: a stream that reads the given bytes...
inline FILE* OpenFuzzBytes(const uint8_t* data, size_t size) {
    // fmemopen refuses an empty buffer; a one-byte buffer read as nothing stands in for it.
    static const uint8_t kNothing = 0;
    if (size == 0) return fmemopen(const_cast<uint8_t*>(&kNothing), 1, "rb");
    return fmemopen(const_cast<uint8_t*>(data), size, "rb");
}

// ...and one that appends what is written to bytes, emptied first. A buffer kept from input to
// input keeps its capacity, so large writes stop allocating after the first.
inline FILE* OpenFuzzSink(std::vector<uint8_t>& bytes) {
    bytes.clear();
    cookie_io_functions_t io{};
    io.write = [](void* cookie, const char* data, size_t size) -> ssize_t {
        auto& to = *static_cast<std::vector<uint8_t>*>(cookie);
        const auto* from = reinterpret_cast<const uint8_t*>(data);
        to.insert(to.end(), from, from + size);
        return static_cast<ssize_t>(size);
    };
    return fopencookie(&bytes, "wb", io);
}
