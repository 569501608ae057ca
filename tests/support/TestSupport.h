#pragma once
// Helpers shared by the test programs.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// A fresh native folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return mPath; }
    // Native path of a file inside the folder ("a/b.txt" or "a\b.txt").
    std::string Native(const std::string& relative) const;
    // Writes bytes to a file inside the folder, creating its folders.
    void Write(const std::string& relative, const std::string& bytes) const;
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

private:
    std::string mPath;
};

// The content kit's standard data folder, built by the "gamedata" target.
std::string GameDataFolder();
// Fills folder with links to every file of the kit's data folder but its build stamp and the
// relative paths left out, so a test can take files away or replace them without touching the
// kit. False when the kit has not been built.
[[nodiscard]] bool LinkGameDataInto(const TempFolder& folder, const std::set<std::string>& leaveOut = {});
// Folder of the built programs (build/bin).
std::string ProgramFolder();
// The source tree's root.
std::string SourceFolder();

// Points gPlatformFiles at a data root (and optionally a user root) for the length of a test.
class ScopedFileRoots {
public:
    explicit ScopedFileRoots(const std::string& dataRoot, const std::string& userRoot = "");
    ~ScopedFileRoots();
};

std::vector<uint8_t> ReadNativeFile(const std::string& nativePath);
