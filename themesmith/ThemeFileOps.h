#pragma once
// Save Theme and Load Theme. Save copies every sound into the temporary folder under its entry
// name and writes the theme file through a temporary file and a rename, so a failed save never
// loses the file it was to replace. Load unpacks into a fresh folder and checks every sound and
// picture there; only a theme that passes replaces the theme being edited and the temporary
// folder's files.

#include "themesmith/ThemeUi.h"

// The main dialog's Save Theme, and Install's silent save (gSaveSilently, gShowThemeSaved).
void SaveTheme(ThemeUi& ui);

// The main dialog's Load Theme. True when the buttons are to be refreshed: after a load that
// succeeded or was cancelled.
bool LoadTheme(ThemeUi& ui);
