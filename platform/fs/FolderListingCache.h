#pragma once
// Listings of native folders, kept so that a name given in the wrong letter case costs one scan of
// its folder rather than one per lookup. A listing is dropped when the file layer changes its
// folder and re-read when the folder's modification time moves; listings of folders changed in
// the last kTrustDelaySeconds are re-read on every use, since a second change within the same
// timestamp tick would go unseen. Safe to use from several threads.

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class FolderListingCache {
public:
    struct Entry {
        std::string name;    // as on disk (UTF-8)
        std::string folded;  // PathTranslator::FoldDiskName(name)
        bool folder = false;
    };

    static constexpr int kTrustDelaySeconds = 2;
    // Folders beyond this many are forgotten all at once, so a long run cannot grow without end.
    static constexpr size_t kMaxFolders = 512;

    enum class Answer { Found, Missing, NotCached };

    // The disk name in nativeFolder whose folded form is folded: the one equal to preferred if any,
    // else the first in byte order. wantFolder skips files. False when there is none.
    bool FindName(const std::string& nativeFolder, const std::string& folded, const std::string& preferred,
                  bool wantFolder, std::string* name);
    // The same from a listing already held and still current, without reading the folder;
    // NotCached when there is none, so the caller can try the exact name before a scan.
    Answer FindCachedName(const std::string& nativeFolder, const std::string& folded, const std::string& preferred,
                          bool wantFolder, std::string* name);
    // Every entry of the folder except "." and "..", ordered by folded name, then by name. False
    // when the folder cannot be read.
    bool List(const std::string& nativeFolder, std::vector<Entry>* entries);

    void Drop(const std::string& nativeFolder);
    void Clear();

private:
    struct Listing {
        std::vector<Entry> entries;  // sorted by folded name, then by name
        int64_t modifiedSeconds = 0;
        int64_t modifiedNanoseconds = 0;
        bool trusted = false;
    };

    // The current listing of a folder, read again when stale (or, with cachedOnly, null); null when
    // the folder is unreadable. Call with mMutex held.
    const Listing* Fresh(const std::string& nativeFolder, bool cachedOnly);
    bool Choose(const std::string& nativeFolder, const Listing& listing, const std::string& folded,
                const std::string& preferred, bool wantFolder, std::string* name);

    std::mutex mMutex;
    std::unordered_map<std::string, Listing> mListings;
    std::unordered_set<std::string> mReportedClashes;
};
