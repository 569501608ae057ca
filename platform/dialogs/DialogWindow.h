#pragma once
// A modal dialog in the style of a dialog resource with a message map: the controls are laid out
// by id in dialog units, in tab order, before the dialog runs; every button, key and the close
// box arrive as a command id at OnCommand, which a subclass answers from its own id -> handler
// table (DialogCommandMap.h); data moves between members and controls in DoDataExchange.
//
// Control state (enabled, shown, text) is kept here as well as in the toolkit's widgets, so it
// can be set before the dialog opens and read after it closed. Main thread only.

#include "platform/dialogs/DialogTypes.h"

#include <cstdint>
#include <memory>
#include <string>

class DataExchange;
class DialogFrame;
struct DialogControls;

class DialogWindow {
public:
    DialogWindow(int32_t resourceId, std::string caption, int32_t widthUnits, int32_t heightUnits);
    virtual ~DialogWindow();
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    int32_t ResourceId() const { return mResourceId; }
    const std::string& Caption() const { return mCaption; }

    // Runs the dialog modally above parent (null: above whatever window is active) and gives the
    // result passed to EndDialog; kDialogIdCancel when the dialog could not be made.
    int32_t DoModal(DialogWindow* parent = nullptr);
    void EndDialog(int32_t result);
    bool IsOpen() const { return mFrame != nullptr; }
    // The toolkit's window while the dialog is open, for the dialog layer's own use.
    DialogFrame* Frame() const { return mFrame; }

    // Layout, before DoModal, in tab order. A default button answers Enter.
    void AddButton(int32_t id, const std::string& text, DialogRect rect, bool isDefault = false);
    void AddPictureButton(int32_t id, const DialogPicture& picture, DialogRect rect);
    // A picture at its own pixel size, placed at the rectangle's corner.
    void AddPicture(const DialogPicture& picture, DialogRect rect);
    void AddLabel(const std::string& text, DialogRect rect, bool centred);
    void AddEdit(int32_t id, DialogRect rect);
    void SetIcon(const DialogPicture& picture);
    void AddCommandKey(DialogKey key, int32_t command);
    void SetControlTip(int32_t id, const std::string& tip);

    // Controls by id; an id that names no control does nothing and reads as disabled, hidden
    // and empty.
    void EnableControl(int32_t id, bool enable);
    bool IsControlEnabled(int32_t id) const;
    void ShowControl(int32_t id, bool show);
    bool IsControlShown(int32_t id) const;
    void SetControlText(int32_t id, const std::string& text);
    std::string ControlText(int32_t id) const;
    // At most maxCharacters can be typed into an edit control; 0 for no limit.
    void SetTextLimit(int32_t id, int32_t maxCharacters);
    int32_t TextLimit(int32_t id) const;

    // Clicks a button of the open dialog as the user would: true when it took the click, false
    // for a disabled, hidden or missing button or a dialog that is not open.
    bool PressButton(int32_t id);

    // Runs DoDataExchange: from the controls into the members when saveAndValidate is set, else
    // the other way. False when a check of the exchange failed.
    bool UpdateData(bool saveAndValidate);

    // The toolkit's side hands every command here: the dialog's message handling.
    bool HandleCommand(int32_t id) { return OnCommand(id); }

protected:
    // Base: UpdateData(false); true.
    virtual bool OnInitDialog();
    virtual void DoDataExchange(DataExchange& exchange);
    // Base: UpdateData(true), then EndDialog(kDialogIdOk) when it succeeded.
    virtual void OnOK();
    // Base: EndDialog(kDialogIdCancel).
    virtual void OnCancel();
    // The message map. Base: kDialogIdOk to OnOK, kDialogIdCancel to OnCancel; false otherwise.
    virtual bool OnCommand(int32_t id);

private:
    int32_t mResourceId;
    std::string mCaption;
    int32_t mWidthUnits;
    int32_t mHeightUnits;
    std::unique_ptr<DialogControls> mControls;
    DialogFrame* mFrame = nullptr;
    int32_t mResult = kDialogIdCancel;
};
