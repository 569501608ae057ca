/*
 * Builds the About box entirely in its constructor; with no handlers of its own, it leaves the OK
 * button to DialogWindow.
 */
#include "themesmith/dialogs/CAboutDlg.h"

#include "themesmith/ThemeArt.h"
#include "themesmith/dialogs/DialogThemeUi.h"

CAboutDlg::CAboutDlg() : DialogWindow(100, "About Velmoran Skarnhold Hero Theme Editor", 235, 62) {
    AddPicture(ToDialogPicture(MakeProgramIcon()), {7, 7, 20, 20});
    AddLabel("themesmith, the Velmoran Skarnhold Hero Theme Editor", {36, 8, 192, 10}, false);
    AddLabel("Gives a custom hero its own voice and portrait.", {36, 22, 192, 10}, false);
    AddButton(kDialogIdOk, "OK", {178, 41, 50, 14}, true);
}
