/*
 * Holds the state the editor's operations share and builds the paths they work with.
 * ResetThemeEditor sets the start folder, from which the game folder and both temporary folders
 * follow. The path helpers work on the text alone, while the folder helpers go through
 * gPlatformFiles, which must be set before they are called.
 */
#include "themesmith/ThemeState.h"

#include "platform/fs/PlatformFileSystem.h"
#include "themesmith/ThemeFile.h"
#include "themesmith/ThemeInstall.h"
#include "themesmith/ThemeRecord.h"

std::string gStartFolder;
std::string gGameFolder;
std::string gThemeFilePath;
bool gSaveSilently = false;
bool gShowThemeSaved = true;
bool gUninstallAsks = true;
std::string gSilentUninstallHero;
std::string gLastSoundFolder;
std::string gInstallHeroName;
std::string gUninstallHeroName;

// The two hero names are left alone, so they outlast a reset. gStartFolder has to be set before
// the two folders derived from it.
void ResetThemeEditor(const std::string& startFolder) {
    gSaveSilently = false;
    gShowThemeSaved = true;
    gUninstallAsks = true;
    gThemeFilePath.clear();
    ClearTheme(gTheme);
    gSilentUninstallHero.clear();
    gStartFolder = startFolder;
    gGameFolder = FindGameFolder(gStartFolder);
    gLastSoundFolder = gStartFolder;
}

std::string JoinGamePath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    // A folder such as "C:\" already ends in a separator and gets no second one.
    if (folder.back() == '\\' || folder.back() == '/') return folder + name;
    return folder + "\\" + name;
}

std::string FolderOfGamePath(const std::string& path) {
    const size_t cut = path.find_last_of("\\/");
    // "C:\SOUNDS\a.wav" gives "C:\SOUNDS\", with the separator kept.
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string ThemeTempFolder() { return JoinGamePath(gStartFolder, kThemeTempFolderName); }

bool EnterThemeTempFolder() { return gPlatformFiles->CreateFolder(ThemeTempFolder().c_str()); }

std::string ThemeSlotFilePath(const std::string& slotText) {
    if (slotText.empty()) return {};
    return IsPlainFileName(slotText) ? JoinGamePath(ThemeTempFolder(), slotText) : slotText;
}

void RemoveFolderAndFiles(const std::string& folder) {
    if (!gPlatformFiles->IsFolder(folder.c_str())) return;
    for (const std::string& name : gPlatformFiles->FindFiles(JoinGamePath(folder, "*.*").c_str())) {
        const std::string path = JoinGamePath(folder, name);
        // Folders inside are skipped, and their presence then keeps the outer folder from being
        // removed.
        if (!gPlatformFiles->IsFolder(path.c_str())) (void)gPlatformFiles->DeleteFile(path.c_str());
    }
    (void)gPlatformFiles->RemoveFolder(folder.c_str());
}

void RemoveThemeTempFolders() {
    RemoveFolderAndFiles(ThemeTempFolder());
    RemoveFolderAndFiles(JoinGamePath(gStartFolder, kThemeLoadFolderName));
}

std::string AboutFile(const std::string& gamePath, const std::string& message) {
    const size_t cut = gamePath.find_last_of("\\/");
    const std::string name = cut == std::string::npos ? gamePath : gamePath.substr(cut + 1);
    // A path that is empty or ends in a separator has no file name, so the message stands alone.
    return name.empty() ? message : name + ": " + message;
}
