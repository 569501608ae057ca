#include "platform/dialogs/DialogApplication.h"

#include "platform/BuildInfo.h"
#include "platform/PlatformConfig.h"
#include "platform/fs/PlatformFileSystem.h"

#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class ToolkitApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

bool gToolkitStarted = false;

}  // namespace

bool StartDialogToolkit(const char* programPath) {
    if (gToolkitStarted) return true;
    wxApp::SetInstance(new ToolkitApp);
    // The toolkit sees no options: the platform took its own, and the program has none.
    std::string program = programPath ? programPath : "dialogs";
    char* argv[] = {program.data(), nullptr};
    int argc = 1;
    if (!wxEntryStart(argc, argv)) return false;
    if (!wxTheApp->CallOnInit()) {
        wxEntryCleanup();
        return false;
    }
    gToolkitStarted = true;
    return true;
}

void StopDialogToolkit() {
    if (!gToolkitStarted) return;
    wxTheApp->OnExit();
    wxEntryCleanup();
    gToolkitStarted = false;
}

int RunDialogApplication(DialogApplication& app, int argc, char** argv, const char* programName,
                         const char* helpText) {
    std::vector<std::string> args(argv + 1, argv + argc);
    (void)ParsePlatformOptions(args, gPlatformConfig);
    if (gPlatformConfig.showHelp) {
        std::fputs(helpText ? helpText : "", stdout);
        return 0;
    }
    if (gPlatformConfig.showVersion) {
        std::printf("%s %s\n", programName, BuildDescription());
        return 0;
    }

    const PlatformFileRoots roots = FileRootsFromConfig(gPlatformConfig, argv[0]);
    if (!gPlatformFiles->Configure(roots)) {
        std::fprintf(stderr, "%s: the data folder %s cannot be used\n", programName, roots.dataRoot.c_str());
        return 1;
    }
    if (!StartDialogToolkit(argv[0])) {
        std::fprintf(stderr, "%s: no display could be opened\n", programName);
        return 1;
    }
    (void)app.InitInstance();
    StopDialogToolkit();
    return 0;
}
