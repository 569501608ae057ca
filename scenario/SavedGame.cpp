/*
 * Checks the opening of a saved game and picks out a few header fields and the hero copy. LoadGame
 * decodes the stored file to a temporary plain one, has ReadSavedGameHead check that, and deletes
 * it whatever the outcome.
 */
#include "scenario/SavedGame.h"

#include "engine/core/LittleEndian.h"
#include "platform/fs/PlatformFileSystem.h"
#include "scenario/SavedGameFile.h"

#include <cstdio>

namespace {

constexpr int32_t kChunkHeadSize = 8;
// Keeps the last skip in ReadSavedGameHead from going negative, which as a size_t would become a
// huge count.
static_assert(kGameStateHeroOffset + kHeroRecordSize <= kGameStateBlockSize);

// Reads and drops count bytes; false when the file ends first.
bool SkipBytes(FILE* file, size_t count) {
    // Reading instead of seeking is what reveals a short file, as a seek past the end can succeed.
    uint8_t scratch[4096];
    while (count > 0) {
        const size_t piece = count < sizeof scratch ? count : sizeof scratch;
        if (std::fread(scratch, 1, piece, file) != piece) return false;
        count -= piece;
    }
    return true;
}

}  // namespace

bool ReadSavedGameHead(const char* plainPath, SavedGameHead* out) {
    if (out == nullptr) return false;
    FILE* file = PlatformFopen(plainPath, "rb");
    if (file == nullptr) return false;
    // The chunk's head is checked before its body is read, and of the body only the hero copy is
    // kept: the roster reads the head of every saved game it lists.
    uint8_t header[kSavedGameHeaderSize];
    uint8_t head[kChunkHeadSize];
    uint8_t hero[kHeroRecordSize];
    // The stored length counts the chunk's own 8-byte head: 458840 + 8 = 458848.
    const bool chunk = std::fread(header, 1, sizeof header, file) == sizeof header &&
                       std::fread(head, 1, sizeof head, file) == sizeof head &&
                       LoadU32(head) == kGameStateChunkTag &&
                       LoadU32(head + 4) == static_cast<uint32_t>(kGameStateBlockSize + kChunkHeadSize);
    // The bytes after the hero are skipped too, so a chunk cut off behind it is still refused.
    const bool read = chunk && SkipBytes(file, kGameStateHeroOffset) &&
                      std::fread(hero, 1, sizeof hero, file) == sizeof hero &&
                      SkipBytes(file, kGameStateBlockSize - kGameStateHeroOffset - kHeroRecordSize);
    std::fclose(file);
    if (!read) return false;
    // Nothing is written to out before this point, so a failed read leaves it as it was.
    out->header.kind = LoadI16(header);
    out->header.campaignScenario = LoadI16(header + 14);
    out->header.campaignChapter = LoadI16(header + 24);
    out->header.heroGame = header[38];
    out->hero = HeroRecord::Decode(hero);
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
