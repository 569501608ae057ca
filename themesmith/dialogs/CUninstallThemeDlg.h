#pragma once
// Dialog 163, "Uninstall Theme": the name of the hero the theme applies to. It opens empty; OK
// keeps the name confirmed last time in this run when the field is left empty.

#include "platform/dialogs/DialogWindow.h"

#include <string>

class CUninstallThemeDlg : public DialogWindow {
public:
    CUninstallThemeDlg();

protected:
    void DoDataExchange(DataExchange& exchange) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    std::string mName;
};
