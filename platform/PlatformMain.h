#pragma once
// The game's entry point, called by the platform's main() once the platform layer is up.
// commandLine is the game's own command line (platform options removed).
int GameMain(const char* commandLine, int showCommand);
// The game's own command-line words for --help: one line each, word and meaning.
const char* GameCommandWordsHelp();
// The version label the game's main menu shows, which --version names beside the build.
const char* GameVersionLabel();
