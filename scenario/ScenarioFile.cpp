#include "scenario/ScenarioFile.h"

#include "engine/core/GameState.h"
#include "engine/core/LittleEndian.h"
#include "map/Map.h"
#include "map/Scene.h"
#include "platform/fs/PlatformFileSystem.h"
#include "rules/BuildingType.h"
#include "rules/GameDataTables.h"
#include "rules/SideRecord.h"
#include "rules/UnitType.h"
#include "scenario/GameMode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

uint8_t gScenarioHeader[kScenarioHeaderSize] = {};
GAME_STATE(gScenarioHeader);

namespace {

constexpr size_t kChunkHeadSize = 8;
constexpr size_t kSideRecordSize = 32;
// A scenario of the largest map with every object slot in use stays far below this.
constexpr size_t kMaxScenarioFileSize = 64u * 1024u * 1024u;
constexpr const char kVersionText[] = "VELMORAN 0.01a";
constexpr size_t kVersionAt = 8;
constexpr size_t kChecksumAt = 312;
constexpr size_t kEventTableSize = 128 * 1196;

struct ChunkSpan {
    char tag[4];
    const uint8_t* body;
    size_t size;
};

// Chunks of the file the map does not read, with the body sizes they always have; the events
// wait for the event table of the scenario subsystem and are stepped over like the rest.
struct FixedChunk {
    const char* tag;
    size_t size;
};
constexpr FixedChunk kSkippedChunks[] = {
    {"SM24", 49152}, {"ITSH", 128}, {"SMAP", 32768}, {"EVSH", kEventTableSize},
};

bool TagIs(const uint8_t* tag, const char* name) { return std::memcmp(tag, name, 4) == 0; }

bool ReadWholeFile(FILE* file, std::vector<uint8_t>& out) {
    uint8_t block[64 * 1024];
    for (;;) {
        const size_t n = std::fread(block, 1, sizeof block, file);
        if (out.size() + n > kMaxScenarioFileSize) return false;
        out.insert(out.end(), block, block + n);
        if (n < sizeof block) return std::ferror(file) == 0;
    }
}

// Splits the chunks after the header into spans, checking each against the bytes present and
// against the size its kind has on this map. False for a damaged or truncated chunk.
bool SplitChunks(const uint8_t* bytes, size_t size, std::vector<ChunkSpan>& out) {
    size_t at = kScenarioHeaderSize;
    while (at + kChunkHeadSize <= size) {
        const uint8_t* head = bytes + at;
        const uint32_t length = LoadU32(head + 4);
        ChunkSpan span{};
        std::memcpy(span.tag, head, 4);
        span.body = head + kChunkHeadSize;
        const size_t available = size - at - kChunkHeadSize;
        const int32_t mapSize = gMap->ScenarioChunkBodySize(span.tag);
        if (mapSize >= 0) {
            span.size = static_cast<size_t>(mapSize);
            // "MAPH" counts its head and one layer although both follow.
            const size_t stated = TagIs(head, "MAPH") ? kChunkHeadSize + span.size / 2 : kChunkHeadSize + span.size;
            if (length != stated || span.size > available) return false;
            out.push_back(span);
            if (TagIs(head, "ENDX")) return true;
            at += kChunkHeadSize + span.size;
            continue;
        }
        size_t skip = 0;
        bool fixed = false;
        for (const FixedChunk& chunk : kSkippedChunks) {
            if (TagIs(head, chunk.tag)) {
                skip = chunk.size;
                fixed = true;
            }
        }
        if (!fixed) {
            // A length below the head would step back or stand still: it ends the file.
            if (length < kChunkHeadSize) return true;
            skip = length - kChunkHeadSize;
        }
        if (skip > available) return false;
        at += kChunkHeadSize + skip;
    }
    return true;
}

void EncodeSideRecord(const SideRecord& side, uint8_t* out) {
    std::memset(out, 0, kSideRecordSize);
    out[0] = side.active;
    StoreI16(out + 2, side.race);
    StoreI16(out + 4, side.colour);
    StoreI16(out + 8, side.startingResourceLevel);
    StoreI16(out + 10, side.computerPlayerSetting);
    StoreI32(out + 12, side.startX);
    StoreI32(out + 16, side.startY);
    for (int r = 0; r < kResourceCount; ++r) StoreI16(out + 24 + 2 * r, side.resources[r]);
}

bool WriteAll(FILE* file, const void* data, size_t size) { return std::fwrite(data, 1, size, file) == size; }

bool WriteChunk(FILE* file, const char* tag, const uint8_t* body, size_t size) {
    uint8_t head[kChunkHeadSize];
    std::memcpy(head, tag, 4);
    StoreU32(head + 4, static_cast<uint32_t>(kChunkHeadSize + size));
    return WriteAll(file, head, sizeof head) && (size == 0 || WriteAll(file, body, size));
}

bool WriteBody(FILE* file, const uint8_t* header) {
    if (!WriteAll(file, header, kScenarioHeaderSize)) return false;
    uint8_t sides[kSideCount * kSideRecordSize];
    for (int i = 0; i < kSideCount; ++i) EncodeSideRecord(gSides[i], sides + i * kSideRecordSize);
    if (!WriteChunk(file, "SIDH", sides, sizeof sides)) return false;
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
    if (std::ferror(file) != 0) return false;
    // The event table comes with the scenario's triggers; until then a world has none, and every
    // record of the chunk is unused.
    static const std::vector<uint8_t> noEvents(kEventTableSize, 0);
    if (!WriteChunk(file, "EVSH", noEvents.data(), noEvents.size())) return false;
    return WriteChunk(file, "ENDX", nullptr, 0) && std::fflush(file) == 0;
}

uint32_t ChecksumOf(FILE* file) {
    uint32_t sum = 0;
    uint8_t word[4] = {};
    size_t n = 0;
    while ((n = std::fread(word, 1, sizeof word, file)) > 0) {
        for (size_t i = n; i < sizeof word; ++i) word[i] = 0;
        sum ^= LoadU32(word);
        if (n < sizeof word) break;
    }
    return sum;
}

}  // namespace

bool ScenarioPath(const char* name, bool random, char* out, size_t size) {
    if (name == nullptr || out == nullptr) return false;
    int written = 0;
    if (random) {
        written = std::snprintf(out, size, "RANDOM\\%s.SCN", name);
    } else if (gGameMode == 2) {
        written = std::snprintf(out, size, "CAMPAIGNSCENARIO\\%s", name);
    } else if (gGameMode == 3) {
        written = std::snprintf(out, size, "TUTORIAL\\%s.SCN", name);
    } else {
        written = std::snprintf(out, size, "SCENARIO\\%s.SCN", name);
    }
    return written > 0 && static_cast<size_t>(written) < size;
}

int32_t LoadScenarioFile(const char* name, uint8_t rebuild, uint8_t random) {
    (void)rebuild;
    char path[300];
    if (!ScenarioPath(name, random != 0, path, sizeof path)) return kScenarioNotOpened;
    return LoadScenarioFileAt(path);
}

int32_t LoadScenarioFileAt(const char* gamePath) {
    FILE* file = PlatformFopen(gamePath, "rb");
    if (file == nullptr) return kScenarioNotOpened;
    std::vector<uint8_t> bytes;
    const bool read = ReadWholeFile(file, bytes);
    std::fclose(file);
    if (!read) return kScenarioDamaged;
    return LoadScenarioBytes(bytes.data(), bytes.size());
}

int32_t LoadScenarioBytes(const uint8_t* bytes, size_t size) {
    if (bytes == nullptr || size < kScenarioHeaderSize || !TagIs(bytes, "SCNH")) return kScenarioBadHeader;
    if (gMap == nullptr) return kScenarioBadHeader;
    // The size is checked on a copy of the map's size first, so a refused file leaves it alone.
    const int32_t oldWidth = gMap->WidthInTiles();
    const int32_t oldHeight = gMap->HeightInTiles();
    if (gMap->SetSizeFromHeader(bytes, kScenarioHeaderSize) != 0) return kScenarioBadHeader;
    std::vector<ChunkSpan> chunks;
    bool good = SplitChunks(bytes, size, chunks);
    for (const ChunkSpan& chunk : chunks) {
        if (!good) break;
        good = gMap->IsValidScenarioChunk(chunk.tag, chunk.body, chunk.size);
    }
    if (!good) {
        uint8_t header[kScenarioHeaderSize] = {};
        StoreI32(header + 76, oldWidth);
        StoreI32(header + 80, oldHeight);
        (void)gMap->SetSizeFromHeader(header, sizeof header);
        return kScenarioDamaged;
    }
    std::memcpy(gScenarioHeader, bytes, kScenarioHeaderSize);
    for (const ChunkSpan& chunk : chunks) (void)gMap->ApplyScenarioChunk(chunk.tag, chunk.body, chunk.size, 0, false);
    if (gScene != nullptr) gScene->ShadeDenseFeatures();
    return kScenarioLoaded;
}

int32_t SaveScenarioFile(const uint8_t* header, bool random) {
    char path[300];
    if (header == nullptr) return kScenarioNotWritten;
    char name[33] = {};
    std::memcpy(name, header + 40, 32);
    if (!ScenarioPath(name, random, path, sizeof path)) return kScenarioNotWritten;
    return SaveScenarioFileAt(header, path);
}

int32_t SaveScenarioFileAt(const uint8_t* header, const char* gamePath) {
    if (header == nullptr || gMap == nullptr) return kScenarioNotWritten;
    uint8_t out[kScenarioHeaderSize];
    std::memcpy(out, header, sizeof out);
    std::memcpy(out, "SCNH", 4);
    StoreU32(out + 4, kScenarioHeaderSize);
    std::memset(out + kVersionAt, 0, 32);
    std::memcpy(out + kVersionAt, kVersionText, sizeof kVersionText);
    (void)gMap->WriteSizeToHeader(out, sizeof out);
    StoreU32(out + kChecksumAt, 0);
    FILE* file = PlatformFopen(gamePath, "wb");
    if (file == nullptr) return kScenarioNotWritten;
    const bool written = WriteBody(file, out);
    std::fclose(file);
    if (!written) return kScenarioNotWritten;
    file = PlatformFopen(gamePath, "rb");
    if (file == nullptr) return kScenarioWrittenWithoutChecksum;
    StoreU32(out + kChecksumAt, ChecksumOf(file));
    std::fclose(file);
    file = PlatformFopen(gamePath, "r+b");
    if (file != nullptr) {
        (void)WriteAll(file, out, sizeof out);
        std::fclose(file);
    }
    return kScenarioWritten;
}
