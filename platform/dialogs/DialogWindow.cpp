#include "platform/dialogs/DialogWindow.h"

#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/DialogControls.h"
#include "platform/dialogs/DialogFrame.h"

#include <wx/app.h>
#include <wx/textctrl.h>
#include <wx/window.h>

DialogWindow::DialogWindow(int32_t resourceId, std::string caption, int32_t widthUnits, int32_t heightUnits)
    : mResourceId(resourceId),
      mCaption(std::move(caption)),
      mWidthUnits(widthUnits),
      mHeightUnits(heightUnits),
      mControls(std::make_unique<DialogControls>()) {}

DialogWindow::~DialogWindow() = default;

int32_t DialogWindow::DoModal(DialogWindow* parent) {
    if (wxTheApp == nullptr || mFrame != nullptr) return kDialogIdCancel;
    wxWindow* parentWindow = parent != nullptr ? static_cast<wxWindow*>(parent->mFrame) : nullptr;
    auto* frame = new DialogFrame(*this, parentWindow, *mControls, mWidthUnits, mHeightUnits);
    mFrame = frame;
    mResult = kDialogIdCancel;
    (void)OnInitDialog();
    const int result = frame->ShowModal();
    // Edits keep their last text for the members that are read after the dialog closed.
    for (DialogControl& control : mControls->list) {
        if (control.kind == DialogControlKind::kEdit && control.widget != nullptr) {
            control.text = FromWx(static_cast<wxTextCtrl*>(control.widget)->GetValue());
        }
    }
    mFrame = nullptr;
    delete frame;
    mResult = result;
    return mResult;
}

void DialogWindow::EndDialog(int32_t result) {
    mResult = result;
    if (mFrame != nullptr && mFrame->IsModal()) mFrame->EndModal(result);
}

namespace {

DialogControl& Added(DialogControls& controls, int32_t id, DialogControlKind kind, DialogRect rect) {
    DialogControl& control = controls.list.emplace_back();
    control.id = id;
    control.kind = kind;
    control.rect = rect;
    return control;
}

}  // namespace

void DialogWindow::AddButton(int32_t id, const std::string& text, DialogRect rect, bool isDefault) {
    DialogControl& control = Added(*mControls, id, DialogControlKind::kButton, rect);
    control.text = text;
    control.isDefault = isDefault;
}

void DialogWindow::AddPictureButton(int32_t id, const DialogPicture& picture, DialogRect rect) {
    Added(*mControls, id, DialogControlKind::kPictureButton, rect).picture = picture;
}

void DialogWindow::AddPicture(const DialogPicture& picture, DialogRect rect) {
    Added(*mControls, -1, DialogControlKind::kPicture, rect).picture = picture;
}

void DialogWindow::AddLabel(const std::string& text, DialogRect rect, bool centred) {
    DialogControl& control = Added(*mControls, -1, DialogControlKind::kLabel, rect);
    control.text = text;
    control.centred = centred;
}

void DialogWindow::AddEdit(int32_t id, DialogRect rect) { Added(*mControls, id, DialogControlKind::kEdit, rect); }

void DialogWindow::SetIcon(const DialogPicture& picture) { mControls->icon = picture; }

void DialogWindow::AddCommandKey(DialogKey key, int32_t command) { mControls->keys.emplace_back(key, command); }

void DialogWindow::SetControlTip(int32_t id, const std::string& tip) {
    if (DialogControl* control = mControls->Find(id)) {
        control->tip = tip;
        if (control->widget != nullptr) control->widget->SetToolTip(ToWx(tip));
    }
}

void DialogWindow::EnableControl(int32_t id, bool enable) {
    if (DialogControl* control = mControls->Find(id)) {
        control->enabled = enable;
        if (control->widget != nullptr) control->widget->Enable(enable);
    }
}

bool DialogWindow::IsControlEnabled(int32_t id) const {
    const DialogControl* control = mControls->Find(id);
    return control != nullptr && control->enabled;
}

void DialogWindow::ShowControl(int32_t id, bool show) {
    if (DialogControl* control = mControls->Find(id)) {
        control->shown = show;
        if (control->widget != nullptr) control->widget->Show(show);
    }
}

bool DialogWindow::IsControlShown(int32_t id) const {
    const DialogControl* control = mControls->Find(id);
    return control != nullptr && control->shown;
}

void DialogWindow::SetControlText(int32_t id, const std::string& text) {
    DialogControl* control = mControls->Find(id);
    if (control == nullptr) return;
    control->text = text;
    if (control->widget == nullptr) return;
    if (control->kind == DialogControlKind::kEdit) {
        static_cast<wxTextCtrl*>(control->widget)->ChangeValue(ToWx(text));
    } else {
        control->widget->SetLabel(ToWx(text));
    }
}

std::string DialogWindow::ControlText(int32_t id) const {
    const DialogControl* control = mControls->Find(id);
    if (control == nullptr) return {};
    if (control->widget != nullptr && control->kind == DialogControlKind::kEdit) {
        return FromWx(static_cast<wxTextCtrl*>(control->widget)->GetValue());
    }
    return control->text;
}

void DialogWindow::SetTextLimit(int32_t id, int32_t maxCharacters) {
    DialogControl* control = mControls->Find(id);
    if (control == nullptr || control->kind != DialogControlKind::kEdit) return;
    control->limit = maxCharacters > 0 ? maxCharacters : 0;
    if (control->widget != nullptr) {
        static_cast<wxTextCtrl*>(control->widget)->SetMaxLength(static_cast<unsigned long>(control->limit));
    }
}

int32_t DialogWindow::TextLimit(int32_t id) const {
    const DialogControl* control = mControls->Find(id);
    return control != nullptr ? control->limit : 0;
}

bool DialogWindow::PressButton(int32_t id) {
    DialogControl* control = mControls->Find(id);
    if (mFrame == nullptr || control == nullptr || control->widget == nullptr) return false;
    if (control->kind != DialogControlKind::kButton && control->kind != DialogControlKind::kPictureButton) return false;
    if (!control->enabled || !control->shown) return false;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(control->widget);
    control->widget->GetEventHandler()->ProcessEvent(click);
    return true;
}

bool DialogWindow::UpdateData(bool saveAndValidate) {
    DataExchange exchange(*this, saveAndValidate);
    DoDataExchange(exchange);
    return !exchange.Failed();
}

bool DialogWindow::OnInitDialog() {
    (void)UpdateData(false);
    return true;
}

void DialogWindow::DoDataExchange(DataExchange&) {}

void DialogWindow::OnOK() {
    if (UpdateData(true)) EndDialog(kDialogIdOk);
}

void DialogWindow::OnCancel() { EndDialog(kDialogIdCancel); }

bool DialogWindow::OnCommand(int32_t id) {
    if (id == kDialogIdOk) {
        OnOK();
        return true;
    }
    if (id == kDialogIdCancel) {
        OnCancel();
        return true;
    }
    return false;
}
