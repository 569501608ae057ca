#pragma once
// What the editor's operations ask of the person using it: a file to open or save, a message, the
// two hero-name dialogs and the wait cursor. The dialogs implement it on the toolkit; tests
// implement it with a script, so every operation runs without a display.

#include <string>

enum class ThemeMessageKind { kError, kSuccess };

struct ThemeFileChoice {
    std::string filter;            // "Wave Files (*.wav)|*.wav|"
    std::string defaultExtension;  // "qht", or empty
    std::string startFolder;       // a game path, or empty
    bool save = false;             // a save chooser that asks before replacing a file
    std::string title;             // what the chooser is for: "Open Theme", "Choose a Sound"
};

inline constexpr const char* kThemeFileFilter = "Skarnhold Hero Themes (*.qht)|*.qht|";
inline constexpr const char* kWaveFileFilter = "Wave Files (*.wav)|*.wav|";
inline constexpr const char* kBitmapFileFilter = "Windows BMP Files (*.bmp)|*.bmp|";

class ThemeUi {
public:
    virtual ~ThemeUi() = default;

    // True with the chosen file as a game path; false for Cancel.
    virtual bool ChooseFile(const ThemeFileChoice& choice, std::string* gamePath) = 0;
    virtual void ShowMessage(const std::string& text, ThemeMessageKind kind) = 0;
    // The Install Theme and Uninstall Theme dialogs: true for OK. The dialog leaves the name in
    // gInstallHeroName or gUninstallHeroName (AcceptInstallName, AcceptUninstallName).
    virtual bool RunInstallDialog() = 0;
    virtual bool RunUninstallDialog() = 0;
    // Nested pairs keep the cursor until the outermost ends.
    virtual void BeginWait() = 0;
    virtual void EndWait() = 0;

    void ShowError(const std::string& text) { ShowMessage(text, ThemeMessageKind::kError); }
    void ShowSuccess(const std::string& text) { ShowMessage(text, ThemeMessageKind::kSuccess); }
};

// The wait cursor for a scope.
class ThemeWait {
public:
    explicit ThemeWait(ThemeUi& ui) : mUi(ui) { mUi.BeginWait(); }
    ~ThemeWait() { mUi.EndWait(); }
    ThemeWait(const ThemeWait&) = delete;
    ThemeWait& operator=(const ThemeWait&) = delete;

private:
    ThemeUi& mUi;
};
