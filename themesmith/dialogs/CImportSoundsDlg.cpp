/*
 * Shows a browse button and a play button for each of the fourteen sound slots and keeps the play
 * button visible only while its slot holds an acceptable sound. A click goes through kMessageMap
 * to a handler for a fixed slot, and Browse and Play pass the work on to BrowseThemeSound and
 * PlayThemeSound. The sounds live in gTheme and not in the dialog, so a choice takes effect at
 * once and Done merely closes the window.
 */
#include "themesmith/dialogs/CImportSoundsDlg.h"

#include "themesmith/ThemeArt.h"
#include "themesmith/ThemeRecord.h"
#include "themesmith/ThemeSound.h"
#include "themesmith/ThemeState.h"

#include <array>

namespace {

// One slot's pair of buttons: their ids, the browse button's text and the top left corner of each.
// The sizes are the same in every row and are given in the constructor.
struct SoundRow {
    int32_t slot;
    int32_t browseId;
    const char* browseText;
    int32_t playId;
    int32_t browseX;
    int32_t browseY;
    int32_t playX;
    int32_t playY;
};

// In tab order: the first column, then the second, then the third.
constexpr std::array<SoundRow, kThemeSoundSlotCount> kRows = {{
    {kSlotSelect1, 1001, "Select Sound 1", 1002, 7, 7, 86, 9},
    {kSlotSelect2, 1006, "Select Sound 2", 1003, 7, 26, 86, 28},
    {kSlotSelect3, 1007, "Select Sound 3", 1004, 7, 45, 86, 47},
    {kSlotSelect4, 1008, "Select Sound 4", 1005, 7, 64, 86, 66},
    {kSlotDeathblow, 1016, "Death Blow Sound", 1025, 7, 90, 86, 92},
    {kSlotOrder1, 1009, "Order Sound 1", 1018, 121, 7, 200, 9},
    {kSlotOrder2, 1010, "Order Sound 2", 1019, 121, 26, 200, 28},
    {kSlotOrder3, 1011, "Order Sound 3", 1020, 121, 45, 200, 47},
    {kSlotOrder4, 1012, "Order Sound 4", 1021, 121, 64, 200, 66},
    {kSlotConversion, 1017, "Conversion Sound", 1026, 121, 90, 200, 92},
    {kSlotSpell1, 1013, "Spell Sound 1", 1022, 233, 7, 313, 9},
    {kSlotSpell2, 1014, "Spell Sound 2", 1023, 233, 26, 313, 28},
    {kSlotSpell3, 1015, "Spell Sound 3", 1024, 233, 45, 313, 47},
    {kSlotMana, 1027, "More Mana Sound", 1028, 233, 71, 313, 73},
}};

// Null for a slot without a row, such as kSlotPicture; the two id lookups below turn that into -1.
const SoundRow* RowOf(int32_t slot) {
    for (const SoundRow& row : kRows) {
        if (row.slot == slot) return &row;
    }
    return nullptr;
}

}  // namespace

using Dlg = CImportSoundsDlg;
// Two entries for each of the 14 rows. The ids repeat those in kRows and must change together with
// them, or a button would do nothing or act on another slot. They follow no formula: the second
// select sound is browsed with 1006 and played with 1003.
const DialogCommand<Dlg> CImportSoundsDlg::kMessageMap[28] = {
    {1001, &Dlg::OnBrowse<kSlotSelect1>},    {1002, &Dlg::OnPlay<kSlotSelect1>},
    {1006, &Dlg::OnBrowse<kSlotSelect2>},    {1003, &Dlg::OnPlay<kSlotSelect2>},
    {1007, &Dlg::OnBrowse<kSlotSelect3>},    {1004, &Dlg::OnPlay<kSlotSelect3>},
    {1008, &Dlg::OnBrowse<kSlotSelect4>},    {1005, &Dlg::OnPlay<kSlotSelect4>},
    {1016, &Dlg::OnBrowse<kSlotDeathblow>},  {1025, &Dlg::OnPlay<kSlotDeathblow>},
    {1009, &Dlg::OnBrowse<kSlotOrder1>},     {1018, &Dlg::OnPlay<kSlotOrder1>},
    {1010, &Dlg::OnBrowse<kSlotOrder2>},     {1019, &Dlg::OnPlay<kSlotOrder2>},
    {1011, &Dlg::OnBrowse<kSlotOrder3>},     {1020, &Dlg::OnPlay<kSlotOrder3>},
    {1012, &Dlg::OnBrowse<kSlotOrder4>},     {1021, &Dlg::OnPlay<kSlotOrder4>},
    {1017, &Dlg::OnBrowse<kSlotConversion>}, {1026, &Dlg::OnPlay<kSlotConversion>},
    {1013, &Dlg::OnBrowse<kSlotSpell1>},     {1022, &Dlg::OnPlay<kSlotSpell1>},
    {1014, &Dlg::OnBrowse<kSlotSpell2>},     {1023, &Dlg::OnPlay<kSlotSpell2>},
    {1015, &Dlg::OnBrowse<kSlotSpell3>},     {1024, &Dlg::OnPlay<kSlotSpell3>},
    {1027, &Dlg::OnBrowse<kSlotMana>},       {1028, &Dlg::OnPlay<kSlotMana>},
};

CImportSoundsDlg::CImportSoundsDlg() : DialogWindow(149, "Import Sounds", 331, 123) {
    const DialogPicture play = ToDialogPicture(MakePlayPicture());
    // Buttons are added in the order of kRows, which makes the table's order the tab order, with
    // Done last.
    for (const SoundRow& row : kRows) {
        AddButton(row.browseId, row.browseText, {row.browseX, row.browseY, 76, 15});
        AddPictureButton(row.playId, play, {row.playX, row.playY, 11, 11});
    }
    AddButton(kDialogIdOk, "&Done", {247, 103, 50, 14}, true);
}

int32_t CImportSoundsDlg::BrowseButtonOf(int32_t slot) {
    const SoundRow* row = RowOf(slot);
    return row ? row->browseId : -1;
}

int32_t CImportSoundsDlg::PlayButtonOf(int32_t slot) {
    const SoundRow* row = RowOf(slot);
    return row ? row->playId : -1;
}

bool CImportSoundsDlg::OnInitDialog() {
    const bool result = DialogWindow::OnInitDialog();
    // Each opening of the dialog starts browsing from the start folder again; the last folder is
    // remembered only while the dialog is open.
    gLastSoundFolder = gStartFolder;
    (void)EnterThemeTempFolder();
    for (const SoundRow& row : kRows) {
        // An empty slot is checked as kSoundInvalidFile, so its play button starts hidden. So does
        // that of a slot whose file has since gone or changed into something unacceptable.
        ShowControl(row.playId, CheckThemeSound(gTheme.slots[static_cast<size_t>(row.slot)]) == kSoundAcceptable);
    }
    return result;
}

void CImportSoundsDlg::OnOK() { EndDialog(kDialogIdOk); }

bool CImportSoundsDlg::OnCommand(int32_t id) {
    // The sound buttons are tried first; an id that is not in the map goes on to DialogWindow.
    return DispatchDialogCommand(*this, kMessageMap, id) || DialogWindow::OnCommand(id);
}

// With tell false, as after Cancel, a refusal only hides the play button.
void CImportSoundsDlg::ShowSoundCheckResult(int32_t playButton, int32_t kind, bool tell, const std::string& file) {
    if (kind == kSoundAcceptable) {
        ShowControl(playButton, true);
        return;
    }
    if (tell) mUi.ShowError(AboutFile(file, SoundProblemMessage(kind)));
    ShowControl(playButton, false);
}

void CImportSoundsDlg::Browse(int32_t slot) {
    const SoundBrowseResult result = BrowseThemeSound(mUi, slot);
    // A refused file is no longer in the slot by now, so its name for the message comes from the
    // result.
    ShowSoundCheckResult(PlayButtonOf(slot), result.kind, result.showMessage, result.file);
}

void CImportSoundsDlg::Play(int32_t slot) { PlayThemeSound(slot); }
