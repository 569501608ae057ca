#pragma once
// The toolkit's side of a DialogWindow: a wxDialog holding the widgets made from the dialog's
// control records, which turns clicks, accelerator keys, Escape and the close box into command
// ids for DialogWindow::HandleCommand. Only the dialog layer's own sources include this.

#include "platform/dialogs/DialogWindow.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/string.h>

#include <string>

wxString ToWx(const std::string& utf8);
std::string FromWx(const wxString& text);
wxBitmap ToWxBitmap(const DialogPicture& picture);

class DialogFrame : public wxDialog {
public:
    DialogFrame(DialogWindow& owner, wxWindow* parent, DialogControls& controls, int32_t widthUnits,
                int32_t heightUnits);
    ~DialogFrame() override;

    DialogWindow& Owner() { return mOwner; }

private:
    void MakeWidgets(int32_t widthUnits, int32_t heightUnits);
    void OnButton(wxCommandEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnCharHook(wxKeyEvent& event);

    DialogWindow& mOwner;
    DialogControls& mControls;
};
