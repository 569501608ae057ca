// Arbitrary bytes as a saved game: as a ".KSV" file through the decoder and the head reader the
// roster and the loader use, and as a plain file straight into the head reader. Whatever the
// bytes, the decoded copy is gone afterwards and a head that reads names a whole chunk.

#include "fuzz/FuzzFiles.h"
#include "platform/fs/PlatformFileSystem.h"
#include "scenario/SavedGame.h"
#include "scenario/SavedGameFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)FreshFuzzFiles();
    WriteFuzzFile("SavedGames\\Hero\\SINGLEPLAYER\\Game.KSV", data, size);
    const LoadGameResult result = LoadGame("SavedGames\\Hero\\SINGLEPLAYER\\Game.KSV", 0);
    if (result != LoadGameResult::kUnreadable && result != LoadGameResult::kNotPlayable) std::abort();
    if (PlatformFileExists(kSavedGameTempFile)) std::abort();

    WriteFuzzFile("plain.bin", data, size);
    SavedGameHead head{};
    if (ReadSavedGameHead("plain.bin", &head) &&
        size < static_cast<size_t>(kSavedGameHeaderSize + 8 + kGameStateBlockSize)) {
        std::abort();
    }
    return 0;
}
