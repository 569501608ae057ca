/*
 * Turns a game path into a decoded MusicSegment. GetObject resolves the name against the search
 * directory, answers from the cache when it can, and otherwise reads the file and hands its bytes
 * to LoadImage. LoadImage goes by content: it swaps in a neighbouring rendering for a segment
 * form, decodes the audio and attaches the grid from the tempo file. LoadImage is static and never
 * touches the cache; GetObject alone fills it.
 */
#include "platform/music/SegmentLoader.h"

#include "platform/music/SegmentResults.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/sound/CompressedAudio.h"
#include "platform/sound/WaveImage.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr uint64_t kMaxTempoFileBytes = 4096;
constexpr const char* kRenderingExtensions[] = {".ogg", ".wav", ".mp3"};

enum class Content { Audio, SegmentForm, Unknown };

// Reads a whole native file of at most limit bytes. False when missing, unreadable or larger.
bool ReadNative(const std::string& nativePath, uint64_t limit, std::vector<uint8_t>* bytes) {
    bytes->clear();
    if (nativePath.empty()) return false;
    FILE* file = std::fopen(nativePath.c_str(), "rb");
    if (!file) return false;
    // Sized from the file first: the music renderings run to megabytes, and growing the buffer
    // chunk by chunk copied each of them many times over.
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        // The size is only a hint for the reservation; the loop below enforces the limit on the
        // bytes actually read.
        if (size > 0 && static_cast<uint64_t>(size) <= limit) bytes->reserve(static_cast<size_t>(size));
        std::rewind(file);
    }
    uint8_t chunk[16384];
    bool ok = true;
    for (;;) {
        const size_t got = std::fread(chunk, 1, sizeof chunk, file);
        if (got == 0) break;
        // Tested before appending, so the buffer never outgrows limit. On refusal it keeps the
        // chunks taken so far, so callers go by the result and not by the contents.
        if (bytes->size() + got > limit) {
            ok = false;
            break;
        }
        bytes->insert(bytes->end(), chunk, chunk + got);
    }
    std::fclose(file);
    return ok;
}

// Judges by leading bytes, so a wrong extension does no harm. The RIFF form type sits at offset 8,
// hence the 12 bytes needed.
Content Classify(const std::vector<uint8_t>& bytes) {
    const size_t n = bytes.size();
    const uint8_t* b = bytes.data();
    if (n >= 12 && std::memcmp(b, "RIFF", 4) == 0) {
        if (std::memcmp(b + 8, "WAVE", 4) == 0) return Content::Audio;
        if (std::memcmp(b + 8, "DMSG", 4) == 0) return Content::SegmentForm;
        return Content::Unknown;
    }
    if (n >= 4 && std::memcmp(b, "OggS", 4) == 0) return Content::Audio;
    if (n >= 3 && std::memcmp(b, "ID3", 3) == 0) return Content::Audio;
    // An MP3 without a tag starts with a frame sync of eleven set bits: 0xFF 0xFB passes, as 0xFB
    // & 0xE0 is 0xE0.
    if (n >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0) return Content::Audio;
    return Content::Unknown;
}

// The game path without its last extension ("MUSIC\Combat_1.sgt" gives "MUSIC\Combat_1").
std::string BaseName(const std::string& gamePath) {
    const size_t dot = gamePath.find_last_of('.');
    const size_t slash = gamePath.find_last_of("\\/");
    // A dot before the last slash belongs to a folder: "MUSIC.OLD\Combat" comes back whole.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return gamePath;
    return gamePath.substr(0, dot);
}

// The table's order decides, so ".ogg" wins over ".wav". A candidate that is too large or not
// audio is passed over for the next, and another segment form does not count, so forms cannot
// chain.
bool FindRendering(const std::string& base, std::vector<uint8_t>* bytes) {
    for (const char* extension : kRenderingExtensions) {
        const std::string native = gPlatformFiles->FindNative((base + extension).c_str());
        if (native.empty()) continue;
        if (ReadNative(native, SegmentLoader::kMaxFileBytes, bytes) && Classify(*bytes) == Content::Audio) return true;
    }
    return false;
}

// 0 both when there is no tempo file and when it gives no valid tempo.
uint32_t ReadGrid(const std::string& base) {
    std::vector<uint8_t> bytes;
    if (!ReadNative(gPlatformFiles->FindNative((base + ".txt").c_str()), kMaxTempoFileBytes, &bytes)) return 0;
    return MusicSegment::ParseGrid(std::string(bytes.begin(), bytes.end()));
}

}  // namespace

bool SegmentLoader::SetSearchDirectory(const std::string& gameFolder) {
    if (!gPlatformFiles || !gPlatformFiles->IsFolder(gameFolder.c_str())) return false;
    mSearchDirectory = gameFolder;
    return true;
}

void SegmentLoader::EnableCache(bool on) {
    mCacheOn = on;
    // Only the loader's references go; a piece still held elsewhere lives on.
    if (!on) mCache.clear();
}

std::string SegmentLoader::GamePathOf(const char* fileName) const {
    const std::string name = fileName;
    const bool absolute = (name.size() >= 2 && name[1] == ':') || (!name.empty() && (name[0] == '\\' || name[0] == '/'));
    if (absolute || mSearchDirectory.empty()) return name;
    return mSearchDirectory + "\\" + name;
}

int32_t SegmentLoader::GetObject(const char* fileName, std::shared_ptr<MusicSegment>* segment) {
    if (!segment) return kMusicInvalidArg;
    // Cleared before the other checks so that every failure leaves it null.
    segment->reset();
    if (!fileName || !*fileName || !gPlatformFiles) return kMusicInvalidArg;
    const std::string gamePath = GamePathOf(fileName);
    // Keyed by the file found, so every spelling of its name shares one piece.
    const std::string key = gPlatformFiles->FindNative(gamePath.c_str());
    if (key.empty()) return kMusicNotFound;
    if (mCacheOn) {
        const auto cached = mCache.find(key);
        if (cached != mCache.end()) {
            *segment = cached->second;
            return kMusicOk;
        }
    }

    std::vector<uint8_t> bytes;
    if (!ReadNative(key, kMaxFileBytes, &bytes)) return kMusicNotFound;
    // Takes the game path, not the key, because the neighbouring files are looked up by it. The
    // path also names the piece, so a cached piece keeps the spelling of its first load.
    const int32_t result = LoadImage(gamePath, std::move(bytes), segment);
    // Failures are not remembered; the next call tries the file again.
    if (result == kMusicOk && mCacheOn) mCache[key] = *segment;
    return result;
}

int32_t SegmentLoader::LoadImage(const std::string& gamePath, std::vector<uint8_t> bytes,
                                 std::shared_ptr<MusicSegment>* segment) {
    if (!segment) return kMusicInvalidArg;
    segment->reset();
    const std::string base = BaseName(gamePath);
    switch (Classify(bytes)) {
    case Content::Audio: break;
    case Content::SegmentForm:
        // Replaces the form's bytes with the rendering's, so the decoding below sees only audio.
        if (!FindRendering(base, &bytes)) return kMusicNotFound;
        break;
    case Content::Unknown: return kMusicUnsupported;
    }

    // WAVE through its own quick reader at the file's rate; the rest, and any WAVE it cannot
    // read, through the general decoder.
    PcmClip clip;
    const bool wave = bytes.size() >= 12 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
    if (!(wave && WaveImage::Decode(bytes.data(), bytes.size(), &clip)) &&
        !CompressedAudio::DecodeImage(bytes.data(), bytes.size(), &clip))
        return kMusicUnsupported;
    if (clip.Frames() == 0) return kMusicUnsupported;
    *segment =
        std::make_shared<MusicSegment>(gamePath, std::move(clip.samples), ReadGrid(base), clip.channels, clip.rate);
    return kMusicOk;
}
