#pragma once
// A temporary game data folder shared by the fuzz targets: made on first use, set as the file
// layer's data root, and removed when the fuzzer exits.

#include "platform/fs/PlatformFileSystem.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

inline const std::string& FuzzDataRoot() {
    namespace fs = std::filesystem;
    // Never destroyed, so the exit handler can still name the folder.
    static const std::string* root = [] {
        std::random_device device;
        std::string* made = nullptr;
        for (int attempt = 0; attempt < 100 && !made; ++attempt) {
            const fs::path candidate = fs::temp_directory_path() / ("skarnhold-fuzz-" + std::to_string(device()));
            std::error_code error;
            if (fs::create_directory(candidate, error)) made = new std::string(candidate.string());
        }
        if (!made) std::abort();
        PlatformFileRoots roots;
        roots.dataRoot = *made;
        if (!gPlatformFiles->Configure(roots)) std::abort();
        std::atexit([] {
            std::error_code error;
            fs::remove_all(FuzzDataRoot(), error);
        });
        return made;
    }();
    return *root;
}

// Writes bytes to a file of the fuzz data folder ("English/GAME.TXT"), creating its folders.
inline void WriteFuzzFile(const std::string& relative, const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    const fs::path path = fs::path(FuzzDataRoot()) / relative;
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
