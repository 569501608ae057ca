#pragma once
// Installing a theme for a named hero, and taking it out again: the sounds go into the game
// folder's "UserData\<hero>\" under their entry names, where the game's voice lookup finds them,
// and the two portrait pictures into "HeroFaces.xcr" as "<hero>HeroPic.bmp" and
// "<hero>HeroPic_Panel.bmp", through the game's own archive code. Every archive and file result
// is checked: a theme is reported installed only when all of it was written.

#include "themesmith/ThemeUi.h"

#include <string>

inline constexpr const char* kGameMarkerFile = "Terrain.xcr";
inline constexpr const char* kHeroFacesArchive = "HeroFaces.xcr";
inline constexpr const char* kUserDataFolder = "UserData";

// The game's folder seen from a start folder: the start folder when it holds "Terrain.xcr",
// else its parent when that does, else the start folder itself.
std::string FindGameFolder(const std::string& startFolder);

// A hero name a theme can be installed under: one the game's voice lookup accepts (1 to 19
// letters, digits, spaces and "_-.'", no leading or trailing space or full stop).
bool IsUsableHeroName(const std::string& name);

// The hero-name dialogs' OK and Cancel.
void AcceptInstallName(const std::string& field);   // also an empty field
void CancelInstallName();
void AcceptUninstallName(const std::string& field); // an empty field keeps the last name

// Whether the game runs with the same user folder; the game keeps "HeroFaces.xcr" open, so
// neither install nor uninstall may rewrite it then. Tests may point this elsewhere.
extern bool (*gGameRunningProbe)();

// The main dialog's Install Theme.
void InstallTheme(ThemeUi& ui);
// The main dialog's Uninstall Theme, and Install's silent one (gUninstallAsks cleared, the hero
// in gSilentUninstallHero). Silent, it tells only failures. True when it completed.
bool UninstallTheme(ThemeUi& ui);
