/*
 * Builds the bytes of a scenario file in one growing vector: the header encoder replaces its
 * content with a zeroed header, the append functions add chunks behind it, and EncodeKitMap runs
 * them in file order. The block layers take a detour through a temporary Map, which reads them
 * from one scratch file and writes the finished chunk to another. The checksum goes into the
 * header last, because it covers the whole file and needs its own field to be zero.
 */
#include "content/kit/KitMapWriter.h"

#include "engine/core/LittleEndian.h"
#include "map/Map.h"
#include "scenario/GameSession.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr const char* kScenarioVersion = "VELMORAN 0.01a";
constexpr size_t kHeaderVersionOffset = 8;
constexpr size_t kHeaderNameOffset = 40;
constexpr size_t kHeaderWidthOffset = 76;
constexpr size_t kHeaderHeightOffset = 80;
constexpr size_t kHeaderDescriptionOffset = 84;
constexpr size_t kHeaderSettingsOffset = 284;

// unique_ptr calls its deleter only for a non-null pointer, so a failed tmpfile never reaches
// fclose. Closing also deletes the temporary file.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using ScratchFile = std::unique_ptr<FILE, FileCloser>;

// The "MAPH" body as the map's reader takes it: the base layer, then the overlay, row by row.
void WriteLayerBody(const KitMapLayout& layout, FILE* file) {
    for (const std::vector<MapBlock>* layer : {&layout.base, &layout.overlay}) {
        for (const MapBlock& block : *layer) {
            uint8_t record[kMapBlockSize];
            EncodeMapBlock(block, record);
            std::fwrite(record, 1, sizeof record, file);
        }
    }
}

bool ReadAll(FILE* file, std::vector<uint8_t>& bytes) {
    if (std::fseek(file, 0, SEEK_END) != 0) return false;
    const long size = std::ftell(file);
    // Going back to the start is also the positioning call that C requires between writing to a
    // stream and reading from it.
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) return false;
    bytes.resize(static_cast<size_t>(size));
    return size == 0 || std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

}  // namespace

// The length counts the head itself: callers pass the body size plus 8, and a chunk without a body
// passes just 8. Four characters of the tag are copied, without its terminator.
void AppendChunkHead(std::vector<uint8_t>& bytes, const char* tag, uint32_t length) {
    uint8_t head[kScenarioChunkHeadSize];
    std::memcpy(head, tag, 4);
    StoreU32(head + 4, length);
    bytes.insert(bytes.end(), head, head + sizeof head);
}

uint32_t ScenarioChecksum(const std::vector<uint8_t>& bytes) {
    uint32_t sum = 0;
    for (size_t at = 0; at < bytes.size(); at += 4) {
        uint8_t word[4] = {};
        // With 10 bytes the third round copies the 2 that are left, and the zeros of word fill the
        // rest.
        std::memcpy(word, bytes.data() + at, std::min<size_t>(4, bytes.size() - at));
        sum ^= LoadU32(word);
    }
    return sum;
}

void EncodeKitMapHeader(const KitMapSource& source, std::vector<uint8_t>& bytes) {
    // Drops whatever bytes held, so this must run before the first append. The zeros pad the text
    // fields and leave the checksum field at 0.
    bytes.assign(kScenarioHeaderSize, 0);
    std::memcpy(bytes.data(), "SCNH", 4);
    StoreU32(bytes.data() + 4, kScenarioHeaderSize);
    std::memcpy(bytes.data() + kHeaderVersionOffset, kScenarioVersion, std::strlen(kScenarioVersion));
    std::memcpy(bytes.data() + kHeaderNameOffset, source.title.data(), source.title.size());
    StoreI32(bytes.data() + kHeaderWidthOffset, source.width);
    StoreI32(bytes.data() + kHeaderHeightOffset, source.height);
    std::memcpy(bytes.data() + kHeaderDescriptionOffset, source.description.data(), source.description.size());
    // The set-up screen's level option: every tier of buildings, as the screen itself proposes.
    StoreI16(bytes.data() + kHeaderSettingsOffset + kLobbyLevelOptionAt, kDefaultLevelOption);
}

bool AppendKitBlockChunk(const KitMapLayout& layout, std::vector<uint8_t>& bytes, std::string& problem) {
    // The map takes its layers only from a stored chunk (placing pieces never fills the overlay),
    // so it reads the body composed here, checking every record as it would in a game, and its
    // own writer then writes the chunk.
    std::vector<uint8_t> header(kScenarioHeaderSize, 0);
    // This header only tells the temporary map its size; it does not go into the output.
    std::memcpy(header.data(), "SCNH", 4);
    StoreI32(header.data() + kHeaderWidthOffset, layout.width);
    StoreI32(header.data() + kHeaderHeightOffset, layout.height);
    auto map = std::make_unique<Map>(0, 0, 800, 600, 0, 0, 800, 450, layout.width, layout.height);
    ScratchFile body(std::tmpfile());
    ScratchFile chunk(std::tmpfile());
    if (!body || !chunk) {
        problem = "cannot make a scratch file";
        return false;
    }
    WriteLayerBody(layout, body.get());
    // Writing left the position at the end of the file, and the reader starts from the current
    // position.
    std::rewind(body.get());
    std::vector<uint8_t> chunkBytes;
    // The order matters: the map must know its size before it takes the layers, and || skips the
    // chunk when the size is refused.
    if (map->SetSizeFromHeader(header.data(), header.size()) != 0 ||
        map->ReadScenarioChunk("MAPH", body.get(), 0, false) != 0) {
        problem = "the map's reader refuses the block layers";
        return false;
    }
    if (map->WriteBlockChunk(chunk.get()) != 0 || !ReadAll(chunk.get(), chunkBytes)) {
        problem = "the map's writer failed";
        return false;
    }
    // Reached only when both directions worked, so a failure leaves bytes as they were. The chunk
    // already has its head.
    bytes.insert(bytes.end(), chunkBytes.begin(), chunkBytes.end());
    return true;
}

void AppendKitFeatureChunk(uint32_t code, int32_t tileX, int32_t tileY, std::vector<uint8_t>& bytes) {
    int32_t pixelX = 0;
    int32_t pixelY = 0;
    Map::TileToPixelCenter(tileX, tileY, &pixelX, &pixelY);
    uint8_t record[kFeatureRecordSize] = {};
    StoreU32(record, code);   // action, facing and frame 0: the feature's standing picture
    StoreI32(record + 16, pixelX);
    StoreI32(record + 20, pixelY);
    AppendChunkHead(bytes, "FTRH", static_cast<uint32_t>(kScenarioChunkHeadSize + kFeatureRecordSize));
    bytes.insert(bytes.end(), record, record + sizeof record);
}

bool EncodeKitMap(const KitMapSource& source, const KitMapLayout& layout, std::vector<uint8_t>& bytes,
                  std::string& problem) {
    EncodeKitMapHeader(source, bytes);
    if (!AppendKitBlockChunk(layout, bytes, problem)) return false;
    for (const KitMapTree& tree : layout.trees) AppendKitFeatureChunk(tree.code, tree.tileX, tree.tileY, bytes);
    AppendChunkHead(bytes, "ENDX", kScenarioChunkHeadSize);
    // The sum is computed before StoreU32 writes, while the field is still 0, and it includes the
    // end mark.
    StoreU32(bytes.data() + kScenarioChecksumOffset, ScenarioChecksum(bytes));
    return true;
}
