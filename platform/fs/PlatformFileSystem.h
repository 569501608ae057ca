#pragma once
// Every file call of the game and of themesmith goes through here. Game paths use backslashes
// (slashes are accepted too), are matched case-insensitively one component at a time, and are
// rooted in the fixed game folder kGameRoot, which maps onto the data folder and, in overlay
// mode, a writable user folder searched first.

#include "platform/fs/FolderListingCache.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The working folder the game sees. "C:\SKARNHOLD\Options.dat" and "Options.dat" name the same file.
inline constexpr const char* kGameRoot = "C:\\SKARNHOLD";

struct PlatformFileRoots {
    std::string dataRoot;   // native folder holding the game data (required)
    std::string userRoot;   // native writable folder searched before dataRoot; empty = single-folder mode
    std::string mediaRoot;  // native folder behind the media drive letter; empty = no media drive
    char mediaDrive = 'E';
};

// Lookups, opens and listings may come from any thread (the sound feeder opens files); Configure
// and SetCurrentFolder belong to the main thread and must not run while another thread resolves
// a path.
class PlatformFileSystem {
public:
    PlatformFileSystem() = default;

    // Sets the roots and resets the current folder to kGameRoot. False when dataRoot is not a folder.
    [[nodiscard]] bool Configure(const PlatformFileRoots& roots);
    const PlatformFileRoots& Roots() const { return mRoots; }

    // Native path of an existing file or folder (user root first in overlay mode); empty when none.
    std::string FindNative(const char* gamePath) const;
    // Native path a new file or folder of that name would get: an existing name in any letter case
    // is reused, missing folders are matched case-insensitively, new names keep their case. In
    // overlay mode this is always in the user root. Empty when the path lies outside every root.
    std::string CreationNative(const char* gamePath) const;

    // fopen() semantics on a game path. Modes without 'b' are text mode: CR LF reads as LF, Ctrl-Z
    // ends the text, LF writes as CR LF. Writing ("w", "a", "r+") to a file found only in the data
    // root copies it into the user root first (overlay mode). Null on failure. What seeking does on
    // a text stream is listed in TextModeFile.h.
    FILE* Open(const char* gamePath, const char* mode);

    int64_t FileSize(const char* gamePath) const;  // -1 when missing or a folder
    bool Exists(const char* gamePath) const;       // file or folder
    bool IsFolder(const char* gamePath) const;

    bool CreateFolder(const char* gamePath);       // true when created or already present
    bool RemoveFolder(const char* gamePath);       // empty folders only
    bool DeleteFile(const char* gamePath);
    bool RenameFile(const char* fromPath, const char* toPath);   // replaces an existing target
    bool CopyFile(const char* fromPath, const char* toPath, bool failIfExists);
    // Cuts an open file at length bytes (fflushes first); on a text stream they are bytes on disk.
    bool TruncateOpenFile(FILE* file, int64_t length);

    // The virtual current folder, always in game form ("C:\SKARNHOLD\UserData\Bob"). Changing it
    // never changes the process's own working folder.
    bool SetCurrentFolder(const char* gamePath);
    std::string CurrentFolder() const { return mCurrent; }

    // Names (not paths) matching a pattern whose last component may hold '*' and '?', compared
    // ignoring case; "*.*" matches every name. Files and folders, never "." or "..", sorted
    // ignoring case, both roots merged in overlay mode (the user root's spelling wins).
    std::vector<std::string> FindFiles(const char* pattern) const;

    // Splits a game path into its absolute game form ("C:\SKARNHOLD\A\B.txt"), resolving "." and
    // "..", relative paths against the current folder and a leading "\" against the current drive.
    std::string Absolute(const char* gamePath) const;
    // Game form of a native path: "C:\SKARNHOLD\..." inside a game root, the media drive inside
    // the media root, else "Z:\..." ("/home/u/x.wav" gives "Z:\home\u\x.wav").
    std::string GamePath(const std::string& nativePath) const;

private:
    // Where a game path may live: native roots in lookup order (the first takes new entries) and
    // the path's components below them, still in CP1252.
    struct Place {
        std::vector<std::string> roots;
        std::vector<std::string> parts;
    };

    // False when the path lies outside every root.
    bool Locate(const char* gamePath, Place* place) const;
    // Disk names of the longest leading run of parts that exists under root: folders, and the last
    // part as a file or a folder.
    std::vector<std::string> ExistingPrefix(const std::string& root, const std::vector<std::string>& parts) const;
    // Native path of the entry under this one root; empty when it is missing.
    std::string FindIn(const std::string& root, const std::vector<std::string>& parts) const;
    // Native path under the first root holding the entry; empty when none does.
    std::string FindExisting(const Place& place) const;
    // Disk names a new entry gets under the write root (see CreationNative). False when a name the
    // entry would add cannot be a game file name (wildcards, '<', '>', ':', '"', '|', controls).
    bool CreationNames(const Place& place, std::vector<std::string>* names) const;
    // Makes the folders leading to a new entry that exist in a later root but not yet in the write
    // root. False when the parent folder exists in no root.
    bool PrepareParent(const Place& place, const std::vector<std::string>& names);
    // Copies a native file through a temporary name, so a failed copy never leaves a torn target.
    bool CopyNative(const std::string& from, const std::string& to);
    // Forgets the listings of a native path and of its folder after this layer changed them.
    void DropListings(const std::string& nativePath);

    PlatformFileRoots mRoots;
    std::string mCurrent = kGameRoot;
    mutable FolderListingCache mListings;
};

extern PlatformFileSystem* gPlatformFiles;

// Shorthands on gPlatformFiles.
FILE* PlatformFopen(const char* gamePath, const char* mode);
int64_t PlatformFileSize(const char* gamePath);
bool PlatformFileExists(const char* gamePath);
bool PlatformCreateFolder(const char* gamePath);
bool PlatformDeleteFile(const char* gamePath);
