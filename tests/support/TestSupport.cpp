/*
 * Gives tests a throwaway folder on the real disk, a view of the game data inside it, and the
 * platform file system pointed at chosen roots. TempFolder resolves each relative name through
 * Native, and LinkGameDataInto uses the same mapping to mirror the kit as symbolic links.
 * ScopedFileRoots changes the shared gPlatformFiles, so its roots hold for the whole process while
 * it lives.
 */
#include "tests/support/TestSupport.h"

#include "platform/fs/PlatformFileSystem.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    std::random_device device;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = fs::temp_directory_path() / ("skarnhold-test-" + std::to_string(device()));
        std::error_code error;
        // False when the name already exists, so success means the folder is new and the
        // destructor may delete all of it; otherwise another number is tried.
        if (fs::create_directory(candidate, error)) {
            mPath = candidate.string();
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder() {
    std::error_code error;
    fs::remove_all(mPath, error);
}

// Game-style Data\a.txt becomes Data/a.txt under mPath. The name must not start with a slash of
// either kind, or the path join would discard mPath.
std::string TempFolder::Native(const std::string& relative) const {
    std::string rel = relative;
    for (char& c : rel) {
        if (c == '\\') c = '/';
    }
    return (fs::path(mPath) / rel).string();
}

void TempFolder::Write(const std::string& relative, const std::string& bytes) const {
    fs::path path = Native(relative);
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempFolder::Read(const std::string& relative) const {
    std::ifstream in(Native(relative), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool TempFolder::Exists(const std::string& relative) const {
    return fs::exists(Native(relative));
}

std::string GameDataFolder() { return SKARNHOLD_GAMEDATA_DIR; }
bool LinkGameDataInto(const TempFolder& folder, const std::set<std::string>& leaveOut) {
    const fs::path kit = GameDataFolder();
    if (!fs::is_directory(kit)) return false;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kit)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = fs::relative(entry.path(), kit).generic_string();
        // leaveOut is matched exactly, case included, against forward-slash paths relative to the
        // kit.
        if (relative == ".stamp" || leaveOut.count(relative) != 0) continue;
        const fs::path link = folder.Native(relative);
        fs::create_directories(link.parent_path());
        // The link leads to the kit's own file, so writing through it changes the kit; a name the
        // test will write belongs in leaveOut. A link name already taken throws.
        fs::create_symlink(entry.path(), link);
    }
    return true;
}

std::string ProgramFolder() { return std::string(SKARNHOLD_BUILD_DIR) + "/bin"; }
std::string SourceFolder() { return SKARNHOLD_SOURCE_DIR; }

ScopedFileRoots::ScopedFileRoots(const std::string& dataRoot, const std::string& userRoot) {
    PlatformFileRoots roots;
    roots.dataRoot = dataRoot;
    roots.userRoot = userRoot;
    if (!gPlatformFiles->Configure(roots)) {
        throw std::runtime_error("cannot use data root " + dataRoot);
    }
}

// Goes back to the current directory as data root, not to the roots in use before, so nested
// scopes do not restore the outer one.
ScopedFileRoots::~ScopedFileRoots() {
    PlatformFileRoots roots;
    roots.dataRoot = fs::current_path().string();
    (void)gPlatformFiles->Configure(roots);
}

std::vector<uint8_t> ReadNativeFile(const std::string& nativePath) {
    std::ifstream in(nativePath, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
