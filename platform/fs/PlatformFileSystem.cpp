/*
 * Maps the game's drive-letter paths onto host folders and carries out its file calls there.
 * Locate turns a path into the roots to search and the components below them. Lookups go through
 * the roots in order, while changes are made in roots[0], with CreationNames choosing the spelling
 * and PrepareParent making the folders. ExistingPrefix bridges differences in letter case with the
 * help of mListings, so code that adds or removes an entry must drop the listings it affects.
 * While a MemoryFileSet is served, the file calls go to it instead.
 */
#include "platform/fs/PlatformFileSystem.h"

#include "platform/fs/MemoryFileSet.h"
#include "platform/fs/PathTranslator.h"
#include "platform/fs/ScopedFile.h"
#include "platform/fs/TextModeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <unordered_set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Must stay above the initializer that configures it: objects of one source file are constructed
// from top to bottom.
PlatformFileSystem gDefaultFiles;

// The data root of the default instance is the folder the process started in.
const bool gDefaultConfigured = [] {
    // With an error code, current_path reports failure by an empty path instead of throwing during
    // startup. Configure then returns false, and Locate takes an empty data root as ".".
    std::error_code error;
    PlatformFileRoots roots;
    roots.dataRoot = std::filesystem::current_path(error).string();
    return gDefaultFiles.Configure(roots);
}();

// Gives a root one spelling, absolute and with no trailing slash, so that Configure and WithinRoot
// can compare roots as text. The work is on the text alone, so symbolic links are not resolved.
// "/" keeps its slash.
std::string NormalizeRoot(const std::string& folder) {
    std::error_code error;
    std::string normal = std::filesystem::absolute(folder, error).lexically_normal().string();
    if (error) normal = folder;
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

// stat follows symbolic links, so a link to a folder counts as a folder. A path that cannot be
// examined counts as none.
bool IsNativeFolder(const std::string& native) {
    struct stat info;
    return stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Creates a new file of a name no other file has, "<stem>.XXXXXX", for writing. The kernel gives
// it the mode every new file of the game gets (0666 less the umask), so a copy made through it
// ends with the same mode as a file the game creates by opening it; -1 when none could be made.
int CreateUniqueFile(const std::string& stem, std::string* name) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr int kAttempts = 100;
    thread_local std::minstd_rand draw(std::random_device{}());
    // The array holds 62 characters and a closing zero, 63 bytes in all, so the last valid index
    // is 61; the bounds are inclusive.
    std::uniform_int_distribution<size_t> letter(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string candidate = stem + '.';
        for (int i = 0; i < 6; ++i) candidate += kLetters[letter(draw)];
        // O_EXCL makes the test for an existing name and the creation one step, so two processes
        // cannot both get the same file.
        const int fd = open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            *name = std::move(candidate);
            return fd;
        }
        // Only a name clash is worth another draw; a missing folder or a full disk would fail the
        // same way under any name.
        if (errno != EEXIST) return -1;
    }
    return -1;
}

std::string JoinNative(std::string path, const std::string& name) {
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

std::string JoinNative(const std::string& root, const std::vector<std::string>& names, size_t count) {
    std::string path = root;
    for (size_t i = 0; i < count && i < names.size(); ++i) path = JoinNative(path, names[i]);
    return path;
}

// "/a" gives "/", and a name with no slash gives ".", so the result is never empty.
std::string ParentOf(const std::string& native) {
    size_t slash = native.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : native.substr(0, slash);
}

// Names Windows refuses to create; the game never makes them, so one arriving here is a fault
// or hostile data and must not reach the disk.
bool IsCreatableName(const std::string& cp1252) {
    for (char c : cp1252) {
        // The control test comes first and also catches a zero byte, which strchr would otherwise
        // find at the end of its list.
        if (static_cast<uint8_t>(c) < 0x20 || std::strchr("<>:\"|?*", c)) return false;
    }
    return true;
}

struct OpenMode {
    char kind = 0;  // 'r', 'w' or 'a'
    bool update = false;
    bool binary = false;
};

// Letters other than '+' and 'b' after the first are ignored, and order does not matter: "r+b" and
// "rb+" parse alike. Null or an unknown first letter gives false.
bool ParseMode(const char* mode, OpenMode* parsed) {
    if (!mode || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a')) return false;
    parsed->kind = mode[0];
    for (const char* c = mode + 1; *c; ++c) {
        if (*c == '+') parsed->update = true;
        if (*c == 'b') parsed->binary = true;
    }
    return true;
}

// True when a path within root, or root itself; gives the rest after the root's separator.
bool WithinRoot(const std::string& native, const std::string& root, std::string* rest) {
    // An unset user or media root contains nothing; without this test the prefix would become "/"
    // and match every absolute path.
    if (root.empty()) return false;
    if (native == root) {
        rest->clear();
        return true;
    }
    // The separator belongs to the comparison, so "/data2/x" is not taken to lie within "/data".
    std::string prefix = root.back() == '/' ? root : root + '/';
    if (native.compare(0, prefix.size(), prefix) != 0) return false;
    *rest = native.substr(prefix.size());
    return true;
}

// Takes the path below a root in disk form: "C:\" and "a/b" give "C:\a\b". An empty rest gives the
// prefix alone, with no separator added.
std::string GameForm(const std::string& prefix, const std::string& rest) {
    std::string out = prefix;
    std::string name = PathTranslator::Utf8ToCp1252(rest);
    for (char& c : name) {
        if (c == '/') c = '\\';
    }
    if (!name.empty()) {
        if (out.back() != '\\') out += '\\';
        out += name;
    }
    return out;
}

}  // namespace

// The free functions at the end read this pointer on each call, so pointing it at another instance
// redirects them all.
PlatformFileSystem* gPlatformFiles = &gDefaultFiles;

bool PlatformFileSystem::Configure(const PlatformFileRoots& roots) {
    if (roots.dataRoot.empty()) return false;
    PlatformFileRoots normal;
    normal.dataRoot = NormalizeRoot(roots.dataRoot);
    if (!IsNativeFolder(normal.dataRoot)) return false;
    if (!roots.userRoot.empty()) {
        normal.userRoot = NormalizeRoot(roots.userRoot);
        std::error_code error;
        // The error is not looked at: the folder test that follows decides, and it also covers a
        // folder that already existed.
        std::filesystem::create_directories(normal.userRoot, error);
        if (!IsNativeFolder(normal.userRoot)) return false;
        // One folder given twice is single-folder mode.
        if (normal.userRoot == normal.dataRoot) normal.userRoot.clear();
    }
    // Unlike the other two, the media root is not checked for existence, so a missing one does not
    // make Configure fail; lookups on its drive then find nothing.
    if (!roots.mediaRoot.empty()) normal.mediaRoot = NormalizeRoot(roots.mediaRoot);
    char drive = roots.mediaDrive;
    if (drive >= 'a' && drive <= 'z') drive = static_cast<char>(drive - 0x20);
    normal.mediaDrive = drive >= 'A' && drive <= 'Z' ? drive : 'E';

    // Members change only after every check has passed, so a failed call leaves the earlier roots
    // in force. The current folder and the cached listings belong to the old roots and are reset
    // along with them.
    mRoots = normal;
    mCurrent = kGameRoot;
    mListings.Clear();
    return true;
}

std::string PlatformFileSystem::Absolute(const char* gamePath) const {
    if (!gamePath) return {};
    return PathTranslator::Absolute(gamePath, mCurrent);
}

// Fills place with the roots in search order and the components below them. roots[0] is where
// changes are made; a second root exists only for game paths when a user root is set, and is then
// the data root. A null or empty path fails in Split, since Absolute gives it an empty string.
bool PlatformFileSystem::Locate(const char* gamePath, Place* place) const {
    PathTranslator::Location location;
    if (!PathTranslator::Split(Absolute(gamePath), &location)) return false;
    place->roots.clear();
    place->parts.clear();
    if (PathTranslator::IsGameRooted(location)) {
        if (!mRoots.userRoot.empty()) place->roots.push_back(mRoots.userRoot);
        place->roots.push_back(mRoots.dataRoot.empty() ? "." : mRoots.dataRoot);
        // The first component is the game folder itself, which the roots stand for, so
        // "C:\SKARNHOLD\A\B" leaves "A" and "B".
        place->parts.assign(location.parts.begin() + 1, location.parts.end());
        return true;
    }
    if (location.drive == 'Z') {
        place->roots.push_back("/");
    } else if (location.drive == mRoots.mediaDrive && !mRoots.mediaRoot.empty()) {
        place->roots.push_back(mRoots.mediaRoot);
    } else {
        // Any other drive leads nowhere. That includes C: outside the game folder, unless C is the
        // media drive and a media root is set.
        return false;
    }
    place->parts = std::move(location.parts);
    return true;
}

// Returns the disk spellings of the leading components that exist under root, and the length of
// the result is the answer: as long as parts means the whole path was found, shorter means the
// component at that index is missing. FindIn checks this length, and CreationNames carries on from
// it.
std::vector<std::string> PlatformFileSystem::ExistingPrefix(const std::string& root,
                                                            const std::vector<std::string>& parts) const {
    std::vector<std::string> names;
    names.reserve(parts.size());
    for (const std::string& part : parts) names.push_back(PathTranslator::Cp1252ToUtf8(part));

    // The path as written is the common case: one stat and no folder scan.
    struct stat info;
    if (!parts.empty() && stat(JoinNative(root, names, names.size()).c_str(), &info) == 0) return names;

    std::string folder = root;
    for (size_t i = 0; i < parts.size(); ++i) {
        bool last = i + 1 == parts.size();
        std::string folded = PathTranslator::FoldCase(parts[i]);
        std::string found;
        using Answer = FolderListingCache::Answer;
        // The cache has three answers. A miss it is sure of ends the walk without touching the
        // disk; only NotCached leads to the disk. Before the last component a folder is asked for,
        // since a file there cannot lead any further.
        Answer answer = mListings.FindCachedName(folder, folded, names[i], !last, &found);
        if (answer == Answer::NotCached) {
            // Try the name as written before paying for a scan of the folder.
            std::string exact = JoinNative(folder, names[i]);
            if (stat(exact.c_str(), &info) == 0 && (last || S_ISDIR(info.st_mode))) {
                found = names[i];
                answer = Answer::Found;
            } else if (mListings.FindName(folder, folded, names[i], !last, &found)) {
                answer = Answer::Found;
            }
        }
        if (answer != Answer::Found) {
            // Cuts off this component and those after it, which still hold the caller's spelling
            // and not one seen on disk.
            names.resize(i);
            return names;
        }
        names[i] = std::move(found);
        folder = JoinNative(folder, names[i]);
    }
    return names;
}

std::string PlatformFileSystem::FindIn(const std::string& root, const std::vector<std::string>& parts) const {
    // No components means the root itself, which has no name to look up, only a folder to test
    // for.
    if (parts.empty()) return IsNativeFolder(root) ? root : std::string();
    std::vector<std::string> names = ExistingPrefix(root, parts);
    if (names.size() != parts.size()) return {};
    return JoinNative(root, names, names.size());
}

std::string PlatformFileSystem::FindExisting(const Place& place) const {
    // The first root that has the path wins, so a file in the user root hides the data root's file
    // of the same name.
    for (const std::string& root : place.roots) {
        std::string native = FindIn(root, place.parts);
        if (!native.empty()) return native;
    }
    return {};
}

// Gives the full list of names for a path that may not exist yet. If the write root has "Saves"
// and the data root has "saves/Old", then "SAVES\OLD\new.txt" becomes "Saves", "Old", "new.txt".
bool PlatformFileSystem::CreationNames(const Place& place, std::vector<std::string>* names) const {
    *names = ExistingPrefix(place.roots[0], place.parts);
    if (names->size() == place.parts.size()) return true;
    // Folders and a file the write root lacks take the case they have in a later root, so the
    // copy-up of "SAVEDGAMES\Game1.KSV" does not start a second spelling of the folder.
    std::vector<std::string> later;
    if (place.roots.size() > 1) later = ExistingPrefix(place.roots[1], place.parts);
    for (size_t i = names->size(); i < place.parts.size(); ++i) {
        if (i < later.size()) {
            // This spelling is already on disk, so it skips the IsCreatableName test that wholly
            // new names must pass.
            names->push_back(later[i]);
        } else if (IsCreatableName(place.parts[i])) {
            names->push_back(PathTranslator::Cp1252ToUtf8(place.parts[i]));
        } else {
            return false;
        }
    }
    return true;
}

bool PlatformFileSystem::PrepareParent(const Place& place, const std::vector<std::string>& names) {
    if (place.parts.empty()) return false;
    Place parent = place;
    parent.parts.pop_back();
    // The parent has to exist in one of the roots, so folders are copied across from a lower root
    // but never invented: opening "NEW\a.txt" for writing fails if no root has NEW.
    std::string parentNative = FindExisting(parent);
    if (parentNative.empty() || !IsNativeFolder(parentNative)) return false;
    std::string folder = place.roots[0];
    if (!IsNativeFolder(folder)) return false;
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        std::string next = JoinNative(folder, names[i]);
        // Tries to make the folder without asking first. EEXIST is the ordinary case of one
        // already there, accepted only if it is a folder and not a file of that name.
        if (mkdir(next.c_str(), 0777) == 0) {
            mListings.Drop(folder);
        } else if (errno != EEXIST || !IsNativeFolder(next)) {
            return false;
        }
        folder = std::move(next);
    }
    return true;
}

// Drops the listing of the path itself, which matters when it is a folder, and that of its parent,
// where its name appears.
void PlatformFileSystem::DropListings(const std::string& nativePath) {
    mListings.Drop(nativePath);
    mListings.Drop(ParentOf(nativePath));
}

// Copies into a temporary file beside the target and renames it at the end. The target name
// therefore never shows a half-written file, and a failed copy leaves an earlier target as it was.
// The rename needs both names on one file system, which is why the temporary takes its folder from
// the target.
bool PlatformFileSystem::CopyNative(const std::string& from, const std::string& to) {
    ScopedFile source(std::fopen(from.c_str(), "rbe"));
    if (!source) return false;
    std::string temporary;
    int fd = CreateUniqueFile(to, &temporary);
    if (fd < 0) return false;
    FILE* target = fdopen(fd, "wb");
    if (!target) {
        // fdopen takes over the descriptor only when it succeeds, so here both it and the new file
        // must be cleaned up by hand.
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    char buffer[65536];
    bool ok = true;
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), source.get())) > 0) {
        if (std::fwrite(buffer, 1, got, target) != got) {
            ok = false;
            break;
        }
    }
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart.
    ok = ok && !std::ferror(source.get());
    source.reset();
    // Buffered bytes may reach the disk only now, so a full disk can first show up here. The call
    // stands left of && so that the stream is closed even after an earlier failure.
    ok = std::fclose(target) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), to.c_str()) == 0;
    if (!ok) unlink(temporary.c_str());
    DropListings(to);
    return ok;
}

std::string PlatformFileSystem::FindNative(const char* gamePath) const {
    if (MemoryFileSet::Served()) return {};
    Place place;
    if (!Locate(gamePath, &place)) return {};
    return FindExisting(place);
}

// Says where the path would be created and makes nothing. The parent may still be missing, and the
// file may already exist, in which case its disk spelling is returned.
std::string PlatformFileSystem::CreationNative(const char* gamePath) const {
    if (MemoryFileSet::Served()) return {};
    Place place;
    if (!Locate(gamePath, &place)) return {};
    std::vector<std::string> names;
    if (!CreationNames(place, &names)) return {};
    return JoinNative(place.roots[0], names, names.size());
}

FILE* PlatformFileSystem::Open(const char* gamePath, const char* mode) {
    if (MemoryFileSet* memory = MemoryFileSet::Served()) return memory->Open(mCurrent, gamePath, mode);
    OpenMode parsed;
    Place place;
    if (!ParseMode(mode, &parsed)) {
        errno = EINVAL;
        return nullptr;
    }
    // A root itself, such as "C:\SKARNHOLD", has no components and cannot be opened as a file.
    if (!Locate(gamePath, &place) || place.parts.empty()) {
        errno = ENOENT;
        return nullptr;
    }

    std::string native;
    // Only a plain read may use a lower root. Any mode that can write, "r+" included, must end up
    // with a file in roots[0].
    if (parsed.kind == 'r' && !parsed.update) {
        native = FindExisting(place);
    } else {
        native = FindIn(place.roots[0], place.parts);
        if (native.empty()) {
            std::vector<std::string> names;
            if (!CreationNames(place, &names)) {
                errno = EINVAL;
                return nullptr;
            }
            // The write root has no such path, so anything found here lives in a lower root.
            std::string below = FindExisting(place);
            if (!below.empty() && IsNativeFolder(below)) {
                errno = EISDIR;
                return nullptr;
            }
            // "w" discards old contents, so copying them first would be wasted work. "a" and "r+"
            // keep them and need the copy; "r+" with nothing to copy fails, while "a" starts a new
            // file.
            if (parsed.kind == 'w') below.clear();
            if (parsed.kind == 'r' && below.empty()) {
                errno = ENOENT;
                return nullptr;
            }
            if (!PrepareParent(place, names)) {
                errno = ENOENT;
                return nullptr;
            }
            native = JoinNative(place.roots[0], names, names.size());
            // Updating a file that lives only in a lower root edits a copy in the write root.
            if (!below.empty() && !CopyNative(below, native)) return nullptr;
        }
        // The open that follows may create the file, and a listing kept from before would not show
        // it.
        DropListings(native);
    }
    if (native.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    if (IsNativeFolder(native)) {
        errno = EISDIR;
        return nullptr;
    }

    // The host stream is opened in binary whatever was asked for; text handling is added by the
    // wrapper below. The 'e' closes the descriptor on exec, so started programs do not inherit it.
    // "r+" becomes "r+be".
    std::string rawMode(1, parsed.kind);
    if (parsed.update) rawMode += '+';
    rawMode += "be";
    FILE* raw = std::fopen(native.c_str(), rawMode.c_str());
    if (!raw || parsed.binary) return raw;
    // The two flags say whether the stream can be read and written: "r" gives true and false, "a"
    // false and true, and any mode with '+' gives both.
    return TextModeFile::Wrap(raw, parsed.kind == 'r' || parsed.update, parsed.kind != 'r' || parsed.update);
}

int64_t PlatformFileSystem::FileSize(const char* gamePath) const {
    if (MemoryFileSet* memory = MemoryFileSet::Served()) return memory->FileSize(mCurrent, gamePath);
    std::string native = FindNative(gamePath);
    struct stat info;
    // A missing path, a failed stat and a folder all give -1, so 0 means a file that exists and is
    // empty.
    if (native.empty() || stat(native.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return -1;
    return static_cast<int64_t>(info.st_size);
}

bool PlatformFileSystem::Exists(const char* gamePath) const {
    if (MemoryFileSet* memory = MemoryFileSet::Served()) return memory->Exists(mCurrent, gamePath);
    return !FindNative(gamePath).empty();
}

bool PlatformFileSystem::IsFolder(const char* gamePath) const {
    if (MemoryFileSet* memory = MemoryFileSet::Served()) return memory->IsFolder(mCurrent, gamePath);
    std::string native = FindNative(gamePath);
    return !native.empty() && IsNativeFolder(native);
}

bool PlatformFileSystem::CreateFolder(const char* gamePath) {
    if (MemoryFileSet* memory = MemoryFileSet::Served()) return memory->CreateFolder(mCurrent, gamePath);
    Place place;
    if (!Locate(gamePath, &place)) return false;
    std::string existing = FindExisting(place);
    // A folder already present in any root counts as success, and none is then made in the write
    // root. A file of that name is a failure.
    if (!existing.empty()) return IsNativeFolder(existing);
    std::vector<std::string> names;
    if (!CreationNames(place, &names) || !PrepareParent(place, names)) return false;
    std::string native = JoinNative(place.roots[0], names, names.size());
    // EEXIST covers a folder that another process made after the lookup above.
    bool made = mkdir(native.c_str(), 0777) == 0 || (errno == EEXIST && IsNativeFolder(native));
    DropListings(native);
    return made;
}

bool PlatformFileSystem::RemoveFolder(const char* gamePath) {
    if (MemoryFileSet* memory = MemoryFileSet::Served()) return memory->RemoveFolder(mCurrent, gamePath);
    Place place;
    if (!Locate(gamePath, &place) || place.parts.empty()) return false;
    std::string native = FindIn(place.roots[0], place.parts);
    if (native.empty() || !IsNativeFolder(native)) return false;
    // rmdir refuses a folder that still has entries, so nothing inside is lost. A folder of the
    // same name in a lower root stays and is still found afterwards.
    bool removed = rmdir(native.c_str()) == 0;
    DropListings(native);
    return removed;
}

bool PlatformFileSystem::DeleteFile(const char* gamePath) {
    if (MemoryFileSet* memory = MemoryFileSet::Served()) return memory->DeleteFile(mCurrent, gamePath);
    Place place;
    if (!Locate(gamePath, &place) || place.parts.empty()) return false;
    // Only the write root is searched: a file that lives only in the read-only data root stays.
    std::string native = FindIn(place.roots[0], place.parts);
    if (native.empty() || IsNativeFolder(native)) return false;
    bool removed = unlink(native.c_str()) == 0;
    DropListings(native);
    return removed;
}

bool PlatformFileSystem::RenameFile(const char* fromPath, const char* toPath) {
    if (MemoryFileSet* memory = MemoryFileSet::Served()) return memory->RenameFile(mCurrent, fromPath, toPath);
    Place from;
    Place to;
    if (!Locate(fromPath, &from) || !Locate(toPath, &to) || from.parts.empty() || to.parts.empty()) return false;
    // Renaming removes the source, which a lower root's file cannot have done to it.
    std::string source = FindIn(from.roots[0], from.parts);
    if (source.empty()) return false;
    std::vector<std::string> names;
    if (!CreationNames(to, &names)) return false;
    std::string target = JoinNative(to.roots[0], names, names.size());
    // CreationNames returns the spelling on disk, so renaming "save.ksv" to "SAVE.KSV" first gives
    // the source's own path as target. The new spelling is then taken from the request, within the
    // source's folder.
    if (target == source) {
        // Same entry under another spelling: a change of letter case.
        if (!IsCreatableName(to.parts.back())) return false;
        std::string wanted = JoinNative(ParentOf(source), PathTranslator::Cp1252ToUtf8(to.parts.back()));
        // The spelling is already the one asked for, so there is nothing to do and the call
        // succeeds.
        if (wanted == source) return true;
        target = wanted;
    } else if (!PrepareParent(to, names)) {
        return false;
    }
    bool moved = std::rename(source.c_str(), target.c_str()) == 0;
    DropListings(source);
    DropListings(target);
    return moved;
}

bool PlatformFileSystem::CopyFile(const char* fromPath, const char* toPath, bool failIfExists) {
    if (MemoryFileSet* memory = MemoryFileSet::Served()) {
        return memory->CopyFile(mCurrent, fromPath, toPath, failIfExists);
    }
    Place from;
    Place to;
    if (!Locate(fromPath, &from) || !Locate(toPath, &to) || to.parts.empty()) return false;
    std::string source = FindExisting(from);
    if (source.empty() || IsNativeFolder(source)) return false;
    // Looks through all roots, so a file that exists only in the data root also blocks the copy.
    if (failIfExists && !FindExisting(to).empty()) return false;
    std::vector<std::string> names;
    if (!CreationNames(to, &names)) return false;
    std::string target = JoinNative(to.roots[0], names, names.size());
    if (IsNativeFolder(target)) return false;
    // Copying a file onto itself would only truncate it.
    struct stat sourceInfo;
    struct stat targetInfo;
    if (stat(source.c_str(), &sourceInfo) == 0 && stat(target.c_str(), &targetInfo) == 0 &&
        sourceInfo.st_dev == targetInfo.st_dev && sourceInfo.st_ino == targetInfo.st_ino) {
        return false;
    }
    if (!PrepareParent(to, names)) return false;
    return CopyNative(source, target);
}

bool PlatformFileSystem::TruncateOpenFile(FILE* file, int64_t length) {
    if (MemoryFileSet* memory = MemoryFileSet::Served()) return memory->TruncateOpenFile(file, length);
    // Flushes first, so that bytes still in a buffer are not written after the cut and do not
    // lengthen the file again. For a wrapped text stream the raw stream below has a buffer of its
    // own and is flushed second.
    if (!file || length < 0 || std::fflush(file) != 0) return false;
    FILE* raw = TextModeFile::RawStream(file);
    if (raw && std::fflush(raw) != 0) return false;
    // The descriptor comes from the raw stream when there is one, and otherwise from the file
    // itself.
    int fd = fileno(raw ? raw : file);
    return fd >= 0 && ftruncate(fd, static_cast<off_t>(length)) == 0;
}

bool PlatformFileSystem::SetCurrentFolder(const char* gamePath) {
    // The path is resolved against the old current folder, so relative moves such as ".." work. On
    // failure the current folder stays as it was.
    std::string absolute = Absolute(gamePath);
    if (absolute.empty() || !IsFolder(absolute.c_str())) return false;
    mCurrent = absolute;
    return true;
}

std::vector<std::string> PlatformFileSystem::FindFiles(const char* pattern) const {
    if (!pattern || !*pattern) return {};
    std::string text = pattern;
    size_t split = text.find_last_of("\\/");
    // With no separator the drive's colon divides folder from mask: "C:*.TXT" gives "C:", which
    // Absolute resolves to the current folder if that is on C:.
    if (split == std::string::npos && text.size() >= 2 && text[1] == ':') split = 1;
    std::string folder = split == std::string::npos ? std::string() : text.substr(0, split + 1);
    std::string mask = split == std::string::npos ? text : text.substr(split + 1);
    // A plain name is trimmed as Absolute would trim it, so "GAME.TXT." finds "GAME.TXT". A mask
    // with wildcards is left whole, because its trailing dot takes part in the match.
    if (!PathTranslator::HasWildcard(mask)) mask = PathTranslator::TrimComponent(mask);
    if (mask.empty()) return {};

    Place place;
    std::string folderGame = folder.empty() ? mCurrent : Absolute(folder.c_str());
    if (MemoryFileSet* memory = MemoryFileSet::Served()) return memory->FindFiles(folderGame, mask);
    if (folderGame.empty() || !Locate(folderGame.c_str(), &place)) return {};

    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    for (const std::string& root : place.roots) {
        std::string native = FindIn(root, place.parts);
        std::vector<FolderListingCache::Entry> entries;
        if (native.empty() || !mListings.List(native, &entries)) continue;
        for (const FolderListingCache::Entry& entry : entries) {
            std::string name = PathTranslator::Utf8ToCp1252(entry.name);
            // The mask is tested first, so only matching names enter seen. As the roots are
            // visited in order, a name present in both is listed once, in the spelling of the
            // first.
            if (PathTranslator::MatchMask(mask, name) && seen.insert(entry.folded).second) {
                names.push_back(std::move(name));
            }
        }
    }
    // Sorting on folded names makes the result independent of the order in which the disk and the
    // roots deliver them.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        std::string foldedA = PathTranslator::FoldCase(a);
        std::string foldedB = PathTranslator::FoldCase(b);
        return foldedA != foldedB ? foldedA < foldedB : a < b;
    });
    return names;
}

std::string PlatformFileSystem::GamePath(const std::string& nativePath) const {
    std::string native = NormalizeRoot(nativePath);
    std::string rest;
    // The reverse of Locate. Both game roots map to the same game folder, so the result does not
    // tell which of them the file came from.
    if (WithinRoot(native, mRoots.userRoot, &rest) || WithinRoot(native, mRoots.dataRoot, &rest)) {
        return GameForm(kGameRoot, rest);
    }
    if (WithinRoot(native, mRoots.mediaRoot, &rest)) return GameForm(std::string(1, mRoots.mediaDrive) + ":\\", rest);
    // Any other host path is shown on drive Z, which Locate maps to "/": "/tmp/a" becomes
    // "Z:\tmp\a".
    return GameForm("Z:\\", native.size() > 1 ? native.substr(1) : std::string());
}

// These functions use whichever instance gPlatformFiles points to and do not test it, so it must
// never be null.
FILE* PlatformFopen(const char* gamePath, const char* mode) { return gPlatformFiles->Open(gamePath, mode); }
int64_t PlatformFileSize(const char* gamePath) { return gPlatformFiles->FileSize(gamePath); }
bool PlatformFileExists(const char* gamePath) { return gPlatformFiles->Exists(gamePath); }
bool PlatformCreateFolder(const char* gamePath) { return gPlatformFiles->CreateFolder(gamePath); }
bool PlatformDeleteFile(const char* gamePath) { return gPlatformFiles->DeleteFile(gamePath); }
