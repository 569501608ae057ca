#pragma once
// A program made of modal dialogs: its application object says in InitInstance what to run once
// the toolkit is up (typically the main dialog, modally), and the program ends when that returns.

class DialogApplication {
public:
    virtual ~DialogApplication() = default;
    // Runs once the toolkit is up; its result is not used (the program ends either way).
    virtual bool InitInstance() = 0;
};

// The whole run of a dialog program: the platform options (--data, --user and the rest, and
// their environment variables) set up the file layer exactly as they do for the game, the
// toolkit starts, app.InitInstance runs, the toolkit stops. 0, or 1 with the reason on stderr
// (programName leads the line). --help prints helpText and --version the program's name and
// build, both on standard output before any folder or display is touched, and end with 0.
int RunDialogApplication(DialogApplication& app, int argc, char** argv, const char* programName,
                         const char* helpText);

// The toolkit alone, for tests: false when no display can be opened. Starting twice is one start.
bool StartDialogToolkit(const char* programPath);
void StopDialogToolkit();
