// themesmith: the hero theme editor. Takes the game's platform options (--data, --user, ...), so
// it works on the same folders as the game it is started beside.

#include "platform/dialogs/DialogApplication.h"
#include "themesmith/dialogs/CThemeEditorApp.h"

int main(int argc, char** argv) { return RunDialogApplication(gThemeEditorApp, argc, argv, "themesmith"); }
