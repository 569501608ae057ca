/*
 * Lays out the main dialog and routes its commands: an id is looked up in kMessageMap, and its
 * handler runs a theme operation, which talks to the user through mUi. The theme itself is kept
 * outside the dialog, so after an operation that may change it RefreshButtons asks for its state
 * again. Opening the dialog resets the editor, and quitting removes the temporary folders.
 */
#include "themesmith/dialogs/CThemeEditorDlg.h"

#include "platform/fs/PlatformFileSystem.h"
#include "themesmith/PortraitImport.h"
#include "themesmith/ThemeArt.h"
#include "themesmith/ThemeFileOps.h"
#include "themesmith/ThemeInstall.h"
#include "themesmith/ThemeRecord.h"
#include "themesmith/ThemeState.h"
#include "themesmith/dialogs/CAboutDlg.h"
#include "themesmith/dialogs/CImportSoundsDlg.h"

const DialogCommand<CThemeEditorDlg> CThemeEditorDlg::kMessageMap[7] = {
    {kAboutCommandId, &CThemeEditorDlg::OnAbout},
    {kImportSoundsId, &CThemeEditorDlg::OnImportSounds},
    {kImportPictureId, &CThemeEditorDlg::OnImportPicture},
    {kSaveThemeId, &CThemeEditorDlg::OnSaveTheme},
    {kLoadThemeId, &CThemeEditorDlg::OnLoadTheme},
    {kInstallThemeId, &CThemeEditorDlg::OnInstallTheme},
    {kUninstallThemeId, &CThemeEditorDlg::OnUninstallTheme},
};

CThemeEditorDlg::CThemeEditorDlg() : DialogWindow(102, "Velmoran Skarnhold - Hero Theme Editor", 299, 159) {
    AddPicture(ToDialogPicture(MakeMainPicture()), {7, 7, 144, 145});
    AddButton(kImportPictureId, "Import &Picture", {214, 7, 78, 14});
    AddButton(kImportSoundsId, "Import &Sounds", {214, 23, 78, 14});
    AddButton(kSaveThemeId, "Save &Theme", {214, 51, 78, 14});
    AddButton(kLoadThemeId, "&Load Theme", {214, 67, 78, 14});
    AddButton(kInstallThemeId, "&Install Theme", {214, 83, 78, 14});
    AddButton(kUninstallThemeId, "&Uninstall Theme", {214, 99, 78, 14});
    AddButton(kAboutCommandId, "&About...", {214, 119, 78, 14});
    SetControlTip(kAboutCommandId, kAboutItemText);
    AddButton(kDialogIdOk, "&Quit", {214, 138, 78, 14}, true);
    AddCommandKey(DialogKey::kF1, kAboutCommandId);
    SetIcon(ToDialogPicture(MakeProgramIcon()));
}

// Nothing calls this on its own when the theme changes, so a new handler that adds or drops
// content has to call it too.
void CThemeEditorDlg::RefreshButtons() {
    const bool content = ThemeHasContent();
    EnableControl(kSaveThemeId, content);
    EnableControl(kInstallThemeId, content);
}

bool CThemeEditorDlg::OnInitDialog() {
    const bool result = DialogWindow::OnInitDialog();
    ResetThemeEditor(gPlatformFiles->CurrentFolder());
    // Both buttons start disabled without a look at the content; RefreshButtons first runs after
    // an operation.
    EnableControl(kSaveThemeId, false);
    EnableControl(kInstallThemeId, false);
    return result;
}

bool CThemeEditorDlg::OnCommand(int32_t id) {
    // Ids that the map lacks, such as kDialogIdOk from the Quit button, fall through to the base
    // class.
    return DispatchDialogCommand(*this, kMessageMap, id) || DialogWindow::OnCommand(id);
}

void CThemeEditorDlg::OnSysCommand(int32_t command) {
    // Windows reserves the low four bits of a system command id, so they are masked off: 16 to 31
    // all give 16 and open About, while 32 is ignored.
    if ((command & ~0xF) != kAboutCommandId) return;
    CAboutDlg about;
    (void)about.DoModal(this);
}

void CThemeEditorDlg::OnImportPicture() {
    ImportPicture(mUi);
    RefreshButtons();
}

void CThemeEditorDlg::OnImportSounds() {
    CImportSoundsDlg sounds;
    (void)sounds.DoModal(this);
    RefreshButtons();
}

void CThemeEditorDlg::OnSaveTheme() { SaveTheme(mUi); }

void CThemeEditorDlg::OnLoadTheme() {
    // When LoadTheme returns false the buttons keep their state.
    if (LoadTheme(mUi)) RefreshButtons();
}

void CThemeEditorDlg::OnInstallTheme() {
    InstallTheme(mUi);
    RefreshButtons();
}

void CThemeEditorDlg::OnUninstallTheme() {
    (void)UninstallTheme(mUi);
    RefreshButtons();
}

void CThemeEditorDlg::OnOK() {
    // Quit is the OK button, so its cleanup belongs here, ahead of the close.
    RemoveThemeTempFolders();
    EndDialog(kDialogIdOk);
}
