/*
 * Runs the editor dialog while gWavePlayer points at a local player, and clears the pointer before
 * that player is destroyed.
 */
#include "themesmith/dialogs/CThemeEditorApp.h"

#include "platform/sound/WavePlayer.h"
#include "themesmith/dialogs/CThemeEditorDlg.h"

CThemeEditorApp gThemeEditorApp;

bool CThemeEditorApp::InitInstance() {
    WavePlayer player;
    gWavePlayer = &player;
    CThemeEditorDlg dialog;
    (void)dialog.DoModal();
    gWavePlayer = nullptr;
    return false;
}
