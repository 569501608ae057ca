/*
 * Loads scenario files into the running world and saves the world back to them. Every load ends in
 * LoadScenarioBytes, which cuts the bytes into spans, checks them against a map of the header's
 * size and only then changes the globals and applies the spans in file order. The spans point into
 * the caller's bytes, so that buffer has to live until the load returns. A save goes through
 * WriteBody into a temporary file, gets its checksum in a second pass and is renamed last. Saving
 * needs gMap; loading needs it too unless a world builder is installed and a rebuild is asked for.
 */
#include "scenario/ScenarioFile.h"

#include "engine/core/GameState.h"
#include "engine/core/HeroNames.h"
#include "engine/core/LittleEndian.h"
#include "engine/gfx/GraphicsDevice.h"
#include "map/Map.h"
#include "map/Scene.h"
#include "platform/fs/PlatformFileSystem.h"
#include "rules/BuildingType.h"
#include "rules/GameDataTables.h"
#include "rules/SideRecord.h"
#include "rules/UnitType.h"
#include "scenario/EventSystemRecords.h"
#include "scenario/GameMode.h"
#include "scenario/GameStatistics.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

ScenarioHeader gScenarioHeader;
GAME_STATE(gScenarioHeader);
// Loading leaves this one alone; only gScenarioHeader takes the header that was read.
ScenarioHeader gGameScenarioHeader;
GAME_STATE(gGameScenarioHeader);
int16_t gGameMapWidth = 0;
GAME_STATE(gGameMapWidth);
uint8_t gMinimapExists = 0;
GAME_STATE(gMinimapExists);

namespace {

constexpr size_t kChunkHeadSize = 8;
// A scenario of the largest map with every object slot in use stays far below this.
constexpr size_t kMaxScenarioFileSize = 64u * 1024u * 1024u;
constexpr const char kVersionText[] = "VELMORAN 0.01a";
constexpr int32_t kMapSizes[] = {64, 128, 192, 256};
constexpr int32_t kPreviewPitchPixels = kScenarioPreviewSide;
constexpr size_t kPreviewRowBytes = 3u * kScenarioPreviewSide;

// While this is null, a request to rebuild is ignored and the file is loaded into the map that
// already exists.
ScenarioWorldBuilder gWorldBuilder = nullptr;


// Chunks the map does not read, with the body sizes they always have. The events replace the
// event table; the others are older or preview-only pictures and tables, read and dropped.
struct FixedChunk {
    const char* tag;
    size_t size;
};
// For these tags the size here decides how far the reader steps; the length field in the file is
// not looked at.
constexpr FixedChunk kFixedChunks[] = {
    {"SM24", kScenarioPreviewBodySize},
    {"ITSH", 128},
    {"SMAP", 32768},
    {"EVSH", kEventTableBytes},
};

bool TagIs(const void* tag, const char* name) { return std::memcmp(tag, name, 4) == 0; }

// A block shorter than asked for means the end or a read error, and ferror tells the two apart. A
// file of exactly 65536 bytes takes a second read that returns 0.
bool ReadWholeFile(FILE* file, std::vector<uint8_t>& out) {
    uint8_t block[64 * 1024];
    for (;;) {
        const size_t n = std::fread(block, 1, sizeof block, file);
        if (out.size() + n > kMaxScenarioFileSize) return false;
        out.insert(out.end(), block, block + n);
        if (n < sizeof block) return std::ferror(file) == 0;
    }
}

}  // namespace

// Appends to out without clearing it, and may already have added spans when it returns false, so
// the caller must not use them after a failure.
bool SplitScenarioChunks(const Map& map, const uint8_t* bytes, size_t size, std::vector<ChunkSpan>& out) {
    size_t at = kScenarioHeaderSize;
    while (at + kChunkHeadSize <= size) {
        const uint8_t* head = bytes + at;
        const uint32_t length = LoadU32(head + 4);
        ChunkSpan span{};
        std::memcpy(span.tag, head, 4);
        span.body = head + kChunkHeadSize;
        // The loop condition guarantees a whole head here, so the unsigned subtraction cannot
        // wrap.
        const size_t available = size - at - kChunkHeadSize;
        const int32_t mapSize = map.ScenarioChunkBodySize(span.tag);
        if (mapSize >= 0) {
            span.size = static_cast<size_t>(mapSize);
            // "MAPH" counts its head and one layer although both follow.
            const size_t stated = TagIs(head, "MAPH") ? kChunkHeadSize + span.size / 2 : kChunkHeadSize + span.size;
            // For a MAPH body of 32768 bytes the length field must read 8 + 16384 = 16392, while
            // the walk still moves on by 32776.
            if (length != stated || span.size > available) return false;
            out.push_back(span);
            // The end mark is recognised only in this branch, so it depends on the map giving a
            // body size for "ENDX". Bytes after it are never examined.
            if (TagIs(head, "ENDX")) return true;
            at += kChunkHeadSize + span.size;
            continue;
        }
        const FixedChunk* fixed = nullptr;
        for (const FixedChunk& chunk : kFixedChunks) {
            if (TagIs(head, chunk.tag)) fixed = &chunk;
        }
        size_t skip = 0;
        if (fixed != nullptr) {
            skip = fixed->size;
            span.size = skip;
            // A body that runs past the end is not recorded, and the shared check below then
            // refuses the file.
            if (skip <= available) out.push_back(span);
        } else {
            // A length below the head would step back or stand still: it ends the file.
            if (length < kChunkHeadSize) return true;
            // The stated length includes the head: a length of 20 skips 12 bytes. A chunk of an
            // unknown kind leaves no span, so the loader never sees it.
            skip = length - kChunkHeadSize;
        }
        if (skip > available) return false;
        at += kChunkHeadSize + skip;
    }
    // A file without an end mark is accepted, and up to 7 leftover bytes, too few for a head, are
    // ignored.
    return true;
}

bool IsMapChunk(const Map& map, const ChunkSpan& chunk) { return map.ScenarioChunkBodySize(chunk.tag) >= 0; }

namespace {

bool WriteAll(FILE* file, const void* data, size_t size) { return std::fwrite(data, 1, size, file) == size; }

// The stored length counts the 8 bytes of the head, so the empty "ENDX" chunk carries 8. Body may
// be null when size is 0.
bool WriteChunk(FILE* file, const char* tag, const uint8_t* body, size_t size) {
    uint8_t head[kChunkHeadSize];
    std::memcpy(head, tag, 4);
    StoreU32(head + 4, static_cast<uint32_t>(kChunkHeadSize + size));
    return WriteAll(file, head, sizeof head) && (size == 0 || WriteAll(file, body, size));
}

// Expects gMap to be set, which SaveScenarioFileAt has checked. The header goes out with a
// checksum of 0 and is overwritten later.
bool WriteBody(FILE* file, const ScenarioHeader& header) {
    uint8_t head[kScenarioHeaderSize];
    header.Encode(head);
    if (!WriteAll(file, head, sizeof head)) return false;
    uint8_t sides[kSideCount * kSideRecordSize];
    for (int i = 0; i < kSideCount; ++i) SideRecordLayout::Encode(gSides[i], sides + i * kSideRecordSize);
    if (!WriteChunk(file, "SIDH", sides, sizeof sides)) return false;
    (void)WriteScenarioPreview(file);
    // WriteScenarioPreview returns false when there is no picture, which is no error here, and
    // true even if its write failed. Only the stream's error flag shows a real failure.
    if (std::ferror(file) != 0) return false;
    // Only the types a scenario's author changed travel with it.
    for (int i = 0; i < std::clamp<int>(gUnitTypeCount, 0, kUnitTypeSlots); ++i) {
        if (gUnitTypes[i].stockFlag != 0) continue;
        uint8_t row[kUnitTypeRecordSize];
        EncodeUnitType(gUnitTypes[i], row);
        if (!WriteChunk(file, "GAMH", row, sizeof row)) return false;
    }
    for (int i = 0; i < std::clamp<int>(gBuildingTypeCount, 0, kBuildingTypeSlots); ++i) {
        if (gBuildingTypes[i].stockFlag != 0) continue;
        uint8_t row[kBuildingTypeRecordSize];
        EncodeBuildingType(gBuildingTypes[i], row);
        if (!WriteChunk(file, "GBDH", row, sizeof row)) return false;
    }
    if (gMap->WriteBlockChunk(file) != 0) return false;
    if (gScene != nullptr) gScene->WriteSpriteRecords(file);
    // The sprite records give no result that is used here, so the stream is asked again.
    if (std::ferror(file) != 0) return false;
    std::vector<uint8_t> events(kEventTableBytes);
    EncodeEventTable(events.data());
    if (!WriteChunk(file, "EVSH", events.data(), events.size())) return false;
    // The flush pushes out buffered bytes, so a full disk can show up here as a failed write.
    return WriteChunk(file, "ENDX", nullptr, 0) && std::fflush(file) == 0;
}

// The map the file's chunks are checked against: the running one, sized by the header for the
// check, or, for a world still to be built, one of the header's size of its own.
class CheckMap {
public:
    // The old size is stored before SetSizeFromHeader changes the running map. With no running map
    // and no rebuild, mMap stays null and Get returns null, which the loader reports as a bad
    // header.
    CheckMap(const ScenarioHeader& header, bool rebuild)
        : mOldWidth(gMap != nullptr ? gMap->WidthInTiles() : 0),
          mOldHeight(gMap != nullptr ? gMap->HeightInTiles() : 0) {
        uint8_t bytes[kScenarioHeaderSize];
        header.Encode(bytes);
        if (gMap != nullptr) {
            mMap = gMap;
        } else if (rebuild) {
            mOwned = std::make_unique<Map>(0, 0, 800, 600, 0, 0, 800, 448, header.width, header.height);
            mMap = mOwned.get();
        }
        mSized = mMap != nullptr && mMap->SetSizeFromHeader(bytes, sizeof bytes) == 0;
    }
    CheckMap(const CheckMap&) = delete;
    CheckMap& operator=(const CheckMap&) = delete;
    Map* Get() const { return mSized ? mMap : nullptr; }
    // Puts the running map's size back after a refused file.
    void Restore() const {
        // A map owned by this object needs no restoring, as it goes away with it.
        if (mMap == nullptr || mMap != gMap) return;
        uint8_t bytes[kScenarioHeaderSize] = {};
        // Offsets 76 and 80 are the width and height fields of the header layout.
        StoreI32(bytes + 76, mOldWidth);
        StoreI32(bytes + 80, mOldHeight);
        (void)mMap->SetSizeFromHeader(bytes, sizeof bytes);
    }

private:
    int32_t mOldWidth;
    int32_t mOldHeight;
    Map* mMap = nullptr;
    // Filled only when no map is running; mMap then points to it.
    std::unique_ptr<Map> mOwned;
    bool mSized = false;
};

}  // namespace

// Width and height are tested separately, so 64 by 256 passes. The length and version fields are
// not looked at.
bool IsValidScenarioHeader(const ScenarioHeader& header) {
    const auto isSize = [](int32_t tiles) {
        return std::find(std::begin(kMapSizes), std::end(kMapSizes), tiles) != std::end(kMapSizes);
    };
    return TagIs(header.tag, "SCNH") && isSize(header.width) && isSize(header.height);
}

bool IsSafeScenarioName(const char* name) {
    if (name == nullptr || name[0] == '\0' || name[0] == '\\') return false;
    const std::string_view text(name);
    if (text.find(':') != std::string_view::npos || text.find('/') != std::string_view::npos) return false;
    // Dots inside a name are harmless; only a part of the path that is "." or ".." leaves the folder.
    size_t start = 0;
    // The loop runs once more when start equals the length, so a trailing backslash yields an
    // empty last part: "A\" is refused, while "A\B" and "A..B" pass.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\\', start), text.size());
        const std::string_view part = text.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// The random flag wins over the game mode. The name is not checked here, so callers check or clean
// it first.
bool ScenarioPath(const char* name, bool random, char* out, size_t size) {
    if (name == nullptr || out == nullptr) return false;
    int written = 0;
    if (random) {
        written = std::snprintf(out, size, "RANDOM\\%s.SCN", name);
    } else if (gGameMode == kGameModeCampaign) {
        written = std::snprintf(out, size, "CAMPAIGNSCENARIO\\%s", name);
    } else if (gGameMode == kGameModeTutorial) {
        written = std::snprintf(out, size, "TUTORIAL\\%s.SCN", name);
    } else {
        written = std::snprintf(out, size, "SCENARIO\\%s.SCN", name);
    }
    // snprintf returns the length the full path needs, so a result equal to size already means a
    // cut path. A buffer of 300 holds at most 299 characters.
    return written > 0 && static_cast<size_t>(written) < size;
}

// Reads only the header, so a good result says nothing about the chunks behind it. On failure out
// is left unchanged.
bool ReadScenarioHeader(const char* name, ScenarioHeader* out) {
    char path[300];
    if (out == nullptr || !IsSafeScenarioName(name) || !ScenarioPath(name, false, path, sizeof path)) return false;
    FILE* file = PlatformFopen(path, "rb");
    if (file == nullptr) return false;
    uint8_t bytes[kScenarioHeaderSize];
    const bool read = std::fread(bytes, 1, sizeof bytes, file) == sizeof bytes;
    std::fclose(file);
    if (!read) return false;
    const ScenarioHeader header = ScenarioHeader::Decode(bytes);
    if (!IsValidScenarioHeader(header)) return false;
    *out = header;
    return true;
}

void GetScenarioHeader(ScenarioHeader* out) {
    if (out != nullptr) *out = gScenarioHeader;
}

void SetScenarioWorldBuilder(ScenarioWorldBuilder builder) { gWorldBuilder = builder; }

int32_t LoadScenarioFile(const char* name, uint8_t rebuild, uint8_t random) {
    char path[300];
    if (!IsSafeScenarioName(name) || !ScenarioPath(name, random != 0, path, sizeof path)) return kScenarioNotOpened;
    return LoadScenarioFileAt(path, rebuild);
}

int32_t LoadScenarioFileAt(const char* gamePath, uint8_t rebuild) {
    FILE* file = PlatformFopen(gamePath, "rb");
    if (file == nullptr) return kScenarioNotOpened;
    std::vector<uint8_t> bytes;
    const bool read = ReadWholeFile(file, bytes);
    std::fclose(file);
    // An oversized file or a read error ends here; an empty file reads without error and is
    // refused as a bad header instead.
    if (!read) return kScenarioDamaged;
    return LoadScenarioBytes(bytes.data(), bytes.size(), rebuild);
}

int32_t LoadScenarioBytes(const uint8_t* bytes, size_t size, uint8_t rebuild) {
    if (bytes == nullptr || size < kScenarioHeaderSize) return kScenarioBadHeader;
    const ScenarioHeader header = ScenarioHeader::Decode(bytes);
    if (!IsValidScenarioHeader(header)) return kScenarioBadHeader;
    const bool rebuilds = rebuild != 0 && gWorldBuilder != nullptr;
    std::vector<ChunkSpan> chunks;
    {
        // This block closes before the builder runs, so a map made just for the check is gone by
        // the time the real one is built.
        const CheckMap check(header, rebuilds);
        const Map* map = check.Get();
        if (map == nullptr) return kScenarioBadHeader;
        bool good = SplitScenarioChunks(*map, bytes, size, chunks);
        for (const ChunkSpan& chunk : chunks) {
            if (!good) break;
            // Chunks the map does not read pass on their size alone; the contents of the event
            // table are not examined.
            good = !IsMapChunk(*map, chunk) || map->IsValidScenarioChunk(chunk.tag, chunk.body, chunk.size);
        }
        if (!good) {
            check.Restore();
            return kScenarioDamaged;
        }
    }
    if (rebuilds && (!gWorldBuilder(header.width, header.height, false) || gMap == nullptr)) {
        return kScenarioWorldNotBuilt;
    }
    uint8_t headerBytes[kScenarioHeaderSize];
    header.Encode(headerBytes);
    // The header check allows at most 256 tiles, so the narrowing loses nothing.
    gGameMapWidth = static_cast<int16_t>(header.width);
    (void)gMap->SetSizeFromHeader(headerBytes, sizeof headerBytes);
    gScenarioHeader = header;
    ResetStatistics();
    // The preview and the older tables match neither branch and are dropped here.
    for (const ChunkSpan& chunk : chunks) {
        if (TagIs(chunk.tag, "EVSH")) {
            DecodeEventTable(chunk.body);
        } else if (IsMapChunk(*gMap, chunk)) {
            (void)gMap->ApplyScenarioChunk(chunk.tag, chunk.body, chunk.size, 0, false);
        }
    }
    if (gScene != nullptr) gScene->ShadeDenseFeatures();
    return kScenarioLoaded;
}

int32_t SaveScenarioFile(ScenarioHeader header, bool random) {
    // One byte longer than the field, so a name that fills all 32 bytes still ends in a zero. Only
    // this copy is altered for the file name; the header keeps the title as given.
    char name[kScenarioNameSize + 1] = {};
    std::memcpy(name, header.name, kScenarioNameSize);
    // Both folders take the name made safe: it is the author's text.
    SanitiseFileName(name);
    char path[300];
    if (name[0] == '\0' || !ScenarioPath(name, random, path, sizeof path)) return kScenarioNotWritten;
    return SaveScenarioFileAt(header, path);
}

int32_t SaveScenarioFileAt(const ScenarioHeader& header, const char* gamePath) {
    if (gMap == nullptr || gamePath == nullptr) return kScenarioNotWritten;
    ScenarioHeader out = header;
    std::memcpy(out.tag, "SCNH", 4);
    out.length = kScenarioHeaderSize;
    std::memset(out.version, 0, sizeof out.version);
    // The copy includes the terminator, 15 bytes in all, and the cleared field leaves the
    // remaining 17 at zero.
    std::memcpy(out.version, kVersionText, sizeof kVersionText);
    uint8_t sized[kScenarioHeaderSize] = {};
    (void)gMap->WriteSizeToHeader(sized, sizeof sized);
    // The size comes from the running map, whatever the caller's header says.
    out.width = LoadI32(sized + 76);
    out.height = LoadI32(sized + 80);
    out.checksum = 0;
    // The old file is replaced only by a whole new one.
    const std::string temporary = std::string(gamePath) + ".tmp";
    FILE* file = PlatformFopen(temporary.c_str(), "wb");
    if (file == nullptr) return kScenarioNotWritten;
    const bool written = WriteBody(file, out);
    // fclose comes first in the condition so the file is closed even after a failed body, and
    // because buffered data may fail only on closing.
    if (std::fclose(file) != 0 || !written) {
        (void)PlatformDeleteFile(temporary.c_str());
        return kScenarioNotWritten;
    }
    int32_t result = kScenarioWrittenWithoutChecksum;
    file = PlatformFopen(temporary.c_str(), "rb");
    if (file != nullptr) {
        // The sum is taken while the checksum field is 0. That field is an aligned word at offset
        // 312, so once the sum is stored there, the XOR over the finished file comes to 0.
        out.checksum = ChecksumScenarioFile(file);
        std::fclose(file);
        result = kScenarioWritten;
        // This mode keeps the contents, where "wb" would empty the file; only the first 328 bytes
        // are overwritten.
        file = PlatformFopen(temporary.c_str(), "r+b");
        if (file != nullptr) {
            uint8_t head[kScenarioHeaderSize];
            out.Encode(head);
            (void)WriteAll(file, head, sizeof head);
            std::fclose(file);
        }
    }
    if (!gPlatformFiles->RenameFile(temporary.c_str(), gamePath)) {
        (void)PlatformDeleteFile(temporary.c_str());
        return kScenarioNotWritten;
    }
    return result;
}

// Channels are scaled by shifting up, so white does not reach 255: 0xFFFF in 5-6-5 gives 248, 252,
// 248, and 0x7FFF in 5-5-5 gives 248 three times.
void ConvertScenarioPreviewRow(const uint16_t* pixels, bool is555, uint8_t* out) {
    for (int32_t x = 0; x < kScenarioPreviewSide; ++x) {
        const uint32_t p = pixels[x];
        out[3 * x] = static_cast<uint8_t>((p & 31) * 8);
        if (is555) {
            out[3 * x + 1] = static_cast<uint8_t>(((p >> 5) & 31) * 8);
            out[3 * x + 2] = static_cast<uint8_t>(((p >> 10) & 31) * 8);
        } else {
            out[3 * x + 1] = static_cast<uint8_t>(((p >> 5) & 63) * 4);
            out[3 * x + 2] = static_cast<uint8_t>((p >> 11) * 8);
        }
    }
}

uint32_t ChecksumScenarioFile(FILE* file) {
    uint32_t sum = 0;
    uint8_t word[4] = {};
    size_t n = 0;
    while (file != nullptr && (n = std::fread(word, 1, sizeof word, file)) > 0) {
        // The buffer still holds the previous word, so the unread bytes must be cleared. A tail of
        // 01 02 counts as 0x00000201.
        for (size_t i = n; i < sizeof word; ++i) word[i] = 0;
        sum ^= LoadU32(word);
        if (n < sizeof word) break;
    }
    return sum;
}

bool WriteScenarioPreview(FILE* file) {
    if (file == nullptr || gMinimapExists == 0 || gGraphics == nullptr) return false;
    GraphicsDevice& device = *gGraphics;
    int32_t width = 0;
    int32_t height = 0;
    if (!device.EnsureImage(kScenarioPreviewImage) || !device.GetImageSize(kScenarioPreviewImage, &width, &height) ||
        width < kScenarioPreviewSide || height < kScenarioPreviewSide) {
        return false;
    }
    (void)device.BlitImage(kMinimapTerrainImage, 0, 0, kScenarioPreviewSide, kScenarioPreviewSide,
                           kScenarioPreviewImage, 0, 0);
    (void)device.BlitImageKeyed(kMinimapOverlayImage, 0, 0, kScenarioPreviewSide, kScenarioPreviewSide,
                                kScenarioPreviewImage, 0, 0);
    int32_t pitch = 0;
    const uint8_t* pixels = device.LockImage(kScenarioPreviewImage, nullptr, &pitch);
    if (pixels == nullptr) return false;
    // A row needs at least 256 bytes. The test also refuses a negative pitch, which the unsigned
    // row offset below could not handle.
    if (pitch < static_cast<int32_t>(sizeof(uint16_t)) * kPreviewPitchPixels) {
        device.UnlockImage(kScenarioPreviewImage);
        return false;
    }
    std::vector<uint8_t> body(kScenarioPreviewBodySize);
    for (int32_t y = 0; y < kScenarioPreviewSide; ++y) {
        // Rows are stepped by the pitch, as the image may be wider than 128 pixels; the output
        // rows are packed at 384 bytes.
        const auto* row = reinterpret_cast<const uint16_t*>(pixels + static_cast<size_t>(y) * pitch);
        ConvertScenarioPreviewRow(row, device.Is555(), body.data() + static_cast<size_t>(y) * kPreviewRowBytes);
    }
    device.UnlockImage(kScenarioPreviewImage);
    (void)WriteChunk(file, "SM24", body.data(), body.size());
    return true;
}
