/*
 * Finds and plays the loose voice files of custom heroes. PlayCustomHeroVoice takes the folder
 * name from CustomHeroVoiceName, has FindVoiceFile turn it into a path that opens, and passes that
 * path to the sound system. A false result from it means nothing was played, which leaves the
 * caller free to use another sound.
 */
#include "audio/world/UnitVoiceFolders.h"

#include "audio/SoundSystem.h"
#include "engine/core/HeroNames.h"
#include "net/PlayerNames.h"
#include "platform/fs/PlatformFileSystem.h"
#include "rules/GameDataTables.h"
#include "rules/SideRecord.h"
#include "world/Unit.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// The view ends at the terminator or at the end of the field, so a name that fills its field
// without a terminator is not read past it.
std::string_view Bounded(const char* text, size_t fieldSize) { return {text, strnlen(text, fieldSize)}; }

}  // namespace

// The hero theme editor installs under the same rule, so every theme it installs is found here.
bool IsSafeVoiceFolderName(const char* name, size_t fieldSize) { return IsHeroVoiceFolderName(name, fieldSize); }

bool FindVoiceFile(const char* root, const char* name, size_t fieldSize, const char* file, char* out,
                   size_t outSize) {
    if (out == nullptr || outSize == 0) return false;
    // Emptied before the other checks, so that a failure leaves an empty string in out rather than
    // an old or half-built path.
    out[0] = '\0';
    if (root == nullptr || file == nullptr || gPlatformFiles == nullptr) return false;
    if (!IsSafeVoiceFolderName(name, fieldSize)) return false;
    const std::string_view folderName = Bounded(name, fieldSize);
    char folder[kVoicePathSize];
    const int folderLength = std::snprintf(folder, sizeof folder, "%s\\%.*s", root,
                                           static_cast<int>(folderName.size()), folderName.data());
    // snprintf returns the length it wanted, so a cut path is refused here instead of naming some
    // other folder.
    if (folderLength < 0 || static_cast<size_t>(folderLength) >= sizeof folder) return false;
    if (!gPlatformFiles->IsFolder(folder)) return false;
    const int pathLength = std::snprintf(out, outSize, "%s\\%s", folder, file);
    if (pathLength < 0 || static_cast<size_t>(pathLength) >= outSize) {
        out[0] = '\0';
        return false;
    }
    FILE* opened = PlatformFopen(out, "rb");
    if (opened == nullptr) {
        out[0] = '\0';
        return false;
    }
    // The open only proves that the file can be read; the caller gets the path, not the handle.
    std::fclose(opened);
    return true;
}

const char* CustomHeroVoiceName(const Unit& unit) {
    if (unit.Stats().typeIndex < gUnitTypeCount) return nullptr;
    const std::string_view unitName = Bounded(unit.Stats().name, kUnitStatsNameSize);
    // Without this, an unnamed unit would match an active side whose player name is empty.
    if (unitName.empty()) return nullptr;
    for (int side = 0; side < kSideCount; ++side) {
        if (gSides[side].active == 0) continue;
        // The result points into gPlayerNames itself, so it changes with that entry and must not
        // be freed.
        if (Bounded(gPlayerNames[side], kPlayerNameSize) == unitName) return gPlayerNames[side];
    }
    return nullptr;
}

bool PlayCustomHeroVoice(const Unit& unit, const char* file, float pan, int32_t volume) {
    if (gSoundSystem == nullptr) return false;
    const char* name = CustomHeroVoiceName(unit);
    if (name == nullptr) return false;
    char path[kVoicePathSize];
    if (!FindVoiceFile("UserData", name, kPlayerNameSize, file, path, sizeof path)) return false;
    (void)gSoundSystem->PlaySoundOnce(path, 0, pan, volume, kSoundSourceLooseFile);
    return true;
}
