#pragma once
// The editor's program state beside the theme itself, and the folders every operation works
// in. Paths are game paths of the file layer ("C:\SKARNHOLD\THEMETEMP\Select1.wav",
// "Z:\home\u\a.wav"); every operation names its files in full, so nothing depends on a current
// folder.

#include <string>

// The folder the main dialog opened in; the temporary folders lie in it.
extern std::string gStartFolder;
// The game's folder, found once from gStartFolder when the main dialog opens.
extern std::string gGameFolder;
// The theme file last saved or loaded; empty at start.
extern std::string gThemeFilePath;
// Set by Install: Save writes to gThemeFilePath without asking.
extern bool gSaveSilently;
// Cleared by Install around its Save, so Save shows no message.
extern bool gShowThemeSaved;
// Cleared by Install around its Uninstall, which then asks nothing and reports nothing.
extern bool gUninstallAsks;
// The hero Install hands to its Uninstall.
extern std::string gSilentUninstallHero;
// Where the next sound browse starts.
extern std::string gLastSoundFolder;
// The names the hero-name dialogs confirmed.
extern std::string gInstallHeroName;
extern std::string gUninstallHeroName;

inline constexpr const char* kThemeTempFolderName = "THEMETEMP";
// Load unpacks here first and moves the files into the temporary folder only when the whole
// theme was good.
inline constexpr const char* kThemeLoadFolderName = "THEMELOAD";

// The state of a freshly opened main dialog: an empty theme, no theme file, every flag at its
// start value, startFolder as gStartFolder and the game folder found from it.
void ResetThemeEditor(const std::string& startFolder);

// folder + "\" + name.
std::string JoinGamePath(const std::string& folder, const std::string& name);
// The part of a path up to and including its last separator; empty when it has none.
std::string FolderOfGamePath(const std::string& path);
// A message about a file the player chose, led by that file's name ("me.bmp: Bad BMP file"),
// so that the message says which file it means.
std::string AboutFile(const std::string& gamePath, const std::string& message);

std::string ThemeTempFolder();
// Makes the temporary folder when it is missing; false when it cannot be made.
bool EnterThemeTempFolder();
// The file a slot's text names: an entry name lies in the temporary folder, anything else is a
// full path already.
std::string ThemeSlotFilePath(const std::string& slotText);

// Deletes every file of a folder (folders inside stay) and then the folder itself when empty.
void RemoveFolderAndFiles(const std::string& folder);
// Quit: the temporary folders go with their files (a folder holding folders stays).
void RemoveThemeTempFolders();
