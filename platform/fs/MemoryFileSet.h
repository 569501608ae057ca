#pragma once
// Files held in memory that the file layer serves in place of the disk while the set is served:
// a fuzz target or a test fills the set, the game opens its files by path as it always does, and
// nothing is read from or written to disk. Names are matched ignoring case, one component at a
// time, as on disk; there is one root, so overlay mode does not apply. The file layer's native
// lookups (FindNative, CreationNative) find nothing while a set is served, so code that reads
// native paths itself sees every file as missing rather than touching the disk.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class MemoryFileSet {
public:
    MemoryFileSet() = default;
    // Stops serving the set if it is the one served. Streams still open keep their bytes.
    ~MemoryFileSet();
    MemoryFileSet(const MemoryFileSet&) = delete;
    MemoryFileSet& operator=(const MemoryFileSet&) = delete;

    // Every PlatformFileSystem serves this set from now on, whatever its roots; null goes back to
    // the disk. One set at a time, switched on the main thread while no other thread opens files.
    static void Serve(MemoryFileSet* files);
    static MemoryFileSet* Served();

    // Filling and reading back, by game paths ("English\GAME.TXT" lies in the game folder);
    // missing folders are made. Put replaces a file of that name in place, so a stream open on it
    // sees the new bytes.
    void Clear();
    void Put(std::string_view gamePath, const void* bytes, size_t size);
    void Put(std::string_view gamePath, std::string_view text) { Put(gamePath, text.data(), text.size()); }
    [[nodiscard]] bool Get(std::string_view gamePath, std::vector<uint8_t>* bytes) const;
    size_t FileCount() const;

    // The file layer's calls, on game paths as PlatformFileSystem is given them, relative ones
    // taken from its current folder (an absolute game path); the contracts are those of
    // PlatformFileSystem. Drive roots and the game folder always exist.
    FILE* Open(const std::string& current, const char* gamePath, const char* mode);
    int64_t FileSize(const std::string& current, const char* gamePath) const;
    bool Exists(const std::string& current, const char* gamePath) const;
    bool IsFolder(const std::string& current, const char* gamePath) const;
    bool CreateFolder(const std::string& current, const char* gamePath);
    bool RemoveFolder(const std::string& current, const char* gamePath);
    bool DeleteFile(const std::string& current, const char* gamePath);
    bool RenameFile(const std::string& current, const char* fromPath, const char* toPath);
    bool CopyFile(const std::string& current, const char* fromPath, const char* toPath, bool failIfExists);
    // False when file is not a writable stream of a memory set.
    bool TruncateOpenFile(FILE* file, int64_t length);
    // Names in the folder (an absolute game path) matching mask (already trimmed), sorted as
    // PlatformFileSystem sorts them.
    std::vector<std::string> FindFiles(const std::string& folderAbsolute, const std::string& mask) const;

private:
    using Bytes = std::shared_ptr<std::vector<uint8_t>>;
    struct Entry {
        std::string name;  // the last component as spelled when made
        bool folder = false;
        Bytes bytes;       // files only; shared with the streams open on the file
        // What read-only text streams read, and the bytes it was made from.
        Bytes text;
        std::vector<uint8_t> textSource;
    };
    // An absolute path taken apart: the map key (drive and folded components) of the entry and of
    // its folder, and its last component as written. False when it names no place.
    struct Key {
        std::string self;  // empty for NoKey
        std::string parent;
        std::string name;
        bool root = false;        // a drive root or the game folder
        bool parentRoot = false;  // the folder is one
    };

    using KeyRef = std::shared_ptr<const Key>;
    // Hashes names by their text, so a lookup by string_view makes no string.
    struct PathHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    static bool MakeKey(const std::string& absolute, Key* key);
    // The key of a game path seen from a current folder; null when it names no place. Loaders
    // open one path many times, and working it out again each time cost more than the open.
    KeyRef Resolve(const std::string& current, const char* gamePath) const;
    KeyRef Resolve(const std::string& current, std::string_view gamePath) const;
    // What a reference to a missing key binds to.
    static const Key& NoKey();
    // With mMutex held.
    const Entry* FindLocked(const Key& key) const;
    bool FolderLocked(const Key& key) const;
    bool ParentFolderLocked(const Key& key) const;
    void MakeFoldersLocked(const std::string& absolute);

    mutable std::mutex mMutex;
    std::map<std::string, Entry> mEntries;
    // Resolve's answers for one current folder at a time.
    mutable std::mutex mResolvedMutex;
    mutable std::string mResolvedCurrent;
    mutable std::unordered_map<std::string, KeyRef, PathHash, std::equal_to<>> mResolved;
};
