/*
 * Moves bytes from the source folder and the declared archives into the data folder and turns
 * failures into messages. Sources are opened by native path, while output goes through the
 * platform file layer. A path enters mWritten only after its file was written and closed without
 * error.
 */
#include "content/kit/ContentBuild.h"

#include "platform/fs/PlatformFileSystem.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>

ContentBuild::ContentBuild(std::string sourceFolder) : mSourceFolder(std::move(sourceFolder)) {}

void ContentBuild::Fail(const std::vector<std::string>& messages) {
    mErrors.insert(mErrors.end(), messages.begin(), messages.end());
}

bool ContentBuild::ReadSource(const std::string& relative, std::string& bytes) {
    const std::string native = mSourceFolder + "/" + relative;
    std::ifstream in(native, std::ios::binary);
    if (!in) {
        Fail("cannot read source " + native);
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Fail("error while reading source " + native);
        return false;
    }
    return true;
}

bool ContentBuild::CreateParentFolders(const std::string& gamePath) {
    for (size_t i = 0; i < gamePath.size(); ++i) {
        // Each separator ends one parent: "A\B\c.txt" asks for "A", then "A\B". Every write asks
        // again, so CreateFolder has to accept a folder that already exists.
        if (gamePath[i] != '\\' && gamePath[i] != '/') continue;
        const std::string folder = gamePath.substr(0, i);
        if (!gPlatformFiles->CreateFolder(folder.c_str())) {
            Fail("cannot create folder " + folder + " in the data folder");
            return false;
        }
    }
    return true;
}

bool ContentBuild::WriteGameFile(const std::string& gamePath, const std::vector<uint8_t>& bytes) {
    if (!CreateParentFolders(gamePath)) return false;
    FILE* file = PlatformFopen(gamePath.c_str(), "wb");
    if (file == nullptr) {
        Fail("cannot create " + gamePath + " in the data folder");
        return false;
    }
    const size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), file);
    // fclose flushes what is still buffered, so a full disk may show only here. It also runs after
    // a short write, which keeps the handle from leaking.
    const bool closed = std::fclose(file) == 0;
    if (written != bytes.size() || !closed) {
        Fail("cannot write " + gamePath + " in the data folder");
        return false;
    }
    mWritten.push_back(gamePath);
    return true;
}

bool ContentBuild::WriteArchives() {
    bool ok = true;
    for (size_t i = 0; i < mArchives.Count(); ++i) {
        const std::string& path = mArchives.PathAt(i);
        if (!CreateParentFolders(path)) {
            ok = false;
            // Goes on with the other archives, so one run reports each that failed.
            continue;
        }
        if (!mArchives.BuilderAt(i).WriteTo(path.c_str())) {
            Fail("cannot write archive " + path + " in the data folder");
            ok = false;
            continue;
        }
        mWritten.push_back(path);
    }
    return ok;
}
