/*
 * Answers name lookups and folder listings from sorted scans held per native folder path. The
 * public calls take mMutex and, when they need a listing, get it from Fresh, which compares the
 * folder's modification time with the stored one and rescans if allowed. Lookups then pass the
 * listing to Choose, which searches it by folded name. The listing pointer refers into mListings,
 * so it is used only while the lock is held.
 */
#include "platform/fs/FolderListingCache.h"

#include "platform/fs/PathTranslator.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <dirent.h>
#include <sys/stat.h>

namespace {

using Entry = FolderListingCache::Entry;

bool EntryBefore(const Entry& a, const Entry& b) {
    return a.folded != b.folded ? a.folded < b.folded : a.name < b.name;
}

bool ReadListing(const std::string& nativeFolder, std::vector<Entry>* entries) {
    DIR* dir = opendir(nativeFolder.c_str());
    if (!dir) return false;
    int dirFd = dirfd(dir);
    while (dirent* item = readdir(dir)) {
        const char* name = item->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        Entry entry;
        if (item->d_type == DT_DIR) {
            entry.folder = true;
        } else if (item->d_type == DT_UNKNOWN || item->d_type == DT_LNK) {
            // The directory entry does not settle the type here. With flags 0 fstatat follows
            // links, so a link to a folder counts as a folder; a dangling link fails the call and
            // counts as a file.
            struct stat info;
            entry.folder = fstatat(dirFd, name, &info, 0) == 0 && S_ISDIR(info.st_mode);
        }
        entry.name = name;
        entry.folded = PathTranslator::FoldDiskName(entry.name);
        entries->push_back(std::move(entry));
    }
    closedir(dir);
    std::sort(entries->begin(), entries->end(), EntryBefore);
    return true;
}

}  // namespace

const FolderListingCache::Listing* FolderListingCache::Fresh(const std::string& nativeFolder, bool cachedOnly) {
    auto found = mListings.find(nativeFolder);
    // Without a trusted listing the cached-only path can end before it costs even a stat.
    if (cachedOnly && (found == mListings.end() || !found->second.trusted)) return nullptr;
    struct stat info;
    if (stat(nativeFolder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        if (found != mListings.end()) mListings.erase(found);
        return nullptr;
    }
    if (found != mListings.end() && found->second.trusted &&
        found->second.modifiedSeconds == info.st_mtim.tv_sec &&
        found->second.modifiedNanoseconds == info.st_mtim.tv_nsec) {
        return &found->second;
    }
    if (cachedOnly) return nullptr;

    // The clock and the modification time are both taken before the scan, so a change during it
    // leaves the stored time older than the folder's and forces a reread.
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    Listing listing;
    if (!ReadListing(nativeFolder, &listing.entries)) {
        if (found != mListings.end()) mListings.erase(found);
        return nullptr;
    }
    listing.modifiedSeconds = info.st_mtim.tv_sec;
    listing.modifiedNanoseconds = info.st_mtim.tv_nsec;
    // A folder modified at second 100 and scanned at 102 is not trusted, since 2 > 2 is false; at
    // 103 it is. An untrusted listing is still stored and serves this call, but the next one
    // rescans. A modification time in the future also gives no trust.
    listing.trusted = now.tv_sec - info.st_mtim.tv_sec > kTrustDelaySeconds;

    if (found == mListings.end() && mListings.size() >= kMaxFolders) mListings.clear();
    Listing& stored = mListings[nativeFolder];
    stored = std::move(listing);
    return &stored;
}

bool FolderListingCache::Choose(const std::string& nativeFolder, const Listing& listing, const std::string& folded,
                                const std::string& preferred, bool wantFolder, std::string* name) {
    // The binary search relies on the order set by EntryBefore: equal folded names stand together,
    // sorted by name, so the first acceptable one is also the first in byte order.
    auto first = std::lower_bound(listing.entries.begin(), listing.entries.end(), folded,
                                  [](const Entry& entry, const std::string& key) { return entry.folded < key; });
    const Entry* chosen = nullptr;
    size_t candidates = 0;
    for (auto it = first; it != listing.entries.end() && it->folded == folded; ++it) {
        if (wantFolder && !it->folder) continue;
        ++candidates;
        if (it->name == preferred) {
            chosen = &*it;
            break;
        }
        if (!chosen) chosen = &*it;
    }
    if (!chosen) return false;
    // Reports only a real choice among several names when none equals preferred, and once per
    // folder and folded name; the set outlives Drop and Clear, so a rescan does not repeat the
    // message.
    if (candidates > 1 && chosen->name != preferred &&
        mReportedClashes.insert(nativeFolder + '/' + folded).second) {
        std::fprintf(stderr, "skarnhold: %s holds several names differing only in case from \"%s\"; using \"%s\"\n",
                     nativeFolder.c_str(), preferred.c_str(), chosen->name.c_str());
    }
    *name = chosen->name;
    return true;
}

bool FolderListingCache::FindName(const std::string& nativeFolder, const std::string& folded,
                                  const std::string& preferred, bool wantFolder, std::string* name) {
    std::lock_guard<std::mutex> lock(mMutex);
    const Listing* listing = Fresh(nativeFolder, false);
    return listing && Choose(nativeFolder, *listing, folded, preferred, wantFolder, name);
}

FolderListingCache::Answer FolderListingCache::FindCachedName(const std::string& nativeFolder,
                                                              const std::string& folded, const std::string& preferred,
                                                              bool wantFolder, std::string* name) {
    std::lock_guard<std::mutex> lock(mMutex);
    const Listing* listing = Fresh(nativeFolder, true);
    // Null covers an absent, untrusted or outdated listing and also a folder that has vanished, so
    // NotCached says nothing about whether the name exists.
    if (!listing) return Answer::NotCached;
    return Choose(nativeFolder, *listing, folded, preferred, wantFolder, name) ? Answer::Found : Answer::Missing;
}

bool FolderListingCache::List(const std::string& nativeFolder, std::vector<Entry>* entries) {
    std::lock_guard<std::mutex> lock(mMutex);
    const Listing* listing = Fresh(nativeFolder, false);
    if (!listing) return false;
    *entries = listing->entries;
    return true;
}

// The path must be spelled as it was in the lookup, because the map compares the strings exactly.
void FolderListingCache::Drop(const std::string& nativeFolder) {
    std::lock_guard<std::mutex> lock(mMutex);
    mListings.erase(nativeFolder);
}

void FolderListingCache::Clear() {
    std::lock_guard<std::mutex> lock(mMutex);
    mListings.clear();
}
