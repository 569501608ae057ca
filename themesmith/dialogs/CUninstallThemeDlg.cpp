/*
 * Prompts for a hero name and passes it to AcceptUninstallName on OK. Cancel just closes the
 * dialog and reports nothing.
 */
#include "themesmith/dialogs/CUninstallThemeDlg.h"

#include "platform/dialogs/DataExchange.h"
#include "themesmith/ThemeInstall.h"
#include "themesmith/dialogs/CInstallThemeDlg.h"

CUninstallThemeDlg::CUninstallThemeDlg() : DialogWindow(163, "Uninstall Theme", 135, 77) {
    AddLabel("Enter the name of the hero the theme applies to:", {7, 7, 121, 20}, true);
    AddEdit(kHeroNameEditId, {7, 32, 121, 14});
    AddButton(kDialogIdCancel, "&Cancel", {7, 56, 57, 14});
    AddButton(kDialogIdOk, "&Uninstall", {71, 56, 57, 14}, true);
}

void CUninstallThemeDlg::DoDataExchange(DataExchange& exchange) {
    exchange.Text(kHeroNameEditId, mName);
    exchange.MaxChars(kHeroNameEditId, mName, kHeroNameFieldLimit);
}

bool CUninstallThemeDlg::OnInitDialog() {
    const bool result = DialogWindow::OnInitDialog();
    // The member and the control are emptied together, after the base class has initialised the
    // dialog, so that both start out equal.
    mName.clear();
    SetControlText(kHeroNameEditId, mName);
    return result;
}

void CUninstallThemeDlg::OnOK() {
    // A failed exchange leaves the dialog open with no name accepted.
    if (!UpdateData(true)) return;
    AcceptUninstallName(mName);
    EndDialog(kDialogIdOk);
}

void CUninstallThemeDlg::OnCancel() { EndDialog(kDialogIdCancel); }
