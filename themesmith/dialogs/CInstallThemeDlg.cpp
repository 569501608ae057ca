/*
 * Prompts for a hero name and hands the outcome to AcceptInstallName or CancelInstallName before
 * closing, so the name outlives the dialog object, which holds it only in mName.
 */
#include "themesmith/dialogs/CInstallThemeDlg.h"

#include "platform/dialogs/DataExchange.h"
#include "themesmith/ThemeInstall.h"

CInstallThemeDlg::CInstallThemeDlg() : DialogWindow(157, "Install Theme", 141, 78) {
    AddLabel("Enter the name of the hero this theme will apply to:", {7, 7, 127, 20}, true);
    AddEdit(kHeroNameEditId, {7, 32, 127, 14});
    AddButton(kDialogIdCancel, "&Cancel", {7, 57, 60, 14});
    AddButton(kDialogIdOk, "&Install", {74, 57, 60, 14}, true);
}

void CInstallThemeDlg::DoDataExchange(DataExchange& exchange) {
    exchange.Text(kHeroNameEditId, mName);
    exchange.MaxChars(kHeroNameEditId, mName, kHeroNameFieldLimit);
}

bool CInstallThemeDlg::OnInitDialog() { return DialogWindow::OnInitDialog(); }

void CInstallThemeDlg::OnOK() {
    // UpdateData(true) goes through DoDataExchange to fill mName; on failure the dialog stays open
    // and no name is accepted.
    if (!UpdateData(true)) return;
    AcceptInstallName(mName);
    EndDialog(kDialogIdOk);
}

void CInstallThemeDlg::OnCancel() {
    CancelInstallName();
    EndDialog(kDialogIdCancel);
}
