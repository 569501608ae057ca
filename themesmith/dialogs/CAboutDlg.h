#pragma once
// Dialog 100, the About box: the program's icon, its name and what it is for, and OK.

#include "platform/dialogs/DialogWindow.h"

class CAboutDlg : public DialogWindow {
public:
    CAboutDlg();
};
