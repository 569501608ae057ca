/*
 * Loads and stores whole files in single transfers, with each call closing the handle it opened.
 * Reading measures the file by seeking; writing fills a staging file and renames it into place.
 */
#include "themesmith/GameFiles.h"

#include "platform/fs/PlatformFileSystem.h"

#include <cstdio>

GameFileRead ReadGameFile(const std::string& gamePath, size_t maxBytes, std::vector<uint8_t>* bytes) {
    FILE* file = gamePath.empty() ? nullptr : PlatformFopen(gamePath.c_str(), "rb");
    if (file == nullptr) return GameFileRead::kCannotOpen;
    GameFileRead result = GameFileRead::kRead;
    long length = -1;
    // The length is known before anything is allocated, so maxBytes also bounds the memory used.
    if (std::fseek(file, 0, SEEK_END) != 0 || (length = std::ftell(file)) < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        result = GameFileRead::kCannotRead;
    } else if (static_cast<unsigned long>(length) > maxBytes) {
        result = GameFileRead::kTooLarge;
    } else {
        bytes->assign(static_cast<size_t>(length), 0);
        if (!bytes->empty() && std::fread(bytes->data(), 1, bytes->size(), file) != bytes->size()) {
            result = GameFileRead::kCannotRead;
        }
    }
    std::fclose(file);
    // A failure after opening leaves bytes empty, while kCannotOpen returns earlier and leaves
    // them untouched.
    if (result != GameFileRead::kRead) bytes->clear();
    return result;
}

bool WriteGameFile(const std::string& gamePath, const std::vector<uint8_t>& bytes) {
    if (gamePath.empty()) return false;
    const std::string staging = gamePath + ".new";
    FILE* file = PlatformFopen(staging.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes buffered data and can fail, so its result counts. It stands first so that
    // the file is closed even after a short write.
    ok = (std::fclose(file) == 0) && ok;
    ok = ok && gPlatformFiles->RenameFile(staging.c_str(), gamePath.c_str());
    if (!ok) (void)gPlatformFiles->DeleteFile(staging.c_str());
    return ok;
}
