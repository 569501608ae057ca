#pragma once
// Dialog 102, the main dialog: the theme picture, the six theme buttons and Quit, with Save Theme
// and Install Theme enabled only while the theme holds something. About (command 16) is a button
// of its own and F1, since the toolkit offers no place in the window's own menu.

#include "platform/dialogs/DialogCommandMap.h"
#include "platform/dialogs/DialogWindow.h"
#include "themesmith/dialogs/DialogThemeUi.h"

#include <cstdint>

inline constexpr int32_t kImportSoundsId = 1000;
inline constexpr int32_t kImportPictureId = 1001;
inline constexpr int32_t kSaveThemeId = 1002;
inline constexpr int32_t kLoadThemeId = 1003;
inline constexpr int32_t kInstallThemeId = 1004;
inline constexpr int32_t kUninstallThemeId = 1005;
inline constexpr int32_t kAboutCommandId = 16;

class CThemeEditorDlg : public DialogWindow {
public:
    CThemeEditorDlg();

    // Save Theme and Install Theme follow ThemeHasContent.
    void RefreshButtons();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(int32_t id) override;

private:
    void OnSysCommand(int32_t command);
    void OnAbout() { OnSysCommand(kAboutCommandId); }
    void OnImportPicture();
    void OnImportSounds();
    void OnSaveTheme();
    void OnLoadTheme();
    void OnInstallTheme();
    void OnUninstallTheme();

    static const DialogCommand<CThemeEditorDlg> kMessageMap[7];

    DialogThemeUi mUi{this};
};
