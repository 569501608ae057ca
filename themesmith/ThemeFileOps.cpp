/*
 * Saves the edited theme to one file and loads such a file back, working on gTheme and the
 * temporary folder that holds its sounds and pictures. SaveTheme collects every file in memory,
 * writes the theme, and then renames the slots to their entry names. LoadTheme goes the other way
 * through a separate staging folder, where the files are checked before they take the place of the
 * current ones. Each function reports its own errors through ThemeUi, so callers need not show
 * any.
 */
#include "themesmith/ThemeFileOps.h"

#include "platform/fs/PlatformFileSystem.h"
#include "themesmith/GameFiles.h"
#include "themesmith/PortraitImport.h"
#include "themesmith/ThemeFile.h"
#include "themesmith/ThemeRecord.h"
#include "themesmith/ThemeSound.h"
#include "themesmith/ThemeState.h"

#include <vector>

namespace {

ThemeFileChoice ThemeChoice(bool save) {
    ThemeFileChoice choice;
    choice.filter = kThemeFileFilter;
    choice.defaultExtension = "qht";
    choice.save = save;
    choice.title = save ? "Save Theme As" : "Load Theme";
    // Every chooser starts where the editor's operations start.
    choice.startFolder = gStartFolder;
    return choice;
}

// Kept apart from the temporary folder, so a theme that is refused while loading does not disturb
// the files of the one being edited.
std::string LoadFolder() { return JoinGamePath(gStartFolder, kThemeLoadFolderName); }

// Deletes the files of a folder, keeping the folder.
void EmptyFolder(const std::string& folder) {
    for (const std::string& name : gPlatformFiles->FindFiles(JoinGamePath(folder, "*.*").c_str())) {
        const std::string path = JoinGamePath(folder, name);
        if (!gPlatformFiles->IsFolder(path.c_str())) (void)gPlatformFiles->DeleteFile(path.c_str());
    }
}

// The message for an entry of a loaded theme that is not what a theme holds.
std::string EntryProblem(const std::string& entry, const char* problem) { return entry + ": " + problem; }

}  // namespace

void SaveTheme(ThemeUi& ui) {
    ThemeWait wait(ui);
    std::string path;
    if (gSaveSilently) {
        // A silent save without a known path does nothing and shows no message.
        if (gThemeFilePath.empty()) return;
        path = gThemeFilePath;
    } else if (!ui.ChooseFile(ThemeChoice(true), &path)) {
        return;
    }
    gThemeFilePath = path;
    if (!EnterThemeTempFolder()) {
        ui.ShowError(AboutFile(path, "Error creating file"));
        return;
    }

    // Everything is read before anything is written, so a file that went missing since it was
    // chosen stops the save with nothing changed.
    ThemeRecord saved = gTheme;
    std::vector<ThemeFileEntry> entries;
    for (int32_t slot = 0; slot < kThemeSoundSlotCount; ++slot) {
        const std::string& text = gTheme.slots[static_cast<size_t>(slot)];
        if (text.empty()) continue;
        ThemeFileEntry& entry = entries.emplace_back();
        entry.name = ThemeSlotEntryName(slot);
        if (ReadGameFile(ThemeSlotFilePath(text), kMaxThemeFileSize, &entry.bytes) != GameFileRead::kRead) {
            ui.ShowError(AboutFile(ThemeSlotFilePath(text), "Error opening sound file"));
            return;
        }
        // ParseThemeFile accepts only slots that hold their own entry names, so the path the user
        // chose never goes into the file.
        saved.slots[static_cast<size_t>(slot)] = entry.name;
    }
    if (!gTheme.slots[kSlotPicture].empty()) {
        saved.slots[kSlotPicture] = kHeroPicEntry;
        for (const char* name : {kHeroPicEntry, kHeroPicPanelEntry}) {
            ThemeFileEntry& entry = entries.emplace_back();
            entry.name = name;
            // The pictures come from the temporary folder, where ComposeHeroPictures leaves them,
            // and not from the path in the slot, which names the original bitmap.
            if (ReadGameFile(JoinGamePath(ThemeTempFolder(), name), kMaxThemeFileSize, &entry.bytes) !=
                GameFileRead::kRead) {
                ui.ShowError("Error opening picture file");
                return;
            }
        }
    }
    std::vector<uint8_t> bytes;
    if (!EncodeThemeFile(saved, entries, &bytes) || !WriteGameFile(path, bytes)) {
        ui.ShowError(AboutFile(path, "Error creating file"));
        return;
    }

    // The sounds go into the temporary folder under their entry names, where Install and the
    // play buttons find them.
    size_t next = 0;
    for (int32_t slot = 0; slot < kThemeSoundSlotCount; ++slot) {
        std::string& text = gTheme.slots[static_cast<size_t>(slot)];
        if (text.empty()) continue;
        // This loop skips the same empty slots in the same order as the one that filled entries,
        // so next stays in step: with slots 0 and 3 filled they take entries 0 and 1. The pictures
        // come after all sounds and are not reached.
        const ThemeFileEntry& entry = entries[next++];
        // A slot that already holds its entry name is not written again.
        if (text != entry.name && !WriteGameFile(JoinGamePath(ThemeTempFolder(), entry.name), entry.bytes)) {
            ui.ShowError("Error creating " + entry.name);
            return;
        }
        text = entry.name;
    }
    if (!gTheme.slots[kSlotPicture].empty()) gTheme.slots[kSlotPicture] = kHeroPicEntry;
    if (gShowThemeSaved) ui.ShowSuccess("Theme Saved");
}

// False means the load failed with gTheme and its temporary files still as they were. True covers
// a cancelled chooser, a loaded theme, and a failed move that left the theme empty.
bool LoadTheme(ThemeUi& ui) {
    ThemeWait wait(ui);
    // Turned off before the chooser opens, so it stays off even when the user cancels.
    gSaveSilently = false;
    std::string path;
    if (!ui.ChooseFile(ThemeChoice(false), &path)) return true;

    std::vector<uint8_t> bytes;
    const GameFileRead read = ReadGameFile(path, kMaxThemeFileSize, &bytes);
    if (read == GameFileRead::kCannotOpen) {
        ui.ShowError(AboutFile(path, "Error opening file"));
        return false;
    }
    if (read != GameFileRead::kRead) {
        ui.ShowError(AboutFile(path, "Error reading file"));
        return false;
    }
    ThemeFileImage image;
    std::string badName;
    switch (ParseThemeFile(bytes.data(), bytes.size(), &image, &badName)) {
    case ThemeFileProblem::kNone: break;
    case ThemeFileProblem::kNotTheme: ui.ShowError(AboutFile(path, "Not a QHT file")); return false;
    case ThemeFileProblem::kBadEntryName: ui.ShowError(AboutFile(path, "Error creating " + badName)); return false;
    case ThemeFileProblem::kUnreadable: ui.ShowError(AboutFile(path, "Error reading file")); return false;
    }

    const std::string staging = LoadFolder();
    // Removes leftovers of an earlier load, so the folder holds only entries of this file.
    RemoveFolderAndFiles(staging);
    if (!gPlatformFiles->CreateFolder(staging.c_str())) {
        ui.ShowError("Error creating " + std::string(kThemeLoadFolderName));
        return false;
    }
    for (const ThemeFileEntry& entry : image.entries) {
        // Joining the name to the folder relies on ParseThemeFile, which lets through only known,
        // plain names.
        if (!WriteGameFile(JoinGamePath(staging, entry.name), entry.bytes)) {
            ui.ShowError("Error creating " + entry.name);
            RemoveFolderAndFiles(staging);
            return false;
        }
    }
    // A theme file is outside data: its sounds and pictures must be what a theme is before the
    // game ever gets them.
    for (int32_t slot = 0; slot < kThemeSoundSlotCount; ++slot) {
        const std::string& name = image.record.slots[static_cast<size_t>(slot)];
        if (name.empty()) continue;
        // Parsing has already matched slots and entries, so each non-empty slot has a staged file
        // of the same name.
        const SoundProblemKind kind = CheckThemeSound(JoinGamePath(staging, name));
        if (kind != kSoundAcceptable) {
            ui.ShowError(EntryProblem(name, SoundProblemMessage(kind)));
            RemoveFolderAndFiles(staging);
            return false;
        }
    }
    if (!image.record.slots[kSlotPicture].empty()) {
        std::string badEntry;
        const PictureProblemKind kind = CheckHeroPictures(staging, &badEntry);
        if (kind != kPictureOk) {
            ui.ShowError(EntryProblem(badEntry, PictureProblemMessage(kind)));
            RemoveFolderAndFiles(staging);
            return false;
        }
    }

    // The whole theme passed: it replaces the one being edited.
    const std::string temp = ThemeTempFolder();
    if (!EnterThemeTempFolder()) {
        ui.ShowError("Error creating " + std::string(kThemeTempFolderName));
        RemoveFolderAndFiles(staging);
        return false;
    }
    // From here the old theme cannot be kept, which is why every check comes earlier. Emptying the
    // folder also stops old sounds from mixing with the new theme.
    EmptyFolder(temp);
    for (const ThemeFileEntry& entry : image.entries) {
        const std::string from = JoinGamePath(staging, entry.name);
        if (!gPlatformFiles->RenameFile(from.c_str(), JoinGamePath(temp, entry.name).c_str())) {
            ui.ShowError("Error creating " + entry.name);
            RemoveFolderAndFiles(staging);
            EmptyFolder(temp);
            // The old files are gone and the new ones incomplete, so the slots are cleared to
            // match the emptied folder.
            ClearTheme(gTheme);
            return true;
        }
    }
    RemoveFolderAndFiles(staging);
    // Assigned only after every file has moved, so the slots never name entries that are still in
    // staging.
    gTheme = image.record;
    gThemeFilePath = path;
    ui.ShowSuccess("Theme Opened");
    return true;
}
