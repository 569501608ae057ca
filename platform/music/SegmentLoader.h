#pragma once
// Finds music by game path and loads it. A file whose content is a RIFF WAVE, Ogg or MP3 plays
// as it is; a segment file proper (RIFF form "DMSG") stands for the rendering beside it, the
// same name with ".ogg", ".wav" or ".mp3"; anything else does not load. A tempo file beside it
// ("X.txt") sets the piece's interrupt grid.

#include "platform/music/MusicSegment.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class SegmentLoader {
public:
    // A music file larger than this is refused unread.
    static constexpr uint64_t kMaxFileBytes = uint64_t{64} << 20;

    // Relative names are looked up below this game folder. False when it is not a folder.
    [[nodiscard]] bool SetSearchDirectory(const std::string& gameFolder);
    const std::string& SearchDirectory() const { return mSearchDirectory; }
    // With the cache on, a name loaded once gives the same piece again.
    void EnableCache(bool on);
    void ClearCache() { mCache.clear(); }

    // 0 with *segment set, or a failure (negative) with *segment null.
    [[nodiscard]] int32_t GetObject(const char* fileName, std::shared_ptr<MusicSegment>* segment);
    // GetObject's work on the bytes of the file found at gamePath: the rendering beside a segment
    // form and the tempo file are still looked up by that path. Same results as GetObject.
    [[nodiscard]] static int32_t LoadImage(const std::string& gamePath, std::vector<uint8_t> bytes,
                                           std::shared_ptr<MusicSegment>* segment);

private:
    std::string GamePathOf(const char* fileName) const;

    std::string mSearchDirectory;
    bool mCacheOn = false;
    std::map<std::string, std::shared_ptr<MusicSegment>> mCache;
};
