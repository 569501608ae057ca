#pragma once
// Dialog 157, "Install Theme": the name of the hero the theme will apply to, at most 20
// characters. OK takes the field into gInstallHeroName (also when empty); Cancel empties it.

#include "platform/dialogs/DialogWindow.h"

#include <string>

inline constexpr int32_t kHeroNameEditId = 1003;
inline constexpr int32_t kHeroNameFieldLimit = 20;

class CInstallThemeDlg : public DialogWindow {
public:
    CInstallThemeDlg();

protected:
    void DoDataExchange(DataExchange& exchange) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    std::string mName;
};
