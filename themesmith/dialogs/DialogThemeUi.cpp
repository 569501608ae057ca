/*
 * Turns the requests that theme operations make through ThemeUi into calls on the dialog layer.
 * Windows open above mParent, a plain pointer that is not owned, so the parent has to outlive this
 * object.
 */
#include "themesmith/dialogs/DialogThemeUi.h"

#include "platform/dialogs/DialogMessage.h"
#include "platform/dialogs/FileChooser.h"
#include "platform/dialogs/WaitCursor.h"
#include "themesmith/dialogs/CInstallThemeDlg.h"
#include "themesmith/dialogs/CUninstallThemeDlg.h"

bool DialogThemeUi::ChooseFile(const ThemeFileChoice& choice, std::string* gamePath) {
    FileChoice file;
    file.filter = choice.filter;
    file.defaultExtension = choice.defaultExtension;
    file.startFolder = choice.startFolder;
    file.save = choice.save;
    file.title = choice.title;
    // The leading :: selects the platform's free function; an unqualified name would find this
    // method instead.
    return ::ChooseFile(mParent, file, gamePath);
}

void DialogThemeUi::ShowMessage(const std::string& text, ThemeMessageKind kind) {
    // Any kind other than kError is shown as a success.
    ShowDialogMessage(mParent, text,
                      kind == ThemeMessageKind::kError ? DialogMessageKind::kError : DialogMessageKind::kSuccess);
}

bool DialogThemeUi::RunInstallDialog() {
    CInstallThemeDlg dialog;
    // Only the way the dialog was closed is returned; its OnOK has already handed the name over.
    return dialog.DoModal(mParent) == kDialogIdOk;
}

bool DialogThemeUi::RunUninstallDialog() {
    CUninstallThemeDlg dialog;
    return dialog.DoModal(mParent) == kDialogIdOk;
}

void DialogThemeUi::BeginWait() { BeginWaitCursor(); }

void DialogThemeUi::EndWait() { EndWaitCursor(); }

DialogPicture ToDialogPicture(const ThemeArtPicture& art) {
    DialogPicture picture;
    picture.width = art.width;
    picture.height = art.height;
    picture.rgb = art.rgb;
    picture.keyed = art.keyed;
    // The key colour is filled in even when art.keyed is false.
    picture.keyRed = kArtKeyRed;
    picture.keyGreen = kArtKeyGreen;
    picture.keyBlue = kArtKeyBlue;
    return picture;
}
