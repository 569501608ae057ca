#include "platform/dialogs/DialogMessage.h"

#include "platform/dialogs/DialogFrame.h"

#include <wx/msgdlg.h>

const char* DialogMessageCaption(DialogMessageKind kind) {
    return kind == DialogMessageKind::kError ? "Error" : "Success";
}

void ShowDialogMessage(DialogWindow* parent, const std::string& text, DialogMessageKind kind) {
    wxWindow* owner = parent != nullptr ? static_cast<wxWindow*>(parent->Frame()) : nullptr;
    const long icon = kind == DialogMessageKind::kError ? wxICON_EXCLAMATION : wxICON_INFORMATION;
    wxMessageDialog box(owner, ToWx(text), DialogMessageCaption(kind), wxOK | icon);
    (void)box.ShowModal();
}
