#include "scenario/SavedGame.h"

#include "engine/core/LittleEndian.h"
#include "platform/fs/PlatformFileSystem.h"
#include "scenario/SavedGameFile.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int32_t kChunkHeadSize = 8;

}  // namespace

bool ReadSavedGameHead(const char* plainPath, SavedGameHead* out) {
    if (out == nullptr) return false;
    FILE* file = PlatformFopen(plainPath, "rb");
    if (file == nullptr) return false;
    uint8_t header[kSavedGameHeaderSize];
    uint8_t head[kChunkHeadSize];
    std::vector<uint8_t> block(kGameStateBlockSize);
    const bool read = std::fread(header, 1, sizeof header, file) == sizeof header &&
                      std::fread(head, 1, sizeof head, file) == sizeof head &&
                      std::fread(block.data(), 1, block.size(), file) == block.size();
    std::fclose(file);
    if (!read || LoadU32(head) != kGameStateChunkTag ||
        LoadU32(head + 4) != static_cast<uint32_t>(kGameStateBlockSize + kChunkHeadSize)) {
        return false;
    }
    out->header.kind = LoadI16(header);
    out->header.campaignScenario = LoadI16(header + 14);
    out->header.campaignChapter = LoadI16(header + 24);
    out->header.heroGame = header[38];
    out->hero = HeroRecord::Decode(block.data() + kGameStateHeroOffset);
    return true;
}

LoadGameResult LoadGame(const char* ksvPath, int32_t) {
    SavedGameHead head{};
    (void)PlatformCreateFolder("SavedGames");
    const bool decoded = DecodeSavedGameFile(ksvPath, kSavedGameTempFile);
    const bool sound = decoded && ReadSavedGameHead(kSavedGameTempFile, &head);
    (void)PlatformDeleteFile(kSavedGameTempFile);
    return sound ? LoadGameResult::kNotPlayable : LoadGameResult::kUnreadable;
}
