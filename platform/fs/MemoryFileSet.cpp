#include "platform/fs/MemoryFileSet.h"

#include "platform/fs/PathTranslator.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/fs/TextModeFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

std::atomic<MemoryFileSet*> gServedFiles{nullptr};

// A binary stream on a memory file's bytes, which it shares with the set: deleting or replacing
// the file while a stream is open leaves the stream working, as on disk.
struct MemoryStream {
    std::shared_ptr<std::vector<uint8_t>> bytes;
    int64_t position = 0;
    bool append = false;
    bool writable = false;
    FILE* self = nullptr;
    // Small files are the rule: a buffer of its own spares every open stdio's larger one.
    char buffer[1024];
};

// The open memory streams, so TruncateOpenFile can reach the bytes behind a FILE*. Kept apart
// from any set, since a stream may outlive the set it came from; few are open at a time, and a
// list that keeps its room costs no allocation per open.
std::mutex gStreamsMutex;
std::vector<MemoryStream*> gStreams;

// Closed streams kept for the next opens: loaders open and close a file for every key or entry
// they read, and a fresh stream with its buffer cost more than the read. Never destroyed, so a
// stream closed late in the exit still has somewhere to go.
std::vector<MemoryStream*>& SpareStreamsLocked() {
    static auto* spares = new std::vector<MemoryStream*>();
    return *spares;
}

MemoryStream* FindStreamLocked(FILE* file) {
    const auto found = std::find_if(gStreams.begin(), gStreams.end(),
                                    [file](const MemoryStream* stream) { return stream->self == file; });
    return found == gStreams.end() ? nullptr : *found;
}

ssize_t ReadStream(void* cookie, char* buffer, size_t size) {
    auto* stream = static_cast<MemoryStream*>(cookie);
    const int64_t length = static_cast<int64_t>(stream->bytes->size());
    if (stream->position >= length) return 0;
    const size_t count = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(size), length - stream->position));
    std::memcpy(buffer, stream->bytes->data() + stream->position, count);
    stream->position += static_cast<int64_t>(count);
    return static_cast<ssize_t>(count);
}

ssize_t WriteStream(void* cookie, const char* buffer, size_t size) {
    auto* stream = static_cast<MemoryStream*>(cookie);
    std::vector<uint8_t>& bytes = *stream->bytes;
    if (stream->append) stream->position = static_cast<int64_t>(bytes.size());
    const size_t end = static_cast<size_t>(stream->position) + size;
    // Writing past the end leaves zeros in the gap, as a sparse file reads.
    if (end > bytes.size()) bytes.resize(end, 0);
    if (size > 0) std::memcpy(bytes.data() + stream->position, buffer, size);
    stream->position = static_cast<int64_t>(end);
    return static_cast<ssize_t>(size);
}

int SeekStream(void* cookie, off64_t* offset, int whence) {
    auto* stream = static_cast<MemoryStream*>(cookie);
    int64_t base = 0;
    switch (whence) {
    case SEEK_SET: break;
    case SEEK_CUR: base = stream->position; break;
    case SEEK_END: base = static_cast<int64_t>(stream->bytes->size()); break;
    default: errno = EINVAL; return -1;
    }
    // Far beyond any file a fuzz input or test could make, and the sum cannot overflow.
    constexpr int64_t kLimit = int64_t{1} << 40;
    if (*offset < -kLimit || *offset > kLimit || base + *offset < 0) {
        errno = EINVAL;
        return -1;
    }
    stream->position = base + *offset;
    *offset = stream->position;
    return 0;
}

int CloseStream(void* cookie) {
    auto* stream = static_cast<MemoryStream*>(cookie);
    {
        std::lock_guard<std::mutex> lock(gStreamsMutex);
        const auto found = std::find(gStreams.begin(), gStreams.end(), stream);
        if (found != gStreams.end()) {
            *found = gStreams.back();
            gStreams.pop_back();
        }
        stream->bytes.reset();
        std::vector<MemoryStream*>& spares = SpareStreamsLocked();
        if (spares.size() < 8) {
            spares.push_back(stream);
            return 0;
        }
    }
    delete stream;
    return 0;
}

FILE* OpenStream(std::shared_ptr<std::vector<uint8_t>> bytes, bool readable, bool writable, bool append) {
    MemoryStream* stream = nullptr;
    {
        std::lock_guard<std::mutex> lock(gStreamsMutex);
        std::vector<MemoryStream*>& spares = SpareStreamsLocked();
        if (!spares.empty()) {
            stream = spares.back();
            spares.pop_back();
        }
    }
    // The stdio buffer is left as it comes: zeroing it cost as much as the rest of an open.
    if (!stream) stream = new MemoryStream;
    stream->bytes = std::move(bytes);
    stream->position = 0;
    stream->append = append;
    stream->writable = writable;
    stream->self = nullptr;
    cookie_io_functions_t functions{};
    functions.read = readable ? &ReadStream : nullptr;
    functions.write = writable ? &WriteStream : nullptr;
    functions.seek = &SeekStream;
    functions.close = &CloseStream;
    // Truncation and appending are the cookie's business; the mode only gives the direction.
    const char* mode = readable && writable ? "r+" : writable ? "w" : "r";
    FILE* file = fopencookie(stream, mode, functions);
    if (!file) {
        delete stream;
        return nullptr;
    }
    stream->self = file;
    setvbuf(file, stream->buffer, _IOFBF, sizeof stream->buffer);
    std::lock_guard<std::mutex> lock(gStreamsMutex);
    gStreams.push_back(stream);
    return file;
}

// As the disk layer: a name Windows could not create must not be made here either.
bool IsCreatableName(const std::string& cp1252) {
    if (cp1252.empty()) return false;
    for (char c : cp1252) {
        if (static_cast<uint8_t>(c) < 0x20 || std::strchr("<>:\"|?*", c)) return false;
    }
    return true;
}

// The form PathTranslator::Absolute gives: "X:\\" and components joined by single backslashes.
bool IsNormalAbsolute(const std::string& path) {
    if (path.size() < 3 || path[1] != ':' || path[2] != '\\' || path[0] < 'A' || path[0] > 'Z') return false;
    if (path.size() > 3 && path.back() == '\\') return false;
    return path.find('/') == std::string::npos && path.find("\\\\", 2) == std::string::npos;
}

const std::string& GameFolderKey() {
    static const std::string key = PathTranslator::FoldCase(kGameRoot);
    return key;
}

// What a read-only text stream reads, translated once as TextModeFile translates while reading:
// CR LF becomes LF, a lone CR stays, and the text ends at the first Ctrl-Z.
std::shared_ptr<std::vector<uint8_t>> TextOf(const std::vector<uint8_t>& bytes) {
    auto text = std::make_shared<std::vector<uint8_t>>();
    if (bytes.empty()) return text;
    const uint8_t* at = bytes.data();
    const uint8_t* end = at + bytes.size();
    if (const void* stop = std::memchr(at, 0x1A, bytes.size())) end = static_cast<const uint8_t*>(stop);
    text->reserve(static_cast<size_t>(end - at));
    while (at < end) {
        const auto* cr = static_cast<const uint8_t*>(std::memchr(at, '\r', static_cast<size_t>(end - at)));
        text->insert(text->end(), at, cr ? cr : end);
        if (!cr) break;
        const bool pair = cr + 1 < end && cr[1] == '\n';
        text->push_back(pair ? '\n' : '\r');
        at = cr + (pair ? 2 : 1);
    }
    return text;
}

bool IsChildKey(const std::string& key, const std::string& folder) {
    return key.size() > folder.size() + 1 && key.compare(0, folder.size(), folder) == 0 && key[folder.size()] == '\\' &&
           key.find('\\', folder.size() + 1) == std::string::npos;
}

bool IsBelowKey(const std::string& key, const std::string& folder) {
    return key.size() > folder.size() + 1 && key.compare(0, folder.size(), folder) == 0 && key[folder.size()] == '\\';
}

}  // namespace

MemoryFileSet::~MemoryFileSet() {
    MemoryFileSet* self = this;
    gServedFiles.compare_exchange_strong(self, nullptr);
}

void MemoryFileSet::Serve(MemoryFileSet* files) { gServedFiles.store(files); }

MemoryFileSet* MemoryFileSet::Served() { return gServedFiles.load(std::memory_order_relaxed); }

const MemoryFileSet::Key& MemoryFileSet::NoKey() {
    static const Key none;
    return none;
}

MemoryFileSet::KeyRef MemoryFileSet::Resolve(const std::string& current, const char* gamePath) const {
    if (!gamePath) return nullptr;
    return Resolve(current, std::string_view(gamePath));
}

MemoryFileSet::KeyRef MemoryFileSet::Resolve(const std::string& current, std::string_view path) const {
    std::lock_guard<std::mutex> lock(mResolvedMutex);
    if (current != mResolvedCurrent) {
        mResolved.clear();
        mResolvedCurrent = current;
    }
    if (const auto found = mResolved.find(path); found != mResolved.end()) return found->second;
    auto key = std::make_shared<Key>();
    KeyRef made;
    if (MakeKey(PathTranslator::Absolute(path, current), key.get())) made = std::move(key);
    // A run that names ever new paths keeps only the latest few thousand.
    if (mResolved.size() >= 4096) mResolved.clear();
    mResolved.emplace(std::string(path), made);
    return made;
}

bool MemoryFileSet::MakeKey(const std::string& absolute, Key* key) {
    if (!IsNormalAbsolute(absolute)) {
        PathTranslator::Location location;
        if (absolute.empty() || !PathTranslator::Split(absolute, &location)) return false;
        return MakeKey(PathTranslator::Join(location), key);
    }
    // Folding keeps every byte in its place, so the key and the path share their offsets.
    key->self = PathTranslator::FoldCase(absolute);
    if (key->self.size() == 3) key->self.pop_back();
    const size_t slash = key->self.rfind('\\');
    if (slash == std::string::npos) {
        key->parent.clear();
        key->name.clear();
        key->root = true;
        key->parentRoot = true;
        return true;
    }
    key->parent.assign(key->self, 0, slash);
    key->name.assign(absolute, slash + 1, std::string::npos);
    const std::string& game = GameFolderKey();
    key->root = key->self == game;
    key->parentRoot = key->parent.find('\\') == std::string::npos || key->parent == game;
    return true;
}

const MemoryFileSet::Entry* MemoryFileSet::FindLocked(const Key& key) const {
    const auto found = mEntries.find(key.self);
    return found == mEntries.end() ? nullptr : &found->second;
}

bool MemoryFileSet::FolderLocked(const Key& key) const {
    if (key.root) return true;
    const Entry* entry = FindLocked(key);
    return entry && entry->folder;
}

bool MemoryFileSet::ParentFolderLocked(const Key& key) const {
    if (key.parentRoot) return true;
    const auto found = mEntries.find(key.parent);
    return found != mEntries.end() && found->second.folder;
}

void MemoryFileSet::MakeFoldersLocked(const std::string& absolute) {
    for (size_t slash = absolute.find('\\', 3); slash != std::string::npos; slash = absolute.find('\\', slash + 1)) {
        const KeyRef ref = Resolve(kGameRoot, std::string_view(absolute).substr(0, slash));
        if (!ref || ref->root) continue;
        const Key& key = *ref;
        Entry& entry = mEntries[key.self];
        if (entry.name.empty()) entry.name = key.name;
        // A file in the way of a folder gives way, as Put promises the whole path.
        entry.folder = true;
        entry.bytes.reset();
    }
}

void MemoryFileSet::Clear() {
    std::lock_guard<std::mutex> lock(mMutex);
    mEntries.clear();
}

void MemoryFileSet::Put(std::string_view gamePath, const void* bytes, size_t size) {
    // Sets are filled with the same few paths over and over: their keys are worked out once.
    const KeyRef ref = Resolve(kGameRoot, gamePath);
    if (!ref || ref->root) return;
    const Key& key = *ref;
    std::lock_guard<std::mutex> lock(mMutex);
    // A folder that exists has all of its own: only a missing one needs the path walked.
    if (!ParentFolderLocked(key)) MakeFoldersLocked(PathTranslator::Absolute(gamePath, kGameRoot));
    for (auto it = mEntries.begin(); it != mEntries.end();) {
        it = IsBelowKey(it->first, key.self) ? mEntries.erase(it) : std::next(it);
    }
    Entry& entry = mEntries[key.self];
    if (entry.name.empty() || entry.folder) entry.name = key.name;
    entry.folder = false;
    if (!entry.bytes) entry.bytes = std::make_shared<std::vector<uint8_t>>();
    const auto* begin = static_cast<const uint8_t*>(bytes);
    entry.bytes->assign(begin, begin + (bytes ? size : 0));
}

bool MemoryFileSet::Get(std::string_view gamePath, std::vector<uint8_t>* bytes) const {
    Key key;
    if (!MakeKey(PathTranslator::Absolute(gamePath, kGameRoot), &key)) return false;
    std::lock_guard<std::mutex> lock(mMutex);
    const Entry* entry = FindLocked(key);
    if (!entry || entry->folder) return false;
    *bytes = *entry->bytes;
    return true;
}

size_t MemoryFileSet::FileCount() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return static_cast<size_t>(
        std::count_if(mEntries.begin(), mEntries.end(), [](const auto& item) { return !item.second.folder; }));
}

FILE* MemoryFileSet::Open(const std::string& current, const char* gamePath, const char* mode) {
    if (!mode || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a')) {
        errno = EINVAL;
        return nullptr;
    }
    const char kind = mode[0];
    const bool update = std::strchr(mode + 1, '+') != nullptr;
    const bool binary = std::strchr(mode + 1, 'b') != nullptr;
    const KeyRef ref = Resolve(current, gamePath);
    const Key& key = ref ? *ref : NoKey();
    if (!ref) {
        errno = ENOENT;
        return nullptr;
    }
    if (key.root) {
        errno = EISDIR;
        return nullptr;
    }

    std::shared_ptr<std::vector<uint8_t>> bytes;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto found = mEntries.find(key.self);
        if (found != mEntries.end() && found->second.folder) {
            errno = EISDIR;
            return nullptr;
        }
        if (found == mEntries.end()) {
            if (kind == 'r') {
                errno = ENOENT;
                return nullptr;
            }
            if (!ParentFolderLocked(key)) {
                errno = ENOENT;
                return nullptr;
            }
            if (!IsCreatableName(key.name)) {
                errno = EINVAL;
                return nullptr;
            }
            const Entry made{key.name, false, std::make_shared<std::vector<uint8_t>>(), nullptr, {}};
            found = mEntries.emplace(key.self, made).first;
        }
        bytes = found->second.bytes;
        if (kind == 'w') bytes->clear();
        // Nothing is written through a read-only text stream, so it can read a translated copy
        // at the speed of a binary one.
        if (kind == 'r' && !update && !binary) {
            // Loaders open one text many times; the translation is kept while the bytes stay.
            Entry& entry = found->second;
            if (!entry.text || entry.textSource != *bytes) {
                entry.text = TextOf(*bytes);
                entry.textSource = *bytes;
            }
            return OpenStream(entry.text, true, false, false);
        }
    }

    const bool readable = kind == 'r' || update;
    const bool writable = kind != 'r' || update;
    FILE* raw = OpenStream(std::move(bytes), readable, writable, kind == 'a');
    if (!raw || binary) return raw;
    return TextModeFile::Wrap(raw, readable, writable);
}

int64_t MemoryFileSet::FileSize(const std::string& current, const char* gamePath) const {
    const KeyRef ref = Resolve(current, gamePath);
    const Key& key = ref ? *ref : NoKey();
    if (!ref) return -1;
    std::lock_guard<std::mutex> lock(mMutex);
    const Entry* entry = FindLocked(key);
    return entry && !entry->folder ? static_cast<int64_t>(entry->bytes->size()) : -1;
}

bool MemoryFileSet::Exists(const std::string& current, const char* gamePath) const {
    const KeyRef ref = Resolve(current, gamePath);
    const Key& key = ref ? *ref : NoKey();
    if (!ref) return false;
    std::lock_guard<std::mutex> lock(mMutex);
    return key.root || FindLocked(key) != nullptr;
}

bool MemoryFileSet::IsFolder(const std::string& current, const char* gamePath) const {
    const KeyRef ref = Resolve(current, gamePath);
    const Key& key = ref ? *ref : NoKey();
    if (!ref) return false;
    std::lock_guard<std::mutex> lock(mMutex);
    return FolderLocked(key);
}

bool MemoryFileSet::CreateFolder(const std::string& current, const char* gamePath) {
    const KeyRef ref = Resolve(current, gamePath);
    const Key& key = ref ? *ref : NoKey();
    if (!ref) return false;
    std::lock_guard<std::mutex> lock(mMutex);
    if (key.root) return true;
    if (const Entry* entry = FindLocked(key)) return entry->folder;
    if (!ParentFolderLocked(key) || !IsCreatableName(key.name)) return false;
    mEntries.emplace(key.self, Entry{key.name, true, nullptr, nullptr, {}});
    return true;
}

bool MemoryFileSet::RemoveFolder(const std::string& current, const char* gamePath) {
    const KeyRef ref = Resolve(current, gamePath);
    const Key& key = ref ? *ref : NoKey();
    if (!ref || key.root) return false;
    std::lock_guard<std::mutex> lock(mMutex);
    const auto found = mEntries.find(key.self);
    if (found == mEntries.end() || !found->second.folder) return false;
    const auto next = std::next(found);
    if (next != mEntries.end() && IsBelowKey(next->first, key.self)) return false;
    mEntries.erase(found);
    return true;
}

bool MemoryFileSet::DeleteFile(const std::string& current, const char* gamePath) {
    const KeyRef ref = Resolve(current, gamePath);
    const Key& key = ref ? *ref : NoKey();
    if (!ref || key.root) return false;
    std::lock_guard<std::mutex> lock(mMutex);
    const auto found = mEntries.find(key.self);
    if (found == mEntries.end() || found->second.folder) return false;
    mEntries.erase(found);
    return true;
}

bool MemoryFileSet::RenameFile(const std::string& current, const char* fromPath, const char* toPath) {
    const KeyRef fromRef = Resolve(current, fromPath);
    const KeyRef toRef = Resolve(current, toPath);
    const Key& from = fromRef ? *fromRef : NoKey();
    const Key& to = toRef ? *toRef : NoKey();
    if (!fromRef || !toRef || from.root || to.root) return false;
    std::lock_guard<std::mutex> lock(mMutex);
    const auto source = mEntries.find(from.self);
    if (source == mEntries.end()) return false;
    if (from.self == to.self) {
        // Same entry under another spelling: a change of letter case.
        if (!IsCreatableName(to.name)) return false;
        source->second.name = to.name;
        return true;
    }
    if (!ParentFolderLocked(to) || !IsCreatableName(to.name)) return false;
    // A folder moves with what it holds, and never into itself.
    if (IsBelowKey(to.self, from.self)) return false;
    const auto target = mEntries.find(to.self);
    if (target != mEntries.end()) {
        const bool targetFolder = target->second.folder;
        if (targetFolder != source->second.folder) return false;
        if (targetFolder) {
            const auto next = std::next(target);
            if (next != mEntries.end() && IsBelowKey(next->first, to.self)) return false;
        }
        mEntries.erase(target);
    }
    std::vector<std::pair<std::string, Entry>> moved;
    for (auto it = mEntries.begin(); it != mEntries.end();) {
        if (it->first == from.self || IsBelowKey(it->first, from.self)) {
            moved.emplace_back(to.self + it->first.substr(from.self.size()), std::move(it->second));
            it = mEntries.erase(it);
        } else {
            ++it;
        }
    }
    moved.front().second.name = to.name;
    for (auto& item : moved) mEntries.emplace(std::move(item.first), std::move(item.second));
    return true;
}

bool MemoryFileSet::CopyFile(const std::string& current, const char* fromPath, const char* toPath,
                             bool failIfExists) {
    const KeyRef fromRef = Resolve(current, fromPath);
    const KeyRef toRef = Resolve(current, toPath);
    const Key& from = fromRef ? *fromRef : NoKey();
    const Key& to = toRef ? *toRef : NoKey();
    if (!fromRef || !toRef || to.root) return false;
    std::lock_guard<std::mutex> lock(mMutex);
    const Entry* source = FindLocked(from);
    if (!source || source->folder || from.self == to.self) return false;
    const auto target = mEntries.find(to.self);
    if (target != mEntries.end() && (failIfExists || target->second.folder)) return false;
    if (!ParentFolderLocked(to)) return false;
    if (target == mEntries.end()) {
        if (!IsCreatableName(to.name)) return false;
        const Entry copy{to.name, false, std::make_shared<std::vector<uint8_t>>(*source->bytes), nullptr, {}};
        mEntries.emplace(to.self, copy);
    } else {
        // A stream open on the target keeps the bytes it had; the name takes a copy of the source's.
        target->second.bytes = std::make_shared<std::vector<uint8_t>>(*source->bytes);
    }
    return true;
}

bool MemoryFileSet::TruncateOpenFile(FILE* file, int64_t length) {
    if (!file || length < 0 || std::fflush(file) != 0) return false;
    FILE* raw = TextModeFile::RawStream(file);
    if (raw && std::fflush(raw) != 0) return false;
    std::lock_guard<std::mutex> lock(gStreamsMutex);
    MemoryStream* const stream = FindStreamLocked(raw ? raw : file);
    // As ftruncate on a descriptor opened for reading only.
    if (!stream || !stream->writable) return false;
    stream->bytes->resize(static_cast<size_t>(length), 0);
    return true;
}

std::vector<std::string> MemoryFileSet::FindFiles(const std::string& folderAbsolute, const std::string& mask) const {
    std::vector<std::string> names;
    const KeyRef ref = Resolve(kGameRoot, folderAbsolute.c_str());
    if (!ref) return names;
    const Key& folder = *ref;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!FolderLocked(folder)) return names;
        const std::string& self = folder.self;
        for (auto it = mEntries.lower_bound(self + '\\'); it != mEntries.end() && IsBelowKey(it->first, self); ++it) {
            if (IsChildKey(it->first, folder.self) && PathTranslator::MatchMask(mask, it->second.name)) {
                names.push_back(it->second.name);
            }
        }
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string foldedA = PathTranslator::FoldCase(a);
        const std::string foldedB = PathTranslator::FoldCase(b);
        return foldedA != foldedB ? foldedA < foldedB : a < b;
    });
    return names;
}
