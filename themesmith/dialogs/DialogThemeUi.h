#pragma once
// The editor's operations asking the person at the screen: file choosers, message boxes, the
// two hero-name dialogs and the wait cursor, all above the dialog given.

#include "platform/dialogs/DialogTypes.h"
#include "themesmith/ThemeArt.h"
#include "themesmith/ThemeUi.h"

class DialogWindow;

class DialogThemeUi : public ThemeUi {
public:
    explicit DialogThemeUi(DialogWindow* parent) : mParent(parent) {}

    bool ChooseFile(const ThemeFileChoice& choice, std::string* gamePath) override;
    void ShowMessage(const std::string& text, ThemeMessageKind kind) override;
    bool RunInstallDialog() override;
    bool RunUninstallDialog() override;
    void BeginWait() override;
    void EndWait() override;

private:
    DialogWindow* mParent;
};

// A built-in picture in the form the dialog layer shows.
DialogPicture ToDialogPicture(const ThemeArtPicture& art);
