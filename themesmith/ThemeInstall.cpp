/*
 * Puts the current theme into the game folder for one hero and takes it out again. InstallTheme
 * works in a fixed order: name, running game, silent save, check, silent uninstall of the same
 * hero, then pictures and sounds. The save comes first because the later steps expect the theme's
 * files in the temporary folder under their entry names. Save and uninstall are steered through
 * the flags of ThemeState and not through parameters, so the flags are set just before each call
 * and put back right after it.
 */
#include "themesmith/ThemeInstall.h"

#include "engine/archive/ArchiveManager.h"
#include "engine/core/HeroNames.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/win/PlatformWindow.h"
#include "themesmith/BitmapFile.h"
#include "themesmith/PortraitImport.h"
#include "themesmith/ThemeFileOps.h"
#include "themesmith/ThemeRecord.h"
#include "themesmith/ThemeSound.h"
#include "themesmith/ThemeState.h"

#include <memory>

namespace {

// The game's window class and title: its one-copy lock is named after them.
constexpr const char* kGameWindowClass = "VSKClass";
constexpr const char* kGameWindowTitle = "Velmoran Skarnhold";

bool ProbeGameWindow() { return GameWindowRunning(kGameWindowClass, kGameWindowTitle); }

std::string HeroFolder(const std::string& hero) {
    return JoinGamePath(JoinGamePath(gGameFolder, kUserDataFolder), hero);
}

std::string HeroFacesPath() { return JoinGamePath(gGameFolder, kHeroFacesArchive); }

// Removes an entry; an archive that does not hold it is no failure.
bool DeleteEntryIfPresent(ArchiveManager& archives, const std::string& archive, const std::string& entry) {
    // The error code belongs to the last archive call, so it is read straight after the failed
    // delete, with no other archive call between.
    return archives.DeleteEntry(archive.c_str(), entry.c_str()) || archives.GetLastError() == kArchiveErrorNoEntry;
}

std::string ArchiveProblem(const ArchiveManager& archives) {
    return "Error writing " + std::string(kHeroFacesArchive) + " (" + std::to_string(archives.GetLastError()) + ")";
}

// True tells the caller to stop, and the person has then already been told why. A null probe
// counts as a game that is not running.
bool RefuseWhileGameRuns(ThemeUi& ui, const char* what) {
    if (gGameRunningProbe == nullptr || !gGameRunningProbe()) return false;
    ui.ShowError(std::string("Close the game before ") + what + " a theme: it keeps " + kHeroFacesArchive + " open");
    return true;
}

// Every sound of the theme and its pictures, checked again now that they are about to go to the
// game; the message for the first that fails, empty when all pass.
std::string CheckThemeForInstall() {
    // Only slots 0 to 13 are sounds. The picture slot, 14, has its own check below.
    for (int32_t slot = 0; slot < kThemeSoundSlotCount; ++slot) {
        const std::string& text = gTheme.slots[static_cast<size_t>(slot)];
        if (text.empty()) continue;
        const SoundProblemKind kind = CheckThemeSound(text);
        if (kind != kSoundAcceptable) return std::string(ThemeSlotEntryName(slot)) + ": " + SoundProblemMessage(kind);
    }
    // The slot's text only says that there is a portrait. The check looks at the files in the
    // temporary folder, and badEntry receives the name of the one that failed.
    if (!gTheme.slots[kSlotPicture].empty()) {
        std::string badEntry;
        const PictureProblemKind kind = CheckHeroPictures(ThemeTempFolder(), &badEntry);
        if (kind != kPictureOk) return badEntry + ": " + PictureProblemMessage(kind);
    }
    return {};
}

}  // namespace

bool (*gGameRunningProbe)() = ProbeGameWindow;

// With "Terrain.xcr" in C:\SKARNHOLD, both C:\SKARNHOLD and C:\SKARNHOLD\TOOLS as start folder
// lead to C:\SKARNHOLD. The search goes up one level and no further.
std::string FindGameFolder(const std::string& startFolder) {
    if (gPlatformFiles->Exists(JoinGamePath(startFolder, kGameMarkerFile).c_str())) return startFolder;
    const std::string parent = gPlatformFiles->Absolute(JoinGamePath(startFolder, "..").c_str());
    // When both paths resolve to the same folder there is no parent to look in, and the start
    // folder is returned as it was given.
    if (parent != gPlatformFiles->Absolute(startFolder.c_str()) &&
        gPlatformFiles->Exists(JoinGamePath(parent, kGameMarkerFile).c_str())) {
        return parent;
    }
    return startFolder;
}

bool IsUsableHeroName(const std::string& name) { return IsHeroVoiceFolderName(name); }

void AcceptInstallName(const std::string& field) { gInstallHeroName = field; }

void CancelInstallName() { gInstallHeroName.clear(); }

void AcceptUninstallName(const std::string& field) {
    if (!field.empty()) gUninstallHeroName = field;
}

void InstallTheme(ThemeUi& ui) {
    if (!ui.RunInstallDialog()) return;
    const std::string hero = gInstallHeroName;
    // The name becomes a folder name and the front part of two archive entry names, so it is
    // checked before any file is touched.
    if (!IsUsableHeroName(hero)) {
        ui.ShowError("Invalid Hero Name");
        return;
    }
    if (RefuseWhileGameRuns(ui, "installing")) return;

    // Both flags are put back before the first return below, so that the next Save Theme from the
    // main dialog asks and reports again.
    gSaveSilently = true;
    gShowThemeSaved = false;
    SaveTheme(ui);
    gShowThemeSaved = true;
    gSaveSilently = false;

    // SaveTheme returns no result, so the slots and files themselves are judged here. This has to
    // come before the uninstall: a refused theme then leaves the one already installed for the
    // hero in place.
    const std::string problem = CheckThemeForInstall();
    if (!problem.empty()) {
        ui.ShowError(problem);
        return;
    }

    // The old theme is removed first because empty slots are not copied. If the old theme had a
    // "Mana.wav" and the new one has none, the old sound would otherwise stay in the hero's folder
    // and go on playing.
    gUninstallAsks = false;
    gSilentUninstallHero = hero;
    const bool removed = UninstallTheme(ui);
    gSilentUninstallHero.clear();
    gUninstallAsks = true;
    if (!removed) return;

    ThemeWait wait(ui);
    const std::string userData = JoinGamePath(gGameFolder, kUserDataFolder);
    const std::string heroFolder = HeroFolder(hero);
    // "UserData" has to be made first, since the hero's folder lies in it.
    if (!gPlatformFiles->CreateFolder(userData.c_str()) || !gPlatformFiles->CreateFolder(heroFolder.c_str())) {
        ui.ShowError("Error creating " + heroFolder);
        return;
    }
    if (!gTheme.slots[kSlotPicture].empty()) {
        auto archives = std::make_unique<ArchiveManager>();
        if (!archives->Init()) {
            ui.ShowError("Error loading TVK's file viewer");
            return;
        }
        for (const char* name : {kHeroPicEntry, kHeroPicPanelEntry}) {
            // The archive takes the entry's name from the file's, so the copy carries the hero's.
            const std::string copy = JoinGamePath(ThemeTempFolder(), hero + name);
            bool ok = gPlatformFiles->CopyFile(JoinGamePath(ThemeTempFolder(), name).c_str(), copy.c_str(), false);
            // Each step runs only when the one before succeeded: for the hero Mira, the copy
            // "MiraHeroPic.bmp", then the removal of an entry of that name, then the new entry.
            // The copy is deleted afterwards whatever the outcome.
            ok = ok && DeleteEntryIfPresent(*archives, HeroFacesPath(), hero + name) &&
                 archives->PutEntry(HeroFacesPath().c_str(), copy.c_str(), 0, false, true);
            (void)gPlatformFiles->DeleteFile(copy.c_str());
            if (!ok) {
                ui.ShowError(ArchiveProblem(*archives));
                return;
            }
        }
    }
    for (int32_t slot = 0; slot < kThemeSoundSlotCount; ++slot) {
        const std::string& text = gTheme.slots[static_cast<size_t>(slot)];
        if (text.empty()) continue;
        // The target is named after the slot and not after the source file, so slot 13 always
        // becomes "Mana.wav".
        const std::string target = JoinGamePath(heroFolder, ThemeSlotEntryName(slot));
        if (!gPlatformFiles->CopyFile(ThemeSlotFilePath(text).c_str(), target.c_str(), false)) {
            ui.ShowError("Error creating " + target);
            return;
        }
    }
    ui.ShowSuccess("Theme Installed");
}

// A hero without a folder also counts as completed, which lets Install go on when the hero has no
// theme yet.
bool UninstallTheme(ThemeUi& ui) {
    std::string hero;
    if (gUninstallAsks) {
        if (!ui.RunUninstallDialog()) return false;
        hero = gUninstallHeroName;
    } else {
        hero = gSilentUninstallHero;
    }
    if (!IsUsableHeroName(hero)) {
        ui.ShowError("Invalid Hero Name");
        return false;
    }
    // Install asked already.
    if (gUninstallAsks && RefuseWhileGameRuns(ui, "uninstalling")) return false;

    ThemeWait wait(ui);
    const std::string heroFolder = HeroFolder(hero);
    // The hero's folder is the sign that a theme is installed. Install makes it before it writes
    // any picture, so an install that stopped halfway is still found here.
    if (gPlatformFiles->IsFolder(heroFolder.c_str())) {
        auto archives = std::make_unique<ArchiveManager>();
        if (!archives->Init()) {
            ui.ShowError("Error loading TVK's file viewer");
            return false;
        }
        const bool hasArchive = gPlatformFiles->Exists(HeroFacesPath().c_str());
        bool ok = true;
        for (const char* name : {kHeroPicEntry, kHeroPicPanelEntry}) {
            // Without an archive file there is no picture to remove, and that counts as success.
            ok = ok && (!hasArchive || DeleteEntryIfPresent(*archives, HeroFacesPath(), hero + name));
        }
        if (!ok) {
            ui.ShowError(ArchiveProblem(*archives));
            return false;
        }
        // The folder goes last. As long as the pictures could not be removed it stays, and a later
        // attempt gets to the archive again.
        RemoveFolderAndFiles(heroFolder);
    }
    if (gUninstallAsks) ui.ShowSuccess("Theme Uninstalled");
    return true;
}
