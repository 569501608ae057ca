// themesmith: the hero theme editor. Takes the game's platform options (--data, --user, ...), so
// it works on the same folders as the game it is started beside.

#include "platform/dialogs/DialogApplication.h"
#include "themesmith/dialogs/CThemeEditorApp.h"

namespace {

constexpr const char* kHelp =
    "Usage: themesmith [OPTION]...\n"
    "Gives a custom hero of the game its own voice and portrait. Options with a value may also be\n"
    "given as \"--name value\".\n\n"
    "Options:\n"
    "  --data=DIR     the game's data folder (SKARNHOLD_DATA; default: the program's folder when it\n"
    "                 holds Terrain.xcr, else the current folder)\n"
    "  --user=DIR     the folder the game writes to (SKARNHOLD_USER): themes are installed there\n"
    "  --help, -h     this list, then end\n"
    "  --version      the version and build, then end\n"
    "Use the same --data and --user as the game, so that the game finds what is installed.\n";

}  // namespace

int main(int argc, char** argv) { return RunDialogApplication(gThemeEditorApp, argc, argv, "themesmith", kHelp); }
