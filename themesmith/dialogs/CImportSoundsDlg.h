#pragma once
// Dialog 149, "Import Sounds": a browse button and a play button for each of the fourteen sound
// slots. A play button shows only while its slot holds a sound that passes the check; a browse
// that is refused tells why, a cancelled one empties the slot quietly.

#include "platform/dialogs/DialogCommandMap.h"
#include "platform/dialogs/DialogWindow.h"
#include "themesmith/dialogs/DialogThemeUi.h"

#include <cstdint>

class CImportSoundsDlg : public DialogWindow {
public:
    CImportSoundsDlg();

    // Kind 0 shows the play button; any other kind hides it, telling the kind's message first
    // when tell is set.
    // tell: say why a refused file was refused, naming file.
    void ShowSoundCheckResult(int32_t playButton, int32_t kind, bool tell, const std::string& file = "");

    // The browse and play button ids of a slot.
    static int32_t BrowseButtonOf(int32_t slot);
    static int32_t PlayButtonOf(int32_t slot);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(int32_t id) override;

private:
    template <int32_t Slot>
    void OnBrowse() {
        Browse(Slot);
    }
    template <int32_t Slot>
    void OnPlay() {
        Play(Slot);
    }
    void Browse(int32_t slot);
    void Play(int32_t slot);

    static const DialogCommand<CImportSoundsDlg> kMessageMap[28];

    // Choosers and messages of the browses stand above this dialog.
    DialogThemeUi mUi{this};
};
