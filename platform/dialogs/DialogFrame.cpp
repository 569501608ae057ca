#include "platform/dialogs/DialogFrame.h"

#include "platform/dialogs/DialogControls.h"

#include <wx/accel.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Room kept right of and below the furthest control when the font makes the units too small.
constexpr int kEdgePixels = 8;

int WxKey(DialogKey key) {
    switch (key) {
    case DialogKey::kF1: return WXK_F1;
    }
    return WXK_F1;
}

}  // namespace

wxString ToWx(const std::string& utf8) { return wxString::FromUTF8(utf8.c_str()); }

std::string FromWx(const wxString& text) {
    const wxScopedCharBuffer bytes = text.utf8_str();
    return std::string(bytes.data(), bytes.length());
}

wxBitmap ToWxBitmap(const DialogPicture& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgb.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3) {
        return wxBitmap();
    }
    wxImage image(picture.width, picture.height, false);
    std::memcpy(image.GetData(), picture.rgb.data(), picture.rgb.size());
    if (picture.keyed) image.SetMaskColour(picture.keyRed, picture.keyGreen, picture.keyBlue);
    return wxBitmap(image);
}

DialogFrame::DialogFrame(DialogWindow& owner, wxWindow* parent, DialogControls& controls, int32_t widthUnits,
                         int32_t heightUnits)
    : wxDialog(parent, wxID_ANY, ToWx(owner.Caption()), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      mOwner(owner),
      mControls(controls) {
    MakeWidgets(widthUnits, heightUnits);
    Bind(wxEVT_BUTTON, &DialogFrame::OnButton, this);
    Bind(wxEVT_MENU, &DialogFrame::OnMenu, this);
    Bind(wxEVT_CLOSE_WINDOW, &DialogFrame::OnClose, this);
    Bind(wxEVT_CHAR_HOOK, &DialogFrame::OnCharHook, this);
}

DialogFrame::~DialogFrame() {
    for (DialogControl& control : mControls.list) control.widget = nullptr;
}

void DialogFrame::MakeWidgets(int32_t widthUnits, int32_t heightUnits) {
    wxSize client = ConvertDialogToPixels(wxSize(widthUnits, heightUnits));
    for (DialogControl& control : mControls.list) {
        const wxPoint at = ConvertDialogToPixels(wxPoint(control.rect.x, control.rect.y));
        const wxSize size = ConvertDialogToPixels(wxSize(control.rect.width, control.rect.height));
        const wxWindowID id = control.id >= 0 ? control.id : wxID_ANY;
        wxWindow* widget = nullptr;
        switch (control.kind) {
        case DialogControlKind::kButton: {
            auto* button = new wxButton(this, id, ToWx(control.text), at, size);
            if (control.isDefault) button->SetDefault();
            widget = button;
            break;
        }
        case DialogControlKind::kPictureButton:
            widget = new wxBitmapButton(this, id, ToWxBitmap(control.picture), at, size, wxBORDER_NONE);
            break;
        case DialogControlKind::kPicture:
            widget = new wxStaticBitmap(this, wxID_ANY, ToWxBitmap(control.picture), at);
            break;
        case DialogControlKind::kLabel:
            widget = new wxStaticText(this, wxID_ANY, ToWx(control.text), at, size,
                                      control.centred ? wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE : 0);
            break;
        case DialogControlKind::kEdit: {
            auto* edit = new wxTextCtrl(this, id, ToWx(control.text), at, size);
            if (control.limit > 0) edit->SetMaxLength(static_cast<unsigned long>(control.limit));
            widget = edit;
            break;
        }
        }
        widget->Enable(control.enabled);
        widget->Show(control.shown);
        if (!control.tip.empty()) widget->SetToolTip(ToWx(control.tip));
        control.widget = widget;
        const wxRect placed = widget->GetRect();
        client.x = std::max(client.x, placed.GetRight() + kEdgePixels);
        client.y = std::max(client.y, placed.GetBottom() + kEdgePixels);
    }
    SetClientSize(client);

    if (!mControls.keys.empty()) {
        std::vector<wxAcceleratorEntry> entries;
        for (const auto& [key, command] : mControls.keys) entries.emplace_back(wxACCEL_NORMAL, WxKey(key), command);
        SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
    }
    const wxBitmap icon = ToWxBitmap(mControls.icon);
    if (icon.IsOk()) {
        wxIcon made;
        made.CopyFromBitmap(icon);
        SetIcon(made);
    }
    CentreOnParent();
}

void DialogFrame::OnButton(wxCommandEvent& event) {
    if (!mOwner.HandleCommand(event.GetId())) event.Skip();
}

void DialogFrame::OnMenu(wxCommandEvent& event) {
    if (!mOwner.HandleCommand(event.GetId())) event.Skip();
}

void DialogFrame::OnClose(wxCloseEvent& event) {
    // The close box is Cancel; a dialog whose Cancel keeps it open stays open.
    mOwner.HandleCommand(kDialogIdCancel);
    if (IsModal() && event.CanVeto()) event.Veto();
}

void DialogFrame::OnCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
        mOwner.HandleCommand(kDialogIdCancel);
        return;
    }
    event.Skip();
}
